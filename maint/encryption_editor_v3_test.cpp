// MAINT30's encryption cells: hex text to bytes and back, the check on leaving a cell,
// and the read - answer N path against the simulated radio.
#include "maint/maint_screen_v3_testutil.h"
#include "radio/link/radio_commands.h"

namespace {

TEST(MaintHexV3, CellsToBytes) {
  EncryptionDataV3& d = encryption_data_v3();
  d.count = 4;
  d.bytes = {0x12, 0xAB, 0x00, 0xFF};
  encryption_bytes_to_fields_v3();
  encryption_fields_to_bytes_v3();
  EXPECT_EQ(d.bytes[1], 0xAB);
  EXPECT_EQ(d.bytes[3], 0xFF);
  EXPECT_EQ(hex_digit_char_v3(11), 'B');
  EXPECT_EQ(hex_digit_char_v3(16), '0');
  EXPECT_EQ(hex_char_value_v3('F'), 15);
  EXPECT_EQ(hex_char_value_v3('g'), 0);
  struct Case {
    const char* text;
    int accepted;
  } cases[] = {{"", 1}, {"5", 1}, {" 5", 1}, {"AF", 1}, {"G1", 0}, {"1g", 0}, {"-", 0}};
  for (const Case& c : cases) EXPECT_EQ(encryption_hex_check_v3(c.text), c.accepted) << c.text;
}

class MaintEncryptionV3 : public MaintTestV3 {};

TEST_F(MaintEncryptionV3, AnswerNoWritesNothing) {
  SimProfile p;
  ASSERT_TRUE(sim_profile_named("qvr2", p));
  radio(p);
  std::vector<uint8_t> data(21, 0x33);
  data[2] = 0x10;
  LinkV3 l;
  ASSERT_EQ(link_open_port_v3(l, serial_line_open(*sim), 256, 0), LINK_OK);
  ASSERT_EQ(link_connect_v3(l, 0), LINK_OK);
  ASSERT_EQ(eeprom_record_write_v3(l, {}, data.data()), LINK_RADIO_PROGRAMMED);
  link_close_v3(l);
  const std::vector<uint8_t> before = sim->eeprom();
  keys({bios_f(10), 'n'});
  ASSERT_EQ(encryption_screen_v3(), 1);
  EXPECT_EQ(sim->eeprom(), before);
  EXPECT_EQ(host_read("ENCRYPT.TMP"), data);
  EXPECT_EQ(encryption_data_v3().count, 21u);
}

// The radio's record write sends byte 2 + 5 bytes: a count read from the radio that
// differs from it is refused before the radio is contacted, and the radio keeps its
// EEPROM byte for byte. A count that agrees is written.
TEST_F(MaintEncryptionV3, WriteBackNeedsByte2ToGiveTheCountRead) {
  struct Case {
    const char* name;
    size_t size;            // the object the radio holds
    int byte2_radio;        // byte 2 in the radio when not size - 5 (-1: size - 5)
    std::vector<int> edit;  // keys on the form before F10
    bool written;
  };
  const Case cases[] = {
      {"90 bytes, byte 2 says 21", 90, 16, {}, false},
      {"21 bytes, byte 2 edited",
       21,
       -1,
       {BIOS_ENTER, BIOS_ENTER, BIOS_CTRL_X, '1', '1', BIOS_ENTER},
       false},
      {"21 bytes, byte 0 edited", 21, -1, {BIOS_CTRL_X, '9', '9', BIOS_ENTER}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimProfile p;
    ASSERT_TRUE(sim_profile_named("qvr2", p));
    radio(p);
    std::vector<uint8_t> data(c.size, 0x33);
    data[2] = static_cast<uint8_t>(c.size - 5);
    LinkV3 l;
    ASSERT_EQ(link_open_port_v3(l, serial_line_open(*sim), 256, 0), LINK_OK);
    ASSERT_EQ(link_connect_v3(l, 0), LINK_OK);
    ASSERT_EQ(eeprom_record_write_v3(l, {}, data.data()), LINK_RADIO_PROGRAMMED);
    link_close_v3(l);
    constexpr uint16_t DATA_AT = 74 + 10;  // behind the tracking record and the table header
    if (c.byte2_radio >= 0) sim->eeprom_store(DATA_AT + 2, {static_cast<uint8_t>(c.byte2_radio)});
    const std::vector<uint8_t> before = sim->eeprom();
    fake->screens_at_read.clear();
    for (int k : c.edit) fake->push(k);
    keys({bios_f(10), 'y'});
    if (!c.written) keys({BIOS_ENTER, bios_f(10), 'n'});
    const size_t commands = sim->commands().size();
    ASSERT_EQ(encryption_screen_v3(), 1);
    const bool refused = seen().find("Error: Writing Radio Encryption") != std::string::npos;
    EXPECT_EQ(refused, !c.written) << seen();
    if (c.written) {
      EXPECT_EQ(sim->eeprom()[DATA_AT], 0x99);
      std::vector<uint8_t> expect = before;
      expect[DATA_AT] = 0x99;
      EXPECT_EQ(std::vector<uint8_t>(sim->eeprom().begin() + 2, sim->eeprom().end()),
                std::vector<uint8_t>(expect.begin() + 2, expect.end()));
      continue;
    }
    EXPECT_EQ(sim->eeprom(), before);
    for (size_t i = commands; i < sim->commands().size(); ++i)
      EXPECT_NE(sim->commands()[i].key, RADIO_CMD_EEPROM_WRITE) << i;
  }
}

}  // namespace
