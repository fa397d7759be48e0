/*
 * Checks the recovery rules, the code file searches, the recovery itself and its screen. The rule
 * tests are plain tables that need neither radio nor files. The others use a fixture that joins a
 * simulated radio to a directory of generated code files, and they queue the operator's keys
 * before calling the code, since each wait for a key consumes one and records the screen shown.
 * Results are then read from those screens, the shared recovery state, the count of link opens,
 * and the simulated radio's code identity and EEPROM.
 */
#include "maint/recover.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "maint/maint_session.h"
#include "maint/maint_sim_testutil.h"
#include "maint/maint_testutil.h"
#include "platform/serial_line.h"
#include "radio/link/link_open.h"
#include "tools/radiosim/radiosim.h"

namespace {

constexpr uint8_t KEY_EEPROM_WRITE = 0x18;

// A radio code file: "SIM" header, the identity at 4..7, the big-endian end address at
// 8..11, then a fill pattern.
std::vector<uint8_t> code_image(uint8_t type, uint8_t group, uint8_t version, uint8_t revision,
                                size_t size = 2048) {
  // The header is copied over the first 12 bytes afterwards, so size must be at least 12. The cast
  // keeps the low byte of the pattern, which makes it wrap instead of growing with i.
  std::vector<uint8_t> b(size);
  for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(i * 7 + 3);
  // Types above 'P', here 0x60 and 0x61, count from the lower base. A default 'D' image of 2048
  // bytes ends at 0x40000 + 0x800 = 0x40800, stored as 00 04 08 00.
  const uint32_t end = (type > 'P' ? 0x200u : 0x40000u) + static_cast<uint32_t>(size);
  const uint8_t head[12] = {0x13,
                            'S',
                            'I',
                            'M',
                            type,
                            group,
                            version,
                            revision,
                            static_cast<uint8_t>(end >> 24),
                            static_cast<uint8_t>(end >> 16),
                            static_cast<uint8_t>(end >> 8),
                            static_cast<uint8_t>(end)};
  std::copy(std::begin(head), std::end(head), b.begin());
  return b;
}

// Fixture for the tests that need files or a radio. A test calls radio() before anything that
// opens the link, and code_file() and choose() to set up what the recovery will find.
class RecoverTest : public MaintTest {
 protected:
  void SetUp() override {
    MaintTest::SetUp();
    // The recovery state is a single object for the whole process, so a type or name left by an
    // earlier test would otherwise carry over into this one.
    recover_state_reset();
    maint_link_opener_install(sim_opener);
    g_opens = 0;
    std::filesystem::create_directories(host + "/CODE");
    namespace f = settings_field;
    // The program sees the directory by its DOS path while the tests write through the host path;
    // both must name the same CODE directory for a generated file to be found.
    maint_program().settings.set_text(f::RADIO_CODE_DIR, f::DIR_WIDTH, "T:\\CODE");
  }
  void TearDown() override {
    maint_link_opener_install(nullptr);
    // The global pointer only borrows the simulator that the fixture owns, so it is cleared before
    // the fixture's members are destroyed.
    g_sim = nullptr;
    recover_state_reset();
    MaintTest::TearDown();
  }
  // May be called repeatedly within a test. Each call builds a new simulator and destroys the
  // previous one, so EEPROM contents and counters start afresh, and anything needed from the old
  // radio must be read first. The ASSERT leaves only this helper, not the calling test.
  void radio(const char* profile_name, const SimFaults& faults = {}) {
    SimProfile p;
    ASSERT_TRUE(sim_profile_named(profile_name, p));
    p.pace = false;
    // One million nanoseconds is 1 ms per programming delay, which together with pacing switched
    // off keeps the downloads short.
    p.program_delay_ns = 1000000;
    sim = std::make_unique<RadioSim>(p, faults);
    g_sim = sim.get();
  }
  // Opening the stream truncates an existing file, so writing the same name again replaces its
  // contents. Binary mode keeps the bytes exactly as generated.
  void code_file(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(host + "/CODE/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  void choose(int type_index, const std::string& name, const std::string& ext = "BIN") {
    RecoverState& st = recover_state();
    // The overwrite flag must be set for the chosen file to take part in a recovery; a test that
    // leaves it alone exercises the EEPROM reset only.
    st.overwrite = 1;
    st.type_index = static_cast<uint8_t>(type_index);
    st.code_name = name;
    st.code_ext = ext;
  }
  // The radio's code identity as group, version, revision.
  std::array<uint8_t, 3> radio_code() const {
    const SimCodeIdentity c = sim->code_identity();
    return {c.group, c.version, c.revision};
  }
  // Joins the first two EEPROM bytes, high byte first. The tests store 01 00, which reads as
  // 0x0100, and a completed reset leaves 2, so the two outcomes cannot be confused.
  uint16_t eeprom_end_word() const {
    return static_cast<uint16_t>(sim->eeprom()[0] << 8 | sim->eeprom()[1]);
  }
  std::unique_ptr<RadioSim> sim;
};

// ---- rules ------------------------------------------------------------------------------

TEST(RecoverRules, CompatibilityRulesInOrder) {
  struct Case {
    uint8_t type, group, version, rom;
    const char* line1;  // nullptr: compatible
    const char* line2;
  };
  // The version refusals for ROM 6 and for ROM 8 share this first line, so only the second line
  // tells which of the two rules fired.
  const char* const ROM6_1 = "Error: This Version of Radio Code is not";
  // The rows sit on the edges of the rules: version 2 passes on ROM 6 while 3 fails, version 3
  // passes on ROM 8 while 2 and 4 fail, and group 5 passes while 4 fails.
  const Case cases[] = {
      {'E', 6, 2, 6, nullptr, nullptr},
      {'E', 6, 0, 6, nullptr, nullptr},
      {'E', 6, 3, 8, nullptr, nullptr},
      {'E', 6, 0, 7, nullptr, nullptr},  // other generations: rules 1, 2 and 5 only
      {'P', 5, 3, 8, nullptr, nullptr},
      {'E', 6, 4, 8, "Error: Incorrect Radio Code. This programmer only",
       "    supports ROM-6 and ROM-8 radio code versions."},
      {'P', 6, 2, 6, "Error:  Only Taven radios with ROM-8 hardware",
       "   are supported by the P.C. Programmer."},
      {'E', 6, 3, 6, ROM6_1, "compatiable with radios with ROM 6 hardware."},
      {'E', 6, 2, 8, ROM6_1, "compatiable with the radio's hardware."},
      {'E', 4, 3, 8, "Error: This version of radio code is no longer supported.",
       "       Please upgrade radio code to Group 5 or later."},
      {'E', 4, 0, 6, "Error: This version of radio code is no longer supported.",
       "       Please upgrade radio code to Group 5 or later."},
      {'E', 4, 0, 7, "Error: This version of radio code is no longer supported.",
       "       Please upgrade radio code to Group 5 or later."},
      // The first rule that fails decides.
      {'P', 4, 4, 6, "Error: Incorrect Radio Code. This programmer only",
       "    supports ROM-6 and ROM-8 radio code versions."},
  };
  for (const Case& c : cases) {
    CodeFileIdentity id;
    id.bytes = {c.type, c.group, c.version, 0, 0, 0};
    RecoverNotice n;
    const int refused = radio_code_refusal(id, c.rom, n);
    const std::string what = std::string(1, static_cast<char>(c.type)) + " g" +
                             std::to_string(c.group) + " v" + std::to_string(c.version) + " rom" +
                             std::to_string(c.rom);
    EXPECT_EQ(refused, c.line1 != nullptr) << what;
    // The notice is filled in only on a refusal, so its lines are compared only when one was both
    // given and expected; a mismatch has already been reported by the check above.
    if (refused && c.line1) {
      EXPECT_STREQ(n.line1, c.line1) << what;
      EXPECT_STREQ(n.line2, c.line2) << what;
    }
  }
}

TEST(RecoverRules, NewerComparesGroupThenVersionThenRevision) {
  struct Case {
    std::array<uint8_t, 3> best, file;
    int newer;
  };
  // The 200 against 127 row shows that the bytes compare as unsigned: as a signed byte 200 would
  // be -56 and lose. The row with 255.255 behind group 5 shows that later fields cannot outweigh
  // an older group.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, 0},     {{0, 0, 0}, {0, 0, 1}, 1},   {{6, 3, 1}, {6, 3, 1}, 0},
      {{6, 3, 1}, {7, 0, 0}, 1},     {{6, 3, 1}, {6, 4, 0}, 1},   {{6, 3, 1}, {6, 3, 2}, 1},
      {{6, 3, 1}, {5, 255, 255}, 0}, {{6, 3, 1}, {6, 2, 200}, 0}, {{127, 0, 0}, {200, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    CodeFileIdentity id;
    id.bytes = {'D', c.file[0], c.file[1], c.file[2], 0, 0};
    std::array<uint8_t, 3> best = c.best;
    EXPECT_EQ(radio_code_newer(id, best), c.newer)
        << int(c.file[0]) << "." << int(c.file[1]) << "." << int(c.file[2]);
    // Checks the side effect too: best takes the file's identity when it is newer and must stay
    // untouched otherwise.
    EXPECT_EQ(best, c.newer ? c.file : c.best);
  }
}

TEST(RecoverRules, TypeListAndTexts) {
  struct Accept {
    int index;
    uint8_t type;
    int accepted;
  };
  // Two rows guard the edges: type 0 must not match the empty slot of entry 5, and index 6, one
  // past the last entry, must be refused without reading the table.
  const Accept accepts[] = {{0, 'D', 1},  {0, 'E', 0}, {1, 'E', 1}, {1, 'F', 0},  {2, 'E', 1},
                            {2, 'F', 1},  {2, 'D', 0}, {3, 'P', 1}, {4, 0x60, 1}, {4, 0x61, 0},
                            {5, 0x61, 1}, {5, 0, 0},   {6, 'D', 0}};
  for (const Accept& a : accepts)
    EXPECT_EQ(recover_type_accepts(a.index, a.type), a.accepted) << a.index << " " << int(a.type);
  EXPECT_STREQ(recover_type_list_text(2), "QVR-Scan");
  EXPECT_STREQ(recover_type_list_text(5), "KLB-Scan");
  EXPECT_STREQ(recover_radio_type_text('F'), "QVR-Scan");
  // Radio types and file types have separate tables: 0x60 has a text as a file type but none as a
  // radio type.
  EXPECT_STREQ(recover_radio_type_text(0x60), "Unknown");
  EXPECT_STREQ(recover_file_type_text('F'), "QVR-2 or QVR-Scan");
  EXPECT_STREQ(recover_file_type_text(0x61), "KLB-Scan");
  EXPECT_STREQ(recover_file_type_text('Q'), "Unknown");
}

// ---- the searches --------------------------------------------------------------------------

TEST_F(RecoverTest, PickTakesTheFirstNonZeroFileOfTheType) {
  // An all-zero identity is not newer than the zeroed starting value, so this file is passed over
  // although its type fits.
  code_file("0ZERO.BIN", code_image('D', 0, 0, 0));
  code_file("1OTHER.BIN", code_image('E', 9, 3, 9));
  code_file("A.BIN", code_image('D', 6, 3, 1));
  // Newer than A, yet never picked: the search stops at the first file that beats zero, so A at
  // 6.3.1 wins over 7.3.0.
  code_file("B.BIN", code_image('D', 7, 3, 0));
  code_file("C.BIZ", code_image('F', 8, 3, 0));
  // Three bytes end before the identity begins, so the file cannot be read and must not disturb
  // the search.
  code_file("SHORT.BIN", {1, 2, 3});
  struct Case {
    int type_index;
    std::string name, ext;
  };
  const Case cases[] = {{0, "A", "BIN"}, {1, "1OTHER", "BIN"}, {2, "1OTHER", "BIN"}, {3, "", ""}};
  for (const Case& c : cases) {
    // Starting from "B" proves that the old name is dropped: for type 3 no file fits, and the name
    // must end up empty. The extension is not checked in that case.
    choose(c.type_index, "B", "BIN");
    EXPECT_EQ(radio_code_pick(), 1);
    EXPECT_EQ(recover_state().code_name, c.name) << c.type_index;
    if (!c.name.empty()) {
      EXPECT_EQ(recover_state().code_ext, c.ext) << c.type_index;
    }
  }
  // The BIZ files are searched after the BIN files.
  std::filesystem::remove(host + "/CODE/1OTHER.BIN");
  // Entry 2 takes 'E' as well as 'F', so 1OTHER.BIN hid this file until it was removed; now the
  // search goes on to the BIZ files and finds C.
  choose(2, "");
  radio_code_pick();
  EXPECT_EQ(recover_state().code_name, "C");
  EXPECT_EQ(recover_state().code_ext, "BIZ");
}

TEST_F(RecoverTest, CycleWalksTheFilesOfTheTypeAndWraps) {
  code_file("A.BIN", code_image('E', 6, 3, 1));
  code_file("B.BIN", code_image('D', 7, 3, 0));
  code_file("C.BIN", code_image('E', 7, 3, 0));
  code_file("C.BIZ", code_image('E', 8, 3, 0));
  choose(1, "A");
  // Starting at A, the walk skips B for its type, visits both files named C and wraps. The two C
  // entries show that the current file is recognised by name and extension together; by name
  // alone, C.BIZ would be left for itself.
  const std::pair<const char*, const char*> expected[] = {{"C", "BIN"}, {"C", "BIZ"}, {"A", "BIN"}};
  for (const auto& [name, ext] : expected) {
    EXPECT_EQ(radio_code_cycle(), 1);
    EXPECT_EQ(recover_state().code_name, name);
    EXPECT_EQ(recover_state().code_ext, ext);
  }
  // A name that is not in the directory starts again at the first file.
  choose(1, "NOSUCH");
  keys({BIOS_ENTER});  // the refresh's notice for the missing file
  recover_form_refresh();
  EXPECT_TRUE(has_shown("Error: Radio Code file does not exist.")) << seen();
  EXPECT_TRUE(has_shown("T:\\CODE\\NOSUCH.BIN"));
  // The unknown name is never met, so the walk falls through to the first fitting file. Three
  // files fit, hence no box appears and no key is queued for one; the empty key queue at the end
  // confirms it.
  radio_code_cycle();
  EXPECT_EQ(recover_state().code_name, "A");
  EXPECT_TRUE(fake->keys.empty());
}

TEST_F(RecoverTest, CycleWithOneOrNoFileOfTheType) {
  code_file("X.BIN", code_image('D', 6, 3, 1));
  code_file("Y.BIZ", code_image('E', 6, 3, 1));
  // The choice X.BIZ does not exist, and X.BIN does not count as the current file because the
  // extension differs. The cycle therefore reports the single match and corrects the extension to
  // BIN.
  choose(0, "X", "BIZ");
  keys({BIOS_ENTER});
  EXPECT_EQ(radio_code_cycle(), 1);
  EXPECT_TRUE(has_shown("Only one Radio Code File found in directory.")) << seen();
  // The box shows the pattern of the last extension searched, which is BIZ even though the file
  // found is a BIN.
  EXPECT_TRUE(has_shown("T:\\CODE\\*.BIZ"));
  EXPECT_EQ(recover_state().code_name, "X");
  EXPECT_EQ(recover_state().code_ext, "BIN");

  choose(3, "X");
  keys({BIOS_ENTER});
  EXPECT_EQ(radio_code_cycle(), 0);
  EXPECT_TRUE(has_shown("No Radio Code files found for this Radio Type")) << seen();
  EXPECT_EQ(recover_state().code_name, "");
}

// ---- F1 ------------------------------------------------------------------------------------

TEST_F(RecoverTest, RecoverWritesTheCodeThenResetsTheEeprom) {
  radio("qvr1");
  code_file("A.BIN", code_image('D', 6, 3, 1, 3000));
  choose(0, "A");
  keys({BIOS_ENTER});
  ASSERT_EQ(recover_radio(), 1);
  EXPECT_EQ(radio_code(), (std::array<uint8_t, 3>{6, 3, 1}));
  EXPECT_EQ(sim->code().size(), 3000u);
  EXPECT_EQ(eeprom_end_word(), 2);
  // One open for the code download and one for the EEPROM reset; the test without a code file sees
  // a single open.
  EXPECT_EQ(g_opens, 2);
  EXPECT_TRUE(has_shown("Recover Radio successful. Now, reprogram Tracking")) << seen();
  EXPECT_TRUE(has_shown("Data, Encryption Data and personality to the radio"));
  // The resume record QVRIO completes an interrupted download from.
  std::ifstream in(host + "/CODE/TMPFILE.ROM", std::ios::binary);
  std::vector<char> record((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The size is asserted before the contents are examined, because the comparisons below read six
  // bytes and then a string from offset 6. That string comparison also requires a zero byte after
  // the path.
  ASSERT_EQ(record.size(), 86u);
  EXPECT_EQ(std::string(record.data(), 6), std::string("\x01\x23\x45\x67\x89\xAB", 6));
  EXPECT_STREQ(record.data() + 6, "T:\\CODE\\A.BIN");
}

TEST_F(RecoverTest, WithoutACodeFileOnlyTheEepromIsReset) {
  radio("qvr2");
  // Puts a value other than 2 in the first word, so that finding 2 afterwards proves the reset
  // ran.
  sim->eeprom_store(0, {0x01, 0x00});
  keys({BIOS_ENTER});
  ASSERT_EQ(recover_radio(), 1);
  // This is the identity the simulated radio starts with, so the code in it was left alone.
  EXPECT_EQ(radio_code(), (std::array<uint8_t, 3>{13, 3, 50}));
  EXPECT_EQ(eeprom_end_word(), 2);
  EXPECT_EQ(g_opens, 1);
  EXPECT_FALSE(std::filesystem::exists(host + "/CODE/TMPFILE.ROM"));
}

TEST_F(RecoverTest, RefusedCodeLeavesTheRadioAlone) {
  struct Case {
    const char* profile;
    int type_index;
    std::vector<uint8_t> file;  // empty: no file
    // The last three cases expect 0: a wrong file type, a missing file and an unreadable one are
    // found before the link is opened. The others need an answer from the radio first.
    int opens;
    std::vector<std::string> lines;
  };
  const std::string RECODE = "Error: Trying to recover/reprogram radio code.";
  const Case cases[] = {
      {"rom6",
       1,
       code_image('E', 6, 3, 0),
       1,
       {"Error: This Version of Radio Code is not", "compatiable with radios with ROM 6 hardware.",
        RECODE}},
      {"qvr2",
       1,
       code_image('E', 6, 2, 0),
       1,
       {"Error: This Version of Radio Code is not", "compatiable with the radio's hardware.",
        RECODE}},
      {"qvr2",
       1,
       code_image('E', 4, 3, 0),
       1,
       {"Error: This version of radio code is no longer supported.",
        "       Please upgrade radio code to Group 5 or later.", RECODE}},
      {"taven",
       0,
       code_image('D', 6, 3, 0),
       1,
       {"Error: The radio is an TAVEN radio type", "Must match the Radio Type you specified"}},
      {"qvr2",
       4,
       code_image('P', 6, 3, 0),
       1,
       {"Error: The radio is an QVR radio type", "Must match the Radio Type you specified"}},
      {"qvr2",
       1,
       code_image('D', 6, 3, 0),
       0,
       {"Error: Radio Code is not the correct Radio Type",
        "Must match the Radio Type you specified"}},
      {"qvr2", 1, {}, 0, {"Error: Radio Code file does not exist.", "T:\\CODE\\R.BIN"}},
      {"qvr2", 1, {'a', 'b'}, 0, {"Error: Reading radio code data from disk.", "T:\\CODE\\R.BIN"}},
  };
  for (const Case& c : cases) {
    radio(c.profile);
    sim->eeprom_store(0, {0x01, 0x00});
    const auto before = radio_code();
    // The cases share one directory, so the previous case's file must go, or the case with no file
    // would find it.
    std::filesystem::remove(host + "/CODE/R.BIN");
    if (!c.file.empty()) code_file("R.BIN", c.file);
    choose(c.type_index, "R");
    g_opens = 0;
    fake->screens_at_read.clear();
    // Each box shows up to two lines and takes one Enter. Three lines give (3 + 1) / 2 = 2 keys
    // and two lines give 3 / 2 = 1; the empty queue checked below proves that no box was missing.
    for (size_t i = 0; i < (c.lines.size() + 1) / 2; ++i) keys({BIOS_ENTER});
    EXPECT_EQ(recover_radio(), 0) << c.lines[0];
    EXPECT_EQ(g_opens, c.opens) << c.lines[0];
    for (const std::string& l : c.lines) EXPECT_TRUE(has_shown(l)) << l << "\n" << seen();
    EXPECT_FALSE(has_shown("Recover Radio successful")) << c.lines[0];
    EXPECT_EQ(radio_code(), before) << c.lines[0];
    // The word stored before the call must survive, which shows that a refusal also prevents the
    // EEPROM reset.
    EXPECT_EQ(eeprom_end_word(), 0x0100) << c.lines[0];
    EXPECT_TRUE(fake->keys.empty()) << c.lines[0];
  }
}

TEST_F(RecoverTest, FailedCodeWriteStopsBeforeTheEeprom) {
  SimFaults faults;
  // 1500 bytes is well short of the 8192-byte image, so the line fails while the code is still
  // being sent.
  faults.hangup_after_bytes = 1500;  // the line goes dead during the download
  radio("qvr2", faults);
  sim->eeprom_store(0, {0x01, 0x00});
  code_file("A.BIN", code_image('E', 6, 3, 1, 8192));
  choose(1, "A");
  keys({BIOS_ENTER, BIOS_ENTER});
  EXPECT_EQ(recover_radio(), 0);
  EXPECT_TRUE(has_shown("Error: Trying to recover/reprogram radio code.")) << seen();
  EXPECT_EQ(fake->screens_at_read.size(), 2u) << "the link's status, then the step's line";
  EXPECT_FALSE(has_shown("Recover Radio successful"));
  // A second open would mean that the EEPROM step had started despite the failed download.
  EXPECT_EQ(g_opens, 1);
  EXPECT_EQ(eeprom_end_word(), 0x0100);
}

TEST_F(RecoverTest, EepromStepFailures) {
  // The radio refuses the write, or stops answering once the session is open.
  SimFaults refuses;
  refuses.forced_status[KEY_EEPROM_WRITE] = 22;
  radio("qvr2", refuses);
  keys({BIOS_ENTER, BIOS_ENTER});
  EXPECT_EQ(recover_radio(), 0);
  EXPECT_TRUE(has_shown("Error: Trying to recover Eprom data")) << seen();
  EXPECT_FALSE(has_shown("Recover Radio successful"));

  // How many frames a session takes, then a radio that answers no more than those.
  radio("qvr2");
  {
    // The inner scope ends the link's life before radio() below destroys the simulator it was
    // talking to.
    Link link;
    fake->screens_at_read.clear();
    ASSERT_EQ(maint_session_open(link), 1);
    maint_session_close(link);
  }
  SimFaults silent;
  // The count must be taken before the next radio() call, which replaces the simulator and its
  // counters. With that many frames allowed, the session can still open, and the EEPROM step then
  // gets no answer.
  silent.silent_after_frames = sim->counters().frames_sent;
  radio("qvr2", silent);
  fake->screens_at_read.clear();
  keys({BIOS_ENTER, BIOS_ENTER});
  EXPECT_EQ(recover_radio(), 0);
  EXPECT_TRUE(has_shown("Error: Trying to recover Eprom data")) << seen();
  EXPECT_NE(eeprom_end_word(), 2);
}

// ---- the screen ----------------------------------------------------------------------------

TEST_F(RecoverTest, ScreenShowsTheRadioAndTheChosenFile) {
  radio("qvr1");
  code_file("A.BIN", code_image('D', 6, 3, 1));
  code_file("B.BIN", code_image('D', 7, 3, 0));
  // 0 the form (overwrite "No "), 1 after TAB (the column shown, type QVR-1 with no name),
  // 2 on the type field, 3 after Enter on it (A picked, in the name field), 4 F1's success
  // notice, 5 the form again.
  keys({BIOS_TAB, BIOS_ENTER, BIOS_ENTER, bios_f(1), BIOS_ENTER, bios_f(10)});
  EXPECT_EQ(recover_radio_screen(), 1);
  const auto& s = fake->screens_at_read;
  ASSERT_EQ(s.size(), 6u) << seen();
  struct Expect {
    int row, col;
    std::string text;
  };
  const Expect left[] = {
      {1, 34, "Recover Radio"},
      {3, 14, "Radio Code"},
      {4, 9, "(currently in radio)"},
      {6, 7, "Radio Type: QVR-1"},
      {7, 7, "Group Ver:  13"},
      {8, 7, "Flash Ver:  3"},
      {9, 7, "Flash Rev:  50"},
      {11, 7, "Overwrite Radio Code ?  No "},
      {13, 7, "Warning: This function should only be used to recover radios with"},
      {14, 16, "corrupted tracking data.  Please see F9-Help."},
  };
  for (const Expect& e : left) EXPECT_EQ(at(s[0], e.row, e.col, e.text.size()), e.text) << s[0];
  EXPECT_EQ(at(s[0], 3, 44, 30), std::string(30, ' ')) << "hidden while the flag is 0";
  EXPECT_EQ(at(s[0], 6, 44, 30), std::string(30, ' '));

  EXPECT_EQ(at(s[1], 11, 31, 3), "Yes") << s[1];
  EXPECT_EQ(at(s[1], 3, 44, 20), "Radio Type: QVR-1   ");
  EXPECT_EQ(at(s[1], 4, 44, 11), "Radio Code:");
  EXPECT_EQ(at(s[1], 6, 44, 11), "Radio Type:");

  const Expect right[] = {
      {4, 44, "Radio Code: A"}, {6, 44, "Radio Type: QVR-1"}, {7, 44, "Group Ver:  6"},
      {8, 44, "Flash Ver:  3"}, {9, 44, "Flash Rev:  1"},
  };
  // A is shown although B.BIN has group 7, because the pick takes the first fitting file and not
  // the newest.
  for (const Expect& e : right) EXPECT_EQ(at(s[3], e.row, e.col, e.text.size()), e.text) << s[3];
  EXPECT_NE(s[4].find("Recover Radio successful. Now, reprogram Tracking"), std::string::npos)
      << s[4];
  // The radio started at 13.3.50 and now holds 6.3.1, so recovery may put an older group into a
  // radio.
  EXPECT_EQ(radio_code(), (std::array<uint8_t, 3>{6, 3, 1}));
  EXPECT_EQ(eeprom_end_word(), 2);
}

TEST_F(RecoverTest, ScreenFieldKeys) {
  radio("qvr2");
  code_file("Q.BIN", code_image('E', 6, 3, 1));
  code_file("R.BIN", code_image('F', 6, 3, 2));
  // Two bytes are too few for an identity, so the pick and the TAB cycle pass this file over; only
  // typing its name brings it up.
  code_file("BAD.BIN", {1, 2});
  // TAB to "Yes"; Shift-TAB on the type goes back from QVR-1 to KLB-Scan, TAB twice on to
  // QVR-2 ... QVR-Scan via QVR-1; Enter picks Q; TAB in the name cycles to R.
  keys({BIOS_TAB, BIOS_ENTER, BIOS_SHIFT_TAB, BIOS_TAB, BIOS_TAB, BIOS_TAB, BIOS_ENTER, BIOS_TAB});
  // A typed unreadable name and a typed name with a path in it.
  keys({BIOS_CTRL_X});
  type("bad");
  keys({BIOS_ENTER, BIOS_ENTER});  // the warning
  keys({BIOS_UP, BIOS_CTRL_X});
  type("a\\x");
  keys({BIOS_ENTER, BIOS_ENTER, BIOS_CTRL_X});  // refused: the name is typed again
  type("a.b");
  keys({BIOS_ENTER, BIOS_ENTER, BIOS_CTRL_X, BIOS_ENTER, bios_f(10)});
  EXPECT_EQ(recover_radio_screen(), 1);
  const auto& s = fake->screens_at_read;
  ASSERT_GE(s.size(), 10u) << seen();
  // Shift-TAB at the first type wraps to the last, and the next TAB wraps back to QVR-1 on the
  // following screen.
  EXPECT_EQ(at(s[3], 3, 56, 8), "KLB-Scan") << s[3];
  EXPECT_EQ(at(s[4], 3, 56, 8), "QVR-1   ") << s[4];
  EXPECT_EQ(at(s[6], 3, 56, 8), "QVR-Scan") << s[6];
  EXPECT_EQ(at(s[7], 4, 56, 8), "Q       ") << s[7];
  // Q holds type 'E', and the text comes from the file type, not from the list entry chosen, so
  // both radio names appear.
  EXPECT_EQ(at(s[7], 6, 56, 17), "QVR-2 or QVR-Scan");
  EXPECT_EQ(at(s[8], 4, 56, 8), "R       ") << s[8];
  EXPECT_EQ(at(s[8], 9, 56, 2), "2 ");
  EXPECT_TRUE(has_shown("Warning: Could not read Radio Code file ")) << seen();
  EXPECT_TRUE(has_shown("Invalid characters in file name."));
  EXPECT_TRUE(has_shown("Radio Type: Unknown"));  // BAD's type, its identity unreadable
  EXPECT_EQ(recover_state().code_name, "");       // typed empty at last
  EXPECT_EQ(g_opens, 1);                          // the status only: nothing was written
  EXPECT_EQ(radio_code(), (std::array<uint8_t, 3>{13, 3, 50}));
}

TEST_F(RecoverTest, KolibRadioIsRefusedAndTheChoiceIsKeptBetweenVisits) {
  radio("kolib");
  keys({BIOS_ENTER});
  // The refusal box takes the only queued key, and the form is never drawn.
  EXPECT_EQ(recover_radio_screen(), 0);
  EXPECT_TRUE(has_shown("Kolib radios are not supported")) << seen();
  EXPECT_TRUE(has_shown("in maintenance functions"));
  EXPECT_FALSE(has_shown("Overwrite Radio Code ?"));

  // The radio type is kept; the overwrite flag starts at "No " again.
  radio("qvr2");
  // Values set directly stand for an earlier visit: the type must survive the new one, while the
  // flag returns to 0 and the name is emptied.
  recover_state().type_index = 3;
  recover_state().overwrite = 1;
  recover_state().code_name = "X";
  fake->screens_at_read.clear();
  keys({BIOS_TAB, bios_f(10)});
  EXPECT_EQ(recover_radio_screen(), 1);
  const auto& s = fake->screens_at_read;
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(at(s[0], 11, 31, 3), "No ");
  EXPECT_EQ(at(s[1], 3, 56, 8), "TAVEN   ");
  EXPECT_EQ(at(s[1], 4, 56, 8), "        ") << "the name was emptied with the flag at 0";
}

// F10 leaves the radio type choice like any other key: the pick runs, so the name always
// belongs to the type chosen last.
TEST_F(RecoverTest, LeavingTheTypeWithF10StillPicks) {
  radio("qvr2");
  // Fits the old type QVR-1 only. If the pick did not run on F10, Q could not become the chosen
  // name.
  code_file("D1.BIN", code_image('D', 6, 3, 1));
  code_file("Q.BIZ", code_image('E', 6, 3, 1));
  recover_state().type_index = 0;
  // TAB to "Yes", Enter on to the type, TAB from QVR-1 to QVR-2, F10.
  keys({BIOS_TAB, BIOS_ENTER, BIOS_TAB, bios_f(10)});
  EXPECT_EQ(recover_radio_screen(), 1);
  EXPECT_EQ(recover_state().type_index, 1);
  EXPECT_EQ(recover_state().code_name, "Q") << seen();
  EXPECT_EQ(recover_state().code_ext, "BIZ");
}

TEST_F(RecoverTest, MenuF6OpensTheScreen) {
  radio("qvr2");
  // F6 opens the form from the menu, the first F10 leaves the form and the second leaves the menu,
  // which gives three screens.
  keys({bios_f(6), bios_f(10), bios_f(10)});
  ASSERT_EQ(maint_menu(), 1);
  const auto& s = fake->screens_at_read;
  ASSERT_EQ(s.size(), 3u);
  EXPECT_NE(s[1].find("Overwrite Radio Code ?"), std::string::npos) << s[1];
  EXPECT_NE(s[1].find("Recovr"), std::string::npos);
  // The menu must come back exactly as it was, with nothing of the form left on the screen.
  EXPECT_EQ(s[2], s[0]);
}

}  // namespace
