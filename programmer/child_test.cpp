// Starting child programs for real: stand-in scripts for the exit statuses, the argument
// words, the settings hand-back, the temporary personality, and the built QVRIO.
#include "programmer/child.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/dosfs.h"
#include "platform/spawn.h"
#include "programmer/programmer_testutil.h"
#include "programmer/radio_dialogs.h"
#include "programmer/state.h"
#include "shared/forms/form.h"
#include "shared/personality/personality.h"
#include "shared/personality/upgrade.h"

namespace {

namespace fs = std::filesystem;
namespace f = settings_field;

class ChildStart : public ::testing::Test {
 protected:
  // Runs fn with standard error captured (the message boxes go there without a screen).
  template <typename Fn>
  std::string boxes_of(Fn fn) {
    testing::internal::CaptureStderr();
    fn();
    return testing::internal::GetCapturedStderr();
  }
  std::string work(const std::string& name) const { return dir.work_dir() + "/" + name; }
  ProgrammerDir dir;
};

TEST_F(ChildStart, SpawnWaitReportsEachOutcome) {
  dir.script("ok", "exit 1");
  dir.script("zero", "exit 0");
  dir.script("three", "exit 3");
  dir.script("killed", "kill -9 $$");
  dir.script("noexec", "exit 1", false);
  dir.script("UPPER", "exit 1");
  struct Case {
    const char* program;
    SpawnOutcome outcome;
    int status;
  };
  const Case cases[] = {
      {"C:\\PROG\\OK.EXE", SpawnOutcome::EXITED, 1},
      {"C:\\PROG\\ZERO.EXE", SpawnOutcome::EXITED, 0},
      {"C:\\PROG\\THREE.EXE", SpawnOutcome::EXITED, 3},
      {"C:\\PROG\\KILLED.EXE", SpawnOutcome::SIGNALLED, 9},
      {"C:\\PROG\\NOEXEC.EXE", SpawnOutcome::CANNOT_EXECUTE, EACCES},
      {"C:\\PROG\\MISSING.EXE", SpawnOutcome::NOT_FOUND, ENOENT},
      {"C:\\PROG\\upper.exe", SpawnOutcome::EXITED, 1},
  };
  for (const Case& c : cases) {
    int status = -100;
    EXPECT_EQ(spawn_wait(c.program, {"X.EXE"}, &status), c.outcome) << c.program;
    EXPECT_EQ(status, c.status) << c.program;
  }
  EXPECT_TRUE(spawn_program_accessible("C:\\PROG\\OK.EXE"));
  EXPECT_FALSE(spawn_program_accessible("C:\\PROG\\NOEXEC.EXE"));
  EXPECT_FALSE(spawn_program_accessible("C:\\PROG\\MISSING.EXE"));
}

TEST_F(ChildStart, InterruptsAreIgnoredWhileTheChildRunsAndRestoredAfter) {
  // The child sends SIGINT and SIGQUIT to this process: were they not ignored, the test
  // binary would end here.
  dir.script("qvrio", "kill -INT $PPID; kill -QUIT $PPID; exit 1");
  struct sigaction before {};
  sigaction(SIGINT, nullptr, &before);
  int status = 0;
  EXPECT_EQ(spawn_wait("C:\\PROG\\QVRIO.EXE", {"QVRIO.EXE"}, &status), SpawnOutcome::EXITED);
  EXPECT_EQ(status, 1);
  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST_F(ChildStart, RadioIoPassesItsWordsAndReadsBackTheSettings) {
  // The stand-in writes one argument per line and changes the radio model in the
  // settings file it was told about, as QVRIO does after /RINFO.
  dir.script("qvrio",
             "for a in \"$@\"; do echo \"[$a]\"; done > args.txt\n"
             "printf E | dd of=../PROG/OVRLAY.OVR bs=1 seek=638 conv=notrunc 2>/dev/null\n"
             "exit 1");
  programmer.options.dtr_on = 1;
  programmer.options.special_config = 1;
  programmer.options.special_config_name = "MY CFG";
  programmer.settings.set_u8(f::RADIO_MODEL, 'D');
  std::string boxes;
  int r = 0;
  boxes = boxes_of([&] { r = run_radio_io("DEMO", RADIO_IO_READ_INFO); });
  EXPECT_EQ(r, 1);
  EXPECT_EQ(read_host_file(work("args.txt")),
            "[/RINFO]\n[DEMO]\n[/SPAWN]\n[/DTRC]\n[/SC]\n[MY CFG]\n[/U]\n[OVRLAY]\n");
  EXPECT_EQ(programmer.settings.u8(f::RADIO_MODEL), 'E');
  EXPECT_NE(boxes.find("Checking Radio information"), std::string::npos) << boxes;
  EXPECT_EQ(boxes.find("Cannot"), std::string::npos) << boxes;
}

TEST_F(ChildStart, RadioIoFailuresShowTheirMessages) {
  std::string boxes = boxes_of([] { EXPECT_EQ(run_radio_io("DEMO", RADIO_IO_READ), 0); });
  EXPECT_NE(boxes.find("Cannot access file C:\\PROG\\QVRIO.EXE."), std::string::npos) << boxes;
  EXPECT_TRUE(fs::exists(dir.prog_dir() + "/OVRLAY.OVR"));  // written all the same

  dir.script("qvrio", "kill -9 $$");
  boxes = boxes_of([] { EXPECT_EQ(run_radio_io("DEMO", RADIO_IO_READ), 1); });
  EXPECT_NE(boxes.find("Cannot execute QVRIO program"), std::string::npos) << boxes;

  dir.script("qvrio", "exit 0");
  boxes = boxes_of([] { EXPECT_EQ(run_radio_io("DEMO", RADIO_IO_READ), 1); });
  EXPECT_NE(boxes.find("Cannot execute QVRIO program"), std::string::npos) << boxes;

  boxes = boxes_of([] { EXPECT_EQ(run_radio_io("DEMO", 9), 0); });
  EXPECT_NE(boxes.find("Error:  Spawning QVRIO"), std::string::npos) << boxes;

  boxes = boxes_of([] { EXPECT_EQ(run_child_program(CHILD_QVRPRINT, "DEMO"), 0); });
  EXPECT_NE(boxes.find("Cannot access the print utility"), std::string::npos) << boxes;
  dir.script("qvrkeys", "for a in \"$@\"; do echo \"[$a]\"; done > keys.txt; exit 2");
  boxes = boxes_of([] { EXPECT_EQ(run_child_program(CHILD_QVRKEYS), 1); });
  EXPECT_EQ(read_host_file(work("keys.txt")), "[/U]\n[OVRLAY]\n");
  EXPECT_NE(boxes.find("Cannot execute QVRKEYS.EXE"), std::string::npos) << boxes;
}

// A personality of two systems written to C:\WORK\<name>.QVR.
std::unique_ptr<Personality> two_systems() {
  auto p = std::make_unique<Personality>();
  personality_new_defaults(*p, programmer.settings);
  section_count_set(*p, Section::systems, 2);
  set(p->systems[0].b, sys::NAME, "ONE");
  set(p->systems[1].b, sys::NAME, "TWO");
  systems_on_one_conventional_set(*p);
  return p;
}

TEST_F(ChildStart, TheHeldPersonalityIsWrittenAsTheTemporaryOneAndRemoved) {
  dir.script("qvrio",
             "echo \"$2\" > args.txt\n"
             "if [ -f PCTMP001.QVR ]; then cp PCTMP001.QVR seen.qvr; fi\nexit 1");
  auto p = two_systems();
  set(p->header.b, hdr::NAME, "HELDNAME");
  programmer.editor_holds_personality = true;
  programmer.held_personality = p.get();
  programmer.settings.set_text(f::KEYPAD_NAME, f::KEYPAD_NAME_WIDTH, "KEYPAD1");
  programmer.settings.set_text(f::ADI_CODE_NAME, f::ADI_CODE_NAME_WIDTH, "ADI1");
  const std::string boxes =
      boxes_of([] { EXPECT_EQ(program_radio_write(nullptr, KEY_F1, nullptr, 2), 1); });
  EXPECT_EQ(read_host_file(work("args.txt")), "PCTMP001\n");
  EXPECT_TRUE(fs::exists(work("seen.qvr"))) << "PCTMP001 was not there while QVRIO ran";
  EXPECT_FALSE(fs::exists(work("PCTMP001.QVR")));
  EXPECT_EQ(get(p->header.b, hdr::NAME), "HELDNAME");
  // The settings file that QVRIO read said: no keypad file, keep the ADI code.
  SettingsRecord written;
  settings_load(written, "C:\\PROG");
  EXPECT_EQ(written.text(f::KEYPAD_NAME, f::KEYPAD_NAME_WIDTH), "NONE");
  EXPECT_EQ(written.text(f::ADI_CODE_NAME, f::ADI_CODE_NAME_WIDTH), "SAME");
}

TEST_F(ChildStart, ANewUnitIdIsStampedIntoTheTemporaryPersonality) {
  dir.script("qvrio",
             "echo \"$1 $2\" > args.txt\nif [ -f PCTMP001.QVR ]; then cp PCTMP001.QVR seen.qvr; "
             "fi\nexit 1");
  auto p = two_systems();
  ASSERT_EQ(personality_write(*p, "C:\\WORK\\DEMO.QVR", "DEMO"), 1);
  struct Case {
    const char* unit_id;
    const char* radio_code;
    const char* args;
    const char* stored_code;
    int stamped;  // the unit ID QVRIO's file carries; -1: no temporary file
  };
  const Case cases[] = {
      {"123", " NEWCODE", "/WNC PCTMP001", "NEWCODE", 123},
      {"SAME", "SAME", "/WSC DEMO", "SAME", -1},
      // An empty name selects the keep-code write; the settings read back after the start
      // give an empty radio code name its default again.
      {" SAME", "", "/WSC DEMO", "SAME", -1},
      {"7", "ABCDEFGHI", "/WNC PCTMP001", "ABCDEFGH", 7},
  };
  for (const Case& c : cases) {
    fs::remove(work("seen.qvr"));
    std::strcpy(programmer.name_cell, "DEMO");
    std::strcpy(programmer.unit_id_cell, c.unit_id);
    programmer.settings.set_text(f::RADIO_CODE_NAME, f::RADIO_CODE_NAME_WIDTH, c.radio_code);
    boxes_of([] { EXPECT_EQ(program_radio_write_ex(nullptr, KEY_F1, nullptr, 2), 1); });
    EXPECT_EQ(read_host_file(work("args.txt")), std::string(c.args) + "\n") << c.unit_id;
    EXPECT_EQ(programmer.settings.text(f::RADIO_CODE_NAME, f::RADIO_CODE_NAME_WIDTH),
              c.stored_code);
    EXPECT_FALSE(fs::exists(work("PCTMP001.QVR")));
    EXPECT_EQ(fs::exists(work("seen.qvr")), c.stamped >= 0) << c.unit_id;
    if (c.stamped < 0) continue;
    auto seen = std::make_unique<Personality>();
    ASSERT_EQ(personality_read(*seen, "C:\\WORK\\SEEN.QVR", "SEEN", programmer.settings), 1);
    EXPECT_EQ(get(seen->systems[0].b, sys::UNIT_ID), c.stamped);
    EXPECT_EQ(get(seen->systems[1].b, sys::UNIT_ID), c.stamped);
  }
}

TEST_F(ChildStart, TheBuiltRadioIoProgramRunsInFileOnlyMode) {
  if (!fs::exists(std::string(SUITE_BIN_DIR) + "/qvrio")) GTEST_SKIP() << "qvrio is not built";
  dir.copy_program("qvrio");
  auto p = two_systems();
  ASSERT_EQ(personality_write(*p, "C:\\WORK\\DEMO.QVR", "DEMO"), 1);
  programmer.options.file_only_radio = 2;  // /QVR2: image files, no radio
  programmer.options.keep_image_files = 1;
  const std::string boxes =
      boxes_of([] { EXPECT_EQ(run_radio_io("DEMO", RADIO_IO_WRITE_KEEP_CODE), 1); });
  // QVRIO ran a process and ended with status 1: TRAXO3 adds no message of its own.
  EXPECT_NE(boxes.find("Performing Write Function"), std::string::npos) << boxes;
  EXPECT_EQ(boxes.find("QVRIO program"), std::string::npos) << boxes;
  EXPECT_EQ(boxes.find("Cannot access"), std::string::npos) << boxes;
  // /ND was forwarded: the image files it built for the QVR-2 are kept.
  EXPECT_TRUE(fs::exists(work("DEMO.EE"))) << boxes;
  EXPECT_TRUE(fs::exists(work("DEMO.FL"))) << boxes;
}

}  // namespace
