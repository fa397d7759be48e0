// QVRMAINT's tracking and encryption writes interrupted at every point: the radio falls
// silent after each frame, or hangs up after each byte, of a tracking write that grows
// the record and an encryption write that shrinks it (both moving the objects behind).
// Afterwards the radio holds its old data or the new, or the backup kept in the work
// directory writes it back byte for byte through the start-up offer; a later write on
// the radio as it was left never fails with 56.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "maint/eeprom_backups.h"
#include "maint/encryption_editor.h"
#include "maint/maint_session.h"
#include "maint/maint_sim_testutil.h"
#include "maint/maint_testutil.h"
#include "maint/tracking_editor.h"
#include "platform/dosfs.h"
#include "platform/serial_line.h"
#include "radio/link/eeprom_backup.h"
#include "radio/link/eeprom_chain.h"
#include "radio/link/link_open.h"
#include "radio/link/link_workdir.h"
#include "tools/radiosim/radiosim.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr const char* WORK = "T:\\PROG\\MAINT";
constexpr const char* TRACKING_FILE = "T:\\PROG\\MAINT\\GROW.TRK";
constexpr const char* ENCRYPTION_FILE = "T:\\PROG\\MAINT\\SHRINK.ENC";
constexpr size_t PERSONALITY_AT = 174;

SimProfile qvr2() {
  SimProfile p;
  sim_profile_named("qvr2", p);
  p.pace = false;
  return p;
}

// The radio before every write: the factory tracking record (72 bytes) at 2, a 90-byte
// encryption object behind it at 74, and a personality block at 174 behind the end word.
Bytes initial_eeprom() {
  RadioSim sim(qvr2());
  Bytes ee = sim.eeprom();
  Bytes object = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x1A, 0x04, 94, 0x00, 0x00};
  for (int i = 0; i < 90; ++i) object.push_back(static_cast<uint8_t>(0x30 + i));
  std::copy(object.begin(), object.end(), ee.begin() + 74);
  const Bytes personality = {0x00, 0x10, 'P', 'E', 'R', 'S', 'O', 'N', 'A',
                             'L',  'I',  'T', 'Y', ' ', 'B', 'L', 'O', 'K'};
  std::copy(personality.begin(), personality.end(), ee.begin() + PERSONALITY_AT);
  ee[0] = 0;
  ee[1] = static_cast<uint8_t>(PERSONALITY_AT);
  return ee;
}

// The QVRMAINT writes swept: 1 success.
int tracking_grows() {
  return tracking_write_radio(TRACKING_FILE);
}
int encryption_shrinks() {
  return encryption_write_radio(ENCRYPTION_FILE);
}

class EepromSweep : public MaintTest {
 protected:
  void SetUp() override {
    MaintTest::SetUp();
    maint_program().tracking_dir = WORK;
    maint_program().encryption_dir = WORK;
    maint_backups_install(WORK);
    maint_link_opener_install(sim_opener);
    saved_cwd_ = fs::current_path();
    fs::current_path(host + "/PROG");  // ENCRYPT.TMP goes to the current directory
    before_ = initial_eeprom();
    Bytes tracking(before_.begin() + 2, before_.begin() + 74);
    tracking[8] = 3;  // one power row more: 84 bytes
    tracking.resize(84, 0x5A);
    work_file("GROW.TRK", std::string(tracking.begin(), tracking.end()));
    work_file("SHRINK.ENC", std::string(21, '\x7E'));
  }
  void TearDown() override {
    fs::current_path(saved_cwd_);
    maint_link_opener_install(nullptr);
    link_kept_notice_install(nullptr);
    eeprom_backup_dir_set("");
    g_sim = nullptr;
    MaintTest::TearDown();
  }
  // A radio holding ee, with faults.
  std::unique_ptr<RadioSim> radio(const Bytes& ee, const SimFaults& faults = {}) {
    auto sim = std::make_unique<RadioSim>(qvr2(), faults);
    sim->eeprom_store(0, ee);
    g_sim = sim.get();
    return sim;
  }
  // Fresh keys: the boxes are answered with Enter, the start-up offer with `answer`.
  void script(int answer = 0) {
    fake->keys.clear();
    fake->screens_at_read.clear();
    fake->dry_reads = 0;
    fake->on_dry = nullptr;
    if (answer) fake->push(answer);
    for (int i = 0; i < 20; ++i) fake->push(13);
  }
  // A later tracking write on the radio as it was left, at the link's level.
  LinkStatus later_write(const Bytes& ee) {
    auto sim = radio(ee);
    Link link;
    if (!maint_session_open(link)) return -1;
    const LinkStatus s = eeprom_record_file_write(link, TRACKING_FILE, 1);
    maint_session_close(link);
    return s;
  }

  void sweep(int (*run)(), int kind);

  Bytes before_;
  fs::path saved_cwd_;
};

// Every n inside the write: the radio falls silent after n frames (kind 0) or hangs up
// after n bytes (kind 1).
void EepromSweep::sweep(int (*run)(), int kind) {
  // The whole write on a sound radio: what it leaves, and its frames and bytes.
  Bytes after;
  long long last = 0;
  {
    auto sim = radio(before_);
    script();
    ASSERT_EQ(run(), 1);
    after = sim->eeprom();
    last = kind == 0 ? sim->counters().frames_received
                     : sim->counters().bytes_received + sim->counters().bytes_sent;
  }
  ASSERT_NE(after, before_);
  ASSERT_TRUE(eeprom_backup_files(WORK).empty());
  int restored = 0, clean = 0;
  // Many points leave the same radio (and backup) behind: each state is tried once.
  std::set<Bytes> written_later, written_back;
  for (long long n = 0; n < last; ++n) {
    SCOPED_TRACE((kind == 0 ? "silent after " : "hang-up after ") + std::to_string(n));
    SimFaults faults;
    if (kind == 0)
      faults.silent_after_frames = static_cast<long>(n);
    else
      faults.hangup_after_bytes = n;
    Bytes left;
    int result;
    {
      auto sim = radio(before_, faults);
      script();
      result = run();
      left = sim->eeprom();
    }
    const std::vector<std::string> kept = eeprom_backup_files(WORK);
    const bool new_state = written_later.insert(left).second;
    const LinkStatus later = new_state ? later_write(left) : LINK_OK;
    EXPECT_NE(later, 56);
    if (kept.empty()) {
      // Nothing kept: the radio holds its old data or (when the write got through before
      // the line went) the new, and takes a later write.
      EXPECT_TRUE(left == (result == 1 ? after : before_));
      if (new_state) {
        EXPECT_EQ(later, LINK_RADIO_PROGRAMMED);
      }
      ++clean;
      continue;
    }
    EXPECT_EQ(result, 0);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(seen().find(LINK_KEPT_TEXT), std::string::npos);
    EXPECT_NE(seen().find(kept[0]), std::string::npos);
    Bytes backup;
    ASSERT_TRUE(dosfs_read_file(kept[0], backup));
    Bytes state = left;
    state.insert(state.end(), backup.begin(), backup.end());
    if (!written_back.insert(state).second) {
      dosfs_remove(kept[0]);  // this radio and backup were written back before
      continue;
    }
    // The radio comes up again as it was left; the start-up offer writes it back.
    auto sim = radio(left);
    script('Y');
    EXPECT_EQ(maint_backups_offer(), 1);
    EXPECT_NE(seen().find(MAINT_BACKUP_FOUND_TEXT), std::string::npos);
    EXPECT_EQ(sim->eeprom(), before_);
    EXPECT_TRUE(eeprom_backup_files(WORK).empty());
    ++restored;
  }
  EXPECT_GT(restored, 0);
  EXPECT_GT(clean, 0);
}

TEST_F(EepromSweep, AGrowingTrackingWriteSilencedAtEveryFrame) {
  sweep(tracking_grows, 0);
}
TEST_F(EepromSweep, AGrowingTrackingWriteHungUpAtEveryByte) {
  sweep(tracking_grows, 1);
}
TEST_F(EepromSweep, AShrinkingEncryptionWriteSilencedAtEveryFrame) {
  sweep(encryption_shrinks, 0);
}
TEST_F(EepromSweep, AShrinkingEncryptionWriteHungUpAtEveryByte) {
  sweep(encryption_shrinks, 1);
}

// The offer keeps what the operator keeps (N, or the end of the input), and never writes
// another radio's data.
TEST_F(EepromSweep, TheOfferKeepsTheBackupOnNAndForAnotherRadio) {
  SimFaults faults;
  faults.forced_status[0x18] = 22;  // the radio refuses EEPROM writes
  {
    auto sim = radio(before_, faults);
    script();
    ASSERT_EQ(tracking_grows(), 0);
  }
  ASSERT_EQ(eeprom_backup_files(WORK).size(), 1u);
  const std::string kept = eeprom_backup_files(WORK)[0];
  EXPECT_EQ(kept, std::string(WORK) + "\\EEBACK01.EE");
  EXPECT_EQ(fs::status(host + "/PROG/MAINT/EEBACK01.EE").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  for (int answer : {static_cast<int>('n'), 0}) {
    auto sim = radio(before_);
    script(answer);
    if (answer == 0) fake->keys.clear();  // end of input: N
    EXPECT_EQ(maint_backups_offer(), 0);
    EXPECT_TRUE(fs::exists(host + "/PROG/MAINT/EEBACK01.EE"));
    EXPECT_NE(seen().find(MAINT_BACKUP_QUESTION), std::string::npos);
  }
  SimProfile other = qvr2();
  other.serial[5] ^= 1;
  RadioSim sim(other);
  g_sim = &sim;
  Bytes wiped(before_.size(), 0xFF);
  sim.eeprom_store(0, wiped);
  script('y');
  EXPECT_EQ(maint_backups_offer(), 0);
  EXPECT_NE(seen().find(MAINT_BACKUP_OTHER_RADIO), std::string::npos);
  EXPECT_EQ(sim.eeprom(), wiped);
  EXPECT_TRUE(fs::exists(host + "/PROG/MAINT/EEBACK01.EE"));
}

}  // namespace
