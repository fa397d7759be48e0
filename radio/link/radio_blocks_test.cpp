// Decoding the radio's information and status replies, the code comparison and the
// directory entries, on hand-made replies.
#include "radio/link/radio_blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Feeds hand-built replies to the decoders and checks the resulting blocks. status_reply builds
// the bytes as the radio would send them, and blocks_with presets the size code, mode and code
// flag that the status decoder consults, so each case controls both inputs. Most tests walk a
// table of cases, and the expected values are written out as numbers rather than computed with the
// decoder's own constants.
void put_be32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(x >> (24 - 8 * i));
}

// A status reply of n data bytes: base at 16, type letter 'E' at 26 and group 13 at 27,
// radio type at 31; in the long form the end at 33 and the values at 37 and 41. Every
// other byte counts up, so a misplaced copy shows.
std::vector<uint8_t> status_reply(size_t n, uint32_t base, uint32_t end = 0) {
  // The vector is built with at least 58 bytes and cut to n at the end, so the writes at fixed
  // offsets stay in bounds even for n = 0.
  std::vector<uint8_t> d(std::max<size_t>(n, 58));
  // The filler runs from 0x80 to 0xB9 over 58 bytes and is never zero, so a copied byte cannot be
  // mistaken for a cleared one.
  for (size_t i = 0; i < d.size(); ++i) d[i] = static_cast<uint8_t>(0x80 + i);
  put_be32(d, 16, base);
  d[26] = 'E';
  d[27] = 13;
  d[31] = 'E';
  put_be32(d, 33, end);
  put_be32(d, 37, 0x11223344);
  put_be32(d, 41, 0x55667788);
  d.resize(n);
  return d;
}

RadioBlocks blocks_with(uint8_t flash_size_code, uint8_t mode, uint8_t code_flag) {
  RadioBlocks b;
  b.info.identity[RADIO_ID_FLASH_SIZE] = flash_size_code;
  b.info.identity[RADIO_ID_MODE] = mode;
  // The flag sits at offset 62, outside the reply area, so the decoder reads it but does not
  // replace it.
  b.status.bytes[RADIO_ST_APP_FLAG_1] = code_flag;
  return b;
}

TEST(RadioStatusDecode, ReplyLengthsAndForms) {
  struct Case {
    const char* name;
    size_t n;
    uint8_t size_code, mode, code_flag;
    uint32_t reply_base, reply_end;
    uint32_t base, end, free_bytes;
  };
  // Size code 4 gives a derived end of 0x40000. In the first 40-byte row the base becomes 0x48000
  // - 0x40000 = 0x8000, which leaves 0x38000 free. In the row with the base below the map, 0x1000
  // - 0x40000 wraps to 0xFFFC1000, and free flash must then be 0. The rows with 32 and 33 bytes
  // lie just under the 34-byte limit for a usable base.
  const Case cases[] = {
      {"32 bytes: no base", 32, 4, 1, 1, 0x48000, 0, 0, 0x40000, 0x40000},
      {"33 bytes: no base", 33, 4, 1, 1, 0x48000, 0, 0, 0x40000, 0x40000},
      {"40 bytes: mapped base", 40, 4, 1, 1, 0x48000, 0, 0x8000, 0x40000, 0x38000},
      {"40 bytes, large flash: twice", 40, 8, 1, 1, 0x88000, 0, 0x8000, 0x80000, 0x78000},
      {"40 bytes, large flash, low base: once", 40, 8, 1, 1, 0x48000, 0, 0x8000, 0x80000, 0x78000},
      {"58 bytes: long form", 58, 4, 1, 1, 0x9000, 0x3F000, 0x9000, 0x3F000, 0x36000},
      {"loader only with code, 40 bytes: long form", 40, 4, 3, 1, 0x9000, 0x3F000, 0x9000, 0x3F000,
       0x36000},
      {"loader only without code: no base", 58, 4, 3, 0, 0x9000, 0x3F000, 0, 0x40000, 0x40000},
      {"end below base: nothing free", 58, 4, 1, 1, 0x30000, 0x20000, 0x30000, 0x20000, 0},
      {"short-form base below the map: nothing free", 40, 4, 1, 1, 0x1000, 0, 0xFFFC1000, 0x40000,
       0},
      {"flash size code 0: nothing free", 58, 0, 1, 1, 0x9000, 0x3F000, 0x9000, 0x3F000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RadioBlocks b = blocks_with(c.size_code, c.mode, c.code_flag);
    std::vector<uint8_t> d = status_reply(c.n, c.reply_base, c.reply_end);
    // ASSERT rather than EXPECT: after a refused reply the checks below would only compare
    // presets.
    ASSERT_TRUE(radio_status_decode(d.data(), d.size(), b));
    EXPECT_EQ(radio_flash_base(b), c.base);
    EXPECT_EQ(radio_flash_end(b), c.end);
    EXPECT_EQ(radio_free_flash(b), c.free_bytes);
    // The reply holds 'E' at 26 and 13 at 27, so this check and the next pass only if the two were
    // exchanged.
    EXPECT_EQ(radio_code_group(b), 13);
    EXPECT_EQ(radio_code_type(b), 'E');
    EXPECT_EQ(radio_type(b), 'E');
    EXPECT_EQ(b.status.bytes[15], 0);
    EXPECT_EQ(b.status.bytes[64], 0xFF);
    EXPECT_EQ(b.status.bytes[65], 0xFF);
    EXPECT_EQ(radio_app_code_flag(b), c.code_flag);  // derived bytes survive the copy
  }
}

TEST(RadioStatusDecode, LongFormMovesTheTailOneByteOn) {
  RadioBlocks b = blocks_with(4, 1, 1);
  std::vector<uint8_t> d = status_reply(58, 0x9000, 0x3F000);
  ASSERT_TRUE(radio_status_decode(d.data(), d.size(), b));
  const uint8_t* s = b.status.bytes.data();
  // The value is assembled by hand from single bytes, so the stored byte order is checked without
  // relying on the accessors.
  EXPECT_EQ(s[38] | s[39] << 8 | s[40] << 16 | uint32_t(s[41]) << 24, 0x11223344u);
  EXPECT_EQ(s[42] | s[43] << 8 | s[44] << 16 | uint32_t(s[45]) << 24, 0x55667788u);
  // Reply bytes 45..56 land at 46..57, copied from the reply, not smeared in place.
  for (size_t i = 46; i < 58; ++i) EXPECT_EQ(s[i], d[i - 1]) << "offset " << i;
  // Offset 20 lies before the moved part, which starts at 34, so it must not shift.
  EXPECT_EQ(s[20], d[20]);  // identity bytes as received
}

TEST(RadioStatusDecode, ShortRepliesAreRefusedAndStaleBytesNeverShow) {
  RadioBlocks b = blocks_with(4, 1, 1);
  b.status.bytes[31] = 'P';
  // 31 is the longest length that is refused; 0 shows that an empty reply is turned away as well.
  for (size_t n : {0, 10, 31}) {
    std::vector<uint8_t> d = status_reply(n, 0x48000);
    EXPECT_FALSE(radio_status_decode(d.data(), d.size(), b)) << n;
  }
  EXPECT_EQ(radio_type(b), 'P');  // unchanged by a refused reply

  // A 33-byte reply after a 58-byte one: nothing of the earlier reply is left behind.
  std::vector<uint8_t> longer = status_reply(58, 0x9000, 0x3F000);
  ASSERT_TRUE(radio_status_decode(longer.data(), longer.size(), b));
  std::vector<uint8_t> shorter = status_reply(33, 0x9000);
  ASSERT_TRUE(radio_status_decode(shorter.data(), shorter.size(), b));
  // The check starts at 38 because 34..37 hold the flash end derived from the size code, 0x40000,
  // which is not zero even for a short reply.
  for (size_t i = 38; i < 58; ++i) EXPECT_EQ(b.status.bytes[i], 0) << "offset " << i;
}

TEST(RadioStatusDecode, EepromSizeCodeByFamily) {
  // Mode 3 with the code flag set still decodes, and like mode 2 it gets code 8; only mode 1 gives
  // 2.
  for (uint8_t mode : {1, 2, 3}) {
    RadioBlocks b = blocks_with(4, mode, 1);
    std::vector<uint8_t> d = status_reply(58, 0x9000, 0x3F000);
    ASSERT_TRUE(radio_status_decode(d.data(), d.size(), b));
    EXPECT_EQ(radio_eeprom_size_code(b), mode == 1 ? 2 : 8) << int(mode);
  }
}

TEST(RadioInfoDecode, LengthAndModeRule) {
  std::vector<uint8_t> d(18);
  // The bytes count from 1 to 18, so each expected value tells its position: the identity block
  // starts at reply offset 4, where the byte is 5.
  for (size_t i = 0; i < d.size(); ++i) d[i] = static_cast<uint8_t>(i + 1);
  RadioInfoBlock info;
  // Five bytes would be enough for both words, yet word0 must stay 0: a short reply is not decoded
  // in part.
  EXPECT_FALSE(radio_info_decode(d.data(), 5, info));
  EXPECT_EQ(info.word0, 0);
  ASSERT_TRUE(radio_info_decode(d.data(), d.size(), info));
  EXPECT_EQ(info.word0, 0x0102);
  EXPECT_EQ(info.word1, 0x0304);
  EXPECT_EQ(info.identity[0], 5);
  EXPECT_EQ(info.identity[13], 18);

  struct Rule {
    uint8_t rom_version, code_present, mode_before, mode_after;
  };
  // Only the first row has ROM code without application code, so only there does the mode change
  // to 3. Each of the others fails at least one of the two conditions.
  for (const Rule& r : {Rule{4, 0, 1, 3}, Rule{4, 7, 1, 1}, Rule{0, 0, 2, 2}, Rule{0, 7, 2, 2}}) {
    RadioInfoBlock i;
    i.identity[RADIO_ID_ROM_VERSION] = r.rom_version;
    i.identity[RADIO_ID_CODE_PRESENT] = r.code_present;
    i.identity[RADIO_ID_MODE] = r.mode_before;
    radio_mode_rule_apply(i);
    EXPECT_EQ(i.identity[RADIO_ID_MODE], r.mode_after)
        << int(r.rom_version) << "/" << int(r.code_present);
  }
}

TEST(RadioCodeCompare, FirstRuleThatAppliesWins) {
  RadioStatusBlock radio;
  radio.bytes[RADIO_ST_CODE_TYPE] = 'E';
  radio.bytes[RADIO_ST_CODE_GROUP] = 6;
  radio.bytes[RADIO_ST_CODE_VERSION] = 3;
  radio.bytes[RADIO_ST_CODE_REVISION] = 50;
  struct Case {
    uint8_t type, group, version, revision;
    int result;
  };
  // Each row is compared with a radio holding type 'E', group 6, version 3, revision 50. The
  // results name the radio's side: 'F' for file version 4 means that the radio is older.
  const Case cases[] = {
      {'E', 6, 3, 50, 'A'}, {'D', 6, 3, 50, 'B'},
      {'E', 5, 9, 99, 'C'},  // a lower group is reported before the versions
      {'E', 7, 2, 50, 'D'},  // a higher group is not: the versions decide
      {'E', 6, 4, 10, 'F'}, {'E', 6, 3, 49, 'E'},
      {'E', 6, 3, 51, 'G'},
  };
  for (const Case& c : cases) {
    // The comparison reads only bytes 4..7 of the header; the eight bytes not listed are zero.
    uint8_t header[16] = {'C', 'P', 'R', 'S', c.type, c.group, c.version, c.revision};
    EXPECT_EQ(radio_code_compare(header, radio), c.result)
        << c.type << " " << int(c.group) << " " << int(c.version) << " " << int(c.revision);
  }
}

TEST(RadioDirectory, EntriesConvertAndSpecialNamesReplaced) {
  // Three entries at offsets 0, 12 and 24: one for each special name and one ordinary entry whose
  // name must come through unchanged.
  uint8_t e[36] = {0x01, 0x02, 0x00, 0x00, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6,
                   0x00, 0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0,
                   0x12, 0x34, 'D',  'S',  'P',  '1',  9, 9, 9, 9, 9, 9};
  radio_directory_convert(e, sizeof e);
  EXPECT_EQ(e[0] | e[1] << 8, 0x0102);
  EXPECT_EQ(std::memcmp(e + 2, "PERS", 4), 0);
  // The first byte after the name, which shows that replacing the name did not run past its four
  // bytes.
  EXPECT_EQ(e[6], 1);
  EXPECT_EQ(std::memcmp(e + 14, "GAP ", 4), 0);
  EXPECT_EQ(e[24] | e[25] << 8, 0x1234);
  EXPECT_EQ(std::memcmp(e + 26, "DSP1", 4), 0);
}

}  // namespace
