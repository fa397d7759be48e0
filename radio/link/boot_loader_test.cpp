// Finding RAM boot loader files, and bringing up radios that need a loader against the
// simulated radio: the QVR/Taven download with its two commands and the KXTR ASIC.
#include "radio/link/boot_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/dosfs.h"
#include "radio/link/eeprom_testutil.h"
#include "radio/link/link_open.h"
#include "radio/link/radio_commands.h"

namespace {

namespace fs = std::filesystem;

// 300 bytes lies well inside the accepted loader sizes. The KXTR test looks for this number in the
// printed output, so the two must change together.
const ByteVec LOADER = pattern_bytes(300, 7);

// Searches the whole record of commands, so a false result shows that the command was not sent at
// any point.
bool sent(const RadioSim& sim, int key) {
  for (const SimCommandRecord& r : sim.commands())
    if (r.key == key) return true;
  return false;
}

// Each case lays out files on a drive and checks which loader is picked and which start address
// comes with it.
TEST(BootLoaderLocate, PlacesAndNumberedDefaults) {
  struct File {
    const char* name;  // in the scratch directory; "sub/x" for one in SUB
    ByteVec bytes;
  };
  struct Case {
    const char* what;
    std::vector<File> files;
    bool dir_given;  // the loader directory is T:\SUB
    bool kxtr;
    bool rxlink_on_path;  // T:\BIN holds rxlink and is on PATH
    const char* found;    // DOS path, or null for none
    // Compared only when a loader is expected; for a case with a null found the value is not
    // checked.
    uint32_t start;
  };
  // The name loses its CR LF. On the second line the blank is skipped and reading stops at 'x', so
  // 1a000 gives 0x1A000.
  const ByteVec cfg_crlf = {'m',  'y', 'l', 'd', '.', 'b', 'i', 'n', '\r',
                            '\n', ' ', '1', 'a', '0', '0', '0', 'x', '\n'};
  // With no second line the address reads as 0, and that 0 replaces the default start of the
  // series.
  const ByteVec cfg_no_end = {'m', 'y', 'l', 'd', '.', 'b', 'i', 'n'};
  auto text = [](const std::string& s) { return ByteVec(s.begin(), s.end()); };
  // The gap at 02 ends the first search, so 03 is not reached. A configuration file settles the
  // matter even when it leads nowhere: with qvblp00.bin beside it, a name that is not a bare 8.3
  // name still gives no loader.
  const std::vector<Case> cases = {
      {"the highest of an unbroken run",
       {{"qvblp00.bin", LOADER}, {"qvblp01.bin", LOADER}, {"qvblp03.bin", LOADER}},
       false,
       false,
       false,
       "qvblp01.bin",
       QVR_LOADER_START},
      {"the KXTR run starts at 01",
       {{"kbblr00a.bin", LOADER}},
       false,
       true,
       false,
       nullptr,
       KXTR_LOADER_START},
      {"KXTR run",
       {{"kbblr01a.bin", LOADER}, {"kbblr02a.bin", LOADER}},
       false,
       true,
       false,
       "kbblr02a.bin",
       KXTR_LOADER_START},
      {"a file too small to be a loader",
       {{"qvblp00.bin", {1, 2, 3}}},
       false,
       false,
       false,
       nullptr,
       QVR_LOADER_START},
      {"in the loader directory",
       {{"SUB/qvblp00.bin", LOADER}},
       true,
       false,
       false,
       "T:\\SUB\\qvblp00.bin",
       QVR_LOADER_START},
      {"configuration: CR LF cut, the address up to its end",
       {{"qtrbl.cfg", cfg_crlf}, {"myld.bin", LOADER}},
       false,
       false,
       false,
       "myld.bin",
       0x1A000},
      {"configuration without a line end keeps the whole name",
       {{"qtrbl.cfg", cfg_no_end}, {"myld.bin", LOADER}},
       false,
       false,
       false,
       "myld.bin",
       0},
      {"configuration naming a path outside",
       {{"qtrbl.cfg", text("C:\\ETC\\PASSWD\n0\n")}, {"qvblp00.bin", LOADER}},
       false,
       false,
       false,
       nullptr,
       QVR_LOADER_START},
      {"configuration naming /etc/passwd",
       {{"qtrbl.cfg", text("/etc/passwd\n0\n")}},
       false,
       false,
       false,
       nullptr,
       QVR_LOADER_START},
      {"configuration naming a directory",
       {{"qtrbl.cfg", text("ADIR\nD400\n")}},
       false,
       false,
       false,
       nullptr,
       0},
      {"the link program's directory",
       {{"BIN/qvblp00.bin", LOADER}},
       false,
       false,
       true,
       "T:\\BIN\\qvblp00.bin",
       QVR_LOADER_START},
      {"configuration in the link program's directory",
       {{"BIN/qtrbl.cfg", text("myld.bin\n12000\n")}, {"myld.bin", LOADER}},
       false,
       false,
       true,
       "myld.bin",
       0x12000},
      {"no link program: the current directory is searched next",
       {{"qvblp00.bin", LOADER}},
       true,
       false,
       false,
       "qvblp00.bin",
       QVR_LOADER_START},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkHere here;
    fs::create_directories(here.drive.host + "/SUB");
    fs::create_directories(here.drive.host + "/BIN");
    // ADIR has to exist, so that the case naming it meets a real directory and not just a missing
    // file.
    fs::create_directories(here.drive.host + "/ADIR");
    if (c.rxlink_on_path) {
      // The content does not matter, since the search only asks whether a file of that name is
      // there.
      ASSERT_TRUE(here.drive.write("BIN\\rxlink", {0x7F, 'E', 'L', 'F'}));
      // PATH gets the host directory, because the search takes entries that begin with '/' and
      // turns them into DOS paths itself.
      setenv("PATH", (here.drive.host + "/BIN").c_str(), 1);
    }
    for (const File& f : c.files) {
      std::string name = f.name;
      std::replace(name.begin(), name.end(), '/', '\\');
      ASSERT_TRUE(here.drive.write(name, f.bytes));
    }
    // No case expects 1, so a start address that was left unset would show up.
    uint32_t start = 1;
    std::string file;
    const int r =
        boot_loader_locate(c.dir_given ? "T:\\SUB" : "",
                           c.kxtr ? KXTR_LOADER_CONFIG : QVR_LOADER_CONFIG, c.kxtr, start, file);
    if (!c.found) {
      EXPECT_EQ(r, 0) << file;
      continue;
    }
    ASSERT_EQ(r, 1);
    EXPECT_TRUE(dosfs_is_file(file));
    // Only the end of the path is compared, so a bare name matches with or without a directory in
    // front. Cases where the directory matters spell out the whole T: path.
    EXPECT_EQ(file.substr(file.size() - std::string(c.found).size()), c.found);
    EXPECT_EQ(start, c.start);
  }
}

// The near command needs both a start below 0x40000 and family 1 or 2. The two far cases each
// break just one of these conditions.
TEST(RamLoader, DownloadCommandFollowsAddressAndFamily) {
  struct Case {
    uint8_t family;
    uint32_t start;
    int command;
  };
  const Case cases[] = {
      {1, 0xD400, RADIO_CMD_LOADER_WRITE},
      {2, 0xD400, RADIO_CMD_LOADER_WRITE},
      {1, 0x40000, RADIO_CMD_LOADER_WRITE_FAR},  // beyond the near command's reach
      {3, 0xD400, RADIO_CMD_LOADER_WRITE_FAR},
  };
  for (const Case& c : cases) {
    // The sums differ (0xD401, 0xD402, 0x40001, 0xD403), so the trace tells the cases apart.
    SCOPED_TRACE(c.start + c.family);
    WorkHere here;
    ASSERT_TRUE(here.drive.write("LOADER.BIN", LOADER));
    SimProfile p = profile_named("qvr2");
    p.mode = SimMode::RAM_BOOT;
    p.family = c.family;
    SimRig rig(p);
    // The choice of command depends on the radio's family, so the radio is contacted and its
    // information read before the download.
    ASSERT_EQ(link_handshake(rig.link), LINK_OK);
    ASSERT_EQ(radio_info_read(rig.link), LINK_OK);
    EXPECT_EQ(ram_loader_download(rig.link, "T:\\LOADER.BIN", c.start), LINK_RADIO_PROGRAMMED);
    EXPECT_TRUE(sent(*rig.sim, c.command));
    // The download must be the last command and carry 5 bytes besides the loader, 305 in all.
    EXPECT_EQ(rig.sim->commands().back().length, 5 + LOADER.size());
  }
}

TEST(RamLoader, ConnectDownloadsAndStartsTheLoaderOrLeavesPending82) {
  WorkHere here;
  SimProfile p = profile_named("qvr2");
  p.mode = SimMode::RAM_BOOT;
  {
    // No loader anywhere: nothing is downloaded and the caller is told to look elsewhere.
    SimRig rig(p);
    EXPECT_EQ(rig.connect(), LINK_NO_LOADER);
    EXPECT_EQ(rig.link.pending_status, LINK_NO_LOADER);
    EXPECT_FALSE(sent(*rig.sim, RADIO_CMD_LOADER_WRITE));
    EXPECT_FALSE(sent(*rig.sim, RADIO_CMD_LOADER_WRITE_FAR));
    // The retry with a directory that holds one brings the radio up.
    fs::create_directories(here.drive.host + "/CODE");
    ASSERT_TRUE(here.drive.write("CODE\\qvblp00.bin", LOADER));
    // Clears the 82 left by the first try, so that the check for 0 after the retry is about the
    // retry alone.
    rig.link.pending_status = 0;
    ASSERT_EQ(link_connect(rig.link, 0, "T:\\CODE"), LINK_OK);
    EXPECT_EQ(rig.link.pending_status, 0);
    EXPECT_TRUE(sent(*rig.sim, RADIO_CMD_LOADER_WRITE));
    EXPECT_EQ(rig.link.radio.info.word0, 0x00B4);  // the radio's real information
    EXPECT_NE(rig.link.radio.info.identity[RADIO_ID_ROM_VERSION], 0);
    EXPECT_EQ(radio_status_read(rig.link), LINK_OK);
  }
  {
    // A loader at an address the radio does not start from: it never comes up.
    ASSERT_TRUE(here.drive.write("qtrbl.cfg",
                                 {'L', '.', 'B', 'I', 'N', '\n', '4', '0', '0', '0', '0', '\n'}));
    ASSERT_TRUE(here.drive.write("L.BIN", LOADER));
    SimFaults f;
    // The configured address 40000 hex equals LOADER_NEAR_LIMIT, the first one that needs the far
    // command. The forced status therefore has to sit on that command to take effect.
    f.forced_status[RADIO_CMD_LOADER_WRITE_FAR] = 19;
    SimRig rig(p, f);
    // Unlike the case with no loader file, connect returns LINK_OK here and only pending_status
    // tells of the failure, so a caller has to look at both.
    EXPECT_EQ(rig.connect(), LINK_OK);
    EXPECT_EQ(rig.link.pending_status, LINK_NO_LOADER);
    EXPECT_FALSE(sent(*rig.sim, RADIO_CMD_EXECUTE));
  }
}

TEST(KxtrLoader, AsicLoadReachesTheHandshake) {
  WorkHere here;
  SimProfile p = profile_named("qvr2");
  p.mode = SimMode::KXTR;
  {
    SimRig rig(p);
    ASSERT_TRUE(here.drive.write("kbblr01a.bin", LOADER));
    // The baud change, the file and the start address are checked through the printed text, so
    // verbose output must be on before connecting.
    link_verbose_set(rig.link, true);
    testing::internal::CaptureStdout();
    const LinkStatus s = link_connect(rig.link, 0);
    // The capture ends before the first assertion, so that a failed connect can print what was
    // said.
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(s, LINK_OK) << out;
    EXPECT_TRUE(rig.sim->asic_running());
    EXPECT_TRUE(rig.sim->connected());
    EXPECT_EQ(rig.link.radio.info.word0, 0x00B4);
    EXPECT_NE(out.find("set baud to 38400\n"), std::string::npos) << out;
    EXPECT_NE(out.find("File name   'kbblr01a.bin' (300 bytes)\n    Starting at  FF8000 (hex)"),
              std::string::npos);
    // The byte count is printed over itself with backspaces; ending at 300 shows that progress
    // reached the whole file.
    EXPECT_NE(out.find("\b\b\b\b\b\b      300\n"), std::string::npos);
    EXPECT_EQ(radio_status_read(rig.link), LINK_OK);  // the radio behind the ASIC answers
  }
  {
    // Without a loader file the start-up ends with 82 and nothing is loaded.
    ASSERT_TRUE(dosfs_remove("T:\\kbblr01a.bin"));
    SimRig rig(p);
    EXPECT_EQ(link_connect(rig.link, 0), LINK_NO_LOADER);
    EXPECT_EQ(rig.link.pending_status, LINK_NO_LOADER);
    EXPECT_FALSE(rig.sim->asic_running());
  }
}

// An ASIC that answers each probe byte 0x40 with a fixed reply.
class ProbePeer : public LinePeer {
 public:
  explicit ProbePeer(ByteVec reply) : reply_(std::move(reply)) {}
  // Other bytes are passed over, and an empty reply schedules nothing, which makes the silent
  // case. A probe that comes before the reply has gone out sets it again, due 1 ms from then.
  void receive(const uint8_t* data, size_t n, uint64_t now_ns) override {
    for (size_t i = 0; i < n; ++i) {
      if (data[i] != 0x40 || reply_.empty()) continue;
      pending_ = reply_;
      due_ = now_ns + 1000000;
    }
  }
  void transmit(uint64_t now_ns, std::vector<uint8_t>& out) override {
    // due_ is UINT64_MAX while nothing waits, so this one test covers both an idle peer and a
    // reply that is not yet due.
    if (now_ns < due_) return;
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
    due_ = UINT64_MAX;
  }
  uint64_t next_output_ns(uint64_t now_ns) override {
    // An overdue reply is reported as due now, so the time returned is not in the past.
    return due_ == UINT64_MAX ? UINT64_MAX : std::max(now_ns, due_);
  }

 private:
  ByteVec reply_, pending_;
  uint64_t due_ = UINT64_MAX;
};

TEST(KxtrLoader, AsicConnectAnswers) {
  struct Case {
    const char* what;
    ByteVec reply;
    LinkStatus result;
  };
  // 0x9A is 0x80 or above and counts as nothing, so that case runs into the timeout just like
  // silence. 'x' is a real answer of the wrong kind and ends the try with 80.
  const Case cases[] = {
      {"'e' and its extra byte", {'e', 0x21}, LINK_OK},
      {"silence", {}, LINK_TIMEOUT},
      {"only noise (0x80 and above)", {0x9A}, LINK_TIMEOUT},
      {"another byte", {'x'}, KXTR_BAD_ANSWER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeClock clock;
    clock_install(&clock);
    ProbePeer peer(c.reply);
    Link link;
    link_open_port(link, serial_line_open(peer), 256, 0, false);
    KxtrState st;
    ASSERT_EQ(kxtr_port_open(link, st), LINK_OK);
    const uint64_t t0 = clock.monotonic_ns();
    EXPECT_EQ(kxtr_asic_connect(link, st, KXTR_CONNECT_TICKS), c.result);
    // The step stays at the connect whatever the result, so a failure can be placed.
    EXPECT_EQ(st.step, KXTR_ASIC_CONNECT);
    if (c.result == LINK_OK) {
      EXPECT_EQ(st.extra, 0x21);
    }
    if (c.result == LINK_TIMEOUT) {
      // The wait must last at least the 100 ticks asked for; giving up early on silence or noise
      // would fail here.
      EXPECT_GE(clock.monotonic_ns() - t0, clock_ticks_to_ns(KXTR_CONNECT_TICKS));
    }
    link_close(link);
    // The clock is local to this pass, so it is taken out before it is destroyed, and after the
    // link that runs on it is closed.
    clock_install(nullptr);
  }
}

// An ASIC for the load step alone: '[' is answered with `bracket`, and once the header
// and `size` bytes have come, `verdict` (nothing when empty).
class LoadPeer : public LinePeer {
 public:
  // The 6 added bytes are the header. For the 300-byte loader the verdict is due at byte 306 after
  // the '['.
  LoadPeer(uint8_t bracket, ByteVec verdict, size_t size)
      : bracket_(bracket), verdict_(std::move(verdict)), expected_(size + 6) {}
  void receive(const uint8_t* data, size_t n, uint64_t now_ns) override {
    for (size_t i = 0; i < n; ++i) {
      // Once the load has begun, bytes are only counted, so a '[' inside the loader's data does
      // not start it again. The count meets expected_ once, so the verdict is given once.
      if (!loading_) {
        if (data[i] == '[') {
          loading_ = true;
          answer({bracket_}, now_ns);
        }
      } else if (++got_ == expected_) {
        answer(verdict_, now_ns);
      }
    }
  }
  void transmit(uint64_t now_ns, std::vector<uint8_t>& out) override {
    if (now_ns < due_) return;
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
    due_ = UINT64_MAX;
  }
  uint64_t next_output_ns(uint64_t now_ns) override {
    return due_ == UINT64_MAX ? UINT64_MAX : std::max(now_ns, due_);
  }

 private:
  void answer(const ByteVec& b, uint64_t now_ns) {
    // An empty verdict leaves due_ untouched, and the peer stays silent.
    if (b.empty()) return;
    pending_ = b;
    due_ = now_ns + 1000000;
  }
  uint8_t bracket_;
  ByteVec verdict_, pending_;
  size_t expected_, got_ = 0;
  bool loading_ = false;
  uint64_t due_ = UINT64_MAX;
};

TEST(KxtrLoader, LoadVerdicts) {
  struct Case {
    const char* what;
    uint8_t bracket;
    ByteVec verdict;
    LinkStatus result;
  };
  // Silence after the data ends in 81, the same as a refusal. With '?' the result is 80 although
  // the peer holds a 'k' ready, as the load stops at the bracket.
  const Case cases[] = {
      {"taken", ']', {'k'}, LINK_OK},
      {"the ASIC refuses the file", ']', {'e'}, KXTR_BAD_CHECKSUM},
      {"no verdict", ']', {}, KXTR_BAD_CHECKSUM},
      {"the load is not taken", '?', {'k'}, KXTR_BAD_ANSWER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkHere here;
    ASSERT_TRUE(here.drive.write("kbblr01a.bin", LOADER));
    FakeClock clock;
    clock_install(&clock);
    LoadPeer peer(c.bracket, c.verdict, LOADER.size());
    Link link;
    link_open_port(link, serial_line_open(peer), 256, 0, false);
    KxtrState st;
    ASSERT_EQ(kxtr_port_open(link, st), LINK_OK);
    // The state starts with a byte timeout of 0 and this test skips the connect step, so the limit
    // is given by hand.
    st.byte_timeout_ticks = KXTR_CONNECT_TICKS;
    EXPECT_EQ(kxtr_loader_load(link, st, "kbblr01a.bin", KXTR_LOADER_START), c.result);
    // By now the peer no longer answers '[', so this result shows that the file is looked for
    // before any answer is needed.
    EXPECT_EQ(kxtr_loader_load(link, st, "missing.bin", KXTR_LOADER_START), LINK_FILE_NOT_FOUND);
    link_close(link);
    clock_install(nullptr);
  }
}

}  // namespace
