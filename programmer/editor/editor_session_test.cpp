// Change, New, Back with the save and store questions, and Program from the editor, each
// driven by scripted keys over the files they read and write.
#include <filesystem>

#include "programmer/editor/editor_testutil.h"
#include "programmer/editor/session.h"
#include "shared/personality/upgrade.h"

namespace {

namespace fs = std::filesystem;

class EditorSession : public EditorTest {};

// Byte offsets at which two files differ.
std::vector<size_t> differing(const std::string& a, const std::string& b) {
  std::vector<size_t> at;
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
    if (i >= a.size() || i >= b.size() || a[i] != b[i]) at.push_back(i);
  return at;
}

bool inside(size_t at, size_t off, size_t width) {
  return at >= off && at < off + width;
}

TEST_F(EditorSession, ChangeEditsANameAndAToggleAndSaveWritesOnlyThose) {
  write_sample("DEMO");
  const std::string before = read_host_file(work_file("DEMO"));
  keys({bios_f(1),      // Change/Edit File: yes
        BIOS_CTRL_X});  // system 1's name on the first detail page
  type("NORTH");
  keys({BIOS_ENTER, bios_f(2),    // Switch to the second detail page
        BIOS_ENTER, BIOS_ENTER,   // name, frequency set -> E/A
        BIOS_TAB,                 // E/A of system 1 flips
        bios_f(10), bios_f(1)});  // Back: Save  File, yes
  EXPECT_EQ(ed::editor_change("DEMO"), 0);
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_TRUE(seen("Change/Edit File"));
  EXPECT_TRUE(seen("Save  File"));
  EXPECT_TRUE(seen("Edit Personalities"));  // the title window's context words
  EXPECT_EQ(ed::session(), nullptr);
  EXPECT_FALSE(programmer.editor_holds_personality);

  const std::string after = read_host_file(work_file("DEMO"));
  constexpr size_t SYSTEM_0 = PersonalityHeader::SIZE;
  for (size_t at : differing(before, after)) {
    const bool expected = inside(at, SYSTEM_0 + sys::NAME.off, sys::NAME.width) ||
                          at == SYSTEM_0 + sys::SYSTEM_FLAGS.off ||
                          inside(at, hdr::WRITTEN.off, hdr::WRITTEN.width) ||
                          inside(at, hdr::CHECKSUM.off, 2);
    EXPECT_TRUE(expected) << "byte " << at << " changed";
  }
  auto p = read_back("DEMO");
  EXPECT_EQ(get(p->systems[0], sys::NAME), "NORTH");
  EXPECT_EQ(get(p->systems[0], sys::SYSTEM_FLAGS) & 1, 1);  // E/A "Off"
}

TEST_F(EditorSession, NewStoredAsNew1IsTheDefaultsWithThatSystem) {
  keys({BIOS_CTRL_X});
  type("NEW1SYS");
  keys({BIOS_ENTER});
  type("TRUNKA");
  keys({BIOS_ENTER, BIOS_ENTER,  // no set file TRUNKA: "File not added"
        bios_f(10)});            // Back: Store File
  type("NEW1");
  keys({bios_f(1)});
  EXPECT_EQ(ed::editor_new(), 0);
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_TRUE(seen("Store File"));

  auto expected = std::make_unique<Personality>();
  personality_new_defaults(*expected, programmer.settings);
  set(expected->systems[0], sys::NAME, "NEW1SYS");
  set(expected->systems[0], sys::FREQ_SET_NAME, "TRUNKA");
  section_count_set(*expected, Section::systems, 1);
  ASSERT_TRUE(personality_write(*expected, "C:\\WORK\\EXPECT.QVR", "NEW1", recording_message_sink));
  EXPECT_EQ(read_host_file(work_file("NEW1")), read_host_file(dir.work_dir() + "/EXPECT.QVR"));
}

TEST_F(EditorSession, BackAsksOnlyAfterAChangeAndNoLeavesTheFileAlone) {
  write_sample("DEMO");
  const std::string before = read_host_file(work_file("DEMO"));
  keys({bios_f(1), bios_f(10)});  // nothing changed: Back leaves at once
  ed::editor_change("DEMO");
  EXPECT_FALSE(seen("Save  File"));

  keys({bios_f(1), BIOS_CTRL_X});
  type("OTHER");
  keys({BIOS_ENTER, bios_f(10),   // Save  File ...
        bios_f(10),               // ... Back: the editor again
        bios_f(10), bios_f(2)});  // Save  File: No
  ed::editor_change("DEMO");
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_EQ(read_host_file(work_file("DEMO")), before);
}

TEST_F(EditorSession, AFaultOfTheWholePersonalityKeepsTheEditorOpen) {
  write_sample("DEMO");
  const std::string before = read_host_file(work_file("DEMO"));
  // System 4 gets a frequency set but no name: the save is refused with the check's
  // message and the editor stays; No then leaves without saving.
  keys({bios_f(1), BIOS_DOWN, BIOS_DOWN, BIOS_DOWN, BIOS_ENTER});
  type("CONV1");
  keys({BIOS_ENTER, bios_f(10), bios_f(1), BIOS_ENTER,  // the message
        bios_f(10), bios_f(2)});
  ed::editor_change("DEMO");
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_TRUE(seen("System # 4 must contain a valid name"));
  EXPECT_EQ(read_host_file(work_file("DEMO")), before);
}

TEST_F(EditorSession, ProgramWritesTheHeldPersonalityAsPctmp001AndRemovesIt) {
  write_sample("DEMO");
  dir.script("qvrio", "echo \"$1 $2\" >> args.txt; cp PCTMP001.QVR seen.qvr; exit 1");
  keys({bios_f(1), BIOS_CTRL_X});
  type("EDITED");
  keys({BIOS_ENTER, bios_f(5),    // Progrm: the resident Program Radio dialog
        bios_f(1), bios_f(10),    // Prog, Back
        bios_f(10), bios_f(2)});  // Back, leave without saving
  ed::editor_change("DEMO");
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_EQ(read_host_file(dir.work_dir() + "/args.txt"), "/WSC PCTMP001\n");
  EXPECT_FALSE(fs::exists(dir.work_dir() + "/PCTMP001.QVR"));
  // What QVRIO got is the personality as edited, not as stored.
  auto p = std::make_unique<Personality>();
  ASSERT_TRUE(personality_read(*p, "C:\\WORK\\SEEN.QVR", "SEEN", programmer.settings,
                               recording_message_sink));
  EXPECT_EQ(get(p->systems[0], sys::NAME), "EDITED");
}

TEST_F(EditorSession, ProgramIsRefusedForASystemWithoutItsSet) {
  write_sample("DEMO");
  dir.script("qvrio", "echo ran >> args.txt; exit 1");
  keys({bios_f(1), BIOS_ENTER, BIOS_CTRL_X});  // system 1's frequency set
  type("NOSET");
  keys({BIOS_ENTER, BIOS_ENTER,  // "File not added"
        bios_f(5), bios_f(1), BIOS_ENTER, bios_f(10), bios_f(10), bios_f(2)});
  ed::editor_change("DEMO");
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_TRUE(seen("System # 1 must contain a valid frequency set"));
  EXPECT_FALSE(fs::exists(dir.work_dir() + "/args.txt"));
}

}  // namespace
