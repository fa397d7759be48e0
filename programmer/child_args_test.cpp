// The argument words of each child start and the messages of each outcome.
#include "programmer/child_args.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programmer/child.h"

namespace {

using Words = std::vector<std::string>;

// The record behind the "every flag" case. Each field set here should add its own word to the
// QVRIO start, so the test sees all of them together and in their fixed order.
ProgrammerOptions every_flag() {
  ProgrammerOptions o;
  // The one field set to zero: the defaults case has no /NJ, and this record's list does.
  o.jump_to_code = 0;
  o.keep_image_files = o.sp_option = o.sw_option = o.spk_option = o.nce_option = o.nqz_option = 1;
  o.dtr_on = o.rsd_filter = 1;
  o.rom6_hardware = 1;
  // The number chooses the word. Across the cases, 1 gives /QVR1, 2 gives /QVR2, 3 gives /TAVEN, 4
  // gives /QVRS and 5 gives /KOLIB.
  o.file_only_radio = 1;
  o.special_config = 1;
  // The name travels as a separate word right after its flag, "/SC" then "SPECIAL", and the keypad
  // name follows "/SK" in the same way.
  o.special_config_name = "SPECIAL";
  o.special_keypad_config = 1;
  o.special_keypad_config_name = "KEYCFG";
  o.settings_name = "MINE";
  return o;
}

// The lists are compared whole, so a word that is missing, added or moved fails the case. A new
// option needs its place in the order settled here too.
TEST(ChildArgs, EveryStartPassesItsOptionsWordByWord) {
  ProgrammerOptions hw2;
  hw2.rom6_hardware = 2;
  hw2.file_only_radio = 4;
  ProgrammerOptions taven;
  taven.file_only_radio = 3;
  ProgrammerOptions kolib;
  kolib.file_only_radio = 5;
  kolib.settings_name = "ALT";
  ProgrammerOptions qvr2;
  qvr2.file_only_radio = 2;

  // The argument lists are built while the table is initialised, so the loop below has only to
  // compare them.
  struct Case {
    const char* what;
    Words got;
    Words want;
  };
  // A QVRIO list starts with the program name, the operation word, the personality name and
  // /SPAWN, then the options, and ends with /U and the settings name. An empty personality name
  // still takes its place as an empty word, which keeps the later words in position. Operation 6
  // is out of range and gives an empty list, without even the program name.
  const Case cases[] = {
      {"defaults",
       radio_io_argv("DEMO", RADIO_IO_WRITE_KEEP_CODE, {}),
       {"QVRIO.EXE", "/WSC", "DEMO", "/SPAWN", "/U", "OVRLAY"}},
      {"every flag",
       radio_io_argv("PCTMP001", RADIO_IO_WRITE_NEW_CODE, every_flag()),
       {"QVRIO.EXE", "/WNC",     "PCTMP001", "/SPAWN",     "/NJ",    "/ND",  "/SP",
        "/SW",       "/SPK4471", "/NCE",     "/NOGRPEDIT", "/DTRC",  "/HW1", "/RSD",
        "/QVR1",     "/SC",      "SPECIAL",  "/SK",        "KEYCFG", "/U",   "MINE"}},
      {"hw2 qvrs",
       radio_io_argv("A", RADIO_IO_READ, hw2),
       {"QVRIO.EXE", "/R", "A", "/SPAWN", "/HW2", "/QVRS", "/U", "OVRLAY"}},
      {"qvr2",
       radio_io_argv("A", RADIO_IO_READ_INFO, qvr2),
       {"QVRIO.EXE", "/RINFO", "A", "/SPAWN", "/QVR2", "/U", "OVRLAY"}},
      {"taven",
       radio_io_argv("A", RADIO_IO_READ_SIZE, taven),
       {"QVRIO.EXE", "/RSIZE", "A", "/SPAWN", "/TAVEN", "/U", "OVRLAY"}},
      {"kolib, empty name",
       radio_io_argv("", RADIO_IO_READ_CODE, kolib),
       {"QVRIO.EXE", "/RC", "", "/SPAWN", "/KOLIB", "/U", "ALT"}},
      {"unknown operation", radio_io_argv("A", 6, {}), {}},
      {"print",
       child_argv(CHILD_QVRPRINT, kolib, "DEMO"),
       {"QVRPRINT.EXE", "/U", "ALT", "/PERS", "DEMO"}},
      {"maint", child_argv(CHILD_QVRMAINT, {}), {"QVRMAINT.EXE", "/U", "OVRLAY"}},
      {"maint options",
       child_argv(CHILD_QVRMAINT, {}, "", MaintOptions{true, true, true}),
       {"QVRMAINT.EXE", "/U", "OVRLAY", "/NOCODEEDIT", "/NOGRPEDIT", "/DTRC"}},
      {"maint dtrc",
       child_argv(CHILD_QVRMAINT, {}, "", MaintOptions{false, false, true}),
       {"QVRMAINT.EXE", "/U", "OVRLAY", "/DTRC"}},
      {"keys", child_argv(CHILD_QVRKEYS, kolib), {"QVRKEYS.EXE", "/U", "ALT"}},
  };
  // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the label tells
  // which one failed.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(ChildArgs, OperationStandByTexts) {
  // Indexed by operation number: 0 and 1 share the write text, 2 and 5 the read text.
  const char* const want[] = {"Performing Write Function",
                              "Performing Write Function",
                              "Performing Read Function",
                              "Checking Radio information",
                              "Calculating Personality Size information",
                              "Performing Read Function"};
  for (int op = 0; op < 6; ++op) EXPECT_STREQ(radio_io_standby_text(op), want[op]);
  // One value below the range and one above it: both lookups answer null instead of reading past
  // their tables.
  EXPECT_EQ(radio_io_standby_text(-1), nullptr);
  EXPECT_EQ(radio_io_operation_word(6), nullptr);
}

TEST(ChildResults, EachOutcomeHasItsMessage) {
  struct Case {
    const ChildTexts* texts;
    SpawnOutcome outcome;
    // What the number means depends on the outcome: the exit status for EXITED, the signal number
    // for SIGNALLED, the system's error number for a failed start.
    int status;
    const char* want;  // null: no message
  };
  const ChildTexts* io = &RADIO_IO_TEXTS;
  const ChildTexts* print = &child_texts(CHILD_QVRPRINT);
  const ChildTexts* maint = &child_texts(CHILD_QVRMAINT);
  const ChildTexts* keys = &child_texts(CHILD_QVRKEYS);
  // Exit status 1 is the one success, so 0 gets the same message as 3 or 255. A full disk has a
  // text of its own for QVRIO, while QVRPRINT falls back to its general "Cannot execute" text.
  const Case cases[] = {
      {io, SpawnOutcome::EXITED, 1, nullptr},
      {io, SpawnOutcome::EXITED, 0, "Cannot execute QVRIO program"},
      {io, SpawnOutcome::EXITED, 3, "Cannot execute QVRIO program"},
      {io, SpawnOutcome::EXITED, 255, "Cannot execute QVRIO program"},
      {io, SpawnOutcome::SIGNALLED, 9, "Cannot execute QVRIO program"},
      {io, SpawnOutcome::NO_MEMORY, 12, "Not enough memory to spawn QVRIO program"},
      {io, SpawnOutcome::NO_SPACE, 28, "No more space for writing is available on the disk"},
      {io, SpawnOutcome::CANNOT_EXECUTE, 8, "Error in spawning QVRIO program"},
      {io, SpawnOutcome::NOT_FOUND, 2, "Error in spawning QVRIO program"},
      {io, SpawnOutcome::START_FAILED, 5, "Error in spawning QVRIO program"},
      {print, SpawnOutcome::EXITED, 1, nullptr},
      {print, SpawnOutcome::EXITED, 0, "Cannot execute QVRPRINT.EXE"},
      {print, SpawnOutcome::SIGNALLED, 11, "Cannot execute QVRPRINT.EXE"},
      {print, SpawnOutcome::NO_MEMORY, 12, "Not enough memory to run QVRPRINT.EXE"},
      {print, SpawnOutcome::NO_SPACE, 28, "Cannot execute QVRPRINT.EXE"},
      {maint, SpawnOutcome::NO_MEMORY, 12, "Not enough memory to run QVRMAINT.EXE"},
      {maint, SpawnOutcome::CANNOT_EXECUTE, 8, "Cannot execute QVRMAINT.EXE"},
      {keys, SpawnOutcome::NO_MEMORY, 12, "Not enough memory to run QVRKEYS.EXE"},
      {keys, SpawnOutcome::SIGNALLED, 6, "Cannot execute QVRKEYS.EXE"},
  };
  for (const Case& c : cases) {
    const char* got = child_result_message(*c.texts, c.outcome, c.status);
    if (c.want == nullptr) {
      EXPECT_EQ(got, nullptr) << c.texts->base_name << " " << c.status;
    } else {
      // ASSERT ends the test at a null message, with the program and status in the report.
      ASSERT_NE(got, nullptr) << c.texts->base_name << " " << c.status;
      EXPECT_STREQ(got, c.want);
    }
  }
  // No outcome in the table leads to these texts, so they are read straight from each program's
  // text record.
  EXPECT_STREQ(print->not_accessible, "Cannot access the print utility");
  EXPECT_STREQ(maint->not_accessible, "Cannot access the maintenance utility");
  EXPECT_STREQ(keys->not_accessible, "Cannot access the keypad utility");
}

}  // namespace
