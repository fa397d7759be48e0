// Any bytes as a special configuration file (C:\FUZZ.SC), applied to a sound image of
// every kind of table in either direction: the file is read line by line and applied
// without a fault, and every byte it changes lies inside a table, between the table's
// start and its end for that direction.
//
// Input: the first byte's low bit chooses the direction (set: read); the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/fuzz_scratch.h"
#include "radio/codec/image/image_build.h"
#include "radio/codec/image/image_walk.h"
#include "radio/codec/image/sc_file.h"
#include "shared/personality/personality.h"
#include "shared/personality/upgrade.h"

namespace {

struct Base {
  SettingsRecord settings;
  std::unique_ptr<Personality> p = std::make_unique<Personality>();
  std::unique_ptr<ImageState> image = std::make_unique<ImageState>();

  Base() {
    fuzz_scratch_drive("sc_file_fuzz");
    settings_defaults(settings);
    personality_new_defaults(*p, settings);
    const uint8_t types[] = {'T', 'C', 'T'};
    for (int i = 0; i < 3; ++i) {
      SystemRecord& s = p->systems[size_t(i)];
      set(s, sys::TYPE, types[i]);
      set(s, sys::NAME, std::string("SYS") + char('A' + i));
      set(s, sys::FREQ_SET_NAME, types[i] == 'C' ? "VSET" : "TSET");
      if (types[i] == 'T') set(s, sys::GROUP_SET_NAME, "GSET");
    }
    section_count_set(*p, Section::systems, 3);
    // The sets the systems name, one member each, so that the build takes them.
    set(p->conv_channels[0], vch::NAME, "CH1");
    set(p->conv_channels[0], vch::TX_FREQ, 851.0125);
    set(p->conv_sets[0], vset::NAME, "VSET");
    set(p->conv_sets[0], vset::MEMBER_COUNT, int16_t(1));
    set(p->trunked_freqs[0], tfrq::TX_FREQ, 806.0125);
    set(p->trunked_sets[0], tset::NAME, "TSET");
    set(p->trunked_sets[0], tset::MEMBER_COUNT, int16_t(1));
    set(p->groups[0], grp::NAME, "GRP1");
    set(p->group_sets[0], gset::NAME, "GSET");
    set(p->group_sets[0], gset::MEMBER_COUNT, int16_t(1));
    for (Section sec : {Section::conv_channels, Section::conv_sets, Section::trunked_freqs,
                        Section::trunked_sets, Section::groups, Section::group_sets})
      section_count_set(*p, sec, 1);
    CodecContext ctx;
    ctx.radio_type = 'E';
    image_init(*image);
    if (!image_build(ctx, *image, *p)) {
      std::fprintf(stderr, "base personality refused: image error %d\n", image->error);
      std::abort();
    }
    image_trailer_append(*image);
    image->eeprom_loaded = image->eeprom_length;
    image->flash_loaded = image->flash_length;
  }
};

// True when byte at of store s lies inside a present table, before its end.
bool inside_a_table(ImageState& image, Store s, int at, int direction) {
  for (int t = 1; t <= TABLE_COUNT; ++t) {
    if (table_store(image, t) != s) continue;
    const uint16_t start = descriptor_entry_find(image, t);
    if (start == TABLE_ABSENT) continue;
    if (at >= start && at < table_end_offset(image, t, direction)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Base base;
  static std::unique_ptr<ImageState> image = std::make_unique<ImageState>();
  static std::unique_ptr<Personality> p = std::make_unique<Personality>();
  if (size == 0) return 0;
  const int direction = data[0] & 1 ? SC_DIRECTION_READ : SC_DIRECTION_WRITE;
  if (!fuzz_put_file("C:\\FUZZ.SC", {data + 1, size - 1})) std::abort();
  *image = *base.image;
  *p = *base.p;
  CodecContext ctx;
  ctx.radio_type = 'E';
  ctx.program_dir = "C:\\";
  CodecRun run{ctx, *image, *p};
  if (special_config_apply(run, "FUZZ", direction) != 1) std::abort();
  for (Store s : {Store::eeprom, Store::flash}) {
    const auto before = image_bytes(*base.image, s);
    const auto after = image_bytes(*image, s);
    for (size_t i = 0; i < before.size(); ++i)
      if (before[i] != after[i] && !inside_a_table(*base.image, s, int(i), direction)) std::abort();
  }
  return 0;
}
