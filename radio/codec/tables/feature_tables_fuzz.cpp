// Reads back images whose key map, output, Secuvox, siren, network and tone tables were
// overwritten: a sound image holding all of them is built once per radio type; each input
// picks the image, the radio type it is read as, the descriptor format and revision (bytes
// outside the descriptor CRC), a table and an offset in it, and overwrites the bytes from
// there; the image is then read back through every reader of the catalogue. A read-back
// that succeeds must leave every count within its capacity.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include "radio/codec/image/image_build.h"
#include "radio/codec/image/image_read.h"
#include "radio/codec/image/image_walk.h"
#include "shared/personality/personality.h"
#include "shared/personality/upgrade.h"

namespace {

constexpr int TYPES[] = {'D', 'E', 'F', 'P', 0x60, 0x61};
constexpr int TABLES[] = {48, 50, 51, 52, 54, 62, 64, 65, 66};

struct Base {
  SettingsRecord settings;
  std::array<std::unique_ptr<ImageState>, std::size(TYPES)> images;

  Base() {
    settings_defaults(settings);
    auto p = std::make_unique<Personality>();
    personality_new_defaults(*p, settings);
    set(p->systems[0], sys::NAME, "ALPHA");
    set(p->systems[0], sys::TYPE, uint8_t('C'));
    set(p->systems[0], sys::FREQ_SET_NAME, "VS1");
    section_count_set(*p, Section::systems, 1);
    // Its set, so that the build takes the personality.
    set(p->conv_sets[0], vset::NAME, "VS1");
    set(p->conv_sets[0], vset::MEMBER_COUNT, int16_t(1));
    section_count_set(*p, Section::conv_sets, 1);
    set(p->conv_channels[0], vch::NAME, "CH1");
    set(p->conv_channels[0], vch::TX_FREQ, 851.0125);
    section_count_set(*p, Section::conv_channels, 1);
    RadioOptionsBlock& o = p->options;
    set(o, opt::EXT_ALARM_MODE, uint8_t(1));
    set(o, opt::TAVEN_OUTPUT_FLAGS, uint8_t(0x24));
    set(o, opt::EXTERNAL_MUTE, uint8_t(1));
    set(o, opt::AUX1_FUNCTION, "EMER");
    for (int i = 0; i < 2; ++i) {
      const std::span<uint8_t> s = bytes(o, i ? opt::TONE_SEQUENCE_B : opt::TONE_SEQUENCE_A);
      set(s, tseq::ENCODING_TYPE, uint8_t(i ? 2 : 1));
      set(s, tseq::TONE_COUNT, uint8_t(i ? 5 : 3));
      for (size_t k = 0; k < 5; ++k) set(s, tseq::TONE_NUMBER.at(k), uint16_t(k % 3));
    }
    for (size_t t = 0; t < std::size(TYPES); ++t) {
      CodecContext ctx;
      ctx.radio_type = TYPES[t];
      images[t] = std::make_unique<ImageState>();
      image_init(*images[t]);
      if (!image_build(ctx, *images[t], *p)) std::abort();  // a base that builds nothing
      image_trailer_append(*images[t]);
      images[t]->eeprom_loaded = images[t]->eeprom_length;
      images[t]->flash_loaded = images[t]->flash_length;
    }
  }
};

bool counts_within_capacity(const Personality& p) {
  for (int s = 0; s <= int(Section::alt_tonelocks); ++s) {
    const int n = get(p.header, section_info(Section(s)).count);
    if (n < 0 || n > section_info(Section(s)).capacity) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Base base;
  static std::unique_ptr<ImageState> image = std::make_unique<ImageState>();
  static std::unique_ptr<Personality> out = std::make_unique<Personality>();
  if (size < 5) return 0;
  const size_t t = data[0] % std::size(TYPES);
  *image = *base.images[t];
  const int table = TABLES[data[1] % std::size(TABLES)];
  if (data[2] & 0x80) image->eeprom[6] = uint8_t(2 + data[2] % 5);          // format 2..6
  if (data[2] & 0x40) image->eeprom[7] = uint8_t(3 + (data[2] >> 3) % 10);  // revision
  const uint16_t start = descriptor_entry_find(*image, table);
  const Store s = table_store(*image, table);
  const int loaded = s == Store::eeprom ? image->eeprom_loaded : image->flash_loaded;
  const int first = start == TABLE_ABSENT
                        ? (s == Store::eeprom ? 3 * image->eeprom[2] + DESCRIPTOR_ENTRY_START : 0)
                        : start;
  if (loaded <= first) return 0;
  const size_t at = size_t(first + data[3] % std::max(1, std::min(64, loaded - first)));
  const size_t n = std::min(size - 4, size_t(loaded) - at);
  std::memcpy(image_bytes(*image, s).data() + at, data + 4, n);
  CodecContext ctx;
  ctx.radio_type = TYPES[(t + data[0] / std::size(TYPES)) % std::size(TYPES)];
  if (image_to_personality(ctx, *image, *out, base.settings) && !counts_within_capacity(*out))
    __builtin_trap();
  return 0;
}
