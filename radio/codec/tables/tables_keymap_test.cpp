// The key map table (48): golden records of each radio layout and their read-back.
#include "radio/codec/tables/tables_keymap.h"

#include <gtest/gtest.h>

#include "radio/codec/image/image_errors.h"
#include "radio/codec/image/image_read.h"
#include "radio/codec/keypad/key_functions.h"
#include "radio/codec/tables/feature_tables_testutil.h"

namespace {

// The position that the last load test hands to read_position, which goes through the reader's
// sequence instead of calling table_read_key_map directly.
constexpr int KEY_MAP_READ_POSITION = 45;

// Record k of table 48 (after the sub-block header and the 2-byte fixed part).
std::string record_of(TabDBench& b, int k) {
  // With records of four bytes behind the fixed part, record 9 starts at 2 + 4 * 9 = 38. A table
  // too short for record k gives "(none)", so a missing record shows up as a failed comparison and
  // not as a read past the vector.
  const std::vector<uint8_t> d = b.data(48);
  const size_t at = 2 + 4 * size_t(k);
  if (d.size() < at + 4) return "(none)";
  return tabd_hex(std::vector<uint8_t>(d.begin() + long(at), d.begin() + long(at + 4)));
}

// One golden record: the names in slots are put into map, the table is written for radio_type, and
// record k is compared with bytes as hex text. Slots that a case does not name keep what the
// bench's personality holds.
struct KeyCase {
  const char* what;
  int radio_type;
  ArrayField<TextField> map;
  std::vector<std::pair<int, const char*>> slots;
  int record;
  const char* bytes;
};

// Runs the write direction alone, one case per record, so that a wrong byte points to one layout;
// the read-back has its own tests below.
class KeyMapRecords : public testing::TestWithParam<KeyCase> {};

// The map has to be filled before the write, as the table is encoded from the options at that
// moment. The record checked need not belong to the slot that was set: some bytes depend on
// another slot.
TEST_P(KeyMapRecords, WriteTheirFunctionAndKeyCodes) {
  const KeyCase& c = GetParam();
  TabDBench b(c.radio_type);
  for (auto [slot, name] : c.slots) set(b.p->options, c.map.at(size_t(slot)), name);
  ASSERT_TRUE(b.write(table_write_key_map));
  EXPECT_EQ(record_of(b, c.record), c.bytes) << c.what;
}

// A name missing from the type's list still gives a full record, with 00 as its function code: GRP
// is 00 for 'D' but 99 for 'E'. Constant records ignore the slot, as HOME in QVR-1 slot 3 shows.
// In QVR-Scan records 5 and 6 the last byte follows slot 4, 8E for EMER and A3 for DISP, whatever
// the record's own slot holds. Record 20 has three outcomes: 82 for GRP, 83 for SYS and 84 for
// another name.
INSTANTIATE_TEST_SUITE_P(
    Layouts, KeyMapRecords,
    testing::Values(
        KeyCase{"QVR-1 EMER", 'D', opt::KEY_MAP_A, {{2, "EMER"}}, 2, "80 8C 2A 8E"},
        KeyCase{"QVR-1 MAC1", 'D', opt::KEY_MAP_A, {{0, "MAC1"}}, 0, "80 DC 23 00"},
        KeyCase{
            "QVR-1 slot 3 is never written", 'D', opt::KEY_MAP_A, {{3, "HOME"}}, 3, "80 FF 00 00"},
        KeyCase{"QVR-1 list lacks GRP", 'D', opt::KEY_MAP_A, {{9, "GRP"}}, 9, "80 00 35 00"},
        KeyCase{"QVR-2 GRP", 'E', opt::KEY_MAP_B, {{9, "GRP"}}, 9, "80 99 35 00"},
        KeyCase{"Kolib 0x60 uses map B", 0x60, opt::KEY_MAP_B, {{19, "EMER"}}, 19, "80 8C 8E 8E"},
        KeyCase{"QVR-Scan EMER follows slot 4",
                'F',
                opt::KEY_MAP_C,
                {{4, "EMER"}, {5, "SCAN"}},
                5,
                "80 92 00 8E"},
        KeyCase{"QVR-Scan DISP", 'F', opt::KEY_MAP_C, {{4, "DISP"}, {6, "EMER"}}, 6, "80 8C 00 A3"},
        KeyCase{"QVR-Scan record 7", 'F', opt::KEY_MAP_C, {{7, "EMER"}}, 7, "80 8C 00 00"},
        KeyCase{"QVR-Scan constant record", 0x61, opt::KEY_MAP_C, {{9, "EMER"}}, 9, "80 FF 00 00"},
        KeyCase{"QVR-Scan record 12", 'F', opt::KEY_MAP_C, {{12, "EMER"}}, 12, "80 8C 91 8E"},
        KeyCase{"knob GRP", 'E', opt::KEY_MAP_B, {{20, "GRP"}}, 20, "82 82 00 00"},
        KeyCase{"knob SYS", 'F', opt::KEY_MAP_C, {{20, "SYS"}}, 20, "82 83 00 00"},
        KeyCase{"knob other", 'D', opt::KEY_MAP_A, {{20, ""}}, 20, "82 84 00 00"},
        KeyCase{"record 23", 'E', opt::KEY_MAP_B, {}, 23, "80 8C 00 8E"},
        KeyCase{"a lower-case name is not listed",
                'E',
                opt::KEY_MAP_B,
                {{0, "emer"}},
                0,
                "80 00 23 00"}));

// The charger option travels in record 25 of the QVR-2 layout, not in a key slot. Values 1, 6 and
// 7 have byte patterns of their own and survive the round trip.
TEST(KeyMapTable, VehicularChargerCodesAndTheirReadBack) {
  struct Charger {
    int value;
    const char* bytes;
    int back;
  };
  // Value 8 has no pattern of its own: it is written with the bytes of 0, so it comes back as 0.
  for (const Charger& c :
       {Charger{1, "80 B6 00 00", 1}, Charger{6, "80 D6 D4 00", 6}, Charger{7, "80 00 00 00", 7},
        Charger{0, "80 90 94 00", 0}, Charger{8, "80 90 94 00", 0}}) {
    TabDBench b('E');
    set(b.p->options, opt::VEHICULAR_CHARGER, uint8_t(c.value));
    ASSERT_TRUE(b.write(table_write_key_map));
    EXPECT_EQ(record_of(b, 25), c.bytes) << c.value;
    // The read goes into a separately loaded personality, so the value checked has to come from
    // the image and not from the options that were written.
    auto q = b.load();
    ASSERT_TRUE(b.read(table_read_key_map, *q));
    EXPECT_EQ(get(q->options, opt::VEHICULAR_CHARGER), c.back) << c.value;
  }
}

// The Taven layout is much shorter than the others: three records behind the fixed part, and no
// key map slot is involved.
TEST(KeyMapTable, TavenRecordsCarryTheAuxInputsThroughTheKeypadTable) {
  TabDBench b('P');
  set(b.p->options, opt::AUX1_FUNCTION, "EMER");
  set(b.p->options, opt::AUX2_FUNCTION, "EXPTT");
  set(b.p->options, opt::AUX1_CONTROL_UNIT, uint8_t(1));
  ASSERT_TRUE(b.write(table_write_key_map));
  // The body opens with the sub-block header: 04 is its own length, 06 the offset of the first
  // record (header plus two fixed bytes), 03 the record count and 04 the record size. Then come
  // the two fixed bytes 06 07 and the records. EMER in aux input 1 gives 8C, with 8E in the byte
  // after it.
  EXPECT_EQ(tabd_hex(b.body(48)), "04 06 03 04 06 07 80 8C 8E 00 80 8B 00 00 80 9E FF 00");
  auto q = b.load();
  set(q->options, opt::AUX2_CONTROL_UNIT, uint8_t(0x81));
  // AUX2_CONTROL_UNIT is preset to 81 hex before this read. The image carries a clear bit 0, and
  // the reader merges that one bit into the field, so 80 is left and the upper bits survive.
  ASSERT_TRUE(b.read(table_read_key_map, *q));
  EXPECT_EQ(get(q->options, opt::AUX1_FUNCTION), "EMER");
  EXPECT_EQ(get(q->options, opt::AUX2_FUNCTION), "EXPTT");
  EXPECT_EQ(get(q->options, opt::AUX1_CONTROL_UNIT), 1);
  EXPECT_EQ(get(q->options, opt::AUX2_CONTROL_UNIT), 0x80);  // only bit 0 is carried
}

// Covers what a QVR-2 round trip keeps, what it loses and what it must not touch. Names are turned
// into codes on writing and back through the same list on reading, so a name outside the list is
// lost.
TEST(KeyMapTable, ReadsTheRadiosMapBackAndLeavesTheOthers) {
  TabDBench b('E');
  RadioOptionsBlock& o = b.p->options;
  set(o, opt::KEY_MAP_B.at(9), "GRP");
  set(o, opt::KEY_MAP_B.at(3), "HOME");
  set(o, opt::KEY_MAP_B.at(0), "NOFNC");
  set(o, opt::KEY_MAP_B.at(20), "SYS");
  set(o, opt::KEY_MAP_A.at(0), "EMER");
  ASSERT_TRUE(b.write(table_write_key_map));
  auto q = b.load();
  set(q->options, opt::KEY_MAP_B.at(21), "KEEP");
  // Slot 21 was preset to "KEEP" after the load, so a reader that ran past the slots it owns would
  // wipe the marker.
  ASSERT_TRUE(b.read(table_read_key_map, *q));
  const RadioOptionsBlock& r = q->options;
  EXPECT_EQ(get(r, opt::KEY_MAP_B.at(9)), "GRP");
  EXPECT_EQ(get(r, opt::KEY_MAP_B.at(3)), "");  // record 3 is constant
  EXPECT_EQ(get(r, opt::KEY_MAP_B.at(0)), "");  // not in the QVR-2 list
  EXPECT_EQ(get(r, opt::KEY_MAP_B.at(19)), "EMER");
  EXPECT_EQ(get(r, opt::KEY_MAP_B.at(20)), "SYS");
  EXPECT_EQ(get(r, opt::KEY_MAP_B.at(21)), "KEEP");  // slots 21..26 are not read
  // The EMER put into map A before the write must not arrive here: a type 'E' image carries map B,
  // so map A still equals that of a default personality.
  EXPECT_EQ(get(r, opt::KEY_MAP_A.at(0)),
            get(codec_personality(20)->options, opt::KEY_MAP_A.at(0)));
}

// Slot 0 is not programmable on this layout, so its EMER does not come back. The knob slot has
// three codes, and HOME is neither GRP nor SYS, so it takes the shared one and reads back as
// "SYSGR".
TEST(KeyMapTable, QvrScanMapReadsItsProgrammableKeysOnly) {
  TabDBench b('F');
  RadioOptionsBlock& o = b.p->options;
  set(o, opt::KEY_MAP_C.at(0), "EMER");
  set(o, opt::KEY_MAP_C.at(4), "DISP");
  set(o, opt::KEY_MAP_C.at(20), "HOME");
  ASSERT_TRUE(b.write(table_write_key_map));
  auto q = b.load();
  ASSERT_TRUE(b.read(table_read_key_map, *q));
  EXPECT_EQ(get(q->options, opt::KEY_MAP_C.at(0)), "");
  EXPECT_EQ(get(q->options, opt::KEY_MAP_C.at(4)), "DISP");
  EXPECT_EQ(get(q->options, opt::KEY_MAP_C.at(20)), "SYSGR");
}

// A radio type the table does not know is written and read as a QVR-2 radio.
TEST(KeyMapTable, AnUnknownRadioTypeUsesTheSameLayoutBothWays) {
  // Type 0 matches none of the listed types. Maps B and C get different names in slot 9, so the
  // record shows which map the writer chose: 99 is GRP from B, while EMER from C would give 8C.
  TabDBench b(0);
  set(b.p->options, opt::KEY_MAP_B.at(9), "GRP");
  set(b.p->options, opt::KEY_MAP_C.at(9), "EMER");
  ASSERT_TRUE(b.write(table_write_key_map));
  EXPECT_EQ(b.data(48)[0], 0x07);  // aux input 1 on control unit B
  EXPECT_EQ(record_of(b, 9), "80 99 35 00");
  auto q = b.load();
  ASSERT_TRUE(b.read(table_read_key_map, *q));
  EXPECT_EQ(get(q->options, opt::KEY_MAP_B.at(9)), "GRP");
  // Map C was not carried by the image, so after the read it has to hold its default and not the
  // EMER that was set before the write.
  EXPECT_EQ(get(q->options, opt::KEY_MAP_C.at(9)),
            get(codec_personality(20)->options, opt::KEY_MAP_C.at(9)));
}

// Two conditions on the image. With format 2 the read step succeeds yet leaves the map alone, so
// the GRP that was written does not appear.
TEST(KeyMapTable, FormatTwoImagesKeepTheDefaultMapsAndAnAbsentTableFails) {
  TabDBench b('E');
  set(b.p->options, opt::KEY_MAP_B.at(9), "GRP");
  ASSERT_TRUE(b.write(table_write_key_map));
  auto q = b.load(DESCRIPTOR_REVISION, 2);
  ASSERT_TRUE(b.read_position(KEY_MAP_READ_POSITION, *q));
  EXPECT_EQ(get(q->options, opt::KEY_MAP_B.at(9)), "");

  // Nothing is written to this bench, so table 48 has no entry. The reader must fail and leave
  // both the error and the table number in the image state, which is where the cause of a failed
  // load is found.
  TabDBench none('E');
  auto r = none.load();
  EXPECT_FALSE(none.read(table_read_key_map, *r));
  EXPECT_EQ(none.image->error, IMAGE_ERROR_TABLE_READ);
  EXPECT_EQ(none.image->current_table, 48);
}

// Builds the table by hand, as the writer puts the fixed part in front of its records.
TEST(KeyMapTable, WithoutTheFixedPartTheControlUnitsStayAndRecordsStartAtOnce) {
  TabDBench b('E');
  ImageState& im = *b.image;
  ASSERT_TRUE(table_begin(im, 48));
  // The record offset equals the header length of 4, which leaves no room for the two fixed bytes.
  // The ten records of four bytes follow directly, and record 9 alone has a listed code, 99 for
  // GRP. A reader that skipped two bytes regardless would take its codes from the wrong columns.
  ASSERT_TRUE(subblock_header_write(im, Store::flash, 4, 4, 10, 4));
  for (int k = 0; k < 10; ++k)
    for (int v : {0x80, k == 9 ? 0x99 : 0x00, 0x00, 0x00})
      image_put_u8(im, Store::flash, uint8_t(v));
  auto q = b.load();
  set(q->options, opt::AUX1_CONTROL_UNIT, uint8_t(1));
  ASSERT_TRUE(b.read(table_read_key_map, *q));
  // The preset 1 stays because there is no fixed byte to take a control unit from.
  EXPECT_EQ(get(q->options, opt::AUX1_CONTROL_UNIT), 1);
  EXPECT_EQ(get(q->options, opt::KEY_MAP_B.at(9)), "GRP");
  // Ten records cover slots 0 to 9, so slot 10 has no record and keeps its default.
  EXPECT_EQ(get(q->options, opt::KEY_MAP_B.at(10)),
            get(codec_personality(20)->options, opt::KEY_MAP_B.at(10)));
}

// Each layout has fewer records than the 255 claimed here, so the reader has to stop at its own
// slots, and codes outside its lists must not be used as positions.
TEST(KeyMapTable, HostileCountsAndCodesStayInsideTheImage) {
  for (int type : {'D', 'E', 'F', 'P'}) {
    TabDBench b(type);
    ImageState& im = *b.image;
    ASSERT_TRUE(table_begin(im, 48));
    ASSERT_TRUE(subblock_header_write(im, Store::flash, 4, 6, 255, 4));
    // The fill matches the claim exactly, 2 + 4 * 255 = 1022 bytes, so the size check passes and
    // the reader really meets the FE codes. The charger then falls back to 0.
    for (int i = 0; i < 2 + 4 * 255; ++i) image_put_u8(im, Store::flash, 0xFE);
    auto q = b.load();
    ASSERT_TRUE(b.read(table_read_key_map, *q)) << type;
    EXPECT_EQ(get(q->options, opt::VEHICULAR_CHARGER), 0);

    TabDBench t(type);  // a sub-block claiming records the image does not hold
    ASSERT_TRUE(table_begin(*t.image, 48));
    // The same header with no bytes behind it: the claim runs past the end of the written image,
    // so the read must fail and not decode what lies there.
    ASSERT_TRUE(subblock_header_write(*t.image, Store::flash, 4, 6, 255, 4));
    auto r = t.load();
    EXPECT_FALSE(t.read(table_read_key_map, *r));
    EXPECT_EQ(t.image->error, IMAGE_ERROR_TABLE_READ);
  }
}

TEST(KeyFunctionTables, NamesAndCodesAreUniqueAndLookUpsAreExact) {
  // Starts at 1 because index 0 is also the answer for "not found". A look-up by code that returns
  // i proves that no earlier entry shares the code.
  for (int i = 1; i < KEY_FUNCTION_COUNT; ++i) {
    EXPECT_EQ(key_index_by_code(RADIO_KEY_CODE_TABLE[size_t(i)]), i)
        << KEY_FUNCTION_TABLE[size_t(i)];
    EXPECT_EQ(key_code_by_name(KEY_FUNCTION_TABLE[size_t(i)]), RADIO_KEY_CODE_TABLE[size_t(i)]);
  }
  EXPECT_EQ(key_code_by_name("EMER"), 0x8C);
  EXPECT_EQ(key_code_by_name("emer"), 0);
  EXPECT_EQ(key_code_by_name("EMER "), 0);
  EXPECT_EQ(key_code_by_name(""), 0);
  EXPECT_EQ(key_code_by_name("NOFNC"), 0);
  EXPECT_EQ(key_index_by_code(0x01), 0);
  // An EMER code yields 8E, while another code hands back the second argument unchanged.
  EXPECT_EQ(key_code_fix_emer(0x8C, '1'), 0x8E);
  EXPECT_EQ(key_code_fix_emer(0x90, '1'), '1');
  for (int type : {'D', 'E'})
    for (int i = 1; i + 1 < (type == 'D' ? 43 : 58); ++i) {
      // Position 0 is left out here too, as 0 doubles as "not found". The bounds run the positions
      // 1 to 41 for 'D' and 1 to 56 for 'E'. Going from name to code and back must end at the same
      // position, which fails if two names share a code.
      const std::string_view name = key_function_name(i, type);
      EXPECT_EQ(key_function_index_by_code(key_function_code(name, type), type), i) << name;
    }
  EXPECT_EQ(key_function_code("GRP", 'D'), 0);
  EXPECT_EQ(key_function_code("GRP", 'F'), 0x99);
  EXPECT_EQ(key_emer_code("EMER"), 0x8E);
  EXPECT_EQ(key_emer_code("CLR"), 0);
}

}  // namespace
