// QVRIO's radio code processes against the simulated radio on a pseudo-terminal: /RC, /WNC
// with a code file, the code rewrite when a personality does not fit beside the radio's
// code (with its ADI/DSP block kept), the special radio code refused without an answer,
// and an interrupted code download completed from TMPFILE.ROM.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dosfs.h"
#include "radio/io/code_testutil.h"
#include "radio/io/program_testutil.h"
#include "radio/io/radio_code.h"
#include "shared/personality/personality.h"
#include "shared/personality/utils.h"
#include "tools/samples/samples.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t FLASH_256K = 0x40000;

std::string text_of(const Bytes& b) {
  return std::string(b.begin(), b.end());
}

class QvrioCode : public RadioProgramTest {
 protected:
  QvrioCode() { fs::create_directories(work("BIN")); }
  // A settings file whose radio code (for /WNC) is C:\WORK\BIN\<code_name>.BIN.
  void settings_with_code(const std::string& code_name) const {
    namespace f = settings_field;
    SettingsRecord s;
    settings_defaults(s);
    s.set_text(f::PERSONALITY_DIR, f::DIR_WIDTH, "C:\\WORK");
    s.set_text(f::KEYPAD_DIR, f::DIR_WIDTH, "C:\\WORK");
    s.set_text(f::RADIO_CODE_DIR, f::DIR_WIDTH, "C:\\WORK\\BIN");
    s.set_text(f::ADI_CODE_DIR, f::DIR_WIDTH, "C:\\WORK\\BIN");
    s.set_text(f::RADIO_CODE_NAME, f::RADIO_CODE_NAME_WIDTH, code_name);
    ASSERT_EQ(settings_save(s, "C:\\PROG", "OVRLAY"), 1);
  }
  std::string state(const std::string& name) const { return state_ + "/" + name; }
  // The data of the live flash block of that name (8 hexadecimal digits) in the state.
  std::string state_block(const std::string& name) const {
    std::istringstream map(read_host_file(state("flash.map")));
    std::string found;
    for (std::string line; std::getline(map, line);) {
      std::istringstream words(line);
      std::string kind, offset, reserved, block, file;
      words >> kind >> offset >> reserved >> block >> file;
      if (kind == "block" && block == name) found = read_host_file(state(file));
    }
    return found;
  }
  // Sets the simulator's next free flash offset (its free flash is the flash size less it).
  void state_flash_base(uint32_t base) const {
    std::istringstream map(read_host_file(state("flash.map")));
    std::ostringstream out;
    char text[32];
    std::snprintf(text, sizeof text, "base 0x%08X", base);
    for (std::string line; std::getline(map, line);)
      out << (line.rfind("base ", 0) == 0 ? std::string(text) : line) << "\n";
    write_host_file(state("flash.map"), out.str());
  }
};

// The code images are kept small: every frame the PC receives costs it a tick.
TEST_F(QvrioCode, ReadCodeWritesAWholeFileNamedAfterTheRadiosCode) {
  auto sim = radio({"--profile", "qvr2", "--code-size", "4096"});
  ProgramRun r = dir_.run({"/RC"}, 120);
  EXPECT_EQ(r.status, 1);
  ASSERT_TRUE(fs::exists(work("BIN/Q2G13350.BIN"))) << r.err;
  EXPECT_EQ(read_host_file(work("BIN/Q2G13350.BIN")), read_host_file(state("code.bin")));
  EXPECT_EQ(radio_code_file_whole("C:\\WORK\\BIN\\Q2G13350.BIN"), 1);
  EXPECT_FALSE(fs::exists(work("BIN/_RADTEMP.BIN")));
}

TEST_F(QvrioCode, NewCodeWriteRewritesTheRadiosCodeFromTheCodeFile) {
  settings_with_code("NEWCODE");
  const Bytes code = code_image('E', 14, 4, 2, 6000);  // version 4 needs a 512 K flash
  write_host_file(work("BIN/NEWCODE.BIN"), text_of(code));
  auto sim = radio({"--profile", "qvr2", "--flash-size-code", "8"});
  ProgramRun r = dir_.run({"/WNC", "DEMO"}, 120);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Programming of radio complete."), std::string::npos) << r.err;
  EXPECT_EQ(read_host_file(state("code.bin")), text_of(code));
  EXPECT_FALSE(sim_state_flash_personality(state_).empty());
  EXPECT_FALSE(fs::exists(work("BIN/TMPFILE.ROM")));
  // The radio now reports the new group, version and revision.
  ASSERT_EQ(dir_.run({"/RC"}, 120).status, 1);
  EXPECT_EQ(read_host_file(work("BIN/Q2G14402.BIN")), text_of(code));
}

TEST_F(QvrioCode, OneByteTooManyBesideTheCodeRewritesItAndKeepsTheAdiBlock) {
  ASSERT_EQ(dir_.run({"/QVR2", "/WSC", "DEMO", "/ND"}).status, 1);
  const std::string fl = read_host_file(work("DEMO.FL"));
  ASSERT_FALSE(fl.empty());
  fs::remove(work("DEMO.FL"));
  fs::remove(work("DEMO.EE"));
  { auto factory = radio({"--profile", "qvr2", "--adi", "--code-size", "4096"}); }
  const std::string adi = state_block("41444931");  // "ADI1"
  ASSERT_EQ(adi.size(), 4096u);
  const std::string code = read_host_file(state("code.bin"));
  // Free flash one byte short of the image and its 2-byte length word.
  state_flash_base(FLASH_256K - static_cast<uint32_t>(fl.size() + 1));

  auto sim = radio({"--profile", "qvr2", "--adi"});
  ProgramRun r = dir_.run({"/WSC", "DEMO"}, 120);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Programming of radio complete."), std::string::npos) << r.err;
  // The radio's code was read out, saved and written back, its ADI/DSP block with it.
  EXPECT_EQ(read_host_file(work("BIN/Q2G13350.BIN")), code);
  EXPECT_EQ(read_host_file(work("BIN/ADI03112.ADI")), adi);
  EXPECT_NE(r.err.find("Erasing Flash to prepare for Radio Code."), std::string::npos);
  const std::string box = "Writing Radio Code.    Percent Transmitted:       \n";
  const size_t first = r.err.find(box);
  EXPECT_NE(first, std::string::npos);
  EXPECT_EQ(r.err.find(box, first + 1), std::string::npos);  // once a download
  // Off a terminal the percentage comes as a line at every quarter.
  EXPECT_NE(r.err.find("Writing Radio Code.    Percent Transmitted: 50\n", first),
            std::string::npos)
      << r.err;
  EXPECT_EQ(read_host_file(state("code.bin")), code);
  EXPECT_EQ(state_block("41444931"), adi);
  EXPECT_EQ(sim_state_flash_personality(state_), fl);
  EXPECT_FALSE(fs::exists(work("BIN/TMPFILE.ROM")));
}

TEST_F(QvrioCode, WithoutAnAnswerTheSpecialCodeIsNeverWritten) {
  write_host_file(dir_.prog_dir() + "/QVR.ROM", text_of(code_image('E', 7, 3, 1, 4096)));
  auto sim = radio({"--profile", "qvr2", "--force-status", "status=21"});
  const std::string code = read_host_file(state("code.bin"));
  ASSERT_FALSE(code.empty());
  ProgramRun r = dir_.run({"/WSC", "DEMO"}, 120);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Error: Reading Flash Code. Recycle radio power\n"
                       "       to program Special Radio Code to radio \n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("Error: Reading Radio Status "), std::string::npos);
  EXPECT_EQ(r.err.find("Erasing Flash to prepare for Special Radio Code."), std::string::npos);
  EXPECT_EQ(read_host_file(state("code.bin")), code);
  EXPECT_TRUE(sim_state_flash_personality(state_).empty());
}

TEST_F(QvrioCode, AnInterruptedDownloadIsCompletedFromItsRecordOnTheNextRun) {
  settings_with_code("NEWCODE");
  const Bytes code = code_image('E', 14, 3, 2, 16000);
  write_host_file(work("BIN/NEWCODE.BIN"), text_of(code));
  {
    // The radio goes away in the middle of the code.
    auto sim = radio({"--profile", "qvr2", "--hangup-after", "8000"});
    ProgramRun r = dir_.run({"/WNC", "DEMO"}, 120);
    EXPECT_NE(r.err.find("Error writing radio. "), std::string::npos) << r.err;
  }
  ASSERT_TRUE(read_host_file(state("code.bin")).empty());
  const std::string record = read_host_file(work("BIN/TMPFILE.ROM"));
  ASSERT_EQ(record.size(), PENDING_RECORD_SIZE);
  EXPECT_EQ(record.substr(6, 21), std::string("C:\\WORK\\BIN\\NEWCODE.BIN", 21));

  auto sim = radio({"--profile", "qvr2"});
  // A record of another radio, and one naming a file outside the code directory, are
  // passed over: the radio's code stays missing.
  std::string other = record;
  other[0] = static_cast<char>(other[0] ^ 1);
  write_host_file(work("NEW.BIN"), text_of(code));
  std::string outside = record.substr(0, 6) + "C:\\WORK\\NEW.BIN";
  outside.resize(PENDING_RECORD_SIZE, '\0');
  for (const std::string& bad : {other, outside}) {
    write_host_file(work("BIN/TMPFILE.ROM"), bad);
    ProgramRun r = dir_.run({"/WSC", "DEMO"}, 120);
    EXPECT_NE(r.err.find("The Radio Flash Code is corrupted. Use F2"), std::string::npos) << r.err;
    EXPECT_TRUE(read_host_file(state("code.bin")).empty());
  }

  write_host_file(work("BIN/TMPFILE.ROM"), record);
  ProgramRun r = dir_.run({"/WSC", "DEMO"}, 120);
  EXPECT_NE(r.err.find("Programming of radio complete."), std::string::npos) << r.err;
  EXPECT_EQ(read_host_file(state("code.bin")), text_of(code));
  EXPECT_FALSE(fs::exists(work("BIN/TMPFILE.ROM")));
}

}  // namespace
