// The shared codecs over a byte record: the text each shows for a stored value, and what
// each stores from a text.
#include "programmer/editor/codecs.h"

#include <gtest/gtest.h>

#include <array>

#include "shared/personality/records.h"

namespace ed {
namespace {

// Zeroed when made, so a test starts from known bytes. The fields below share it without
// overlapping: byte 0, word 2 to 3, real 4 to 11 and text 12 to 15, which fills all 16.
struct Record {
  std::array<uint8_t, 16> b{};
};

// The cell works on the record's own bytes, as the tests store through the cell and read the
// result back with get, so the record has to outlive it.
Cell cell_of(Record& r, const Binding& b) {
  return Cell{r.b, b.type, b.off, b.size};
}

constexpr U8Field BYTE{0};
constexpr U16Field WORD{2};
constexpr F64Field REAL{4};
constexpr TextField TEXT{12, 4};

TEST(Codecs, ShowTheStoredValueByFormatListAndScale) {
  struct Case {
    const char* what;
    Binding bind;
    Codec codec;
    FieldShape shape;
    void (*put)(Record&);
    const char* shown;
  };
  // Worked values: 41 half seconds show as 20, since without decimals the half is cut, while 3
  // with one decimal shows as 1.5. 150.00625 needs nine characters and loses its last. A list of
  // three has indexes 0 to 2, so 3 shows as blank. 0x20 is bit 5, which picks the list's second
  // text, or the first when inverted.
  const Case cases[] = {
      {"B zero is blank",
       bind_of(Src::row, BYTE),
       {},
       {'B', 2},
       [](Record& r) { set(r, BYTE, 0); },
       ""},
      {"B", bind_of(Src::row, BYTE), {}, {'B', 3}, [](Record& r) { set(r, BYTE, 200); }, "200"},
      {"U", bind_of(Src::row, WORD), {}, {'U', 5}, [](Record& r) { set(r, WORD, 16383); }, "16383"},
      {"D cut to the width",
       bind_of(Src::row, REAL),
       {},
       {'D', 8},
       [](Record& r) { set(r, REAL, 150.00625); },
       "150.0062"},
      {"C text",
       bind_of(Src::row, TEXT),
       {},
       {'C', 3},
       [](Record& r) { set(r, TEXT, "MAX"); },
       "MAX"},
      {"C code in a byte",
       bind_of(Src::row, BYTE),
       {},
       {'C', 1},
       [](Record& r) { set(r, BYTE, 'T'); },
       "T"},
      {"list index",
       bind_of(Src::row, BYTE),
       list_index(TRANSMIT_POWER, 3),
       {'C', 4},
       [](Record& r) { set(r, BYTE, 2); },
       "AUTO"},
      {"list index beyond the list",
       bind_of(Src::row, BYTE),
       list_index(TRANSMIT_POWER, 3),
       {'C', 4},
       [](Record& r) { set(r, BYTE, 3); },
       ""},
      {"list bit set",
       bind_of(Src::row, BYTE),
       list_bit(ENABLE_DISABLE, 5),
       {'C', 7},
       [](Record& r) { set(r, BYTE, 0x20); },
       "Disable"},
      {"list bit inverted",
       bind_of(Src::row, BYTE),
       list_bit(ENABLE_DISABLE, 5, true),
       {'C', 7},
       [](Record& r) { set(r, BYTE, 0x20); },
       "Enable "},
      {"half seconds",
       bind_of(Src::row, BYTE),
       scaled(2, "INF", 255),
       {'C', 3},
       [](Record& r) { set(r, BYTE, 41); },
       "20"},
      {"INF",
       bind_of(Src::row, BYTE),
       scaled(2, "INF", 255),
       {'C', 3},
       [](Record& r) { set(r, BYTE, 255); },
       "INF"},
      {"half seconds with a decimal",
       bind_of(Src::row, BYTE),
       scaled(2, "INF", 255, 1),
       {'C', 5},
       [](Record& r) { set(r, BYTE, 3); },
       "1.5"},
  };
  for (const Case& c : cases) {
    // A fresh record for each case, so no bytes carry over from the case before.
    Record r;
    c.put(r);
    EXPECT_EQ(codec_show(c.codec, cell_of(r, c.bind), c.shape), c.shown) << c.what;
  }
}

TEST(Codecs, StoreTheTextOrRefuseOneWithoutAValue) {
  // One record serves the whole test, and the steps build on each other: after a refused store the
  // byte must still hold what the step before left.
  Record r;
  Cell byte = cell_of(r, bind_of(Src::row, BYTE));
  EXPECT_TRUE(codec_store({}, byte, "300", {'B', 3}));
  EXPECT_EQ(get(r, BYTE), 44);  // the low 8 bits, as the engine stores 'B'
  // 127 x 2 = 254, the highest value below the 255 kept for INF.
  EXPECT_TRUE(codec_store(scaled(2, "INF", 255), byte, "127", {'C', 3}));
  EXPECT_EQ(get(r, BYTE), 254);
  EXPECT_TRUE(codec_store(scaled(2, "INF", 255), byte, "INF", {'C', 3}));
  EXPECT_EQ(get(r, BYTE), 255);
  EXPECT_FALSE(codec_store(scaled(2, "INF", 255), byte, "12X", {'C', 3}));
  EXPECT_EQ(get(r, BYTE), 255);
  EXPECT_TRUE(
      codec_store(list_index(VOICE_MODES, 3), byte, " WJ", {'C', 5}));  // trimmed texts match
  EXPECT_EQ(get(r, BYTE), 2);
  EXPECT_FALSE(codec_store(list_index(VOICE_MODES, 3), byte, "XYZ", {'C', 5}));
  EXPECT_EQ(get(r, BYTE), 2);

  set(r, BYTE, 0x01);
  // "Disable" is the second text, so bit 5 (0x20) is set on top of 0x01.
  EXPECT_TRUE(codec_store(list_bit(ENABLE_DISABLE, 5), byte, "Disable", {'C', 7}));
  EXPECT_EQ(get(r, BYTE), 0x21);  // the other bits kept

  Cell text = cell_of(r, bind_of(Src::row, TEXT));
  // The field has four bytes, yet the shape's width of 3 is what cuts the text to "MAX".
  EXPECT_TRUE(codec_store({}, text, "MAXIMUM", {'C', 3}));
  EXPECT_EQ(get(r, TEXT), "MAX");
  Cell real = cell_of(r, bind_of(Src::row, REAL));
  EXPECT_TRUE(codec_store({}, real, "851.0125", {'D', 8}));
  EXPECT_DOUBLE_EQ(get(r, REAL), 851.0125);
}

// The priority scan "TX" choice: the field's bit 1 is NOT bit 7 of system_flags.
TEST(Codecs, TheP1TransmitToggleIsTheInverseOfBit7) {
  SystemRecord s;
  const Codec tx = toggle_of(sys::FLAG_PRIORITY_TX_CURRENT, true);
  Cell flags{record_bytes(s), ValueType::u8, sys::SYSTEM_FLAGS.off, 1};
  set(s, sys::SYSTEM_FLAGS, uint8_t(0x81));      // the current system, and bit 0 besides
  EXPECT_EQ(toggle_load(tx, flags, 1), 0);       // "Cur Sys"
  // Setting the choice's bit 1 clears bit 7 of the flags, 0x81 to 0x01; storing 0 below sets it
  // again. Bit 0 must survive both.
  toggle_store(tx, flags, uint8_t(1u << 1), 1);  // "P1  Sys"
  EXPECT_EQ(get(s, sys::SYSTEM_FLAGS), 0x01);
  EXPECT_EQ(toggle_load(tx, flags, 1), 1u << 1);
  toggle_store(tx, flags, 0, 1);
  EXPECT_EQ(get(s, sys::SYSTEM_FLAGS), 0x81);
  // A plain toggle flips its own bit and keeps the others.
  toggle_store({}, flags, 0, 0);
  EXPECT_EQ(get(s, sys::SYSTEM_FLAGS), 0x80);
}

}  // namespace
}  // namespace ed
