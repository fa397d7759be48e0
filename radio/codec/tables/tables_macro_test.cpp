// Tables 33 and 34: the macro directory and the keystrokes, and the keystroke keywords.
#include "radio/codec/tables/tables_macro.h"

#include <gtest/gtest.h>

#include "radio/codec/image/image_errors.h"
#include "radio/codec/tables/keystroke_keywords.h"
#include "radio/codec/tables/option_tables_testutil.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Every step of the macro is set, with missing ones made empty and their activation 0, so nothing
// remains from an earlier call. Steps beyond MACRO_STEPS are ignored.
void macro_set(Personality& p, int m, const std::vector<std::string>& steps,
               const std::vector<uint8_t>& activations = {}) {
  for (int s = 0; s < opt::MACRO_STEPS; ++s) {
    set(p.options, opt::macro_step(m, s), s < int(steps.size()) ? steps[size_t(s)] : "");
    set(p.options, opt::macro_activation(m, s),
        s < int(activations.size()) ? activations[size_t(s)] : uint8_t(0));
  }
}

// Stops at the first empty step, as the codec does, so text after a gap would not show up here.
std::vector<std::string> macro_steps(const Personality& p, int m) {
  std::vector<std::string> out;
  for (int s = 0; s < opt::MACRO_STEPS && !text_empty(p.options, opt::macro_step(m, s)); ++s)
    out.push_back(get(p.options, opt::macro_step(m, s)));
  return out;
}

// A bench for a radio whose code takes macros.
struct MacroBench : TableBench {
  MacroBench() {
    // Group 13 takes macros at any revision, so revision 0 is enough.
    ctx.rom_generation = 8;
    ctx.code_group = 13;
    ctx.code_revision = 0;
  }
  // Keystrokes are read first to show that their reader doesn't rely on the directory reader. The
  // function returns void because the ASSERT macros need that; a failed one leaves only this
  // helper, not the test that called it.
  void read_both() {
    ASSERT_TRUE(read(34));
    ASSERT_TRUE(read(33));
  }
};

// Several keywords share a code, so the order of the keyword table decides which one a code reads
// back as.
TEST(KeystrokeKeywords, LookupsTakeTheFirstMatch) {
  EXPECT_EQ(option_keyword_code("EMER"), 0x8C);
  EXPECT_EQ(option_keyword_code("QZ*"), 0x8C);
  EXPECT_EQ(option_keyword_code("MAC10"), 0xE5);
  EXPECT_EQ(option_keyword_code("#"), 0x23);
  EXPECT_EQ(option_keyword_code("emer"), 0) << "keywords compare exactly";
  // An unknown keyword gets 0, the same value that begins a terminator in the keystroke table.
  EXPECT_EQ(option_keyword_code("BOGUS"), 0);
  EXPECT_EQ(keystroke_keyword_index(0x8C), 8);   // EMER, not QZ* (11)
  EXPECT_EQ(keystroke_keyword_index(0x98), 30);  // MODE, not SYS (83)
  EXPECT_EQ(keystroke_keyword_index(0xFF), 27);  // MACDY
  EXPECT_EQ(keystroke_keyword_index(0x30), 98);  // "0"
  // Failure has to be -1, since the keystroke reader accepts 0 as a valid index.
  EXPECT_EQ(keystroke_keyword_index(0x01), -1);
}

TEST(MacroTables, WrittenOnlyForCodeThatTakesMacros) {
  struct Case {
    int rom, group, revision;
    bool present;
  };
  // A high group and revision don't help generation 6, a revision other than 0 counts only for
  // group 12, and generation 9 needs neither.
  const Case cases[] = {
      {6, 99, 99, false}, {8, 12, 0, false}, {8, 11, 5, false}, {8, 12, 1, true},
      {8, 13, 50, true},  {8, 13, 0, true},  {9, 0, 0, true},
  };
  for (const Case& c : cases) {
    TableBench b;
    b.ctx.rom_generation = c.rom;
    b.ctx.code_group = c.group;
    b.ctx.code_revision = c.revision;
    // One macro has to be defined, or the directory would be absent even for code that takes
    // macros.
    macro_set(*b.p, 0, {"1"});
    ASSERT_TRUE(b.write({33, 34}));
    EXPECT_EQ(!b.absent(33), c.present) << c.rom << " " << c.group << " " << c.revision;
    EXPECT_EQ(!b.absent(34), c.present) << c.rom << " " << c.group << " " << c.revision;
  }
}

TEST(MacroTables, NoMacroLeavesTheDirectoryAbsentAndTenTerminators) {
  MacroBench b;
  ASSERT_TRUE(b.write({33, 34}));
  EXPECT_TRUE(b.absent(33));
  // Ten empty macros leave one two-byte terminator each.
  EXPECT_EQ(b.body(34), Bytes(20, 0x00));
  b.load();
  b.read_both();
  // With no directory the keystroke reader returns before it sets any option, so the macros stay
  // empty.
  for (int m = 0; m < opt::MACRO_COUNT; ++m) EXPECT_TRUE(macro_steps(*b.back, m).empty()) << m;
}

TEST(MacroTables, KeystrokesActivationsAndOffsets) {
  MacroBench b;
  macro_set(*b.p, 0, {"1", "2"}, {0, 1});
  // The delay's activation 1 is replaced by 0x0A, and 7 has no code of its own, so it is written
  // as 0x00.
  macro_set(*b.p, 1, {"MACDY", "PTT", "SCAN"}, {1, 2, 7});
  set(b.p->options, opt::macro_mode(1), uint8_t(1));
  set(b.p->options, opt::macro_mode(2), uint8_t(2));
  set(b.p->options, opt::macro_mode(3), uint8_t(9));
  ASSERT_TRUE(b.write({33, 34}));
  const Bytes keys = b.body(34);
  // Macro 0 takes bytes 0 to 5, two steps and a terminator; macro 1 takes bytes 6 to 13, three
  // steps and a terminator.
  EXPECT_EQ(
      Bytes(keys.begin(), keys.begin() + 14),
      (Bytes{0x31, 0xC0, 0x32, 0x80, 0x00, 0x00, 0xFF, 0x0A, 0x8A, 0x40, 0x92, 0x00, 0x00, 0x00}));
  EXPECT_EQ(keys.size(), 14u + 8 * 2);
  // Four header bytes (the third is the count, the fourth the record size), two fixed bytes for 10
  // macros of 20 steps, then a mode and an offset for each macro. Offsets go 0, 6, 14 and then up
  // by 2 for each empty macro.
  EXPECT_EQ(b.body(33),
            (Bytes{0x04, 0x06, 0x0A, 0x02, 0x0A, 0x14, 0x80, 0,    0x40, 6,    0xC0, 14,   0xC0,
                   16,   0x80, 18,   0x80, 20,   0x80, 22,   0x80, 24,   0x80, 26,   0x80, 28}));
  b.load();
  b.read_both();
  const Personality& q = *b.back;
  EXPECT_EQ(macro_steps(q, 0), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(macro_steps(q, 1), (std::vector<std::string>{"MACDY", "PTT", "SCAN"}));
  EXPECT_EQ(get(q.options, opt::macro_activation(0, 0)), 0);
  EXPECT_EQ(get(q.options, opt::macro_activation(0, 1)), 1);
  EXPECT_EQ(get(q.options, opt::macro_activation(1, 0)), 3) << "a delay's 0x0A";
  EXPECT_EQ(get(q.options, opt::macro_activation(1, 1)), 2);
  EXPECT_EQ(get(q.options, opt::macro_activation(1, 2)), 3);
  EXPECT_EQ(get(q.options, opt::macro_keyword(0, 0)), 89);  // "1"
  EXPECT_EQ(get(q.options, opt::macro_keyword(1, 0)), 27);  // MACDY
  // Macro 3 was given mode 9, which was written as 0xC0 and comes back as 2.
  const uint8_t modes[] = {0, 1, 2, 2, 0};
  for (int m = 0; m < 5; ++m) EXPECT_EQ(get(q.options, opt::macro_mode(m)), modes[m]) << m;
}

TEST(MacroTables, SharedCodesReadBackAsTheFirstKeyword) {
  MacroBench b;
  macro_set(*b.p, 0, {"QZ*", "SYS", "EMER", "MODE"});
  ASSERT_TRUE(b.write({33, 34}));
  const Bytes keys = b.body(34);
  // QZ* and EMER both give 0x8C, SYS and MODE both 0x98, so the image no longer tells them apart.
  EXPECT_EQ(Bytes(keys.begin(), keys.begin() + 8),
            (Bytes{0x8C, 0xC0, 0x98, 0xC0, 0x8C, 0xC0, 0x98, 0xC0}));
  b.load();
  b.read_both();
  EXPECT_EQ(macro_steps(*b.back, 0), (std::vector<std::string>{"EMER", "MODE", "EMER", "MODE"}));
}

TEST(MacroTables, FullMacrosWrapTheirOffsetsAndReadBackWhole) {
  MacroBench b;
  const std::vector<std::string> digits = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0",
                                           "*", "#", "1", "2", "3", "4", "5", "6", "7", "8"};
  for (int m = 0; m < opt::MACRO_COUNT; ++m) {
    std::vector<std::string> steps = digits;
    // A different first step in each macro makes a read from the wrong start visible; the other
    // steps are the same everywhere.
    steps[0] = "MAC" + std::to_string(m + 1);
    macro_set(*b.p, m, steps);
  }
  ASSERT_TRUE(b.write({33, 34}));
  const Bytes dir = b.body(33);
  // Each full macro takes 40 bytes, so macro 7 starts at 280, stored as 280 - 256 = 24. The reader
  // gets the lost 256 back by moving forward from the end of macro 6.
  const uint8_t offsets[] = {0, 40, 80, 120, 160, 200, 240, 24, 64, 104};
  // Four header bytes and two fixed bytes come before the records, and the offset is the second
  // byte of each.
  for (int m = 0; m < opt::MACRO_COUNT; ++m) EXPECT_EQ(dir[size_t(6 + 2 * m + 1)], offsets[m]) << m;
  EXPECT_EQ(b.body(34).size(), 400u) << "no terminators after full macros";
  b.load();
  b.read_both();
  for (int m = 0; m < opt::MACRO_COUNT; ++m) {
    std::vector<std::string> steps = digits;
    steps[0] = "MAC" + std::to_string(m + 1);
    EXPECT_EQ(macro_steps(*b.back, m), steps) << m;
  }
}

TEST(MacroTables, AnUnknownKeywordDoesNotShiftTheMacrosAfterIt) {
  MacroBench b;
  macro_set(*b.p, 0, {"1", "BOGUS", "2", "3"});
  macro_set(*b.p, 1, {"PTT", "4"});
  macro_set(*b.p, 9, {"5"});
  ASSERT_TRUE(b.write({33, 34}));
  const Bytes keys = b.body(34);
  // BOGUS becomes 00 with a normal activation byte. Macro 0 thus keeps its four steps and
  // terminator, 10 bytes in all, and macro 1 starts at 10.
  EXPECT_EQ(Bytes(keys.begin(), keys.begin() + 10),
            (Bytes{0x31, 0xC0, 0x00, 0xC0, 0x32, 0xC0, 0x33, 0xC0, 0x00, 0x00}));
  b.load();
  b.read_both();
  // The reader stops at the 00 and stands at 4; the directory's offset then takes it to 10, past
  // the steps 2 and 3.
  EXPECT_EQ(macro_steps(*b.back, 0), (std::vector<std::string>{"1"}));
  EXPECT_EQ(macro_steps(*b.back, 1), (std::vector<std::string>{"PTT", "4"}));
  for (int m = 2; m < 9; ++m) EXPECT_TRUE(macro_steps(*b.back, m).empty()) << m;
  // Macro 9 starts at 30: 10 bytes for macro 0, 6 for macro 1 and 2 for each of the seven empty
  // ones.
  EXPECT_EQ(macro_steps(*b.back, 9), (std::vector<std::string>{"5"}));
}

TEST(MacroTables, AnUnknownCodeInTheImageLeavesItsKeystrokeAsItWas) {
  MacroBench b;
  macro_set(*b.p, 0, {"1", "2"});
  ASSERT_TRUE(b.write({33, 34}));
  // The object header is 6 bytes and a step is 2, so this is the code byte of the second step.
  b.image->flash[size_t(descriptor_entry_get(*b.image, 34) + 6 + 2)] = 0x01;  // no keyword has 01
  b.load();
  set(b.back->options, opt::macro_step(0, 1), "OLD");
  b.read_both();
  // The old text shows that an unknown code neither clears its step nor ends the macro.
  EXPECT_EQ(macro_steps(*b.back, 0), (std::vector<std::string>{"1", "OLD"}));
}

// ---- hostile images ----

TEST(MacroTables, TheDirectoryCountIsClampedToTenMacros) {
  MacroBench b;
  macro_set(*b.p, 0, {"1"});
  ASSERT_TRUE(b.write({33, 34}));
  // This is the macro count in the fixed bytes. The sub-block's own count, two bytes earlier,
  // still says ten.
  b.image->flash[size_t(descriptor_entry_get(*b.image, 33) + 6 + 4)] = 255;  // F0
  b.load();
  b.read_both();
  EXPECT_EQ(macro_steps(*b.back, 0), (std::vector<std::string>{"1"}));
}

TEST(MacroTables, BrokenImagesFailCleanly) {
  struct Case {
    const char* what;
    int table;
    int offset;  // from the table's object header
    uint8_t value;
    int error;
  };
  // Offsets start with the 6-byte object header. In the third case, 6 more bytes lead to the
  // records and 2 * 9 + 1 to macro 9's offset; 0xFE sends the reader to 254, though the keystrokes
  // are only 24 bytes long.
  const Case cases[] = {
      {"directory count past the image", 33, 6 + 2, 255, IMAGE_ERROR_TABLE_READ},
      {"directory records of one byte", 33, 6 + 3, 1, IMAGE_ERROR_TABLE_READ},
      {"an offset past the keystrokes", 33, 6 + 6 + 2 * 9 + 1, 0xFE, IMAGE_ERROR_TABLE_READ},
      {"keystrokes under another header", 34, 5, 33, IMAGE_ERROR_OBJECT_HEADER},
  };
  for (const Case& c : cases) {
    MacroBench b;
    macro_set(*b.p, 0, {"1"});
    macro_set(*b.p, 9, {"2"});
    ASSERT_TRUE(b.write({33, 34}));
    b.image->flash[size_t(descriptor_entry_get(*b.image, c.table) + c.offset)] = c.value;
    b.load();
    // Reading table 34 alone is enough for the directory cases too, because its reader opens the
    // directory first.
    EXPECT_FALSE(b.read(34)) << c.what;
    EXPECT_EQ(b.image->error, c.error) << c.what;
  }
}

TEST(MacroTables, KeystrokesCutShortFailCleanly) {
  MacroBench b;
  macro_set(*b.p, 0, {"1", "2", "3"});
  ASSERT_TRUE(b.write({33, 34}));
  b.load();
  // The keystrokes shrink from 26 bytes to 23. Macro 8's terminator at 22 and 23 is the first pair
  // that no longer fits whole.
  b.image->flash_loaded -= 3;  // the keystrokes are the last table of the image
  EXPECT_FALSE(b.read(34));
  EXPECT_EQ(b.image->error, IMAGE_ERROR_TABLE_READ);
}

}  // namespace
