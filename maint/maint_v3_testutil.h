// Test equipment for MAINT30: the simulated radio on a fake clock, a 3.0 link opened to
// it in-process, and a scratch directory mapped as drive T:.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "maint/link_v3.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/serial_line.h"
#include "tools/radiosim/radiosim.h"

class LinkRigV3 : public ::testing::Test {
 protected:
  void SetUp() override {
    clock_install(&clock);
    char pattern[] = "/tmp/maint30_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    host = pattern;
    dosfs_map_drive('T', host);
  }
  void TearDown() override {
    link_close_v3(link);
    sim.reset();
    dosfs_reset_drives();
    std::filesystem::remove_all(host);
    clock_install(nullptr);
  }
  // Starts the radio (in its 3.0 link mode, as MAINT30's radios speak) and opens and
  // connects the link to it.
  LinkStatus radio(SimProfile profile = SimProfile{}, const SimFaults& faults = {}) {
    profile.link30 = true;
    profile.status_length = 34;
    sim = std::make_unique<RadioSim>(profile, faults);
    LinkStatus s = link_open_port_v3(link, serial_line_open(*sim), 256, 0);
    if (s != LINK_OK) return s;
    return link_connect_v3(link, 0);
  }
  void file(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream(host + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<uint8_t> eeprom(size_t at, size_t n) const {
    const std::vector<uint8_t>& e = sim->eeprom();
    return std::vector<uint8_t>(e.begin() + static_cast<long>(at),
                                e.begin() + static_cast<long>(at + n));
  }
  uint16_t end_word() const {
    return static_cast<uint16_t>(sim->eeprom()[0] << 8 | sim->eeprom()[1]);
  }

  FakeClock clock;
  std::string host;
  std::unique_ptr<RadioSim> sim;
  LinkV3 link;
};
