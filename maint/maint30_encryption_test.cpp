// MAINT30's encryption cells: hex text to bytes and back, the check on leaving a cell,
// and the read - answer N path against the simulated radio.
#include "maint/maint30_screen_testutil.h"

namespace {

// The bytes go to the cells and back through the shared data, so a fault in either direction
// shows. Values outside the hex range give '0' or 0 rather than an error, and the cell check
// accepts empty text and a leading blank.
TEST(Maint30Hex, CellsToBytes) {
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

class Maint30Encryption : public Maint30Test {};

TEST_F(Maint30Encryption, AnswerNoWritesNothing) {
  SimProfile p;
  ASSERT_TRUE(sim_profile_named("qvr2", p));
  radio(p);
  std::vector<uint8_t> data(21, 0x33);
  data[2] = 0x10;
  Link30 l;
  ASSERT_EQ(link_open_port_v3(l, serial_line_open(*sim), 256, 0), LINK_OK);
  ASSERT_EQ(link_connect_v3(l, 0), LINK_OK);
  // The path is empty because the record is taken from the data pointer.
  ASSERT_EQ(eeprom_record_write_v3(l, {}, data.data()), LINK_RADIO_PROGRAMMED);
  // The preparing link is closed before the screen runs its own session on the same simulated
  // radio.
  link_close_v3(l);
  const std::vector<uint8_t> before = sim->eeprom();
  // Queued beforehand: F10 leaves the form, and 'n' declines the write.
  keys({bios_f(10), 'n'});
  ASSERT_EQ(encryption_screen_v3(), 1);
  EXPECT_EQ(sim->eeprom(), before);
  // The read has already stored the record in the file, so declining spares only the radio.
  EXPECT_EQ(host_read("ENCRYPT.TMP"), data);
  EXPECT_EQ(encryption_data_v3().count, 21u);
}

}  // namespace
