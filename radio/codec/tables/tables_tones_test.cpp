// Tone sequence timing (64), tones (65) and triggers (66).
#include "radio/codec/tables/tables_tones.h"

#include <gtest/gtest.h>

#include "radio/codec/tables/feature_tables_testutil.h"

namespace {

// Checks the tone tables by writing them from a built personality, comparing the bytes, and
// reading them into a new personality. Small helpers fill a generic or a 5/1 sequence, and
// round_trip runs the writers and then the readers in table order, timing first. Feeding its
// result back in shows whether a second pass yields the same bytes. The last tests cover absent
// tables and images whose counts exceed their data.
std::span<uint8_t> seq(Personality& p, int i) {
  return bytes(p.options, i == 0 ? opt::TONE_SEQUENCE_A : opt::TONE_SEQUENCE_B);
}

// Lengths and delays grow with the tone's position (100 + k and 20 + k), so a record read from the
// wrong place shows up as a wrong value.
void generic(Personality& p, int i, std::vector<float> tones, float start = 0.0f,
             float end = 0.0f) {
  const auto s = seq(p, i);
  set(s, tseq::ENCODING_TYPE, uint8_t(1));
  set(s, tseq::TONE_COUNT, uint8_t(tones.size()));
  set(s, tseq::START_DELAY, start);
  set(s, tseq::END_DELAY, end);
  for (size_t k = 0; k < tones.size(); ++k) {
    set(s, tseq::TONE_FREQUENCY.at(k), tones[k]);
    set(s, tseq::TONE_LENGTH.at(k), uint16_t(100 + k));
    set(s, tseq::TONE_DELAY.at(k), uint8_t(20 + k));
  }
}

// The default repeat tone of 2110 is not a digit frequency, so it can be told apart on reading. It
// appears in the image as 21100, or 526C.
void five_one(Personality& p, int i, std::vector<int> digits, uint16_t repeat = 2110) {
  const auto s = seq(p, i);
  set(s, tseq::ENCODING_TYPE, uint8_t(2));
  set(s, tseq::TONE_COUNT, uint8_t(digits.size()));
  set(s, U16Field{86}, repeat);
  for (size_t k = 0; k < digits.size(); ++k) {
    set(s, tseq::TONE_NUMBER.at(k), uint16_t(digits[k]));
    set(s, tseq::TONE_LENGTH.at(k), uint16_t(70));
  }
}

// The defaulted comparison covers the bytes of the three tables together, so one equality check
// compares a whole round trip.
struct Written {
  std::vector<uint8_t> t64, t65, t66;
  bool operator==(const Written&) const = default;
};

// Uses EXPECT and not ASSERT because gtest's fatal assertions need a function returning void.
Written write_all(TabDBench& b) {
  EXPECT_TRUE(b.write(table_write_tone_timing));
  EXPECT_TRUE(b.write(table_write_tones));
  EXPECT_TRUE(b.write(table_write_tone_triggers));
  return {b.data(64), b.data(65), b.data(66)};
}

// Writes the three tables from p, reads them into a new personality and gives it back.
std::unique_ptr<Personality> round_trip(const Personality& p, Written* first = nullptr) {
  // The bench gets a copy of p, so the digits the tones writer replaces stay intact in the
  // caller's personality.
  TabDBench b('P');
  *b.p = p;
  const Written w = write_all(b);
  if (first) *first = w;
  auto q = b.load();
  // Timing is read first: the next two readers depend on the type and count it stores.
  EXPECT_TRUE(b.read(table_read_tone_timing, *q));
  EXPECT_TRUE(b.read(table_read_tones, *q));
  EXPECT_TRUE(b.read(table_read_tone_triggers, *q));
  return q;
}

std::string words(const std::vector<uint8_t>& t65) {
  std::string out;
  // Steps through six-byte records and prints the leading word of each; an incomplete record at
  // the end is ignored.
  for (size_t r = 0; r + 6 <= t65.size(); r += 6) {
    char w[8];
    std::snprintf(w, sizeof w, "%s%02X%02X", out.empty() ? "" : " ", t65[r], t65[r + 1]);
    out += w;
  }
  return out;
}

TEST(ToneTables, TimingRecordsPlaceBAfterAsTones) {
  auto p = codec_personality(20);
  generic(*p, 0, {1000.0f, 1200.0f}, 0.5f, 0.7f);
  generic(*p, 1, {300.0f, 400.0f, 500.0f, 600.0f, 700.0f});
  set(seq(*p, 0), tseq::AUDIBLE_FLAGS, uint8_t(0x03));
  Written w;
  auto q = round_trip(*p, &w);
  // 01F4 and 02BC are 500 and 700 ms. In the second record the fifth byte is 02, because B starts
  // after A's two tones.
  EXPECT_EQ(tabd_hex(w.t64), "01 F4 02 BC 00 01 01 02 00 00 00 00 02 01 00 05");
  ASSERT_EQ(w.t65.size(), 7u * 6u);
  // The third record is B's first tone: 300.0 Hz as 3000 (0BB8), length 100, delay 20 and the
  // padding byte.
  EXPECT_EQ(tabd_hex({w.t65.begin() + 12, w.t65.begin() + 18}), "0B B8 00 64 14 00");  // B's first
  EXPECT_EQ(get(seq(*q, 0), tseq::START_DELAY), 0.5f);
  EXPECT_EQ(get(seq(*q, 0), tseq::END_DELAY), 0.7f);
  // Was 0x03 before writing; bit 0 is the part the image carries.
  EXPECT_EQ(get(seq(*q, 0), tseq::AUDIBLE_FLAGS), 1);
  EXPECT_EQ(get(seq(*q, 1), tseq::TONE_COUNT), 5);
  EXPECT_EQ(get(seq(*q, 1), tseq::TONE_FREQUENCY.at(4)), 700.0f);
  EXPECT_EQ(get(seq(*q, 1), tseq::TONE_LENGTH.at(4)), 104);
  EXPECT_EQ(get(seq(*q, 1), tseq::TONE_DELAY.at(4)), 24);
}

TEST(ToneTables, TonesAndTimesRoundToNearestAndSurviveRepeatedRoundTrips) {
  struct ToneCase {
    float hz;
    const char* word;
  };
  // 67.1f lies slightly below 67.1, so truncation would give 670 where rounding gives 671 (029F).
  // The last two cases hit the lower and upper limits of the word.
  for (const ToneCase& c :
       {ToneCase{1500.5f, "3A9D"}, ToneCase{1500.3f, "3A9B"}, ToneCase{67.1f, "029F"},
        ToneCase{288.5f, "0B45"}, ToneCase{-5.0f, "0000"}, ToneCase{70000.0f, "FFFF"}}) {
    auto p = codec_personality(20);
    generic(*p, 0, {c.hz}, 0.7f, 2.55f);
    Written first;
    auto q = round_trip(*p, &first);
    EXPECT_EQ(words(first.t65), c.word) << c.hz;
    // Each pass starts from the previous result, so a drift of one unit per trip would show.
    for (int pass = 0; pass < 3; ++pass) {
      Written again;
      q = round_trip(*q, &again);
      EXPECT_EQ(again, first) << c.hz << " pass " << pass;
    }
    // The clamped cases are left out, as they cannot return their input: 70000 Hz comes back as
    // 6553.5.
    if (c.hz > 0 && c.hz < 6000) {
      EXPECT_EQ(get(seq(*q, 0), tseq::TONE_FREQUENCY.at(0)), c.hz);
    }
    EXPECT_EQ(get(seq(*q, 0), tseq::START_DELAY), 0.7f);
    EXPECT_EQ(get(seq(*q, 0), tseq::END_DELAY), 2.55f);
  }
}

TEST(ToneTables, FiveOneDigitsBecomeToneFrequenciesWithTheRepeatTone) {
  struct DigitCase {
    std::vector<int> digits;
    const char* words;
    std::vector<int> back;
  };
  // In the first case 1124 Hz becomes 11240 (2BE8), and the second 2 becomes the repeat tone. In
  // the second case the repeat tone alternates with the digit.
  for (const DigitCase& c :
       {DigitCase{{1, 2, 2, 3, 0}, "2BE8 2EC2 526C 31CE 4D62", {1, 2, 2, 3, 0}},
        DigitCase{{1, 1, 1, 1, 1}, "2BE8 526C 2BE8 526C 2BE8", {1, 1, 1, 1, 1}},
        // 12 is held at 9, so the 9 after it is a repeat.
        DigitCase{{12, 9, 0, 0, 7}, "48A8 526C 4D62 526C 4010", {9, 9, 0, 0, 7}}}) {
    auto p = codec_personality(20);
    five_one(*p, 0, c.digits);
    Written w;
    auto q = round_trip(*p, &w);
    EXPECT_EQ(words(w.t65), c.words);
    for (size_t k = 0; k < c.back.size(); ++k)
      EXPECT_EQ(get(seq(*q, 0), tseq::TONE_NUMBER.at(k)), c.back[k]) << k;
    // The new personality gets this from the tones themselves, which works because each case above
    // contains a repeat.
    EXPECT_EQ(get(seq(*q, 0), U16Field{86}), 2110);
    Written again;
    round_trip(*q, &again);
    EXPECT_EQ(again, w);
  }
  // A first word of 1050 sends the words unconverted.
  auto p = codec_personality(20);
  five_one(*p, 0, {1050});
  five_one(*p, 1, {3, 3, 3, 3, 3, 3, 3});  // a 5/1 sequence sends at most five tones
  Written w;
  auto q = round_trip(*p, &w);
  // 1050 is still multiplied by ten, giving 2904. B's seven digits are cut to five, alternating
  // digit 3 and the repeat tone.
  EXPECT_EQ(words(w.t65), "2904 31CE 526C 31CE 526C 31CE");
  EXPECT_EQ(get(seq(*q, 0), tseq::TONE_NUMBER.at(0)), 1050);
  EXPECT_EQ(get(seq(*q, 1), tseq::TONE_COUNT), 5);
}

TEST(ToneTables, TriggersAndPolarity) {
  auto p = codec_personality(20);
  set(p->options, opt::TONE_TRIGGER, uint8_t(3));
  generic(*p, 0, {1000.0f});
  set(seq(*p, 0), tseq::ENCODING_TYPE, uint8_t(0));
  set(seq(*p, 0), tseq::TRIGGER_CODE, uint8_t(4));
  five_one(*p, 1, {1, 2, 3, 4, 9});
  set(seq(*p, 1), tseq::TRIGGER_CODE, uint8_t(2));
  set(seq(*p, 1), tseq::TRIGGER_FLAGS, uint8_t(0x40));  // Release
  Written w;
  auto q = round_trip(*p, &w);
  // The first pair is trigger 3 with A's polarity. AE is type 0, code 4, at index 7 + 4; 8C 00 is
  // type 2, code 2, with Release.
  EXPECT_EQ(tabd_hex(w.t66), "1C 40 AE 40 8C 00");
  EXPECT_EQ(get(q->options, opt::TONE_TRIGGER), 3);
  EXPECT_EQ(get(seq(*q, 0), tseq::TRIGGER_CODE), 4);
  EXPECT_EQ(get(seq(*q, 1), tseq::TRIGGER_CODE), 2);
  EXPECT_EQ(get(seq(*q, 0), tseq::TRIGGER_FLAGS), 0x00);
  EXPECT_EQ(get(seq(*q, 1), tseq::TRIGGER_FLAGS), 0x40);
}

TEST(ToneTables, OutOfRangeCountsTypesAndTriggersAreClamped) {
  auto p = codec_personality(20);
  generic(*p, 0, {500, 501, 502, 503, 504, 505, 506, 507, 508, 509});
  set(seq(*p, 0), tseq::TONE_COUNT, uint8_t(200));
  set(seq(*p, 0), tseq::TRIGGER_CODE, uint8_t(9));  // type 1 has codes 0..5
  set(p->options, opt::TONE_TRIGGER, uint8_t(40));
  five_one(*p, 1, {1, 2, 3, 4, 5});
  set(seq(*p, 1), tseq::ENCODING_TYPE, uint8_t(7));  // held at 5/1
  set(seq(*p, 1), tseq::TRIGGER_CODE, uint8_t(200));
  Written w;
  round_trip(*p, &w);
  // Count 200 is held at 10 (0A), which also becomes B's first position; B's type 7 is written as
  // 02.
  EXPECT_EQ(tabd_hex(w.t64), "00 00 00 00 00 01 00 0A 00 00 00 00 0A 02 00 05");
  EXPECT_EQ(w.t65.size(), 15u * 6u);
  // Three different clamps end on the same byte: trigger 40 becomes 6, code 9 becomes 5 and code
  // 200 becomes 2, each standing for 8C.
  EXPECT_EQ(tabd_hex(w.t66), "8C 40 8C 40 8C 40");
}

TEST(ToneTables, AGenericSequenceOnEmerKeepsItsTriggerAndAK83EmerReadsBackAsCode5) {
  auto p = codec_personality(20);
  generic(*p, 0, {1000.0f});
  set(seq(*p, 0), tseq::TRIGGER_CODE, uint8_t(5));  // "  EMER   "
  generic(*p, 1, {1200.0f});
  set(seq(*p, 1), tseq::ENCODING_TYPE, uint8_t(0));
  set(seq(*p, 1), tseq::TRIGGER_CODE, uint8_t(5));  // beyond the K83 Encode list
  Written w;
  auto q = round_trip(*p, &w);
  EXPECT_EQ(tabd_hex(w.t66), "00 40 8C 40 8C 40");
  EXPECT_EQ(get(seq(*q, 0), tseq::TRIGGER_CODE), 5);
  EXPECT_EQ(get(seq(*q, 1), tseq::TRIGGER_CODE), 5);
  // Codes 0..4 of both types are the keys they were.
  for (int code = 0; code < 5; ++code)
    for (uint8_t type : {uint8_t(0), uint8_t(1)}) {
      set(seq(*p, 0), tseq::ENCODING_TYPE, type);
      set(seq(*p, 0), tseq::TRIGGER_CODE, uint8_t(code));
      auto back = round_trip(*p, &w);
      static constexpr uint8_t KEYS[] = {0x8A, 0x1A, 0x1C, 0xAC, 0xAE};
      // Byte 2 is the code of A's record, after the two bytes of the fixed part.
      EXPECT_EQ(w.t66[2], KEYS[code]) << "type " << int(type) << " code " << code;
      EXPECT_EQ(get(seq(*back, 0), tseq::TRIGGER_CODE), code);
    }
}

TEST(ToneTables, NoTonesLeaveAllThreeAbsent) {
  TabDBench b('P');
  set(seq(*b.p, 0), tseq::START_DELAY, 1.0f);
  set(seq(*b.p, 1), tseq::ENCODING_TYPE, uint8_t(1));
  // A start delay and a type are set, yet no table appears: the tone counts alone decide.
  for (TableWriter w : {table_write_tone_timing, table_write_tones, table_write_tone_triggers})
    ASSERT_TRUE(b.write(w));
  EXPECT_TRUE(b.absent(64));
  EXPECT_TRUE(b.absent(65));
  EXPECT_TRUE(b.absent(66));
  auto q = b.load();
  for (TableReader r : {table_read_tone_timing, table_read_tones, table_read_tone_triggers})
    EXPECT_TRUE(b.read(r, *q));
  // The delay of 1.0 was not carried, and reading absent tables succeeds without setting it.
  EXPECT_EQ(get(seq(*q, 0), tseq::START_DELAY), 0.0f);
}

TEST(ToneTables, HostileCountsAndShortSubBlocksStayInsideTheImage) {
  TabDBench b('P');
  ImageState& im = *b.image;
  // Table 64 whose records claim 255 tones and type 0xFE; table 65 holding three records.
  ASSERT_TRUE(table_begin(im, 64));
  ASSERT_TRUE(subblock_header_write(im, Store::flash, 4, 4, 2, 8));
  // Both records repeat the oversized values, so the tones reader is asked for ten tones twice
  // with three records to draw on.
  for (int r = 0; r < 2; ++r)
    for (int v : {0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFE, 0xFF, 0xFF})
      image_put_u8(im, Store::flash, uint8_t(v));
  ASSERT_TRUE(table_begin(im, 65));
  ASSERT_TRUE(subblock_header_write(im, Store::flash, 4, 4, 3, 6));
  for (int i = 0; i < 18; ++i) image_put_u8(im, Store::flash, 0xFE);
  ASSERT_TRUE(table_begin(im, 66));
  // The header announces 255 records of two bytes, but no data follows it.
  ASSERT_TRUE(subblock_header_write(im, Store::flash, 4, 6, 255, 2));
  auto q = b.load();
  ASSERT_TRUE(b.read(table_read_tone_timing, *q));
  EXPECT_EQ(get(seq(*q, 0), tseq::TONE_COUNT), 10);
  EXPECT_EQ(get(seq(*q, 0), tseq::ENCODING_TYPE), 2);
  // 0xFFFF milliseconds, the largest delay a word can hold.
  EXPECT_EQ(get(seq(*q, 0), tseq::START_DELAY), 65.535f);
  ASSERT_TRUE(b.read(table_read_tones, *q));
  EXPECT_FALSE(b.read(table_read_tone_triggers, *q));  // its records are not in the image
}

}  // namespace
