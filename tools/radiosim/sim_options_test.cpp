// The radiosim program's command line.
#include "tools/radiosim/sim_options.h"

#include <gtest/gtest.h>

#include "tools/radiosim/radiosim.h"

namespace {

// Checks the command-line parser and the command-key parser by feeding them literal text and
// comparing the resulting fields. Accepted command lines go through parse_ok, which starts from a
// fresh SimOptions, so a case sees the defaults plus only the options it gives. The refusals call
// the parser directly, because there a 0 result with a message is the expected outcome. One case
// also builds a RadioSim from the parsed profile, to check what the value does to the flash
// layout.
SimOptions parse_ok(const std::vector<std::string>& args) {
  SimOptions o;
  std::string error;
  // EXPECT rather than ASSERT, since a gtest ASSERT cannot be used in a function that returns a
  // value; after a failure the options are still returned and later checks may fail too.
  EXPECT_EQ(sim_options_parse(args, o, error), 1) << error;
  return o;
}

TEST(SimOptions, ProfilesAndOverrides) {
  SimOptions o = parse_ok({"--code-group=4", "--profile", "taven", "--state", "/tmp/x"});
  EXPECT_EQ(o.profile.radio_type, 'P');
  EXPECT_EQ(o.profile.family, 2);
  EXPECT_EQ(o.profile.code_group, 4);  // applied after the profile wherever it stands
  EXPECT_EQ(o.state_dir, "/tmp/x");
  EXPECT_FALSE(o.profile.pace);  // the program paces only when told

  o = parse_ok({"--profile", "kolib"});
  EXPECT_EQ(o.profile.radio_type, 0x60);
  EXPECT_EQ(o.profile.code_type, 0x60);
  EXPECT_TRUE(o.profile.dsp_block);
  // Explicit options override the rom6 row: type E becomes D, and size code 2 becomes 0, so zero
  // counts as a given value.
  o = parse_ok({"--profile", "rom6", "--type", "D", "--flash-size-code", "0", "--serial",
                "A1B2C3D4E5F6", "--mode", "ramboot", "--pace"});
  EXPECT_EQ(o.profile.rom_generation, 6);
  EXPECT_EQ(o.profile.radio_type, 'D');
  EXPECT_EQ(o.profile.flash_size_code, 0);
  // Twelve hex digits make six bytes in text order, so the last pair, F6, lands at index 5.
  EXPECT_EQ(o.profile.serial[5], 0xF6);
  EXPECT_EQ(o.profile.mode, SimMode::RAM_BOOT);
  EXPECT_TRUE(o.profile.pace);
  o = parse_ok({"--type", "0x61", "--max-rate-index", "200", "--answer-rates", "38400"});
  EXPECT_EQ(o.profile.radio_type, 0x61);
  EXPECT_EQ(o.profile.max_rate_index, 200);
  // The given rates are the whole list; they are not added to the defaults.
  EXPECT_EQ(o.profile.answer_rates, std::vector<int>{38400});
  EXPECT_EQ(parse_ok({}).profile.free_flash, -1);
  o = parse_ok({"--free-flash", "1971"});
  EXPECT_EQ(o.profile.free_flash, 1971);
  RadioSim sim(o.profile);  // the gap leaves exactly that much, an odd base included
  EXPECT_EQ(sim.flash_capacity() - sim.flash_base(), 1971u);
}

TEST(SimOptions, Faults) {
  SimOptions o = parse_ok({"--silent-after",
                           "3",
                           "--corrupt-crc",
                           "2",
                           "--drop-rate",
                           "0.25",
                           "--seed",
                           "99",
                           "--late-ack",
                           "500,2",
                           "--nak",
                           "4",
                           "--syn=1",
                           "--can",
                           "5",
                           "--hangup-after",
                           "1000",
                           "--short-reply",
                           "info=5",
                           "--short-reply",
                           "0x30=3",
                           "--force-status",
                           "status=21",
                           "--reply-delay",
                           "30"});
  // A reference into o, so every check through f has to stand before o is assigned again below.
  const SimFaults& f = o.faults;
  EXPECT_EQ(f.silent_after_frames, 3);
  EXPECT_EQ(f.corrupt_crc_frame, 2);
  EXPECT_DOUBLE_EQ(f.drop_rate, 0.25);
  EXPECT_EQ(f.seed, 99u);
  // The pair is milliseconds, then a count: 500 ms * 1,000,000 = 500,000,000 ns, for 2
  // acknowledgements.
  EXPECT_EQ(f.late_ack_ns, 500000000u);
  EXPECT_EQ(f.late_ack_count, 2);
  EXPECT_EQ(f.nak_count, 4);
  EXPECT_EQ(f.syn_count, 1);
  EXPECT_EQ(f.can_frame, 5);
  EXPECT_EQ(f.hangup_after_bytes, 1000);
  // A repeated --short-reply adds an entry instead of replacing the last one, and its key may be a
  // command name or a hex code.
  EXPECT_EQ(f.reply_length.at(SIM_KEY_INFO), 5);
  EXPECT_EQ(f.reply_length.at(SIM_KEY_DESCRIPTOR), 3);
  EXPECT_EQ(f.forced_status.at(SIM_KEY_STATUS), 21);
  EXPECT_EQ(f.reply_delay_ns, 30000000u);

  o = parse_ok({"--drop-byte", "62", "--garble-byte=5,900", "--enq-e", "2", "--link30",
                "--status-length", "40"});
  EXPECT_EQ(o.faults.drop_bytes, std::vector<long long>{62});
  EXPECT_EQ(o.faults.garble_bytes, (std::vector<long long>{5, 900}));
  EXPECT_EQ(o.faults.enq_e_count, 2);
  EXPECT_TRUE(o.profile.link30);
  EXPECT_EQ(o.profile.status_length, 40);  // given after --link30, it wins
  EXPECT_EQ(parse_ok({"--link30"}).profile.status_length, 34);
}

TEST(SimOptions, Refusals) {
  // Besides unknown names and missing or malformed values, this covers a drop rate above 1, a
  // shortened option name (--silent), byte position 0 and a list ending in a comma.
  const std::vector<std::vector<std::string>> bad = {
      {"--profile", "qvr9"}, {"--bogus"},           {"--nak"},
      {"--nak", "x"},        {"--drop-rate", "2"},  {"--short-reply", "nothing=3"},
      {"--serial", "123"},   {"--silent=1"},        {"--mode", "sleep"},
      {"--drop-byte", "0"},  {"--drop-byte", "3,"}, {"--garble-byte", "x"},
  };
  for (const auto& args : bad) {
    SimOptions o;
    std::string error;
    EXPECT_EQ(sim_options_parse(args, o, error), 0) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(SimOptions, CommandKeys) {
  EXPECT_EQ(sim_command_key_parse("info"), SIM_KEY_INFO);
  EXPECT_EQ(sim_command_key_parse("0201"), SIM_KEY_INFO);
  EXPECT_EQ(sim_command_key_parse("1c"), SIM_KEY_DIRECTORY);
  EXPECT_EQ(sim_command_key_parse("0x17"), 0x17);
  // Four digits are accepted only when the high byte is 02; here it is 03.
  EXPECT_EQ(sim_command_key_parse("0305"), -1);
  EXPECT_EQ(sim_command_key_parse("zz"), -1);
}

}  // namespace
