// Tables 14 (radio hardware parameters), 15 (power-up and diagnostics), 4 (agencies),
// 63 (band edges) and the always-absent slots.
#include "radio/codec/tables/tables_radio.h"

#include <gtest/gtest.h>

#include "radio/codec/tables/system_tables_testutil.h"
#include "radio/codec/tables/tables_slots.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t SUB = 6;
// The fixed part follows the 6-byte table header and the 4-byte sub-block header, so t[FIXED + n]
// in these tests is byte Fn of a table.
constexpr size_t FIXED = SUB + 4;

// Copies n bytes from offset at without a range check, so at + n must not exceed the size of b.
Bytes slice(const Bytes& b, size_t at, size_t n) {
  return Bytes(b.begin() + long(at), b.begin() + long(at + n));
}

// The default split 14 is not among the splits that ask for the second tuning block and is neither
// 7 nor 9, so a test that leaves it out gets no split effects.
struct Radio {
  int type;
  int band_code;
  int split = 14;
};

// Builds table 14 in a fresh bench and returns all its bytes, table header included. The adjust
// step runs before begin(), so the writer sees its changes. It is a plain function pointer, which
// means the lambdas passed here cannot capture anything.
Bytes table14(const Radio& r, void (*adjust)(TablesABench&) = nullptr) {
  TablesABench b(r.band_code, r.type);
  b.ctx.band_split_code = r.split;
  if (adjust) adjust(b);
  b.begin();
  EXPECT_TRUE(b.write(table_write_radio_parameters));
  return b.table_bytes(14);
}

// The same bytes are expected for two band codes and for an 'E' radio with word 5, which shows
// that form A depends on neither band nor split. Its header 4, 20, 0, 0 stands for 16 fixed bytes
// and no records.
TEST(RadioParameters, FormAForKolibAndFileOnlyWordFive) {
  Bytes want = {0, 0, 0xFF, 0xFF, 0, 14, 4, 20, 0, 0};
  want.insert(want.end(), RADIO_PARAMETERS_FORM_A.begin(), RADIO_PARAMETERS_FORM_A.end());
  EXPECT_EQ(table14({0x60, 20}), want);
  EXPECT_EQ(table14({0x61, 23}), want);
  EXPECT_EQ(table14({'E', 20}, [](TablesABench& b) { b.ctx.options.file_only_radio = 5; }), want);
}

TEST(RadioParameters, FormBOnThe800MHzBand) {
  const Bytes t = table14({'D', 20, 4});
  // The records start at 4 + 50 = 54, and there is one of 10 bytes.
  EXPECT_EQ(slice(t, SUB, 4), (Bytes{4, 54, 1, 10}));
  const Bytes fixed = {0xAB, 0xA3, 0x0F, 0x32, 0x05, 0x01, 0x00, 0x00, 0x01, 0x80, 0x01, 0x80,
                       0x20, 0x05, 0x30, 0x30, 0x01, 0x10, 0xF0, 0x30, 0x19, 0x0A, 0x0D, 0x0C,
                       0x0C, 0x00, 0x02, 0x14, 0x46, 0xFF, 0x00, 0x00, 0x03, 0x00};
  EXPECT_EQ(slice(t, FIXED, 34), fixed);
  // Split 4 asks for no second block, yet its 16 bytes must still be there as zeros, or the record
  // checked next would start too early.
  EXPECT_EQ(slice(t, FIXED + 34, 16), Bytes(16, 0));
  EXPECT_EQ(slice(t, FIXED + 50, 10),
            (Bytes{0x00, 0xC9, 0x6A, 0x80, 0x03, 0x47, 0x9D, 0x68, 0x18, 0x6A}));
}

TEST(RadioParameters, SecondBlockByRadioBandAndSplit) {
  // Not 'P', UHF (band index 2), split 9.
  Bytes t = table14({'E', 23, 9});
  // Split 9 does not touch the first block, which looks at the band index alone; only the second
  // block, checked below, turns narrow.
  EXPECT_EQ(slice(t, FIXED + 4, 8), (Bytes{0x05, 0x01, 0x24, 0x00, 0x03, 0x00, 0x05, 0x00}));
  EXPECT_EQ(t[FIXED + 27], 0x1E);
  EXPECT_EQ(slice(t, FIXED + 30, 2), (Bytes{0x03, 0x99}));
  EXPECT_EQ(slice(t, FIXED + 34, 16), (Bytes{0x10, 0x05, 0x00, 0x00, 0x02, 0x66, 0x05, 0x00, 0x19,
                                             0x0A, 0x0D, 0x46, 0xFF, 0x05, 0x04, 0x33}));
  // 'P', 800 MHz, split 7.
  t = table14({'P', 20, 7});
  // On type 'P' the head is followed by zeros except for the 0x03 at byte 6 of the block, in the
  // wide first block and in the narrow second one alike.
  EXPECT_EQ(slice(t, FIXED + 4, 8), (Bytes{0x23, 0x01, 0x06, 0x02, 0x00, 0x00, 0x03, 0x00}));
  EXPECT_EQ(t[FIXED + 15], 0xFC);
  EXPECT_EQ(t[FIXED + 26], 0x05);
  EXPECT_EQ(slice(t, FIXED + 34, 16), (Bytes{0x10, 0x05, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x19,
                                             0x04, 0x0D, 0x46, 0x00, 0x05, 0x04, 0x33}));
  // VHF (band index 6) with /SW: the second block without a split that asks for it.
  t = table14({'E', 7, 14}, [](TablesABench& b) { b.ctx.options.sw_option = 1; });
  // Neither block is narrow here, so the two come out the same. F47 is 6 and not 5 because of band
  // index 6 on a radio other than 'P'.
  EXPECT_EQ(slice(t, FIXED + 4, 8), (Bytes{0x05, 0x01, 0x24, 0x00, 0x01, 0x33, 0x05, 0x00}));
  EXPECT_EQ(slice(t, FIXED + 34, 16), (Bytes{0x05, 0x01, 0x24, 0x00, 0x01, 0x33, 0x05, 0x00, 0x19,
                                             0x0A, 0x0D, 0x46, 0xFF, 0x06, 0x03, 0x99}));
  // 900 MHz (band index 1), ROM generation 6.
  t = table14({'D', 32, 4}, [](TablesABench& b) { b.ctx.rom_generation = 6; });
  // Band index 1 makes the first block narrow and replaces its tail. It also fixes F27 at 0x28
  // whatever the ROM generation is.
  EXPECT_EQ(slice(t, FIXED + 4, 8), (Bytes{0x10, 0x05, 0x00, 0x00, 0x03, 0x00, 0x03, 0x00}));
  EXPECT_EQ(t[FIXED + 25], 0x02);
  EXPECT_EQ(t[FIXED + 27], 0x28);
}

// The byte adds up as 1 for the band or split, 2 for partner codes and 4 for direct codes: 'E' on
// split 3 has 2 | 4 = 0x06. The speaker row for 'P' shows the partner bit being dropped, since 1 |
// 4 = 0x05 remains.
TEST(RadioParameters, ByteF26) {
  struct Case {
    Radio radio;
    int spk;
    uint8_t f26;
  } cases[] = {
      {{'D', 20, 4}, 0, 0x02},   // receive partner codes
      {{'P', 20, 7}, 0, 0x05},   // 'P' on split 7, whatever the flags
      {{'E', 32, 14}, 0, 0x01},  // 900 MHz: no partner codes
      {{'E', 7, 14}, 0, 0x01},   // band code 7 on a radio other than 'P'
      {{'E', 20, 3}, 0, 0x06},   // wide-band split: transmit codes direct
      {{'P', 23, 14}, 1, 0x05},  // the speaker option replaces, then direct codes
      {{'E', 23, 14}, 1, 0x02},  // the speaker option needs 'P' or file-only word 3
  };
  for (const Case& c : cases) {
    TablesABench b(c.radio.band_code, c.radio.type);
    // The cases set no partner or direct code flags themselves; those follow from the radio, band
    // and split, so the split must be in place before the table is written.
    b.ctx.band_split_code = c.radio.split;
    b.ctx.options.spk_option = c.spk;
    b.begin();
    ASSERT_TRUE(b.write(table_write_radio_parameters));
    EXPECT_EQ(b.table_bytes(14)[FIXED + 26], c.f26) << char(c.radio.type) << c.radio.band_code;
  }
}

// ---- table 15 ----------------------------------------------------------------------------------
struct PowerUpBench : TablesABench {
  explicit PowerUpBench(int radio_type = 'E', int band_code = 20)
      : TablesABench(band_code, radio_type) {}
  // Each call starts over with begin(), so a test may call it repeatedly and still get one whole
  // table back.
  Bytes build() {
    begin();
    EXPECT_TRUE(write(table_write_powerup_diagnostics));
    return table_bytes(15);
  }
  // The revision is given by the caller because the reader behaves differently for old images. The
  // before hook runs ahead of the reader and sets options that it depends on or should leave
  // alone.
  std::unique_ptr<Personality> read(int revision = DESCRIPTOR_REVISION,
                                    void (*before)(Personality&) = nullptr) {
    load(revision);
    auto out = reader_personality();
    if (before) before(*out);
    CodecRun r{ctx, *image, *out};
    EXPECT_TRUE(table_read_powerup_diagnostics(r));
    return out;
  }
};

TEST(PowerUpTable, RecordsAndFixedBytes) {
  PowerUpBench d('D');
  d.ctx.flash_size_code = 2;
  d.ctx.keypad_flag = 2;
  set(d.p->options, opt::POWER_UP_SQUELCH_LEVEL, uint8_t(16));
  set(d.p->options, opt::OPTIONS_992, uint8_t(0x31));
  // Flash size code 2 on a 'D' radio gives one record. In the fixed part, keypad flag 2 becomes 7,
  // the two bits 0x30 within 0x31 become 2, and squelch level 16 is stored as 15.
  const Bytes t = d.build();
  EXPECT_EQ(slice(t, SUB, 4), (Bytes{4, 20, 1, 12}));
  EXPECT_EQ(slice(t, FIXED, 16), (Bytes{0xFF, 0, 0, 0, 0, 7, 2, 15, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(slice(t, FIXED + 16, 12), (Bytes{0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0}));
  // Bit 0 of OPTIONS_992 is set beforehand because the reader takes the squelch level only when it
  // finds that bit.
  auto out = d.read(DESCRIPTOR_REVISION,
                    [](Personality& o) { set(o.options, opt::OPTIONS_992, uint8_t(0x01)); });
  EXPECT_EQ(get(out->options, opt::POWER_UP_SQUELCH_LEVEL), 16);
  EXPECT_EQ(get(out->options, opt::OPTIONS_992) & 0x10, 0x10);
  // At revision 8 the stored 15 is ignored and the fixed level 9 is used, even without bit 0 being
  // set here.
  EXPECT_EQ(get(d.read(8)->options, opt::POWER_UP_SQUELCH_LEVEL), 9);

  // Type 'P' has two records whatever the flash size code. Byte 14 needs both this type and band
  // index 7.
  PowerUpBench p('P', 1);  // band index 7
  EXPECT_EQ(p.build()[SUB + 2], 2);
  EXPECT_EQ(p.build()[FIXED + 14], 1);
  PowerUpBench big('D');
  big.ctx.flash_size_code = 4;
  big.ctx.keypad_flag = 1;
  // Here the second record comes from flash size code 4, not from the radio type, and keypad flag
  // 1 gives 6.
  EXPECT_EQ(big.build()[SUB + 2], 2);
  EXPECT_EQ(big.build()[FIXED + 5], 6);
}

// The first row has group data and a valid +5351 mode, and group data wins. In the row for 0x60
// with the same bits, diagnostics gives 1 and group_data_needed must stay 0. A +5352 value of 7
// has no code and gives 0.
TEST(PowerUpTable, ModeByteBothWays) {
  struct Case {
    int radio;
    uint8_t data_flags, o5350, o5351, o5352;
    uint8_t f3;
  } cases[] = {
      {'E', 0x10, 0, 1, 2, 2}, {'E', 0, 0, 1, 0, 4},     {'E', 0, 0, 1, 1, 4},
      {'E', 0, 0, 1, 2, 6},    {'E', 0, 0, 1, 3, 5},     {'E', 0, 0, 1, 7, 0},
      {'E', 0, 0, 0, 2, 0},    {0x60, 0x10, 1, 1, 2, 1}, {0x60, 0, 0, 1, 2, 0},
  };
  for (const Case& c : cases) {
    PowerUpBench b(c.radio);
    set(b.p->options, opt::DATA_FLAGS, c.data_flags);
    set(b.p->options, opt::KOLIB_FLAGS, c.o5350);
    set(b.p->options, opt::OPTIONS_5351, c.o5351);
    set(b.p->options, opt::OPTIONS_5352, c.o5352);
    EXPECT_EQ(b.build()[FIXED + 3], c.f3) << int(c.o5352);
    EXPECT_EQ(b.ctx.options.group_data_needed, c.f3 == 2 ? 1 : 0);
  }
  // Each row gives an F3 byte and the options expected after reading it. Value 4 appears twice
  // because the mark from table 1 decides whether +5352 stays 1 or is reset to 0.
  struct Back {
    uint8_t f3;
    bool marked;  // table 1 set +5352 = 1 with its mark; else +5352 starts at 9
    uint8_t o5352, o5351, o5350, group_data;
  } backs[] = {
      {4, false, 0, 1, 0, 0}, {4, true, 1, 1, 0, 0},     {5, false, 3, 1, 0, 0},
      {6, false, 2, 1, 0, 0}, {2, false, 9, 0, 0, 0x10}, {1, false, 9, 0, 1, 0},
      {7, false, 9, 0, 0, 0},
  };
  for (const Back& k : backs) {
    PowerUpBench b;
    b.build();
    // F3 is overwritten in the image so that the reader can be tried with values such as 7, which
    // the writer does not produce.
    b.image->eeprom[size_t(b.table_at(15) + FIXED + 3)] = k.f3;
    // The starting value 9 belongs to no mode, so a +5352 still at 9 proves that the reader left
    // it alone. The unary plus turns the lambda into a function pointer.
    void (*before)(Personality&) =
        +[](Personality& o) { set(o.options, opt::OPTIONS_5352, uint8_t(9)); };
    if (k.marked)
      before = +[](Personality& o) {
        set(o.options, opt::OPTIONS_5352, uint8_t(1));
        set(o.options, opt::OPTIONS_979, uint8_t(0x80));
      };
    auto out = b.read(DESCRIPTOR_REVISION, before);
    SCOPED_TRACE(int(k.f3));
    EXPECT_EQ(get(out->options, opt::OPTIONS_5352), k.o5352);
    EXPECT_EQ(get(out->options, opt::OPTIONS_5351) & 1, k.o5351);
    EXPECT_EQ(get(out->options, opt::KOLIB_FLAGS) & 1, k.o5350);
    EXPECT_EQ(get(out->options, opt::DATA_FLAGS) & 0x10, k.group_data);
  }
}

TEST(PowerUpTable, OlderImagesAreNotRead) {
  PowerUpBench b;
  b.build();
  // If the table were read, a mode of 6 would set +5352 to 2. At revision 3 the option must equal
  // that of a fresh personality instead.
  b.image->eeprom[size_t(b.table_at(15) + FIXED + 3)] = 6;
  auto out = b.read(3);
  EXPECT_EQ(get(out->options, opt::OPTIONS_5352),
            get(b.reader_personality()->options, opt::OPTIONS_5352));
}

// ---- table 4 -----------------------------------------------------------------------------------
struct AgencyBench : TablesABench {
  // The count is set apart from the words, so a test can claim more words than it supplies; words
  // not listed keep what they had.
  void words(int count, std::initializer_list<uint16_t> w) {
    set(p->options, opt::AGENCY_COUNT, uint16_t(count));
    size_t i = 0;
    for (uint16_t v : w) set(p->options, opt::AGENCY_FLEETS.at(i++), v);
  }
  Bytes build() {
    begin();
    EXPECT_TRUE(write(table_write_agency_partitions));
    return table_bytes(4);
  }
  // Count 2 and the word 77 are put in before the read. 77 is no power of two, so the reader
  // cannot produce it, and finding it afterwards means the words were not touched.
  std::unique_ptr<Personality> read() {
    load();
    auto out = reader_personality();
    set(out->options, opt::AGENCY_COUNT, uint16_t(2));
    set(out->options, opt::AGENCY_FLEETS.at(0), uint16_t(77));
    CodecRun r{ctx, *image, *out};
    EXPECT_TRUE(table_read_agency_partitions(r));
    return out;
  }
};

TEST(AgencyTable, WordsToNibbleCodesAndBack) {
  AgencyBench b;
  // The words become nibbles 0 to 7, packed in pairs as 01 23 45 67. The sub-block has 4 one-byte
  // records after two fixed bytes, the first of them 3 because 8 is 2 to the power 3.
  b.words(8, {1, 2, 4, 8, 16, 32, 64, 128});
  EXPECT_EQ(b.build(),
            (Bytes{0x10, 0, 0xFF, 0xFF, 0, 4, 4, 6, 4, 1, 3, 0, 0x01, 0x23, 0x45, 0x67}));
  auto out = b.read();
  EXPECT_EQ(get(out->options, opt::AGENCY_COUNT), 8);
  // The first word was 1 and comes back as 0, because both are nibble 0 in the image.
  const uint16_t back[] = {0, 2, 4, 8, 16, 32, 64, 128};
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(get(out->options, opt::AGENCY_FLEETS.at(i)), back[i]);

  b.words(3, {3, 4, 256});  // 3 is no power of two; an odd count adds one byte
  const Bytes t = b.build();
  EXPECT_EQ(slice(t, SUB, 4), (Bytes{4, 6, 1, 1}));
  // The count code is 0, as 3 has none. Words 3 and 4 give nibbles 0 and 2, so 0x02, and the odd
  // word 256 gives 8 in the high nibble of the added byte.
  EXPECT_EQ(slice(t, FIXED, 4), (Bytes{0, 0, 0x02, 0x80}));
}

TEST(AgencyTable, CountsBeyondTheAreaAreClamped) {
  AgencyBench b;
  b.words(255, {});
  for (size_t i = 0; i < 33; ++i) set(b.p->options, opt::AGENCY_FLEETS.at(i), uint16_t(4));
  const Bytes t = b.build();
  EXPECT_EQ(slice(t, SUB, 4), (Bytes{4, 6, 16, 1}));
  // 33 words take 16 full bytes and one half-filled one, 17 in all, after the two fixed bytes. The
  // last is 0x20 since the word 4 is nibble 2.
  EXPECT_EQ(t.size(), FIXED + 2 + 17);
  EXPECT_EQ(t.back(), 0x20);

  // An image of 255 records gives the 33 words the area holds.
  AgencyBench h;
  h.words(2, {2, 2});
  h.build();
  const size_t sub = size_t(h.table_at(4)) + SUB;
  // The record count is patched to 255 and the bytes behind it are filled to match. The image
  // length is raised too, so that those records lie inside the image.
  h.image->eeprom[sub + 2] = 255;
  for (size_t i = 0; i < 255; ++i) h.image->eeprom[sub + 6 + i] = 0x33;
  h.image->eeprom_length = int(sub + 6 + 255);
  auto out = h.read();
  // 255 records would mean 510 words. The last one kept, index 32, comes from the high nibble of
  // byte 16, and nibble 3 gives 1 << 3 = 8.
  EXPECT_EQ(get(out->options, opt::AGENCY_COUNT), 33);
  EXPECT_EQ(get(out->options, opt::AGENCY_FLEETS.at(32)), 8);
}

// With a count of 0 the writer succeeds but records the table as absent. The reader then leaves
// the seeded count and word as they were.
TEST(AgencyTable, NoAgenciesNoTableAndAnAbsentTableChangesNothing) {
  AgencyBench b;
  b.words(0, {});
  EXPECT_TRUE(b.build().empty());
  auto out = b.read();
  EXPECT_EQ(get(out->options, opt::AGENCY_COUNT), 2);
  EXPECT_EQ(get(out->options, opt::AGENCY_FLEETS.at(0)), 77);
}

// ---- table 63 and the absent slots
// ---------------------------------------------------------------
TEST(BandEdgeTable, OnlyBandCode35ByItsBandIndex) {
  struct Case {
    int band_index;
    Bytes first;
  } cases[] = {{1, {0x0F, 0xCC, 0x35, 0x67, 0xE0, 0x00}},
               {6, {0x0F, 0xCC, 0x08, 0xF0, 0xD1, 0x80}},
               {0, {0x0F, 0xCC, 0x30, 0x0A, 0x95, 0x80}}};
  for (const Case& c : cases) {
    // The bench is made for band code 20 and its header changed afterwards, so that code 35 can be
    // combined with each band index.
    TablesABench b(20);
    set(b.p->header, hdr::BAND_CODE, uint8_t(35));
    set(b.p->header, hdr::BAND_INDEX, uint8_t(c.band_index));
    b.begin();
    ASSERT_TRUE(b.write(table_write_band_edges));
    const Bytes t = b.table_bytes(63);
    // Seven records of 6 bytes make 42. The header gives 4 for both offsets because this table has
    // no fixed part.
    ASSERT_EQ(t.size(), FIXED + 42) << c.band_index;
    EXPECT_EQ(slice(t, SUB, 4), (Bytes{4, 4, 7, 6}));
    EXPECT_EQ(slice(t, FIXED, 6), c.first) << c.band_index;
  }
  TablesABench twenty(20);
  twenty.begin();
  ASSERT_TRUE(twenty.write(table_write_band_edges));
  // For another band code the write still succeeds, but the descriptor entry says the table is
  // absent.
  EXPECT_EQ(twenty.table_at(63), -1);
}

TEST(AbsentSlots, EveryImageRecordsThemAbsent) {
  TablesABench b;
  b.begin();
  // Entries start out present at 0 so that the writers' own records show.
  for (int t = 1; t <= TABLE_COUNT; ++t) {
    // Descriptor entries are placed by the slot in the catalogue, not by table number, so the
    // offset has to be looked up.
    const size_t at =
        DESCRIPTOR_ENTRY_START + DESCRIPTOR_ENTRY_SIZE * TABLE_CATALOGUE[size_t(t - 1)].slot;
    b.image->eeprom[at + 1] = b.image->eeprom[at + 2] = 0;
  }
  const int eeprom = b.image->eeprom_length, flash = b.image->flash_length;
  for (TableWriter w :
       {table_write_absent<TableId::tracking>, table_write_absent<TableId::unused_25>,
        table_write_absent<TableId::encryption>, table_write_absent<TableId::unused_28>,
        table_write_absent<TableId::unused_41>, table_write_absent<TableId::unused_42>,
        table_write_absent<TableId::unused_45>})
    ASSERT_TRUE(b.write(w));
  for (int t : {13, 25, 26, 28, 41, 42, 45}) EXPECT_EQ(b.table_at(t), -1) << t;
  // Recording a table as absent changes its descriptor entry and must add no bytes to either
  // store.
  EXPECT_EQ(b.image->eeprom_length, eeprom);
  EXPECT_EQ(b.image->flash_length, flash);
  CodecRun r = b.run();
  // Readers that take nothing from the image must still report success.
  EXPECT_TRUE(table_read_absent(r));
  EXPECT_TRUE(table_read_radio_parameters(r));
  EXPECT_TRUE(table_read_band_edges(r));
}

}  // namespace
