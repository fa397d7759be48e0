// The 3.0 link's differences from the current link, against the simulated radio.
#include <cstring>

#include "maint/maint_v3_testutil.h"
#include "radio/link/link_status.h"

namespace {

// Besides the five excluded codes, 59 and 60 show that their neighbours keep their texts, and 99
// is a code that the shared table does not know either.
TEST(LinkTextsV3, ShorterTableThanTheCurrentLink) {
  struct Case {
    LinkStatus code;
    const char* text;
  } cases[] = {
      {56, "Unknown error code"},
      {64, "Unknown error code"},
      {80, "Unknown error code"},
      {81, "Unknown error code"},
      {82, "Unknown error code"},
      {59, "PC- Tracking data check sum error"},
      {0, "Successful"},
      {10, "Radio- Programmed successfully "},
      {60, "PC- Timeout, radio not responding"},
      {99, "Unknown error code"},
  };
  for (const Case& c : cases) EXPECT_STREQ(link_status_text_v3(c.code), c.text) << c.code;
  EXPECT_EQ(link_status_message_v3(82), "Unknown error code (82)");
  // Shows that the shorter table is made by the 3.0 layer and that the shared one is untouched.
  EXPECT_STRNE(link_status_text(56), "Unknown error code");  // the current link keeps it
}

// Calls the decoder directly, without a link. The reply array is longer than the lengths passed,
// so each call shows what the length alone changes.
TEST(LinkStatusV3, DecodeFlashBaseAndFreeFlash) {
  uint8_t reply[58] = {};
  reply[16] = 0x00;
  reply[17] = 0x04;
  reply[18] = 0x81;
  reply[19] = 0x23;  // 0x48123
  reply[26] = 'E';
  reply[27] = 13;
  reply[31] = 'P';
  RadioStatusBlockV3 b;
  radio_status_decode_v3(reply, 34, 4, b);
  EXPECT_EQ(radio_flash_base_v3(b), 0x8100u);  // lowered by 0x40000, low byte cleared
  // Size code 4 is 262144 bytes; less 0x8100 (33024) that leaves 229120.
  EXPECT_EQ(radio_free_flash_v3(b), 4u * 65536 - 0x8100);
  // Bytes 26 and 27 come out exchanged, while byte 31 below stays in its place.
  EXPECT_EQ(b.bytes[26], 13);
  EXPECT_EQ(b.bytes[27], 'E');
  EXPECT_EQ(b.bytes[31], 'P');
  EXPECT_EQ(b.bytes[40], 0xFF);
  EXPECT_EQ(b.bytes[41], 0xFF);
  EXPECT_EQ(b.bytes[38], 0);
  // A 30-byte reply: base 0, all the flash free; flash size code 0: nothing free.
  radio_status_decode_v3(reply, 30, 2, b);
  // The base bytes at 16 to 19 are inside these 30 bytes, yet they are ignored, because the base
  // counts only in a reply of at least 34.
  EXPECT_EQ(radio_flash_base_v3(b), 0u);
  EXPECT_EQ(radio_free_flash_v3(b), 2u * 65536);
  radio_status_decode_v3(reply, 34, 0, b);
  EXPECT_EQ(radio_free_flash_v3(b), 0u);
  // A base beyond the flash, or one below the mapped offset (which wraps), leaves no free
  // flash rather than a count of gigabytes.
  const uint8_t beyond[4] = {0x00, 0x0C, 0x00, 0x00}, below[4] = {0x00, 0x00, 0x10, 0x00};
  // The first base becomes 0x80000, past the 0x40000 bytes of size code 4. The second, 0x1000,
  // wraps to 0xFFFC1000. Both fail the comparison with the flash size, so the subtraction is never
  // made.
  for (const uint8_t* at : {beyond, below}) {
    std::memcpy(reply + 16, at, 4);
    radio_status_decode_v3(reply, 34, 4, b);
    EXPECT_EQ(radio_free_flash_v3(b), 0u) << radio_flash_base_v3(b);
  }
}

// The chunk size decides the progress steps expected further down. The two waits fix two points of
// the code wait: 18 ticks more for 65536 bytes than for 10000.
TEST(LinkSizesV3, CodeWaitAndChunk) {
  EXPECT_EQ(LINK_CHUNK_SIZE_V3, 4096u);
  EXPECT_EQ(radio_code_wait_ticks_v3(10000), 54u);
  EXPECT_EQ(radio_code_wait_ticks_v3(65536), 72u);
}

class LinkRadioV3 : public LinkRigV3 {};

// The information is never asked for by name here; the last check shows that it has been filled in
// by the end of the status read.
TEST_F(LinkRadioV3, ConnectsAndReadsStatus) {
  SimProfile p;
  p.radio_type = 'P';
  ASSERT_EQ(radio(p), LINK_OK);
  ASSERT_EQ(radio_status_read_v3(link), LINK_OK);
  EXPECT_EQ(link.status.bytes[RADIO_ST_RADIO_TYPE_V3], 'P');
  // This byte is set by the decoder and does not come from the radio, so it shows that the block
  // was decoded.
  EXPECT_EQ(link.status.bytes[RADIO_ST_FLAGS_V3], 0xFF);
  EXPECT_EQ(link.link.radio.info.word0, p.flash_id);
}

// Opens the port by hand instead of through radio(), because connecting is the step expected to
// fail. The simulated radio must exist before the line is opened on it.
TEST_F(LinkRadioV3, KxtrAnswerIsNotRecognised) {
  SimProfile p;
  p.mode = SimMode::KXTR;
  sim = std::make_unique<RadioSim>(p);
  ASSERT_EQ(link_open_port_v3(link, serial_line_open(*sim), 256, 0), LINK_OK);
  EXPECT_EQ(link_connect_v3(link, 0), LINK_TIMEOUT);
}

// 10000 bytes need three chunks, so the test covers a first, a full middle and a short last one.
TEST_F(LinkRadioV3, CodeFileOfSeveralChunksArrivesWhole) {
  ASSERT_EQ(radio(), LINK_OK);
  std::vector<uint8_t> code(10000);
  for (size_t i = 0; i < code.size(); ++i) code[i] = static_cast<uint8_t>(i * 7 + 1);
  code[4] = 'E';
  code[5] = 13;
  code[6] = 3;
  code[7] = 50;
  file("CODE.BIN", code);
  // The progress callback runs after each frame: the counts it sees are the chunk ends.
  std::vector<uint32_t> chunk_ends;
  // The function captures nothing; the link and the list of counts reach it through the context
  // pointer.
  auto progress = [](Link&, const char*, void* context) {
    auto* seen = static_cast<std::pair<LinkV3*, std::vector<uint32_t>*>*>(context);
    // Equal counts in a row are stored once, since several frames of one chunk report the same
    // figure.
    if (seen->second->empty() || seen->second->back() != seen->first->send_done)
      seen->second->push_back(seen->first->send_done);
  };
  std::pair<LinkV3*, std::vector<uint32_t>*> context{&link, &chunk_ends};
  EXPECT_TRUE(link_status_ok(radio_code_write_v3(link, "T:\\CODE.BIN", progress, &context)));
  // The first step is one byte short of 4096, the second a full 4096, and the last the remaining
  // 1809 bytes.
  EXPECT_EQ(chunk_ends, (std::vector<uint32_t>{4095, 8191, 10000}));
  EXPECT_EQ(link.send_total, 10000u);
  EXPECT_EQ(link.send_done, 10000u);
  EXPECT_EQ(sim->code(), code);
  EXPECT_EQ(radio_code_write_v3(link, "T:\\NONE.BIN"), LINK_FILE_NOT_FOUND);
}

// The same file is offered twice, first with the check and then without, so the check alone
// decides whether it is written.
TEST_F(LinkRadioV3, TrackingReadAndCheckedWrite) {
  ASSERT_EQ(radio(), LINK_OK);
  uint8_t rec[72] = {};
  ASSERT_EQ(tracking_area_read_v3(link, "T:\\TRACK.TMP", rec, sizeof rec), LINK_OK);
  EXPECT_EQ(std::vector<uint8_t>(rec, rec + 72), eeprom(2, 72));
  std::vector<uint8_t> changed(rec, rec + 72);
  changed[10] = 7;  // a version the checked write refuses
  changed[28] = 0x55;
  file("NEW.TMP", changed);
  EXPECT_EQ(tracking_file_write_checked_v3(link, "T:\\NEW.TMP", true), 58);
  // The refusal must come before any write: the EEPROM still differs from the file.
  EXPECT_NE(eeprom(2, 72), changed);
  EXPECT_TRUE(link_status_ok(tracking_file_write_checked_v3(link, "T:\\NEW.TMP", false)));
  EXPECT_EQ(eeprom(2, 72), changed);
}

// The end word is the first two EEPROM bytes, high byte first. 74 is the address just behind a
// 72-byte object at 2, so 0x0040 (64) is raised and 0x0100 (256) stays. 0xFFFF also ends as 74,
// although it is the larger number.
TEST_F(LinkRadioV3, TrackingWriteRaisesOnlyALowEndWord) {
  struct Case {
    uint16_t before, after;
  } cases[] = {{0x0100, 0x0100}, {0x0040, 74}, {0xFFFF, 74}, {0x0000, 74}};
  ASSERT_EQ(radio(), LINK_OK);
  // The file holds what the EEPROM already has, so the end word is the only thing that differs
  // between cases.
  file("T.TMP", eeprom(2, 72));
  for (const Case& c : cases) {
    sim->eeprom_store(0, {static_cast<uint8_t>(c.before >> 8), static_cast<uint8_t>(c.before)});
    EXPECT_TRUE(link_status_ok(tracking_file_write_checked_v3(link, "T:\\T.TMP", false)));
    EXPECT_EQ(end_word(), c.after) << c.before;
  }
}

// The third data byte, 0x10, makes the record 16 + 5 = 21 bytes long, and the length byte in the
// head is 21 + 4 = 25.
TEST_F(LinkRadioV3, EncryptionRecordWrite) {
  ASSERT_EQ(radio(), LINK_OK);
  std::vector<uint8_t> data(21);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(0xA0 + i);
  data[2] = 0x10;  // n = 21
  file("ENCRYPT.TMP", data);
  const size_t tracking = 72;
  ASSERT_EQ(eeprom_record_write_v3(link, "T:\\ENCRYPT.TMP", nullptr), LINK_RADIO_PROGRAMMED);
  const std::vector<uint8_t> head = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x1A, 0x04, 25, 0x00, 0x00};
  // The tracking object fills 2 to 73, so the head lies at 74 to 83 and the data at 84 to 104. The
  // end word expected after it is 106.
  EXPECT_EQ(eeprom(tracking + 2, 10), head);
  EXPECT_EQ(eeprom(tracking + 12, 21), data);
  EXPECT_EQ(end_word(), 106);
  size_t length = 0;
  ASSERT_EQ(eeprom_region_size_v3(link, 74, length), LINK_OK);
  // The size is that of the data alone, without the ten head bytes, though the address given is
  // that of the head.
  EXPECT_EQ(length, 21u);
  EXPECT_EQ(eeprom_region_size_v3(link, 2, length), LINK_NO_DATA);  // the tracking object
  // A head that cannot be read sends nothing.
  file("SHORT.TMP", {1, 2});
  // Two bytes are too few to contain the third one, from which the record length is taken.
  EXPECT_EQ(eeprom_record_write_v3(link, "T:\\SHORT.TMP", nullptr), LINK_READ_FAILED);
  EXPECT_EQ(eeprom_record_write_v3(link, "T:\\NONE.TMP", nullptr), LINK_OPEN_FAILED);
}

}  // namespace
