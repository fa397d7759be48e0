// The simulated KXTR radio's ASIC, byte by byte on an in-process line: the probe, the
// rate change, the load (only with 2 stop bits) and the start, after which the radio
// behind it answers the link's handshake.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/serial_line.h"
#include "tools/radiosim/radiosim.h"
#include "tools/radiosim/sim_options.h"

namespace {

using Bytes = std::vector<uint8_t>;

class AsicLine : public ::testing::Test {
 protected:
  AsicLine() {
    clock_install(&clock_);
    SimProfile p;
    p.mode = SimMode::KXTR;
    sim_ = std::make_unique<RadioSim>(p);
    port_ = serial_line_open(*sim_);
  }
  ~AsicLine() override {
    port_.reset();
    clock_install(nullptr);
  }
  // Sends bytes and collects what comes back within 50 ms.
  Bytes exchange(const Bytes& out) {
    port_->write_some(out.data(), out.size());
    Bytes in;
    const uint64_t until = clock_.monotonic_ns() + 50000000;
    for (int b; (b = port_->read_byte(until)) >= 0;) in.push_back(static_cast<uint8_t>(b));
    return in;
  }

  FakeClock clock_;
  std::unique_ptr<RadioSim> sim_;
  std::unique_ptr<SerialPort> port_;
};

TEST_F(AsicLine, LoadAndStartThenTheRadioAnswers) {
  ASSERT_TRUE(port_->set_line(9600, 1));
  EXPECT_EQ(exchange({0x10, 0x05}), Bytes{'e'});  // the handshake meets the ASIC
  EXPECT_EQ(exchange({0x40}), (Bytes{'e', 0x01}));
  EXPECT_EQ(exchange({'['}), Bytes{});  // 1 stop bit: lost
  ASSERT_TRUE(port_->set_line(9600, 2));
  EXPECT_EQ(exchange({'S', '3'}), Bytes{});
  EXPECT_EQ(exchange({0x40}), Bytes{});  // still at 9600: lost
  ASSERT_TRUE(port_->set_line(38400, 2));
  EXPECT_EQ(exchange({0x40}), (Bytes{'e', 0x01}));
  EXPECT_EQ(exchange({'['}), Bytes{']'});
  EXPECT_EQ(exchange({0xFF, 0x80, 0x00, 0x00, 0x00, 0x03, 1, 2, 3}), Bytes{});
  EXPECT_EQ(exchange({4}), Bytes{'k'});  // four bytes: size - 1 was 3
  EXPECT_EQ(exchange({'J'}), Bytes{'j'});
  EXPECT_FALSE(sim_->asic_running());
  exchange({0xFF, 0x80, 0x00});
  EXPECT_TRUE(sim_->asic_running());
  EXPECT_EQ(exchange({0x10, 0x05}), (Bytes{0x10, 0x06}));  // the radio's own answer
}

TEST_F(AsicLine, StartWithoutALoadDoesNothing) {
  ASSERT_TRUE(port_->set_line(9600, 2));
  EXPECT_EQ(exchange({'J'}), Bytes{'j'});
  exchange({0xFF, 0x80, 0x00});
  EXPECT_FALSE(sim_->asic_running());
}

TEST(SimOptionsKxtr, ModeAndReadOnlyEeprom) {
  SimOptions o;
  std::string error;
  ASSERT_EQ(sim_options_parse({"--mode", "kxtr", "--eeprom-read-only"}, o, error), 1) << error;
  EXPECT_EQ(o.profile.mode, SimMode::KXTR);
  EXPECT_TRUE(o.faults.eeprom_read_only);
}

}  // namespace
