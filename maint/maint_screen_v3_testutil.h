// Test equipment for MAINT30's screens: the fake screen, a scratch directory mapped as
// drive T: and made current, the program directory T:\PROG, and the session's link
// opened in-process to a simulated radio.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "maint/maint_v3.h"
#include "platform/dosfs.h"
#include "platform/serial_line.h"
#include "shared/forms/forms_testutil.h"
#include "tools/radiosim/radiosim.h"

inline RadioSim* g_maint_sim_v3 = nullptr;

inline LinkStatus maint_sim_opener_v3(LinkV3& l, int, uint16_t packet_size, uint32_t baud) {
  return link_open_port_v3(l, serial_line_open(*g_maint_sim_v3), packet_size, baud);
}

class MaintTestV3 : public FakeScreenTest {
 protected:
  void SetUp() override {
    FakeScreenTest::SetUp();
    char pattern[] = "/tmp/maint30_screen.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    host = pattern;
    std::filesystem::create_directories(host + "/PROG");
    dosfs_map_drive('T', host);
    ASSERT_TRUE(dosfs_change_dir("T:\\"));
    maint_program_reset_v3();
    maint_program_v3().program_dir = "T:\\PROG";
    maint_link_opener_install_v3(maint_sim_opener_v3);
  }
  void TearDown() override {
    maint_link_opener_install_v3(nullptr);
    g_maint_sim_v3 = nullptr;
    sim.reset();
    dosfs_reset_drives();
    std::filesystem::remove_all(host);
    FakeScreenTest::TearDown();
  }
  // The radio in its 3.0 link mode, as MAINT30's radios speak.
  void radio(SimProfile profile) {
    profile.link30 = true;
    profile.status_length = 34;
    sim = std::make_unique<RadioSim>(profile);
    g_maint_sim_v3 = sim.get();
  }
  void host_file(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream(host + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<uint8_t> host_read(const std::string& name) const {
    std::ifstream in(host + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  std::string seen() const {
    std::string all;
    for (const std::string& s : fake->screens_at_read) all += s + "\n";
    return all;
  }
  std::string host;
  std::unique_ptr<RadioSim> sim;
};
