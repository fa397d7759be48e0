/*
 * Runs small helper functions over tables of inputs with the expected answers written beside them.
 * Many cases sit at an edge: empty text, a value just past a limit, a code that is not in the
 * table. Outputs are often filled with a marker first, so that a refused call can be seen to leave
 * them alone. The path and delay tests replace process-wide drives, video or clock and put them
 * back before they end, since later tests share that state.
 */
#include "shared/personality/utils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <set>

#include "platform/beep.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/locale_testutil.h"
#include "platform/progdir.h"
#include "platform/video.h"

namespace {

uint16_t crc_of(const char* s, uint16_t start = 0) {
  return crc16_update(reinterpret_cast<const uint8_t*>(s), std::strlen(s), start);
}

TEST(Crc16Test, CheckValueAndChaining) {
  // 0x906E is the well-known check value of CRC-16/X-25 for these nine digits. The result for
  // "1234" serves unchanged as the start for "56789", so a long block can be fed in pieces.
  EXPECT_EQ(crc_of("123456789"), 0x906E);
  EXPECT_EQ(crc_of("56789", crc_of("1234")), 0x906E);
  EXPECT_EQ(crc16_update(nullptr, 0, 0x1234), 0x1234);  // an empty block changes nothing
}

TEST(IdWordTest, BuildsKnownWordsAndParsesBack) {
  struct Case {
    unsigned id;
    int flag, call_type;
    uint8_t word[4];
    uint8_t check;
  };
  // The last byte joins two flag bits to the six check bits: 0x40 | 0x0D = 0x4D for flag 0, and
  // 0xC0 | 0x31 = 0xF1 for flag 1.
  const Case cases[] = {
      {1, 0, 0, {0x70, 0x01, 0x00, 0x4D}, 0x0D},
      {1, 1, 0, {0x70, 0x01, 0x01, 0xF1}, 0x31},
  };
  for (const Case& c : cases) {
    uint8_t w[4] = {0, 0, 0, 0};
    EXPECT_EQ(id_word_build(w, c.id, c.flag, c.call_type), c.check);
    EXPECT_EQ(0, std::memcmp(w, c.word, 4))
        << std::hex << int(w[0]) << ' ' << int(w[1]) << ' ' << int(w[2]) << ' ' << int(w[3]);
    EXPECT_EQ(id_word_check_bits(w), c.check);
    EXPECT_EQ(id_word_parse(w, c.call_type), c.id);
  }
}

TEST(IdWordTest, CallTypeBytesAndRoundTrip) {
  // Call types 3 and 4 carry ID bits 11..13 in the call-type byte; other types 11 bits.
  for (int flag = 0; flag <= 1; ++flag)
    for (int type : {0, 1, 3, 4}) {
      const unsigned limit = (type >= 3) ? 0x3FFF : 0x7FF;
      for (unsigned id : {0u, 1u, 0x2A5u, 0x7FFu, 0x1234u, 0x3FFFu}) {
        if (id > limit) continue;
        uint8_t w[4] = {0, 0, 0, 0};
        const uint8_t check = id_word_build(w, id, flag, type);
        EXPECT_EQ(w[3] & 0xC0, flag ? 0xC0 : 0x40);
        EXPECT_EQ(w[3] & 0x3F, check);
        EXPECT_EQ(w[2] & 1, flag);
        if (type == 1) {
          EXPECT_EQ(w[2] & 0xFE, 0x40);
        }
        EXPECT_EQ(id_word_parse(w, type), id) << "type " << type << " id " << id;
      }
    }
  // 0x5A has bit 0 clear, so the unchanged byte shows that the flag of 1 is not merged in for type
  // 2.
  uint8_t w[4] = {0, 0, 0x5A, 0};
  id_word_build(w, 7, 1, 2);  // other call types keep their byte
  EXPECT_EQ(w[2], 0x5A);
}

TEST(IdWordTest, CheckCodeCatchesEverySingleBitError) {
  uint8_t w[4];
  id_word_build(w, 0x123, 1, 0);
  const uint8_t good = id_word_check_bits(w);
  // The 21 checked bits: byte 0 bits 0..2, bytes 1 and 2, byte 3 bits 6..7.
  const std::pair<int, int> bits[] = {{0, 0}, {0, 2}, {1, 0}, {1, 7}, {2, 3}, {3, 6}, {3, 7}};
  for (auto [byte, bit] : bits) {
    uint8_t d[4];
    std::memcpy(d, w, 4);
    d[byte] ^= static_cast<uint8_t>(1 << bit);
    EXPECT_NE(id_word_check_bits(d), good) << byte << ':' << bit;
  }
}

TEST(HexTest, DigitsAndParse) {
  EXPECT_EQ(hex_digit_char(0), '0');
  EXPECT_EQ(hex_digit_char(10), 'A');
  EXPECT_EQ(hex_digit_char(15), 'F');
  EXPECT_EQ(hex_digit_char(16), '0');
  EXPECT_EQ(hex_digit_char(-1), '0');
  EXPECT_EQ(hex_char_value('9'), 9);
  EXPECT_EQ(hex_char_value('F'), 15);
  EXPECT_EQ(hex_char_value('a'), 0);
  EXPECT_EQ(hex_char_value('G'), 0);

  struct Case {
    const char* text;
    uint16_t value;
  };
  // Leading blanks and tabs are skipped and parsing ends at the first character that is no hex
  // digit: "  1aG" gives 0x1A. Only the low 16 bits stay, so "12345" gives 0x2345. Text that does
  // not start with a digit gives 0.
  const Case cases[] = {{"  1aG", 0x1A}, {"\tFFff", 0xFFFF}, {"12345", 0x2345}, {"", 0},
                        {"  ", 0},       {"x12", 0},         {"0010 20", 0x10}};
  for (const Case& c : cases) EXPECT_EQ(hex_parse(c.text), c.value) << '"' << c.text << '"';
}

TEST(HexTest, PowerOfTwoLog2) {
  // 0 is the answer for 1 (2^0), but also for 6 and 255, which are no powers of two, and for 512,
  // so it does not prove that n was 1.
  const std::pair<unsigned, int> cases[] = {{0, 0},  {1, 0},   {2, 1},   {6, 0},
                                            {64, 6}, {255, 0}, {256, 8}, {512, 0}};
  for (auto [n, k] : cases) EXPECT_EQ(power_of_two_log2(n), k) << n;
}

TEST(StringsTest, TrimsAndDigits) {
  std::string s = "  AB C  ";
  EXPECT_EQ(trim_trailing_blanks(s), 1);
  EXPECT_EQ(s, "  AB C");
  trim_leading_blanks(s);
  EXPECT_EQ(s, "AB C");
  std::string blank = "   ";
  trim_trailing_blanks(blank);
  EXPECT_EQ(blank, "");
  blank = "   ";
  trim_leading_blanks(blank);
  EXPECT_EQ(blank, "");

  EXPECT_EQ(is_all_digits(""), 1);
  EXPECT_EQ(is_all_digits("0123"), 1);
  EXPECT_EQ(is_all_digits("12a"), 0);
  EXPECT_EQ(is_all_digits(" 1"), 0);
  EXPECT_EQ(string_equal("Ab", "Ab"), 1);
  EXPECT_EQ(string_equal("Ab", "AB"), 0);

  const char* const table[] = {"NONE", "SAME", "NONE"};
  // The first match wins when an entry repeats. A miss gives the table's length, 3 here, which
  // must be ruled out before the result is used as an index.
  EXPECT_EQ(string_index_in_table("NONE", 3, table), 0);
  EXPECT_EQ(string_index_in_table("SAME", 3, table), 1);
  EXPECT_EQ(string_index_in_table("same", 3, table), 3);
}

TEST(StringsTest, FixedWidthFields) {
  const uint8_t full[4] = {'A', 'B', 'C', 'D'};  // no NUL: the width bounds the text
  EXPECT_EQ(fixed_text(full, 4), "ABCD");
  const uint8_t shorter[4] = {'Q', 0, 'X', 'Y'};
  EXPECT_EQ(fixed_text(shorter, 4), "Q");

  uint8_t field[6];
  std::memset(field, 0xEE, sizeof field);
  fixed_text_set(field, 5, "TOOLONG");
  const uint8_t cut[6] = {'T', 'O', 'O', 'L', 0, 0xEE};
  EXPECT_EQ(0, std::memcmp(field, cut, 6));  // cut to 4 + NUL, nothing past the width
  fixed_text_set(field, 5, "A");
  const uint8_t filled[6] = {'A', 0, 0, 0, 0, 0xEE};
  EXPECT_EQ(0, std::memcmp(field, filled, 6));

  uint8_t buf[3] = {1, 2, 3};
  EXPECT_EQ(mem_zero(buf, 2), 1);
  EXPECT_EQ(buf[0] + buf[1], 0);
  EXPECT_EQ(buf[2], 3);
}

TEST(StringsTest, FormatFixedIgnoresTheLocale) {
  DecimalCommaLocale comma;
  DECIMAL_COMMA_LOCALE_SET(comma);
  EXPECT_EQ(format_fixed(851.0125, 4), "851.0125");
  EXPECT_EQ(format_fixed(824.98765, 3), "824.988");
  EXPECT_EQ(format_fixed(-0.5, 0), "-0");
  EXPECT_EQ(format_fixed(2.0, 2), "2.00");
  // 1e300 has 301 digits before the point; the point and one decimal make 303, so a small fixed
  // buffer would not hold it.
  EXPECT_EQ(format_fixed(1e300, 1).size(), 303u);
}

TEST(PathTest, PathBuild) {
  struct Case {
    const char* dir;
    const char* expect;
  };
  // A backslash is added only where dir does not already end in one. When dir is too short to name
  // a drive, out keeps its old text.
  const Case cases[] = {{"C:", "C:\\NAME.EXT"},
                        {"C:\\", "C:\\NAME.EXT"},
                        {"C:\\QZ\\POOL", "C:\\QZ\\POOL\\NAME.EXT"},
                        {"C:\\QZ\\", "C:\\QZ\\NAME.EXT"},
                        {"", "unchanged"},
                        {"C", "unchanged"}};
  for (const Case& c : cases) {
    std::string out = "unchanged";
    path_build(out, c.dir, "NAME", "EXT");
    EXPECT_EQ(out, c.expect) << '"' << c.dir << '"';
  }
}

TEST(PathTest, ProgramDirectoryIsTheExecutablesDirectory) {
  dosfs_reset_drives();
  std::string dir;
  ASSERT_EQ(program_dir_from_argv0(nullptr, dir), 1);
  ASSERT_GE(dir.size(), 3u);
  EXPECT_EQ(dir.substr(1, 2), ":\\");
  std::string host;
  ASSERT_TRUE(dosfs_to_host(dir, host));
  EXPECT_EQ(host, program_host_dir());  // the host side keeps its case

  // A program directory outside every mapped drive is refused with a message.
  char tmpl[] = "/tmp/util_progdir_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  dosfs_map_drive('C', tmpl);
  FakeVideo quiet(false);
  video_install(&quiet);
  testing::internal::CaptureStderr();
  std::string out = "kept";
  EXPECT_EQ(program_dir_from_argv0(nullptr, out), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  // The order matters little to the checks below, but quiet is a local that must not stay
  // installed after the test, and rmdir works only on an empty directory.
  video_install(nullptr);
  dosfs_reset_drives();
  rmdir(tmpl);
  EXPECT_EQ(out, "kept");
  EXPECT_FALSE(said.empty());
}

TEST(PartnerTest, TableShape) {
  // Both tables end in a 0 that DIGITAL_PARTNER_COUNT includes, so the loops stop before COUNT - 1
  // and the last real pair sits at COUNT - 2.
  EXPECT_EQ(DIGITAL_CODES[DIGITAL_PARTNER_COUNT - 1], 0);
  EXPECT_EQ(DIGITAL_PARTNERS[DIGITAL_PARTNER_COUNT - 1], 0);
  std::set<unsigned> codes;
  auto octal = [](unsigned v) {
    for (; v; v /= 10)
      if (v % 10 > 7) return false;
    return true;
  };
  for (int i = 0; i < DIGITAL_PARTNER_COUNT - 1; ++i) {
    const unsigned c = DIGITAL_CODES[i], p = DIGITAL_PARTNERS[i];
    EXPECT_TRUE(c >= 20 && c <= 777 && octal(c)) << "code " << c;
    EXPECT_TRUE(p >= 20 && p <= 777 && octal(p)) << "partner " << p;
    codes.insert(c);
  }
  EXPECT_EQ(codes.size(), 315u);  // every code appears once
  // Every partner is itself a code of the table.
  for (int i = 0; i < DIGITAL_PARTNER_COUNT - 1; ++i)
    EXPECT_TRUE(codes.count(DIGITAL_PARTNERS[i])) << DIGITAL_PARTNERS[i];
}

TEST(PartnerTest, Lookup) {
  // Partnership is not always mutual: 340 and 766 lead to 47, but 47 leads to 23. A code without
  // an entry, such as 24, gives 0.
  const std::pair<unsigned, unsigned> cases[] = {{23, 47},   {47, 23},   {340, 47},  {766, 47},
                                                 {526, 325}, {562, 325}, {645, 325}, {25, 176},
                                                 {212, 356}, {777, 0},   {24, 0},    {0, 0}};
  for (auto [code, partner] : cases) EXPECT_EQ(digital_code_partner(code, 1), partner) << code;
  EXPECT_EQ(DIGITAL_CODES[0], 23);
  EXPECT_EQ(DIGITAL_PARTNERS[0], 47);
  EXPECT_EQ(DIGITAL_CODES[DIGITAL_PARTNER_COUNT - 2], 645);
  EXPECT_EQ(DIGITAL_PARTNERS[DIGITAL_PARTNER_COUNT - 2], 325);
  for (unsigned code : {23u, 645u, 999u}) EXPECT_EQ(digital_code_partner(code, 0), 1u);
}

TEST(BandTest, BandLimitsTable) {
  struct Case {
    int code, kind, index;
    double tx_low, tx_high, rx_low, rx_high;
  };
  // Only the kind 0 rows keep transmit and receive apart, as in 806.0 and 851.0. An index can
  // serve two codes: 1 and 2 share 7.
  const Case cases[] = {
      {20, 0, 0, 806.0, 824.9876, 851.0, 870.0},
      {32, 0, 1, 896.0125, 901.9875, 935.0125, 940.9875},
      {15, 0, 11, 896.0125, 901.9875, 935.0125, 940.9875},
      {23, 1, 2, 403.0, 440.0, 403.0, 440.0},
      {22, 1, 3, 440.0, 470.0, 440.0, 470.0},
      {17, 1, 4, 470.0, 512.0, 470.0, 512.0},
      {21, 1, 5, 136.0, 160.0, 136.0, 160.0},
      {7, 1, 6, 150.0, 174.0, 150.0, 174.0},
      {1, 2, 7, 29.0, 42.0, 29.0, 42.0},
      {2, 2, 7, 35.0, 50.0, 35.0, 50.0},
      {14, 1, 8, 136.0, 174.0, 136.0, 174.0},
      {13, 1, 9, 403.0, 470.0, 403.0, 470.0},
      {11, 1, 10, 450.0, 512.0, 450.0, 512.0},
      {8, 1, 12, 378.0, 403.0, 378.0, 403.0},
  };
  for (const Case& c : cases) {
    BandLimits b;
    ASSERT_EQ(band_limits(c.code, b), 1) << c.code;
    EXPECT_EQ(b.kind, c.kind) << c.code;
    EXPECT_EQ(b.index, c.index) << c.code;
    EXPECT_EQ(b.tx_low, c.tx_low) << c.code;
    EXPECT_EQ(b.tx_high, c.tx_high) << c.code;
    EXPECT_EQ(b.rx_low, c.rx_low) << c.code;
    EXPECT_EQ(b.rx_high, c.rx_high) << c.code;
  }
  // 35 is in BAND_LIST and still has no limits, so being listed does not mean that band_limits
  // succeeds. A refused code leaves the struct as it was, so the caller must look at the result
  // before using b.
  for (int code : {35, 0, 99}) {
    BandLimits b{9, 9, 1.5, 2.5, 3.5, 4.5};
    EXPECT_EQ(band_limits(code, b), 0);
    EXPECT_EQ(b.kind, 9);
    EXPECT_EQ(b.index, 9);
    EXPECT_EQ(b.tx_low, 1.5);
    EXPECT_EQ(b.rx_high, 4.5);
  }
}

TEST(BandTest, BandList) {
  const int order[] = {20, 32, 21, 7, 23, 22, 17, 35, 1, 2, 14, 13, 11, 15, 8};
  for (int i = 0; i < BAND_LIST_COUNT; ++i) {
    EXPECT_EQ(BAND_LIST[i], order[i]);
    EXPECT_EQ(band_list_index(order[i]), i);
  }
  EXPECT_EQ(band_list_index(35), 7);
  // A miss gives 0, the same as code 20 in first place, so 0 alone does not show that a code was
  // found.
  EXPECT_EQ(band_list_index(99), 0);
}

TEST(BandTest, FrequencyBandIndex) {
  struct Case {
    double mhz;
    int with_flag, without_flag;
  };
  // Close pairs of values bracket the changes, and 870.0 itself still belongs to the band below:
  // it gives 0 with the flag, while 870.0001 gives 1. The flag also moves the splits: 469.0 and
  // 469.5 give 3 and 4 with it, but both give 10 without.
  const Case cases[] = {
      {851.0125, 0, 13}, {155.0, 6, 8},  {935.0, 1, 11}, {870.0, 0, 13}, {870.0001, 1, 11},
      {800.0, 4, 10},    {469.5, 4, 10}, {469.0, 3, 10}, {449.5, 3, 10}, {449.0, 3, 9},
      {439.5, 3, 9},     {439.0, 2, 9},  {402.5, 2, 9},  {402.0, 12, 8}, {377.5, 12, 8},
      {377.0, 6, 8},     {149.5, 6, 8},  {149.0, 5, 8},  {30.0, 5, 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frequency_band_index(c.mhz, 1), c.with_flag) << c.mhz;
    EXPECT_EQ(frequency_band_index(c.mhz, 0), c.without_flag) << c.mhz;
  }
}

TEST(BandTest, FrequencyIsStepMultiple) {
  struct Case {
    double frequency, step;
    int expect;
  };
  // 851.0125 / 0.0125 is 68081 steps, but neither number is exact in binary, so the quotient may
  // miss the whole number slightly. 851.013 is 68081.04 steps and must fail, which keeps any
  // tolerance below 0.04 of a step. A zero or negative step, or NaN, gives 0.
  const Case cases[] = {
      {851.0125, 0.0125, 1},   {851.013, 0.0125, 0},   {155.0, 0.005, 1}, {155.0025, 0.005, 0},
      {154.99375, 0.00625, 1}, {-851.0125, 0.0125, 1}, {0.0, 0.0125, 1},  {851.0125, 0.0, 0},
      {851.0125, -0.0125, 0},  {NAN, 0.0125, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(frequency_is_step_multiple(c.frequency, c.step), c.expect)
        << c.frequency << '/' << c.step;
}

TEST(DelayTest, WaitsAtLeastTwelveHundredthsOnTheClock) {
  FakeClock clock;
  clock_install(&clock);
  const uint64_t start = clock.monotonic_ns();
  // A wait below 12 hundredths is raised to 12, and the result is the wait really made: 12 x 10 ms
  // = 120,000,000 ns. The later 40 passes unchanged and brings the total to 520,000,000 ns.
  EXPECT_EQ(delay_centiseconds(5), 12u);
  EXPECT_EQ(clock.monotonic_ns() - start, 120'000'000u);
  EXPECT_EQ(delay_centiseconds(40), 40u);
  EXPECT_EQ(clock.monotonic_ns() - start, 520'000'000u);
  clock_install(nullptr);
}

TEST(DelayTest, BeepSoundsTheSpeaker) {
  const int before = platform_beep_count();
  speaker_beep();
  EXPECT_EQ(platform_beep_count(), before + 1);
}

}  // namespace
