// Tables 39, 43 and 44: dial characters, the dial-string vectors, programmable calls,
// refused numbers and hostile images.
#include "radio/codec/tables/tables_dial.h"

#include <gtest/gtest.h>

#include "radio/codec/image/image_errors.h"
#include "radio/codec/pools/pool_ops.h"
#include "radio/codec/tables/set_tables_testutil.h"

namespace {

// Checks how phone numbers turn into packed nibbles and back, first one character at a time and
// then through the table writers and readers. The table tests share a pattern: fill a TableRig's
// pools or personality, run a writer, compare raw bytes, then run the reader over the same image.
// Several change image bytes or the loaded length between the two steps, to fix where a reader
// stops and what it keeps.
TEST(DialStrings, Characters) {
  const char* dialled = "0123456789#*P";
  // The index is also the expected nibble, so the order of the 13 characters matters: 'P' at index
  // 12 stands for nibble 12.
  for (int v = 0; v < 13; ++v) {
    EXPECT_EQ(dial_digit_encode(dialled[v]), v);
    EXPECT_EQ(dial_digit_decode(v), dialled[v]);
  }
  EXPECT_EQ(dial_digit_encode('p'), 12);
  EXPECT_EQ(dial_digit_decode(13), '=');
  EXPECT_EQ(dial_digit_decode(14), '>');
  EXPECT_EQ(dial_digit_decode(15), ' ');
  // '=' and '>' come out of nibbles 13 and 14 but cannot be encoded, so those two values map one
  // way only.
  for (char c : {' ', '-', 'A', '=', '>', '('}) EXPECT_EQ(dial_digit_encode(c), -1) << c;
  std::string out;
  EXPECT_TRUE(dial_number_check("555 ", &out));
  EXPECT_EQ(out, "555");
  EXPECT_FALSE(dial_number_check("12 34"));
}

TEST(DialStringTable, PooledStringVectors) {
  TableRig rig;
  // An odd length leaves the last low nibble for the end mark, while an even one needs a whole
  // extra byte. Both 31 / 2 + 1 and 30 / 2 + 1 give 16.
  const std::string d31(31, '7'), d30(30, '8');
  for (const std::string& s :
       {std::string("555*12P3"), std::string("551"), d31, d30, std::string("1p")})
    ASSERT_EQ(text_pool_add(*rig.image, s), TEXT_POOL_ADDED);
  ASSERT_TRUE(rig.write(table_write_dial_strings));
  const std::vector<uint8_t> b = rig.bytes(44);
  // The six-byte object header ends with the table number, 0x2C = 44, so string data starts at
  // offset 6.
  EXPECT_EQ(hex_bytes(b, 0, 6), "00 00 FF FF 00 2C");
  // Eight characters take 8 / 2 + 1 = 5 bytes ('*' is B, 'P' is C) and "551" takes 2, so the third
  // string starts at 6 + 5 + 2 = 13.
  EXPECT_EQ(hex_bytes(b, 6, 7), "55 5B 12 C3 FF 55 1F");
  EXPECT_EQ(hex_bytes(b, 13 + 15, 1), "7F");  // 31 digits: 16 bytes, the last low nibble F
  EXPECT_EQ(hex_bytes(b, 29 + 15, 1), "FF");  // 30 digits: 16 bytes, the last FF
  EXPECT_EQ(hex_bytes(b, 45), "1C FF");       // the next string right after; 'p' is 'P'
  // Each string's bytes agree with the phone-call table's measure.
  EXPECT_EQ(text_pool_bytes(*rig.image, 5), int(b.size()) - 6);

  // The table holds no string count, so the reader needs text_pool.count set beforehand. Emptying
  // the rest of the pool proves that the texts come from the image.
  auto q = rig.reader();
  const int count = rig.image->text_pool.count;
  rig.image->text_pool = TextPool{};
  rig.image->text_pool.count = count;  // as table 17 gave it
  CodecRun r = rig.run_on(*q);
  ASSERT_TRUE(table_read_dial_strings(r));
  const char* expect[] = {"555*12P3", "551", nullptr, nullptr, "1P"};
  for (int j = 0; j < 5; ++j)
    EXPECT_EQ(text_pool_text(*rig.image, j), expect[j] ? expect[j] : (j == 2 ? d31 : d30)) << j;
}

TEST(DialStringTable, AbsentWithoutNumbersAndRefusedCharacters) {
  TableRig rig;
  ASSERT_TRUE(rig.write(table_write_dial_strings));
  EXPECT_TRUE(rig.absent(44));
  for (const char* bad : {"12 34", "1-2", "#A"}) {
    // A new rig per case keeps an error recorded by one bad number from satisfying the check for
    // the next.
    TableRig r2;
    text_pool_add(*r2.image, bad);
    EXPECT_FALSE(r2.write(table_write_dial_strings)) << bad;
    EXPECT_EQ(r2.image->error, IMAGE_ERROR_DIAL_CHARACTER);
  }
  std::string l1, l2;
  image_error_lines(IMAGE_ERROR_DIAL_CHARACTER, 0, l1, l2);
  EXPECT_EQ(l1 + "|" + l2,
            "Error: Building Dial String table. Invalid|       character in a phone number.");
}

TEST(DialStringTable, HostileImages) {
  TableRig rig;
  text_pool_add(*rig.image, "12");
  ASSERT_TRUE(rig.write(table_write_dial_strings));
  // Strings without an end mark: 16 bytes of digits each, beyond the loaded bytes soon.
  ImageState& im = *rig.image;
  // Skips the object header to reach the first string. The 20 bytes written below also cover the
  // end mark of "12".
  const int at = descriptor_entry_get(im, 44) + 6;
  for (int i = 0; i < 20; ++i) im.flash[size_t(at + i)] = 0x12;
  im.flash_length = at + 20;
  auto q = rig.reader();
  // Without end marks the first string uses 16 of the 20 loaded bytes, leaving 4 for a second that
  // needs more.
  im.text_pool.count = 2;
  CodecRun r = rig.run_on(*q);
  EXPECT_FALSE(table_read_dial_strings(r));  // the second string runs off the image
  std::string ones;
  for (int i = 0; i < 16; ++i) ones += "12";
  // The first string stays in the pool although the read as a whole failed.
  EXPECT_EQ(text_pool_text(im, 0), ones.substr(0, 31));
  EXPECT_EQ(text_pool_text(im, 0).size(), 31u);  // 32 characters cut to the pool's 31
  im.text_pool.count = 1;
  EXPECT_TRUE(table_read_dial_strings(r));
  im.text_pool.count = 4000;  // a count beyond the pool is clamped to it
  EXPECT_FALSE(table_read_dial_strings(r));
  EXPECT_LE(im.text_pool.count, POOL_CAPACITY);
}

TEST(ProgrammableCallTable, GoldenBytesAndReadBack) {
  TableRig rig;
  RadioOptionsBlock& o = rig.p->options;
  auto call0 = bytes(o, opt::PROGRAMMABLE_CALLS.at(0));
  auto call1 = bytes(o, opt::PROGRAMMABLE_CALLS.at(1));
  set(call0, call::LID, int16_t(0x1234));
  set(call1, call::LID, int16_t(0x0555));
  // With this byte set the writer stores 0 instead of the LID 0x0555 given above.
  call1[10] = 1;  // an All Call: 00 00
  set(bytes(o, opt::PROGRAMMABLE_PHONE_CALLS.at(0)), pcall::PHONE_NUMBER, "911");
  set(bytes(o, opt::PROGRAMMABLE_PHONE_CALLS.at(9)), pcall::PHONE_NUMBER, "1p#*   ");
  ASSERT_TRUE(rig.write(table_write_programmable_calls));
  const std::vector<uint8_t> b = rig.bytes(43);
  // Ten calls of 2 bytes and ten numbers of 16 make 20 + 160 = 180. Numbers therefore start at
  // offset 26, and the tenth lies 9 x 16 = 144 further on.
  ASSERT_EQ(b.size(), 6u + 180u);
  EXPECT_EQ(hex_bytes(b, 0, 10), "00 00 FF FF 00 2B 12 34 00 00");
  // Unlike the pooled strings, each number here fills a fixed 16 bytes, so an empty slot is all
  // FF.
  EXPECT_EQ(hex_bytes(b, 26, 16), "91 1F FF FF FF FF FF FF FF FF FF FF FF FF FF FF");
  EXPECT_EQ(hex_bytes(b, 42, 16), "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF");
  EXPECT_EQ(hex_bytes(b, 26 + 144, 3), "1C AB FF");

  // The second call is preset to 7 below, so the 0 found after reading must have come from the
  // image.
  auto q = rig.reader();
  set(bytes(q->options, opt::PROGRAMMABLE_CALLS.at(1)), call::LID, int16_t(7));
  CodecRun r = rig.run_on(*q);
  ASSERT_TRUE(table_read_programmable_calls(r));
  EXPECT_EQ(get(bytes(q->options, opt::PROGRAMMABLE_CALLS.at(0)), call::LID), 0x1234);
  EXPECT_EQ(get(bytes(q->options, opt::PROGRAMMABLE_CALLS.at(1)), call::LID), 0);
  EXPECT_EQ(get(bytes(q->options, opt::PROGRAMMABLE_PHONE_CALLS.at(0)), pcall::PHONE_NUMBER),
            "911");
  EXPECT_EQ(get(bytes(q->options, opt::PROGRAMMABLE_PHONE_CALLS.at(9)), pcall::PHONE_NUMBER),
            "1P#*");
  EXPECT_EQ(get(bytes(q->options, opt::PROGRAMMABLE_PHONE_CALLS.at(5)), pcall::PHONE_NUMBER), "");
}

TEST(ProgrammableCallTable, RefusedNumbersAndHostileImages) {
  {
    TableRig rig;  // a blank inside a number no longer ends it early: refused
    set(bytes(rig.p->options, opt::PROGRAMMABLE_PHONE_CALLS.at(4)), pcall::PHONE_NUMBER, "12 34");
    EXPECT_FALSE(rig.write(table_write_programmable_calls));
    EXPECT_EQ(rig.image->error, IMAGE_ERROR_DIAL_CHARACTER);
  }
  TableRig rig;
  ASSERT_TRUE(rig.write(table_write_programmable_calls));
  ImageState& im = *rig.image;
  // Passes the object header and the 20 bytes of calls to reach the first phone number.
  const int at = descriptor_entry_get(im, 43) + 6 + 20;
  for (int i = 0; i < 16; ++i) im.eeprom[size_t(at + i)] = 0x12;  // no blank at all
  auto q = rig.reader();
  CodecRun r = rig.run_on(*q);
  ASSERT_TRUE(table_read_programmable_calls(r));
  const std::string n =
      get(bytes(q->options, opt::PROGRAMMABLE_PHONE_CALLS.at(0)), pcall::PHONE_NUMBER);
  EXPECT_EQ(n.size(), 31u);
  EXPECT_EQ(n.substr(0, 4), "1212");
  // Since `at` already lies 20 bytes into the data, this leaves 120 of the 180 bytes loaded.
  im.eeprom_loaded = at + 100;  // the table's 180 bytes pass the loaded bytes
  EXPECT_FALSE(table_read_programmable_calls(r));
  EXPECT_EQ(im.error, IMAGE_ERROR_TABLE_READ);
}

TEST(PhoneNameTable, WrittenInListOrderAndReadPositionally) {
  TableRig rig;
  add_phone_call(*rig.p, "HOME", "1");
  add_phone_call(*rig.p, "WORK", "2");
  set(bytes(rig.p->options, opt::PROGRAMMABLE_PHONE_CALLS.at(0)), pcall::NAME, "PRE");
  rig.prepass(NameListId::phone_calls);
  ASSERT_TRUE(rig.write(table_write_phone_alpha));
  // After the object header comes the sub-block header: its size 4, data offset 4 (no fixed part),
  // 3 names, 8 bytes each. The three are both phone calls and the programmable one.
  EXPECT_EQ(hex_bytes(rig.bytes(39), 0, 10), "00 00 FF FF 00 27 04 04 03 08");
  // A duplicate name in the image keeps the names after it at their positions.
  ImageState& im = *rig.image;
  // Object header plus sub-block header; the loop below then overwrites the second 8-byte name.
  const int names = descriptor_entry_get(im, 39) + 6 + 4;
  for (int i = 0; i < 4; ++i) im.flash[size_t(names + 8 + i)] = uint8_t("PRE "[i]);
  auto q = rig.reader();
  CodecRun r = rig.run_on(*q);
  ASSERT_TRUE(table_read_phone_alpha(r));
  const NameList& list = im.lists[NameListId::phone_calls];
  // Merging equal names would leave two entries and move WORK up from position 2, breaking
  // references by index.
  ASSERT_EQ(name_list_count(list), 3);
  EXPECT_EQ(name_list_nth(list, 2), "WORK    ");

  TableRig many;
  // Names go straight into the list, without a prepass, and 255 of them are more than the writer
  // accepts.
  for (int i = 0; i < 255; ++i)
    name_list_find_or_add(many.image->lists[NameListId::phone_calls], "N" + std::to_string(i));
  EXPECT_FALSE(many.write(table_write_phone_alpha));
  EXPECT_EQ(many.image->error, IMAGE_ERROR_PHONE_NAMES);
}

}  // namespace
