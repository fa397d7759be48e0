// The image container: catalogue, descriptor, object and sub-block headers, bounded stores,
// the trailer, the size check and the error texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "radio/codec/image/codec_testutil.h"
#include "radio/codec/image/image_build.h"
#include "radio/codec/image/image_errors.h"
#include "radio/codec/tables/table_codecs.h"

namespace {

// Copies the half-open range [from, to), so 20 to 29 yields nine bytes, or three descriptor
// entries.
std::vector<uint8_t> eeprom_span(const ImageState& image, int from, int to) {
  return std::vector<uint8_t>(image.eeprom.begin() + from, image.eeprom.begin() + to);
}

// ---- catalogue ---------------------------------------------------------------------------------

// The write and read positions of tables 1..69, as the write and read orders list them.
constexpr int WRITE_COLUMN[TABLE_COUNT] = {
    4,  5,  6,  8,  7,  10, 11, 14, 15, 3,  13, 23, 1,  16, 17, 12, 20, 21, 39, 18, 22, 24, 25,
    26, 9,  2,  27, 28, 29, 30, 31, 32, 34, 35, 36, 37, 38, 33, 19, 40, 41, 42, 43, 44, 45, 46,
    47, 48, 49, 50, 51, 52, 53, 54, 55, 57, 56, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69};
// Both columns are indexed by table - 1 and hold 1-based positions, the inverse of the order
// arrays. The leading 13 here says that table 1 is read thirteenth, so READ_ORDER[12] must name
// table 1.
constexpr int READ_COLUMN[TABLE_COUNT] = {
    13, 22, 19, 25, 20, 21, 24, 43, 2,  7,  23, 14, 27, 5,  26, 8,  1,  28, 30, 32, 16, 15, 17,
    18, 3,  10, 9,  4,  33, 34, 35, 37, 38, 6,  50, 49, 39, 36, 31, 29, 40, 41, 11, 12, 42, 48,
    44, 45, 46, 47, 51, 52, 53, 54, 56, 58, 55, 57, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69};

TEST(Catalogue, SlotsArePermutationAndOrdersMatchColumns) {
  std::set<int> slots;
  for (const TableCatalogueEntry& row : TABLE_CATALOGUE) {
    EXPECT_EQ(row.type, 0);
    EXPECT_EQ(row.spare, 0);
    slots.insert(row.slot);
  }
  // The set drops duplicates, so TABLE_COUNT distinct slots running from 0 to TABLE_COUNT - 1
  // leave no gap and no slot used twice.
  EXPECT_EQ(slots.size(), size_t(TABLE_COUNT));
  EXPECT_EQ(*slots.begin(), 0);
  EXPECT_EQ(*slots.rbegin(), TABLE_COUNT - 1);

  for (int t = 1; t <= TABLE_COUNT; ++t) {
    // Table 1 has write position 4, so WRITE_ORDER[3] must name it. TABLE_CODECS, in contrast, is
    // ordered by table number.
    EXPECT_EQ(WRITE_ORDER[size_t(WRITE_COLUMN[t - 1] - 1)].table, t) << "table " << t;
    EXPECT_EQ(TABLE_CODECS[size_t(t - 1)].table, t);
  }
  for (int t = 1; t <= TABLE_COUNT; ++t)
    EXPECT_EQ(READ_ORDER[size_t(READ_COLUMN[t - 1] - 1)].table, t) << "table " << t;
}

// A level writes the first n positions of the write order. Those tables must occupy slots 0 to n -
// 1, or a descriptor with n entries would have holes or entries beyond its end.
TEST(Catalogue, EveryLevelFillsExactlyItsSlots) {
  for (int level = 1; level <= 4; ++level) {
    const int n = image_level_slots(level);
    std::set<int> slots;
    for (int pos = 1; pos <= n; ++pos)
      slots.insert(TABLE_CATALOGUE[size_t(WRITE_ORDER[size_t(pos - 1)].table - 1)].slot);
    EXPECT_EQ(int(slots.size()), n) << "level " << level;
    // n distinct slots that are all below n can only be 0 to n - 1.
    EXPECT_LT(*slots.rbegin(), n) << "level " << level;
  }
  // Levels run from 1 to 4; the values on either side have no slots.
  EXPECT_EQ(image_level_slots(0), 0);
  EXPECT_EQ(image_level_slots(5), 0);
  // These are write positions, not table numbers, though WRITE_COLUMN gives both the same value
  // for these four.
  for (int pos : {46, 67, 68, 69}) EXPECT_TRUE(WRITE_ORDER[size_t(pos - 1)].no_writer);
}

// ---- descriptor --------------------------------------------------------------------------------

TEST(Descriptor, GoldenHeaderEntriesAndCrcForFiftySlots) {
  auto image = codec_image();
  descriptor_header_write(*image, 50, "ABCDE");
  for (int pos = 1; pos <= 50; ++pos)
    ASSERT_TRUE(descriptor_entry_set_absent(*image, WRITE_ORDER[size_t(pos - 1)].table));
  // The CRC covers the entries, so it is stored only after all 50 have been set.
  descriptor_crc_store(*image);

  // 20 header bytes plus 50 entries of 3 bytes make 170.
  EXPECT_EQ(image->eeprom_length, 170);
  // Byte 1 (0x14) is the offset 20 where the entries start, byte 2 the number of entries and byte
  // 3 the size of one. Bytes 8 and 9 are left out here because they hold the CRC checked below.
  EXPECT_EQ(eeprom_span(*image, 0, 8),
            (std::vector<uint8_t>{0x04, 0x14, 50, 0x03, 0x80, 0x00, 0x06, 0x0C}));
  EXPECT_EQ(eeprom_span(*image, 10, 20),
            (std::vector<uint8_t>{'A', 'B', 'C', 'D', 'E', ' ', ' ', ' ', ' ', 0}));
  // Entries at 20 + 3k: table 13 in slot 0, table 26 in slot 1, table 1 in slot 2.
  EXPECT_EQ(eeprom_span(*image, 20, 29),
            (std::vector<uint8_t>{0x80, 0xFF, 0xFF, 0x80, 0xFF, 0xFF, 0x00, 0xFF, 0xFF}));
  // Table 4 (multi, EEPROM) in slot 5 keeps kind and storage while absent.
  EXPECT_EQ(eeprom_span(*image, 35, 38), (std::vector<uint8_t>{0xA0, 0xFF, 0xFF}));
  // Table 34 is plain: kind bits 3.
  const uint8_t slot34 = uint8_t(TABLE_CATALOGUE[34 - 1].slot);
  // 0x60 is 3 << 5: the kind sits in bits 5 and 6 of an entry's first byte, while bit 7, set in
  // the 0xA0 of table 4, marks EEPROM.
  EXPECT_EQ(image->eeprom[20 + 3 * slot34], 0x60);

  // The CRC starts at slot 2 (20 + 2 x 3 = 26) and runs to the last entry byte, 169, which makes
  // 144 bytes. It is stored high byte first.
  const uint16_t crc = reference_crc(std::span<const uint8_t>(image->eeprom.data() + 26, 144));
  EXPECT_EQ(image->eeprom[8], crc >> 8);
  EXPECT_EQ(image->eeprom[9], crc & 0xFF);
  EXPECT_EQ(descriptor_crc_compute(*image), crc);

  // Bytes 0..25 lie outside the CRC, byte 26 and the last entry byte inside it.
  image->eeprom[25] ^= 0x01;
  image->eeprom[2] = 50;
  EXPECT_EQ(descriptor_crc_compute(*image), crc);
  image->eeprom[169] ^= 0x01;
  EXPECT_NE(descriptor_crc_compute(*image), crc);
  // Undoes the previous flip, so that the next check depends on byte 26 alone.
  image->eeprom[169] ^= 0x01;
  image->eeprom[26] ^= 0x01;
  EXPECT_NE(descriptor_crc_compute(*image), crc);
}

TEST(Descriptor, NameIsCutToNineCharacters) {
  auto image = codec_image();
  // Markers put in before the write: 0x77 must become the terminating zero, which shows that it is
  // really written, and 0x55 in the first entry byte must survive the eleven-character name.
  image->eeprom[19] = 0x77;
  image->eeprom[20] = 0x55;
  descriptor_header_write(*image, 69, "ABCDEFGHIJK");
  EXPECT_EQ(eeprom_span(*image, 10, 19),
            (std::vector<uint8_t>{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I'}));
  EXPECT_EQ(image->eeprom[19], 0);
  EXPECT_EQ(image->eeprom[20], 0x55);  // the first entry is left alone
}

TEST(Descriptor, EntrySetRoundsTheLengthAndRefusesSlotsOutsideTheDescriptor) {
  auto image = codec_image();
  descriptor_header_write(*image, 69, "X");
  // An odd length shows the rounding: 0x0123 becomes 0x0124, both in the entry and in
  // flash_length, so that the table starts on an even offset. Table 1 has slot 2, so its entry is
  // at 26, with the offset high byte first.
  image->flash_length = 0x0123;
  ASSERT_TRUE(descriptor_entry_set(*image, 1));
  EXPECT_EQ(eeprom_span(*image, 26, 29), (std::vector<uint8_t>{0x00, 0x01, 0x24}));
  EXPECT_EQ(image->flash_length, 0x0124);
  EXPECT_EQ(descriptor_entry_get(*image, 1), 0x0124);

  // EEPROM tables record the EEPROM length; the catalogue copy follows the entry read.
  image->eeprom_length = 301;
  ASSERT_TRUE(descriptor_entry_set(*image, 15));
  EXPECT_EQ(descriptor_entry_get(*image, 15), 302);
  // Changes the entry's attribute byte behind the catalogue's back. Reading the entry must then
  // copy the attributes into this image's own catalogue, as when a descriptor comes from a radio
  // built with other types.
  image->eeprom[20 + 3 * TABLE_CATALOGUE[9 - 1].slot] = 0x01;  // type 1, single, flash
  descriptor_entry_get(*image, 9);
  EXPECT_EQ(image->catalogue[9 - 1].type, 1);

  auto small = codec_image();
  descriptor_header_write(*small, 50, "X");
  // With 50 entries the descriptor ends at 169, so byte 170 is the first one that a refused write
  // could damage.
  const uint8_t before = small->eeprom[170];
  EXPECT_FALSE(descriptor_entry_set_absent(*small, 51));  // slot 50 lies past N = 50
  EXPECT_EQ(small->eeprom[170], before);
  // Table numbers run from 1 to 69, so 0 and 70 are refused before any slot is looked up.
  EXPECT_FALSE(descriptor_entry_set(*small, 0));
  EXPECT_EQ(descriptor_entry_get(*small, 70), TABLE_ABSENT);

  // A descriptor read back whose entry area lies beyond the buffer finds nothing.
  small->entry_area_start = 255;
  small->entry_size = 255;
  EXPECT_EQ(descriptor_entry_get(*small, 69), TABLE_ABSENT);
}

// ---- headers and walk
// ----------------------------------------------------------------------------

TEST(ObjectHeader, AlignsAndCarriesTheFlagOfTables4And5And8) {
  auto image = codec_image();
  descriptor_header_write(*image, 69, "X");
  // From length 7, table_begin writes a zero pad byte at 7 and places the six-byte object header
  // at 8 to 13, leaving the length at 14.
  image->flash_length = 7;
  ASSERT_TRUE(table_begin(*image, 1));
  EXPECT_EQ(image->flash[7], 0);
  EXPECT_EQ(std::vector<uint8_t>(image->flash.begin() + 8, image->flash.begin() + 14),
            (std::vector<uint8_t>{0x00, 0, 0xFF, 0xFF, 0, 1}));
  EXPECT_EQ(descriptor_entry_get(*image, 1), 8);
  EXPECT_EQ(image->flash_length, 14);
  EXPECT_TRUE(object_header_check(*image, 1, 8));
  // The header ends with its table number, here 1, so checking the same offset for table 2 fails
  // and sets the error code.
  EXPECT_FALSE(object_header_check(*image, 2, 8));
  EXPECT_EQ(image->error, IMAGE_ERROR_OBJECT_HEADER);

  ASSERT_EQ(image->eeprom_length, 227);  // 3 x 69 + 20
  // Table 4 lives in EEPROM: the odd length 227 is padded to 228, and its header's first byte
  // carries the flag 0x10 that table 1 lacks.
  ASSERT_TRUE(table_begin(*image, 4));
  EXPECT_EQ(eeprom_span(*image, 228, 234), (std::vector<uint8_t>{0x10, 0, 0xFF, 0xFF, 0, 4}));
  EXPECT_EQ(descriptor_entry_get(*image, 4), 228);

  object_header_write(*image, Store::flash, 3, 2, 1, 1, 1, 1, 2, 3, 4);  // bits masked
  // Table 4 went to EEPROM, so flash still ended at 14 and this header starts there.
  EXPECT_EQ(image->flash[14], 0x1D);
}

// The walk finds sub-block k by stepping over the ones before it: fixed bytes, then count x record
// size, then rounding up to an even offset. The middle block has no records, so its record size of
// 2 must add nothing.
TEST(SubBlocks, WalkSteppingOverAnEmptySubBlock) {
  auto image = codec_image();
  descriptor_header_write(*image, 69, "X");
  ASSERT_TRUE(table_begin(*image, 7));                                   // object header at 0..5
  // The arguments are header length, offset of the first record from the header's start, record
  // count and record size. Here 8 - 4 leaves four fixed bytes, followed by three one-byte records.
  ASSERT_TRUE(subblock_header_write(*image, Store::flash, 4, 8, 3, 1));  // at 6
  for (int i = 0; i < 4 + 3; ++i) image_put_u8(*image, Store::flash, 0xA0);  // 10..16
  // The data before it ends at 16, so the header is aligned from 17 to 18.
  ASSERT_TRUE(subblock_header_write(*image, Store::flash, 4, 5, 0, 2));      // at 18: no records
  image_put_u8(*image, Store::flash, 0xA1);                                  // fixed byte at 22
  ASSERT_TRUE(subblock_header_write(*image, Store::flash, 4, 5, 1, 1));      // at 24
  image_put_u8(*image, Store::flash, 0xB0);
  image_put_u8(*image, Store::flash, 0xB1);

  // The walk returns the offset just past the sub-block's header, where the fixed bytes begin, and
  // leaves the header's fields in last_subblock.
  EXPECT_EQ(subblock_walk(*image, 7, 0), 10);
  EXPECT_EQ(image->last_subblock.count, 3);
  EXPECT_EQ(subblock_walk(*image, 7, 1), 22);
  EXPECT_EQ(image->last_subblock.count, 0);
  EXPECT_EQ(subblock_walk(*image, 7, 2), 28);
  EXPECT_EQ(image->last_subblock.count, 1);
  // The record offset 5 counts from the header, whereas 28 is already past its four bytes, so the
  // first record is at 28 + 5 - 4 = 29.
  EXPECT_EQ(image_get_u8(*image, Store::flash, 28 + 5 - 4), 0xB1);  // its first record
  // An absent table walks to nowhere without reading outside the buffer.
  descriptor_entry_set_absent(*image, 8);
  EXPECT_GT(subblock_walk(*image, 8, 3), FLASH_LIMIT);
}

// ---- stores
// --------------------------------------------------------------------------------------

struct LimitCase {
  // Pairs a store with the error code that overrunning it must set, so one test body covers EEPROM
  // and flash.
  Store store;
  int error;
};

class StoreLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(StoreLimit, OneBytePastTheLimitIsRefusedAndStoresNothing) {
  const LimitCase c = GetParam();
  auto image = codec_image();
  // A view into the image rather than a copy, so later stores show up in it.
  auto bytes = image_bytes(*image, c.store);
  const int limit = image_limit(c.store);
  // The buffer reaches past the limit to hold the trailer. Marking that room with 0xEE reveals a
  // store that goes over the limit.
  std::fill(bytes.begin() + limit, bytes.end(), 0xEE);

  // image_length returns a reference; one byte of room is left, so the next store succeeds and the
  // one after it must fail.
  image_length(*image, c.store) = limit - 1;
  EXPECT_TRUE(image_put_u8(*image, c.store, 0x42));
  EXPECT_EQ(bytes[size_t(limit - 1)], 0x42);
  EXPECT_EQ(image->error, 0);

  EXPECT_FALSE(image_put_u8(*image, c.store, 0x43));
  EXPECT_EQ(image->error, c.error);
  EXPECT_TRUE(image->store_overflow);
  // A refused store leaves the length where it was.
  EXPECT_EQ(image_length(*image, c.store), limit);
  EXPECT_EQ(bytes[size_t(limit)], 0xEE);

  // A two-byte store with one byte of room stores neither byte.
  image->error = 0;
  image_length(*image, c.store) = limit - 1;
  EXPECT_FALSE(image_put_u16(*image, c.store, 0x1234));
  // Still 0x42 from the first store: had the high byte been written before the room was checked,
  // this would be 0x12.
  EXPECT_EQ(bytes[size_t(limit - 1)], 0x42);
  EXPECT_EQ(image->error, c.error);
  // Text and headers obey the same rule and are refused whole, even though their first byte would
  // fit.
  EXPECT_FALSE(image_put_text(*image, c.store, "AB", 2));
  EXPECT_FALSE(object_header_write(*image, c.store, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 1));
  EXPECT_EQ(bytes[size_t(limit)], 0xEE);
  EXPECT_EQ(bytes[size_t(limit + 1)], 0xEE);
}

INSTANTIATE_TEST_SUITE_P(Images, StoreLimit,
                         testing::Values(LimitCase{Store::eeprom, IMAGE_ERROR_EEPROM_SIZE},
                                         LimitCase{Store::flash, IMAGE_ERROR_FLASH_SIZE}));

TEST(Stores, BigEndianAndBlankPaddedText) {
  auto image = codec_image();
  image_put_u16(*image, Store::flash, 0x1234);
  image_put_u32(*image, Store::flash, 0x89ABCDEF);
  image_put_text(*image, Store::flash, "CH1", 8);
  image_put_text(*image, Store::flash, "TOOLONGNAME", 4);
  // The stores follow each other without alignment: 2 + 4 + 8 + 4 = 18 bytes. CH1 is padded with
  // blanks to 8, and the long name is cut to 4 without a terminator.
  EXPECT_EQ(std::vector<uint8_t>(image->flash.begin(), image->flash.begin() + 18),
            (std::vector<uint8_t>{0x12, 0x34, 0x89, 0xAB, 0xCD, 0xEF, 'C', 'H', '1', ' ', ' ', ' ',
                                  ' ', ' ', 'T', 'O', 'O', 'L'}));
  EXPECT_EQ(image_get_u32(*image, Store::flash, 2), 0x89ABCDEFu);
  // Reads outside the buffer yield 0 rather than fail. The 16-bit read below starts on the last
  // trailer byte, so its second byte is out of range.
  EXPECT_EQ(image_get_u8(*image, Store::flash, -1), 0);
  EXPECT_EQ(image_get_u16(*image, Store::flash, FLASH_LIMIT + 1), 0);
}

// The CRC is taken over flash alone, yet it is appended to both images, high byte first and
// without alignment: it lands at the odd offset 5 in flash and at 170 in EEPROM.
TEST(Trailer, FlashCrcEndsBothImages) {
  auto image = codec_image();
  descriptor_header_write(*image, 50, "T");
  for (uint8_t b : {1, 2, 3, 4, 5}) image_put_u8(*image, Store::flash, b);
  const uint16_t crc = image_trailer_append(*image);
  EXPECT_EQ(crc, reference_crc(std::span<const uint8_t>(image->flash.data(), 5)));
  EXPECT_EQ(image->flash_length, 7);
  EXPECT_EQ(image->eeprom_length, 172);
  EXPECT_EQ(image->flash[5], crc >> 8);
  EXPECT_EQ(image->flash[6], crc & 0xFF);
  EXPECT_EQ(image->eeprom[170], crc >> 8);
  EXPECT_EQ(image->eeprom[171], crc & 0xFF);

  // A full image still has room for its trailer.
  auto full = codec_image();
  // Ordinary stores stop at the limit, but the trailer may use the two bytes beyond it.
  full->eeprom_length = EEPROM_LIMIT;
  full->flash_length = FLASH_LIMIT;
  image_trailer_append(*full);
  EXPECT_EQ(full->eeprom_length, EEPROM_LIMIT + 2);
  EXPECT_EQ(full->flash_length, FLASH_LIMIT + 2);
}

// A length equal to the limit passes and one byte more fails. When both images are too large only
// the EEPROM is reported, so three calls leave two messages.
TEST(SizeCheck, EepromFirstThenFlash) {
  CodecContext ctx = codec_test_context();
  auto image = codec_image();
  image->eeprom_length = EEPROM_LIMIT;
  image->flash_length = FLASH_LIMIT;
  EXPECT_TRUE(image_size_check(ctx, *image));
  image->eeprom_length = EEPROM_LIMIT + 1;
  image->flash_length = FLASH_LIMIT + 1;
  EXPECT_FALSE(image_size_check(ctx, *image));
  EXPECT_EQ(image->error, IMAGE_ERROR_EEPROM_SIZE);
  // With the EEPROM back within its limit, the check reaches the flash length, which is still one
  // too large.
  image->eeprom_length = 100;
  EXPECT_FALSE(image_size_check(ctx, *image));
  EXPECT_EQ(image->error, IMAGE_ERROR_FLASH_SIZE);
  EXPECT_EQ(codec_message_texts(),
            (std::vector<std::string>{
                "Error: Personality size too large.|       Eprom size exceeds 2K.    ",
                "Error: Personality size too large.|       Flash size exceeds 10K.   "}));
  EXPECT_EQ(codec_messages()[0].type, MSG_WAIT);
}

// ---- error texts
// ----------------------------------------------------------------------------------

TEST(ImageErrors, TextsWithTheirBlanksAndTableNumbers) {
  struct Case {
    int code, table;
    const char* line1;
    const char* line2;
  };
  // The blanks inside and after the texts are part of what is compared. Codes 0, 19 and 99 have no
  // text of their own and fall back to the general line with an empty second one, and the table
  // number appears only for codes that name a table.
  const Case cases[] = {
      {22, 0, "Error: Building Frequency Pooled table. Number",
       "       of different Frequencies exceeds 255.  "},
      {27, 0, "Error: Building Group Alpha table. Number   ",
       "       of different Alpha names exceeds 254."},
      {36, 21, "Error:  Reading Data from personality.", "        Table ID: 21               "},
      {37, 5, "Error:  Reading Object Header.", "        Table ID: 5"},
      {43, 0, "Error: Could not allocate memory. Program",
       "requires more memory to run correctly.   "},
      {45, 0, "Error: Building Status/Message Alpha table. ",
       "Number of different Alpha names exceeds 10."},
      {46, 0, "Error: Building Phone Number table. Number of",
       "       different phone numbers exceeds 254.  "},
      {47, 0, "Error: Building Frequency Pooled table.",
       "       Frequency outside the radio's band plan."},
      {0, 0, "Error creating Personality Flash and Eprom.", ""},
      {19, 0, "Error creating Personality Flash and Eprom.", ""},
      {48, 0, "Error: Building Personality tables. A set", "       holds more than 255 members."},
      {99, 0, "Error creating Personality Flash and Eprom.", ""},
  };
  // The code is streamed into each failure, since the loop would otherwise not show which case
  // broke.
  for (const Case& c : cases) {
    std::string l1, l2;
    image_error_lines(c.code, c.table, l1, l2);
    EXPECT_EQ(l1, c.line1) << c.code;
    EXPECT_EQ(l2, c.line2) << c.code;
  }
  // Every code 20..47 has its own two lines.
  for (int code = 20; code <= 47; ++code) {
    // Any table number will do here, as only the presence of specific texts is checked.
    std::string l1, l2;
    image_error_lines(code, 1, l1, l2);
    EXPECT_NE(l1, "Error creating Personality Flash and Eprom.") << code;
    EXPECT_FALSE(l2.empty()) << code;
  }

  CodecContext ctx = codec_test_context();
  auto image = codec_image();
  image->error = 36;
  // The report takes the table number from current_table, which is how 21 gets into the second
  // line.
  image->current_table = 21;
  image_error_report(ctx, *image);
  image_error_report(ctx, *image);  // a report does not clear the code
  ASSERT_EQ(codec_messages().size(), 2u);
  EXPECT_EQ(codec_messages()[1].line2, "        Table ID: 21               ");
  // Without a sink nothing is shown, but the report still returns 1, so callers can pass its
  // result on either way.
  ctx.sink = nullptr;  // silent
  EXPECT_EQ(image_error_report(ctx, *image), 1);
}

}  // namespace
