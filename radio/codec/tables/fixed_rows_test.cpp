// The shared fixed-row walk: what each encoding writes, what reading gives back, and which
// rows a short part or an old image leaves alone.
#include "radio/codec/tables/fixed_rows.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "radio/codec/image/codec_testutil.h"

namespace {

// A record of raw bytes with one field of each kind.
constexpr U8Field A{0}, FLAGS{1}, MAPPED{2};
constexpr F64Field SECONDS{8}, TONE{24};
constexpr U16Field WORD{16}, STEPS{18}, SIGNED_STEPS{20};
constexpr TextField NAME{32, 9};
using Record = std::array<uint8_t, 48>;

uint8_t plus_one(uint8_t v) {
  return uint8_t(v + 1);
}
uint8_t minus_one(uint8_t b, uint8_t) {
  return uint8_t(b - 1);
}

constexpr FixedRow ROWS[] = {
    raw_row(0, A),
    half_seconds_row(1, SECONDS),
    constant_row(2, 0x30),
    bit_row(2, 0x01, FLAGS, 0x04),
    bit_row(2, 0x02, FLAGS, 0x08).inverted_bits(),
    mapped_row(3, MAPPED, plus_one, minus_one),
    word_row(4, WORD).when_held(),
    tenths_word_row(6, TONE).when_held(),
    steps_row(8, STEPS, 10).when_held(),
    signed_steps_row(9, SIGNED_STEPS, 50).when_held(),
    written_row(10, A, plus_one),
    name_row(11, NAME, NameListId::groups),
};
constexpr int SIZE = 12;

Record sample() {
  Record r{};
  std::span<uint8_t> s(r);
  set(s, A, uint8_t(0x12));
  set(s, FLAGS, uint8_t(0x04));
  set(s, MAPPED, uint8_t(5));
  set(s, SECONDS, 2.5);
  set(s, TONE, 1234.5);
  set(s, WORD, uint16_t(0xBEEF));
  set(s, STEPS, uint16_t(250));
  set(s, SIGNED_STEPS, uint16_t(-100));
  return r;
}

struct Part {
  std::unique_ptr<ImageState> image = codec_image();
  TableOut out{*image, TableId::dtmf};
  // The sub-block over the first `size` written bytes, as its fixed part.
  SubBlockFields fixed(int size) const {
    SubBlockView sb;
    sb.fixed_size = size;
    sb.records = sb.end = size;
    return SubBlockFields{*image, out.store, sb};
  }
  std::vector<uint8_t> written(int n) const {
    const auto b = image_bytes(*image, out.store);
    return std::vector<uint8_t>(b.begin(), b.begin() + n);
  }
};

TEST(FixedRows, EveryEncodingWritesItsBytesAndReadsBack) {
  Part part;
  const Record in = sample();
  ASSERT_EQ(fixed_rows_write(part.out, std::span<const uint8_t>(in), ROWS, SIZE), 1);
  EXPECT_EQ(part.written(SIZE),
            (std::vector<uint8_t>{0x12, 5, 0x33, 6, 0xBE, 0xEF, 0x30, 0x39, 25, 0xFE, 0x13, 0xFF}));

  Record back{};
  std::span<uint8_t> b(back);
  fixed_rows_read(part.fixed(SIZE), 0, b, ROWS);
  EXPECT_EQ(get(b, A), 0x12);  // the written-only row leaves it
  EXPECT_EQ(get(b, SECONDS), 2.5);
  EXPECT_EQ(get(b, FLAGS), 0x04);
  EXPECT_EQ(get(b, MAPPED), 5);
  EXPECT_EQ(get(b, WORD), 0xBEEF);
  EXPECT_EQ(get(b, TONE), 1234.5);
  EXPECT_EQ(get(b, STEPS), 250);
  // A negative word is written divided toward zero (-2 as FE); the byte reads back as a count.
  EXPECT_EQ(get(b, SIGNED_STEPS), 254 * 50);
}

TEST(FixedRows, AShortPartOrAnOldImageLeavesItsRowsAlone) {
  Part part;
  const Record in = sample();
  ASSERT_EQ(fixed_rows_write(part.out, std::span<const uint8_t>(in), ROWS, SIZE), 1);
  Record back = sample();
  std::span<uint8_t> b(back);
  set(b, WORD, uint16_t(7));
  set(b, TONE, 88.5);
  set(b, NAME, "OLD");
  // Five bytes: the word at 4-5 is not held whole, nor is anything after it.
  fixed_rows_read(part.fixed(5), 0, b, ROWS);
  EXPECT_EQ(get(b, WORD), 7);
  EXPECT_EQ(get(b, TONE), 88.5);
  EXPECT_EQ(get(b, NAME), "");  // a name index past the part reads as none

  constexpr FixedRow NEW_ROWS[] = {raw_row(0, MAPPED).from(1, 10)};
  fixed_rows_read(part.fixed(SIZE), 9, b, NEW_ROWS);
  EXPECT_EQ(get(b, MAPPED), 5);
  fixed_rows_read(part.fixed(SIZE), 10, b, NEW_ROWS);
  EXPECT_EQ(get(b, MAPPED), 0x12);
}

TEST(FixedRows, SetOnlyBitsAddAndNeverClear) {
  Part part;
  constexpr FixedRow BITS[] = {bit_row(0, 0x80, FLAGS, 0x01, BitRead::set_only),
                               bit_row(0, 0x40, FLAGS, 0x02, BitRead::set_only)};
  ASSERT_EQ(image_put_u8(*part.image, part.out.store, 0x80), 1);
  Record back{};
  std::span<uint8_t> b(back);
  set(b, FLAGS, uint8_t(0x02));
  fixed_rows_read(part.fixed(1), 0, b, BITS);
  EXPECT_EQ(get(b, FLAGS), 0x03);
}

}  // namespace
