// Outputs (50), siren and lights (54) and network options (62): golden bytes, read-back and
// hostile sub-blocks.
#include "radio/codec/tables/tables_taven.h"

#include <gtest/gtest.h>

#include "radio/codec/tables/feature_tables_testutil.h"

namespace {

// Checks the writers and readers of tables 50, 54 and 62 in both directions. The main tests set
// options on a bench, run the writer, compare the image bytes with literal values, then run the
// reader on a fresh personality and compare the options. Others skip the writer and lay down a
// sub-block byte by byte, to see how a reader treats unknown records, short data and counts larger
// than the data. The bench letter picks the radio: 'P' carries tables 50 and 54, while 'E' must
// leave them absent and serves for table 62.
constexpr int SIREN_READ_POSITION = 54;

// Puts the options a case sets: (field, value).
struct Setting {
  U8Field field;
  uint8_t value;
};

// ---- table 50 ----
struct OutputCase {
  const char* what;
  std::vector<Setting> settings;
  const char* records;  // after the sub-block header and the fixed part
  // Must match the number of eight-byte groups in records, since it is compared with the count
  // byte of the sub-block header: 16 bytes of records go with 2.
  int count;
};

class OutputRecords : public testing::TestWithParam<OutputCase> {};

// Compares the fixed start and the records separately, then reads the image into q. An option that
// no record carries keeps the value q started with, so a case that sets such an option without the
// flag or mode that produces its record would fail the comparison.
TEST_P(OutputRecords, AreWrittenUnderTheirConditionsAndReadBack) {
  const OutputCase& c = GetParam();
  TabDBench b('P');
  for (const Setting& s : c.settings) set(b.p->options, s.field, s.value);
  ASSERT_TRUE(b.write(table_write_outputs));
  const std::vector<uint8_t> body = b.body(50);
  // Stops the test before begin() + 10 below could step past the end of a short body.
  ASSERT_GE(body.size(), 10u);
  // Four header bytes come first: the header length 4, the offset 10 where the records start, the
  // count, and the record length 8. The six bytes of the fixed part follow, the last of them 5.
  EXPECT_EQ(tabd_hex({body.begin(), body.begin() + 10}),
            tabd_hex(tabd_bytes({4, 10, c.count, 8, 0, 0, 0, 0, 0, 5})));
  EXPECT_EQ(tabd_hex({body.begin() + 10, body.end()}), c.records) << c.what;
  auto q = b.load();
  ASSERT_TRUE(b.read(table_read_outputs, *q));
  for (U8Field f :
       {opt::EXT_ALARM_MODE, opt::EXT_ALARM2_MODE, opt::EXT_ALARM_OUTPUT, opt::EXT_ALARM2_OUTPUT,
        opt::TAVEN_OUTPUT_FLAGS, opt::EXT_SPEAKER_OUTPUT, opt::PA_OUTPUT, opt::DATA_FLAGS,
        opt::DUAL_CONTROL_SPEAKER_OUTPUT, opt::EXTERNAL_MUTE})
    EXPECT_EQ(get(q->options, f), get(b.p->options, f)) << c.what << " +" << f.off;
}

// In the alarm and speaker records the third byte is the output number, with 0x80 added for active
// Low: output 2 gives 02 or 82. The flag 0x40 makes the alarm active High, 0x80 does so for alarm
// 2 and 0x08 for the speaker, whose record also needs 0x20. Mode 3 suppresses an alarm's record,
// which is why the cases about other outputs set both modes to 3; mode 0 still produces one.
INSTANTIATE_TEST_SUITE_P(
    Outputs, OutputRecords,
    testing::Values(
        OutputCase{"all at zero",
                   {{opt::EXT_ALARM_OUTPUT, 0}, {opt::EXT_ALARM2_OUTPUT, 0}},
                   "AA 20 80 00 00 00 00 00 9D 20 80 00 00 00 00 00",
                   2},
        OutputCase{"alarm mode 1 active High on output 2",
                   {{opt::EXT_ALARM_MODE, 1},
                    {opt::EXT_ALARM_OUTPUT, 2},
                    {opt::TAVEN_OUTPUT_FLAGS, 0x40},
                    {opt::EXT_ALARM2_MODE, 3}},
                   "AA 00 02 00 00 03 00 00",
                   1},
        OutputCase{
            "alarm mode 2 active Low",
            {{opt::EXT_ALARM_MODE, 2}, {opt::EXT_ALARM_OUTPUT, 2}, {opt::EXT_ALARM2_MODE, 3}},
            "AA 00 82 00 00 EA 00 00",
            1},
        OutputCase{"alarm 2 mode 0 active High",
                   {{opt::EXT_ALARM_MODE, 3},
                    {opt::EXT_ALARM2_OUTPUT, 1},
                    {opt::TAVEN_OUTPUT_FLAGS, 0x80}},
                   "9D 20 01 00 FF FF 00 00",
                   1},
        OutputCase{"speaker on output 7 active High",
                   {{opt::EXT_ALARM_MODE, 3},
                    {opt::EXT_ALARM2_MODE, 3},
                    {opt::EXT_SPEAKER_OUTPUT, 7},
                    {opt::TAVEN_OUTPUT_FLAGS, 0x28}},
                   "AB E0 07 00 FF FF 00 00",
                   1},
        OutputCase{"speaker active Low",
                   {{opt::EXT_ALARM_MODE, 3},
                    {opt::EXT_ALARM2_MODE, 3},
                    {opt::EXT_SPEAKER_OUTPUT, 7},
                    {opt::TAVEN_OUTPUT_FLAGS, 0x20}},
                   "AB E0 87 00 00 00 00 00",
                   1},
        OutputCase{"public address and dual control speaker",
                   {{opt::EXT_ALARM_MODE, 3},
                    {opt::EXT_ALARM2_MODE, 3},
                    {opt::PA_OUTPUT, 1},
                    {opt::TAVEN_OUTPUT_FLAGS, 0x05},
                    {opt::DATA_FLAGS, 0x80},
                    {opt::DUAL_CONTROL_SPEAKER_OUTPUT, 2}},
                   "AF E0 01 00 FF FF 00 00 8A E0 82 00 00 00 00 00",
                   2},
        OutputCase{
            "external mute active High on output 2",
            {{opt::EXT_ALARM_MODE, 3}, {opt::EXT_ALARM2_MODE, 3}, {opt::EXTERNAL_MUTE, 0x07}},
            "D1 00 82 00 00 00 00 00",
            1},
        OutputCase{"both alarms disabled, nothing else",
                   {{opt::EXT_ALARM_MODE, 3}, {opt::EXT_ALARM2_MODE, 3}},
                   "",
                   0}));

TEST(OutputTable, IsTavenOnlyAndItsReaderDisablesBothAlarmsFirst) {
  TabDBench b('E');
  ASSERT_TRUE(b.write(table_write_outputs));
  EXPECT_TRUE(b.absent(50));
  auto q = b.load();
  // The mode has to start at something other than 3, or the check after the read would prove
  // nothing about the reader.
  ASSERT_EQ(get(q->options, opt::EXT_ALARM_MODE), 0);
  ASSERT_TRUE(b.read(table_read_outputs, *q));
  EXPECT_EQ(get(q->options, opt::EXT_ALARM_MODE), 3);
  EXPECT_EQ(get(q->options, opt::EXT_ALARM2_MODE), 3);
}

// The header declares records of length 1, so the count of 12 is also the number of record bytes.
// The unknown 0x42 takes offset 0, the AA record offsets 1 to 8, and the AB record starts at
// offset 9 with only three bytes left. The reader must judge it by the end of the sub-block, not
// by the end of the image, where its other five bytes do exist.
TEST(OutputTable, UnknownRecordsMoveOneByteAndNoRecordReadsPastTheSubBlock) {
  TabDBench b('P');
  ImageState& im = *b.image;
  ASSERT_TRUE(table_begin(im, 50));
  // A sub-block of 12 one-byte records: an unknown byte, an AA record of 8 bytes, and an AB
  // record whose 8 bytes would pass the sub-block's end (they follow in the image).
  ASSERT_TRUE(subblock_header_write(im, Store::flash, 4, 10, 12, 1));
  // The first six values are the fixed part; the records start at 0x42.
  for (int v : {0,    0,    0,    0,    0,    5,    0x42, 0xAA, 0x00, 0x02, 0x00, 0x00,
                0x15, 0x00, 0x00, 0xAB, 0xE0, 0x07, 0x00, 0xFF, 0xFF, 0x00, 0x00})
    image_put_u8(im, Store::flash, uint8_t(v));
  auto q = b.load();
  ASSERT_TRUE(b.read(table_read_outputs, *q));
  EXPECT_EQ(get(q->options, opt::EXT_ALARM_OUTPUT), 2);
  // The mode comes from 0x15 in the sixth byte of the AA record. The writer's active Low form of
  // the same mode holds the complement, 0xEA.
  EXPECT_EQ(get(q->options, opt::EXT_ALARM_MODE), 2);
  // The alarm's output byte is 02, without 0x80, so it reads as active High and sets 0x40.
  EXPECT_EQ(get(q->options, opt::TAVEN_OUTPUT_FLAGS), 0x40);  // the AB record was not read
  EXPECT_EQ(get(q->options, opt::EXT_SPEAKER_OUTPUT), 0);
}

// A large count is acceptable as long as the bytes are there; a small one fails when they are not.
TEST(OutputTable, HostileCountsAndTruncatedSubBlocks) {
  TabDBench b('P');
  ImageState& im = *b.image;
  ASSERT_TRUE(table_begin(im, 50));
  ASSERT_TRUE(subblock_header_write(im, Store::flash, 4, 10, 255, 8));
  // Supplies all 2046 bytes that the header promises, 6 fixed and 8 x 255 for the records. The
  // first record byte, at i = 6, is a multiple of 3 and so an AA, which makes the reader start on
  // a known record.
  for (int i = 0; i < 6 + 8 * 255; ++i) image_put_u8(im, Store::flash, i % 3 ? 0xFE : 0xAA);
  auto q = b.load();
  EXPECT_TRUE(b.read(table_read_outputs, *q));

  TabDBench t('P');
  ASSERT_TRUE(table_begin(*t.image, 50));
  // Promises the fixed part and three records, but nothing is written after the header, so the
  // read has to report failure.
  ASSERT_TRUE(subblock_header_write(*t.image, Store::flash, 4, 10, 3, 8));
  auto r = t.load();
  EXPECT_FALSE(t.read(table_read_outputs, *r));
}

// ---- table 54 ----
TEST(SirenTable, GoldenRowsTimeoutClampAndReadBack) {
  TabDBench b('P');
  RadioOptionsBlock& o = b.p->options;
  const std::span<uint8_t> yelp = bytes(o, opt::SIREN_LIGHTS.at(1));
  yelp[0] = 2, yelp[1] = 1, yelp[2] = 0x21, yelp[3] = 0x02;  // Yelp, Mon, Add, lights 1 and 4
  const std::span<uint8_t> sl8 = bytes(o, opt::SIREN_LIGHTS.at(9));
  sl8[0] = 5, sl8[1] = 2, sl8[2] = 0xE0, sl8[3] = 0x7E;
  set(o, opt::SIREN_TIMEOUT, uint8_t(127));
  ASSERT_TRUE(b.write(table_write_siren_lights));
  const std::vector<uint8_t> d = b.data(54);
  ASSERT_EQ(d.size(), 16u + 40u);
  // The third byte is the timeout in half seconds: 127 doubled is 254, or FE.
  EXPECT_EQ(tabd_hex({d.begin(), d.begin() + 16}),
            "06 06 FE 00 FF FF FF FF FF FF FF FF FF FF FF FF");
  // Each row starts with 0xC2 plus its row number. For row 1, mode 1 gives 0x20 and bit 0 of 0x21
  // gives 0x80, together A0; the upper bits of 0x21 join siren code 2, sent as 0x04, to make 24;
  // and 0x02 goes out with bit 0 set, as 03.
  EXPECT_EQ(tabd_hex({d.begin() + 16, d.begin() + 24}), "C2 00 00 01 C3 A0 24 03");
  // Row 9 is 0xC2 + 9 = CB. Mode 2 becomes 40, 0xE0 joins code 5, sent as 0x0A, to make EA, and
  // 0x7E with bit 0 set becomes 7F.
  EXPECT_EQ(tabd_hex({d.end() - 4, d.end()}), "CB 40 EA 7F");
  auto q = b.load();
  ASSERT_TRUE(b.read(table_read_siren_lights, *q));
  EXPECT_EQ(get(q->options, opt::SIREN_TIMEOUT), 127);
  for (int r = 0; r < 10; ++r)
    EXPECT_EQ(
        tabd_hex(std::vector<uint8_t>(bytes(q->options, opt::SIREN_LIGHTS.at(size_t(r))).begin(),
                                      bytes(q->options, opt::SIREN_LIGHTS.at(size_t(r))).end())),
        tabd_hex(std::vector<uint8_t>(bytes(o, opt::SIREN_LIGHTS.at(size_t(r))).begin(),
                                      bytes(o, opt::SIREN_LIGHTS.at(size_t(r))).end())))
        << r;

  // 128 is the telling value, because doubled it would wrap to 0. Twice 255 is 510, whose low byte
  // is FE with or without the limit.
  for (int timeout : {128, 255}) {
    TabDBench c('P');
    set(c.p->options, opt::SIREN_TIMEOUT, uint8_t(timeout));
    ASSERT_TRUE(c.write(table_write_siren_lights));
    EXPECT_EQ(c.data(54)[2], 0xFE) << timeout;  // held at 127 s, not wrapped
  }
}

// Codes 1 to 5 travel as three bits in reverse order, in bits 1 to 3 of the row's third byte: 1
// (001) becomes 0x08 and 3 (011) becomes 0x0C. Code 6 does not follow the pattern; it is sent as 0
// and comes back as 0.
TEST(SirenTable, SirenCodesAndModesEachWayAndWhatIsNotCarried) {
  struct Code {
    uint8_t code, bits;
  };
  for (const Code& c :
       {Code{1, 0x08}, Code{2, 0x04}, Code{3, 0x0C}, Code{4, 0x02}, Code{5, 0x0A}, Code{6, 0x00}}) {
    TabDBench b('P');
    bytes(b.p->options, opt::SIREN_LIGHTS.at(0))[0] = c.code;
    bytes(b.p->options, opt::SIREN_LIGHTS.at(0))[3] = 0x81;  // bits 0 and 7 are not carried
    ASSERT_TRUE(b.write(table_write_siren_lights));
    EXPECT_EQ(b.data(54)[16 + 2], c.bits) << int(c.code);
    auto q = b.load();
    ASSERT_TRUE(b.read(table_read_siren_lights, *q));
    EXPECT_EQ(bytes(q->options, opt::SIREN_LIGHTS.at(0))[0], c.code == 6 ? 0 : c.code);
    EXPECT_EQ(bytes(q->options, opt::SIREN_LIGHTS.at(0))[3], 0x00);
  }
}

TEST(SirenTable, TavenOnlyAndRevisionFourImagesLeaveItUnchanged) {
  TabDBench e('E');
  ASSERT_TRUE(e.write(table_write_siren_lights));
  EXPECT_TRUE(e.absent(54));

  TabDBench b('P');
  set(b.p->options, opt::SIREN_TIMEOUT, uint8_t(20));
  ASSERT_TRUE(b.write(table_write_siren_lights));
  // The same image is read at revision 4 and again at revision 5. At 4 the timeout stays at the 8
  // that q started with; at 5 it becomes the 20 that was written.
  auto q = b.load(4);
  ASSERT_TRUE(b.read_position(SIREN_READ_POSITION, *q));
  EXPECT_EQ(get(q->options, opt::SIREN_TIMEOUT), 8);
  auto r = b.load(5);
  ASSERT_TRUE(b.read_position(SIREN_READ_POSITION, *r));
  EXPECT_EQ(get(r->options, opt::SIREN_TIMEOUT), 20);
}

TEST(SirenTable, FewerThanTenRowsAreReadAsFarAsTheyGo) {
  TabDBench b('P');
  ImageState& im = *b.image;
  ASSERT_TRUE(table_begin(im, 54));
  ASSERT_TRUE(subblock_header_write(im, Store::eeprom, 4, 20, 2, 4));
  // Sixteen fixed bytes, with the timeout at index 2: 40 half seconds read as 20.
  for (int i = 0; i < 16; ++i) image_put_u8(im, Store::eeprom, i == 2 ? 40 : 0xFF);
  // Two rows of four bytes. In row 0, 0x20 is mode 1; in row 1, 0x04 is siren code 2 and the last
  // byte 05 loses its bit 0 and reads as 04.
  for (int v : {0xC2, 0x20, 0x08, 0x03, 0xC3, 0x40, 0x04, 0x05})
    image_put_u8(im, Store::eeprom, uint8_t(v));
  auto q = b.load();
  // Marks row 2 before the read, so that a reader that cleared rows beyond the count would be
  // caught.
  bytes(q->options, opt::SIREN_LIGHTS.at(2))[0] = 4;
  ASSERT_TRUE(b.read(table_read_siren_lights, *q));
  EXPECT_EQ(get(q->options, opt::SIREN_TIMEOUT), 20);
  EXPECT_EQ(bytes(q->options, opt::SIREN_LIGHTS.at(0))[1], 1);
  EXPECT_EQ(bytes(q->options, opt::SIREN_LIGHTS.at(1))[0], 2);
  EXPECT_EQ(bytes(q->options, opt::SIREN_LIGHTS.at(1))[3], 0x04);
  EXPECT_EQ(bytes(q->options, opt::SIREN_LIGHTS.at(2))[0], 4);  // no row 2 in the image

  TabDBench h('P');  // 255 rows claimed, only ten there
  ASSERT_TRUE(table_begin(*h.image, 54));
  ASSERT_TRUE(subblock_header_write(*h.image, Store::eeprom, 4, 20, 255, 4));
  // The 56 bytes are 16 fixed ones and ten rows of four, far short of the 255 x 4 row bytes
  // claimed. The reader must fail rather than settle for the ten rows the options can hold.
  for (int i = 0; i < 56; ++i) image_put_u8(*h.image, Store::eeprom, 0xFE);
  auto r = h.load();
  EXPECT_FALSE(h.read(table_read_siren_lights, *r));
}

// ---- table 62 ----
struct NetworkCase {
  const char* what;
  uint8_t network, options_992, termination;
  // The fourteen bytes after the header, as hex text.
  const char* fixed;
  // Differs from termination when that is 0 (auto), because the image holds only the resolved
  // choice.
  uint8_t termination_back;
};

class NetworkOptions : public testing::TestWithParam<NetworkCase> {};

TEST_P(NetworkOptions, FixedPartAndReadBack) {
  const NetworkCase& c = GetParam();
  TabDBench b('E');
  RadioOptionsBlock& o = b.p->options;
  set(o, opt::NETWORK_FLAGS, c.network);
  set(o, opt::OPTIONS_992, c.options_992);
  set(o, opt::NETWORK_TERMINATION, c.termination);
  set(o, opt::MUTE_TIMEOUT, uint8_t(60));
  set(o, opt::RX_SELECT_TIME, uint8_t(4));
  set(o, opt::POWER_UP_VOLUME, uint8_t(5));
  set(o, opt::DIAGNOSTICS_SERIAL, uint8_t(0x48));
  ASSERT_TRUE(b.write(table_write_network));
  // 0x12 is 18, the four header bytes plus the fixed fourteen. The count and record length are 0,
  // as this table has no records.
  EXPECT_EQ(tabd_hex(b.body(62)), std::string("04 12 00 00 ") + c.fixed) << c.what;
  auto q = b.load();
  ASSERT_TRUE(b.read(table_read_network, *q));
  EXPECT_EQ(get(q->options, opt::NETWORK_TERMINATION), c.termination_back) << c.what;
  EXPECT_EQ(get(q->options, opt::NETWORK_FLAGS), c.network & ~0x04) << c.what;
  // Only bits 0x80, 0x40 and 0x08 are compared; the test makes no claim about the others.
  EXPECT_EQ(get(q->options, opt::OPTIONS_992) & 0xC8, c.options_992 & 0xC8) << c.what;
  EXPECT_EQ(get(q->options, opt::MUTE_TIMEOUT), 60);
  EXPECT_EQ(get(q->options, opt::DIAGNOSTICS_SERIAL), 0x48);
  // No case sets this option. The image holds 05 for it, and the reader drops 0x04, leaving 1.
  EXPECT_EQ(get(q->options, opt::OPTIONS_5353), 1);
}

// Auto resolves to 1 for network value 0x03 and to 2 for 0x01 and 0x02. The result is bit 0x04 of
// the seventh byte, set for 2 and clear for 1. The two low network bits share that byte in swapped
// order, so 0x01 with termination 2 gives 02 + 04 = 06, and 0x02 gives 05.
INSTANTIATE_TEST_SUITE_P(
    Network, NetworkOptions,
    testing::Values(NetworkCase{"master alone, auto", 0x01, 0x00, 0,
                                "01 3C 04 05 00 42 06 00 06 06 05 48 00 00", 2},
                    NetworkCase{"multiple radios, auto", 0x02, 0x00, 0,
                                "02 3C 04 05 00 46 05 00 06 06 05 48 00 00", 2},
                    NetworkCase{"multiple master, auto", 0x03, 0x00, 0,
                                "01 3C 04 05 00 46 03 00 06 06 05 48 00 00", 1},
                    NetworkCase{"dual control, IDs on B", 0x98, 0xC8, 1,
                                "01 3C 04 05 00 C2 38 01 07 07 05 48 00 00", 1},
                    NetworkCase{"slave parallel, enabled", 0x60, 0x00, 2,
                                "01 3C 04 05 00 42 C4 00 06 06 05 48 00 00", 2}));

TEST(NetworkOptions, Options5353ComeBackWithoutTheBitTheWriterForces) {
  // Includes values with 0x04 already set: 6 is written as 6 but reads back as 2, and 0xFF reads
  // back as 0xFB.
  for (int v : {0, 1, 2, 6, 0xFF}) {
    TabDBench b('E');
    set(b.p->options, opt::OPTIONS_5353, uint8_t(v));
    ASSERT_TRUE(b.write(table_write_network));
    EXPECT_EQ(b.data(62)[10], v | 0x04);
    auto q = b.load();
    ASSERT_TRUE(b.read(table_read_network, *q));
    EXPECT_EQ(get(q->options, opt::OPTIONS_5353), v & ~0x04) << v;
  }
}

// The network case with 0x98 gets its 0x18 back, but here 0x80 is clear and the bits are lost.
// Setting them in q as well shows that the reader clears them rather than leaving old values
// standing.
TEST(NetworkOptions, ControllerBitsWithoutDualControlAreNotCarried) {
  TabDBench b('E');
  set(b.p->options, opt::NETWORK_FLAGS, uint8_t(0x18));
  ASSERT_TRUE(b.write(table_write_network));
  auto q = b.load();
  set(q->options, opt::NETWORK_FLAGS, uint8_t(0x18));
  ASSERT_TRUE(b.read(table_read_network, *q));
  EXPECT_EQ(get(q->options, opt::NETWORK_FLAGS), 0x00);
}

}  // namespace
