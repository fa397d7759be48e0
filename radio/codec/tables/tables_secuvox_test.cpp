// The WJ options (51) and the Secuvox register block (52).
#include "radio/codec/tables/tables_secuvox.h"

#include <gtest/gtest.h>

#include <map>

#include "radio/codec/tables/feature_tables_testutil.h"

namespace {

constexpr int WJ_READ_POSITION = 51;

TEST(WjOptions, GoldenBytesAndReadBack) {
  TabDBench b('E');
  RadioOptionsBlock& o = b.p->options;
  set(o, opt::TX_ATTACK_DELAY, uint32_t(0x12345000 + 5000));  // only the low 16 bits go
  set(o, opt::SECUVOX_FLAGS, uint8_t(0xF3));                  // Autoselect, TX Inverted
  set(o, opt::KEY_SIZE, uint8_t(16));
  set(o, opt::MAX_KEY_BANK, uint8_t(4));
  ASSERT_TRUE(b.write(table_write_secuvox_options));
  // After the 4-byte sub-block header, 0x12346388 leaves its low half 63 88, flags 0xF3 and key
  // size 16 combine to 0B, and the key bank is 04.
  EXPECT_EQ(tabd_hex(b.body(51)), "04 08 00 00 63 88 0B 04");
  auto q = b.load();
  set(q->options, opt::SECUVOX_FLAGS, uint8_t(0x04));  // bits already set stay set
  ASSERT_TRUE(b.read(table_read_secuvox_options, *q));
  EXPECT_EQ(get(q->options, opt::TX_ATTACK_DELAY), 0x6388u);
  // 0x04 was set before the read and the table holds 0x03; merging them gives 0x07.
  EXPECT_EQ(get(q->options, opt::SECUVOX_FLAGS), 0x07);
  EXPECT_EQ(get(q->options, opt::KEY_SIZE), 16);
  EXPECT_EQ(get(q->options, opt::MAX_KEY_BANK), 4);

  TabDBench c('E');
  set(c.p->options, opt::TX_ATTACK_DELAY, uint32_t(5000));
  set(c.p->options, opt::KEY_SIZE, uint8_t(12));  // any size but 16 is written as 8
  ASSERT_TRUE(c.write(table_write_secuvox_options));
  // 5000 is 0x1388, and the clear bit 3 in the third byte is what stands for a key size of 8.
  EXPECT_EQ(tabd_hex(c.data(51)), "13 88 00 00");
  auto r = c.load(3);
  // The revision check belongs to the read by position, which succeeds and leaves the delay at 0.
  // Calling the table's reader directly, as below, does read the same image at revision 3.
  ASSERT_TRUE(c.read_position(WJ_READ_POSITION, *r));  // revision 3: not read
  EXPECT_EQ(get(r->options, opt::TX_ATTACK_DELAY), 0u);
  ASSERT_TRUE(c.read(table_read_secuvox_options, *r));
  EXPECT_EQ(get(r->options, opt::KEY_SIZE), 8);
}

// The registers of a written block, by register number.
std::map<int, int> registers(TabDBench& b) {
  std::map<int, int> out;
  const std::vector<uint8_t> d = b.data(52);
  // Each record is a zero byte, the register number and a big-endian value. The zero byte is
  // skipped here and checked separately by the parameterised test.
  for (size_t i = 0; i + 4 <= d.size(); i += 4) out[d[i + 1]] = d[i + 2] * 256 + d[i + 3];
  return out;
}

struct RegisterCase {
  const char* what;
  int radio_type;
  int rsd, sp;
  // Holds the complete expected values, not differences; an entry here takes precedence over both
  // the template and the default cue data.
  std::map<int, int> changed;  // registers that differ from the template
};

class RegisterBlock : public testing::TestWithParam<RegisterCase> {};

TEST_P(RegisterBlock, IsTheTemplatePatchedByTypeAndOptions) {
  const RegisterCase& c = GetParam();
  TabDBench b(c.radio_type);
  b.ctx.options.rsd_filter = c.rsd;
  b.ctx.options.sp_option = c.sp;
  ASSERT_TRUE(b.write(table_write_secuvox_registers));
  const std::vector<uint8_t> body = b.body(52);
  // Fatal on a mismatch, because the loop below indexes the body directly: a 4-byte header and 36
  // records of 4 bytes.
  ASSERT_EQ(body.size(), 4u + 144u);
  // No fixed part, so the records start right at offset 4; 24 is hex for 36 records, and the last
  // byte is the record size.
  EXPECT_EQ(tabd_hex({body.begin(), body.begin() + 4}), "04 04 24 04");
  const std::map<int, int> got = registers(b);
  // The map keeps one entry per register number, so 36 entries also prove that no register is
  // written twice.
  ASSERT_EQ(got.size(), 36u);
  for (size_t i = 0; i < SECUVOX_REGISTERS; ++i) {
    const SecuvoxRegister& t = SECUVOX_REGISTER_TEMPLATE[i];
    EXPECT_EQ(body[4 + 4 * i], 0);
    // The map loses the order of the records, so the order is checked on the raw bytes.
    EXPECT_EQ(body[4 + 4 * i + 1], t.reg) << "record order";
    int want = t.reg >= 0xF1 && t.reg <= 0xF8 ? 0x00AA : t.value;  // default cue data "AA"
    if (auto it = c.changed.find(t.reg); it != c.changed.end()) want = it->second;
    EXPECT_EQ(got.at(t.reg), want) << c.what << " register " << std::hex << int(t.reg);
  }
}

// Register 0x1F tells the patch lists apart: 0x1296 for type 'P' even with /RSD given, 0x28D7 for
// 'E' with /RSD. The /SP cases check that its three registers are added to either list.
INSTANTIATE_TEST_SUITE_P(
    Patches, RegisterBlock,
    testing::Values(RegisterCase{"QVR-2 plain", 'E', 0, 0, {}},
                    RegisterCase{"Taven ignores /RSD",
                                 'P',
                                 1,
                                 0,
                                 {{0x0F, 0x564E}, {0x1F, 0x1296}, {0xF0, 0x0005}, {0xFB, 0x0001}}},
                    RegisterCase{"QVR-2 /RSD and /SP",
                                 'E',
                                 1,
                                 1,
                                 {{0x11, 0x439F},
                                  {0x13, 0xE7EB},
                                  {0x1F, 0x28D7},
                                  {0x0C, 0x0006},
                                  {0x0D, 0x0005},
                                  {0x0E, 0x0002}}},
                    RegisterCase{"Taven /SP",
                                 'P',
                                 0,
                                 1,
                                 {{0x0F, 0x564E},
                                  {0x1F, 0x1296},
                                  {0xF0, 0x0005},
                                  {0xFB, 0x0001},
                                  {0x0C, 0x0006},
                                  {0x0D, 0x0005},
                                  {0x0E, 0x0002}}}));

TEST(RegisterBlock, CueDataGoIntoF1ToF8AndComeBackAsTwoDigits) {
  TabDBench b('D');
  // Covers lower case, a single digit, text that is not hex and an empty string.
  const char* cue[] = {"AA", "00", "7f", "F", "G1", "", "12", "FE"};
  for (size_t i = 0; i < 8; ++i) set(b.p->options, opt::CUE_DATA.at(i), cue[i]);
  ASSERT_TRUE(b.write(table_write_secuvox_registers));
  const std::map<int, int> r = registers(b);
  const int want[] = {0xAA, 0x00, 0x7F, 0x0F, 0x00, 0x00, 0x12, 0xFE};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(r.at(0xF1 + i), want[i]) << i;
  auto q = b.load();
  ASSERT_TRUE(b.read(table_read_secuvox_registers, *q));
  // The round trip normalises the text: "7f" returns as "7F", "F" as "0F", and both "G1" and the
  // empty string as "00", because the register holds a number and not the text.
  const char* back[] = {"AA", "00", "7F", "0F", "00", "00", "12", "FE"};
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(get(q->options, opt::CUE_DATA.at(i)), back[i]) << i;
}

TEST(RegisterBlock, AbsentForKolibRadiosAndShortBlocksReadWhatTheyHold) {
  for (int type : {0x60, 0x61}) {
    TabDBench b(type);
    ASSERT_TRUE(b.write(table_write_secuvox_registers));
    EXPECT_TRUE(b.absent(52));
    auto q = b.load();
    set(q->options, opt::CUE_DATA.at(0), "5A");
    // Reading an absent table succeeds and must not touch the cue data, so the "5A" set beforehand
    // survives.
    ASSERT_TRUE(b.read(table_read_secuvox_registers, *q));
    EXPECT_EQ(get(q->options, opt::CUE_DATA.at(0)), "5A");
  }
  // An older block of 24 records: the cue data start at record 20, and the block holds
  // four of them.
  TabDBench b('E');
  ImageState& im = *b.image;
  ASSERT_TRUE(table_begin(im, 52));
  // The header is written by hand because the table's own writer produces only 36-record blocks:
  // 24 records of 4 bytes, with no fixed part.
  ASSERT_TRUE(subblock_header_write(im, Store::flash, 4, 4, 24, 4));
  // Records from 20 on carry 0xB0 plus their number in the last byte, so record 20 holds 0xC4 and
  // record 23 holds 0xC7. Reading from the wrong start would give other values.
  for (int r = 0; r < 24; ++r)
    for (int v : {0, r, 0, r >= 20 ? 0xB0 + r : 0}) image_put_u8(im, Store::flash, uint8_t(v));
  auto q = b.load();
  ASSERT_TRUE(b.read(table_read_secuvox_registers, *q));
  EXPECT_EQ(get(q->options, opt::CUE_DATA.at(0)), "C4");
  EXPECT_EQ(get(q->options, opt::CUE_DATA.at(3)), "C7");
  // The fifth value would be record 24, past the end of the block; the reader stops there and the
  // default "AA" stays.
  EXPECT_EQ(get(q->options, opt::CUE_DATA.at(4)), "AA");

  TabDBench h('E');  // 255 records claimed
  ASSERT_TRUE(table_begin(*h.image, 52));
  // No record bytes follow this header, so the claimed 1020 bytes are not there and the read has
  // to fail instead of keeping the defaults, as it does for an absent table.
  ASSERT_TRUE(subblock_header_write(*h.image, Store::flash, 4, 4, 255, 4));
  auto r = h.load();
  EXPECT_FALSE(h.read(table_read_secuvox_registers, *r));
}

}  // namespace
