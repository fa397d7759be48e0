// Hostile images through the whole read-back: a sound image of each radio type with one of
// the key map, output, Secuvox, siren, network or tone tables made hostile (its counts at
// 255, its bytes at 0xFE, or the image cut off inside it). The read-back must stay inside
// the image (the sanitizers watch) and either fail with an image error or leave every count
// within its capacity.
#include <gtest/gtest.h>

#include "radio/codec/image/image_read.h"
#include "radio/codec/image/image_walk.h"
#include "radio/codec/tables/system_tables_testutil.h"

namespace {

enum class Harm { counts_255, bytes_fe, truncated };

struct HostileCase {
  int radio_type;
  int table;
  Harm harm;
};

std::unique_ptr<Personality> taven_rich() {
  auto p = codec_personality(20);
  add_system_on_sets(*p, "ALPHA", sys::TYPE_CONVENTIONAL);
  RadioOptionsBlock& o = p->options;
  set(o, opt::EXT_ALARM_MODE, uint8_t(1));
  set(o, opt::TAVEN_OUTPUT_FLAGS, uint8_t(0x24));
  for (int i = 0; i < 2; ++i) {
    const std::span<uint8_t> s = bytes(o, i ? opt::TONE_SEQUENCE_B : opt::TONE_SEQUENCE_A);
    set(s, tseq::ENCODING_TYPE, uint8_t(i ? 2 : 1));
    set(s, tseq::TONE_COUNT, uint8_t(i ? 5 : 3));
  }
  return p;
}

class HostileTables : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileTables, ReadBackStaysInsideTheImage) {
  const HostileCase c = GetParam();
  auto p = taven_rich();
  CodecContext ctx = codec_test_context();
  ctx.radio_type = c.radio_type;
  auto image = codec_image();
  ImageBytes built;
  ASSERT_TRUE(build_image(ctx, *p, *image, built));
  const uint16_t at = descriptor_entry_find(*image, c.table);
  ASSERT_NE(at, TABLE_ABSENT) << c.table;
  const Store s = table_store(*image, c.table);
  const std::span<uint8_t> bytes = image_bytes(*image, s);
  int& loaded = s == Store::eeprom ? image->eeprom_loaded : image->flash_loaded;
  const int sub = at + OBJECT_HEADER_SIZE;  // the first sub-block header
  switch (c.harm) {
    case Harm::counts_255:
      bytes[size_t(sub + 2)] = 0xFF;
      break;
    case Harm::bytes_fe:
      for (int i = sub + SUBBLOCK_HEADER_SIZE; i < loaded && i < sub + 200; ++i)
        bytes[size_t(i)] = 0xFE;
      break;
    case Harm::truncated:
      loaded = sub + SUBBLOCK_HEADER_SIZE + 1;
      break;
  }
  auto q = std::make_unique<Personality>();
  if (read_image(ctx, *image, *q)) {
    for (int k = 0; k <= int(Section::alt_tonelocks); ++k)
      EXPECT_LE(get(q->header, section_info(Section(k)).count), section_info(Section(k)).capacity);
  } else {
    EXPECT_NE(image->error, 0);
  }
}

std::vector<HostileCase> hostile_cases() {
  std::vector<HostileCase> out;
  for (int type : {int('D'), int('F'), int('P'), 0x61})
    for (int table : {48, 50, 51, 52, 54, 62, 64, 65, 66}) {
      if ((table == 50 || table == 54) && type != 'P') continue;  // Taven only
      if (table == 52 && type == 0x61) continue;                  // not for Kolib radios
      for (Harm h : {Harm::counts_255, Harm::bytes_fe, Harm::truncated})
        out.push_back({type, table, h});
    }
  return out;
}

INSTANTIATE_TEST_SUITE_P(EveryReader, HostileTables, testing::ValuesIn(hostile_cases()));

}  // namespace
