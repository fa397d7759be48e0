// Reads back images whose table bytes were overwritten: a sound image of systems, names,
// trunked sets and agencies is built once; each input overwrites a run of its EEPROM or
// flash bytes after the descriptor (which stays valid) and the image is read back through
// the system, name-list, trunked, frequency-pool and radio table readers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include "radio/codec/image/image_build.h"
#include "radio/codec/image/image_read.h"
#include "radio/codec/tables/table_codecs.h"
#include "radio/codec/tables/tables_freq.h"
#include "radio/codec/tables/tables_names.h"
#include "radio/codec/tables/tables_radio.h"
#include "radio/codec/tables/tables_system.h"
#include "radio/codec/tables/tables_trunked.h"
#include "shared/personality/personality.h"
#include "shared/personality/upgrade.h"

namespace {

// The array is indexed by table number minus one. Every entry first gets its number with null
// functions, then put() replaces those listed, so a table left out keeps a valid number but has
// neither writer nor reader.
TableCodecs readers() {
  TableCodecs c{};
  for (int t = 1; t <= TABLE_COUNT; ++t)
    c[size_t(t - 1)] = TableCodec{uint8_t(t), nullptr, nullptr};
  auto put = [&c](int t, TableWriter w, TableReader r) {
    c[size_t(t - 1)] = TableCodec{uint8_t(t), w, r};
  };
  put(1, table_write_systems, table_read_systems);
  put(2, table_write_trunked_options, table_read_trunked_options);
  put(3, table_write_trunked_sites, table_read_trunked_sites);
  put(4, table_write_agency_partitions, table_read_agency_partitions);
  put(5, table_write_trunk_channels, table_read_trunk_channels);
  put(9, table_write_freq_pool, table_read_freq_pool);
  put(10, table_write_system_alpha, table_read_system_alpha);
  put(11, table_write_group_alpha, table_read_group_alpha);
  put(12, table_write_channel_alpha, table_read_channel_alpha);
  put(15, table_write_powerup_diagnostics, table_read_powerup_diagnostics);
  put(16, table_write_group_set_alpha, table_read_group_set_alpha);
  put(17, table_write_set_alphas, table_read_set_alphas);
  put(40, table_write_icall_alpha, table_read_icall_alpha);
  return c;
}

// Holds the sound image and what is needed to read copies of it. ctx.codecs points at this
// object's own codecs member, so a Base must stay where it was built: a copied one would still
// refer to the first object's table list.
struct Base {
  TableCodecs codecs = readers();
  SettingsRecord settings;
  std::unique_ptr<ImageState> image = std::make_unique<ImageState>();
  std::unique_ptr<Personality> p = std::make_unique<Personality>();
  CodecContext ctx;

  Base() {
    settings_defaults(settings);
    personality_new_defaults(*p, settings);
    ctx.radio_type = 'E';
    ctx.codecs = &codecs;
    const char* systems[] = {"ALPHA", "BRAVO", "CHARLIE"};
    // The middle system is conventional and the outer two are trunked, so both kinds are in the
    // image: i = 1 gets 'C' and VS1, i = 0 and 2 get 'T' and TRK1.
    for (int i = 0; i < 3; ++i) {
      set(p->systems[size_t(i)], sys::NAME, systems[i]);
      set(p->systems[size_t(i)], sys::TYPE, uint8_t(i == 1 ? 'C' : 'T'));
      set(p->systems[size_t(i)], sys::FREQ_SET_NAME, i == 1 ? "VS1" : "TRK1");
      set(p->systems[size_t(i)], sys::GROUP_SET_NAME, "GS1");
      set(p->systems[size_t(i)], sys::P1_SYSTEM_NAME, "BRAVO");
    }
    section_count_set(*p, Section::systems, 3);
    // The sets the systems name, so that the build takes the personality.
    set(p->group_sets[0], gset::NAME, "GS1");
    set(p->group_sets[0], gset::MEMBER_COUNT, int16_t(1));
    section_count_set(*p, Section::group_sets, 1);
    set(p->groups[0], grp::NAME, "G1");
    section_count_set(*p, Section::groups, 1);
    set(p->conv_sets[0], vset::NAME, "VS1");
    set(p->conv_sets[0], vset::MEMBER_COUNT, int16_t(1));
    section_count_set(*p, Section::conv_sets, 1);
    set(p->conv_channels[0], vch::NAME, "CH1");
    set(p->conv_channels[0], vch::TX_FREQ, 851.0125);
    section_count_set(*p, Section::conv_channels, 1);
    set(p->trunked_sets[0], tset::NAME, "TRK1");
    set(p->trunked_sets[0], tset::MEMBER_COUNT, int16_t(3));
    section_count_set(*p, Section::trunked_sets, 1);
    // Gives 806.0125, 806.0375 and 806.0625. The three records match the member count of TRK1 and
    // the section count set below; change all three together.
    for (size_t f = 0; f < 3; ++f) {
      set(p->trunked_freqs[f], tfrq::TX_FREQ, 806.0125 + 0.025 * double(f));
      set(p->trunked_freqs[f], tfrq::OSC_SHIFT, uint8_t(1));
    }
    section_count_set(*p, Section::trunked_freqs, 3);
    set(p->options, opt::AGENCY_COUNT, uint16_t(8));
    image_init(*image);
    if (!image_build(ctx, *image, *p)) std::abort();  // a base that builds nothing
    image_trailer_append(*image);
    // The image never came from a file, so its loaded sizes are set by hand. The fuzz entry also
    // takes them as the upper end of the range it may overwrite.
    image->eeprom_loaded = image->eeprom_length;
    image->flash_loaded = image->flash_length;
  }
};

}  // namespace

// Input layout: the lowest bit of byte 0 picks EEPROM or flash, bytes 1 and 2 give a big-endian
// position, and the rest is the data to write there. Each run starts from a full copy of the base
// image, so no damage carries over from the input before.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Static, so the base is built on the first call only and the large objects are not allocated
  // again for every input.
  static Base base;
  static std::unique_ptr<ImageState> image = std::make_unique<ImageState>();
  static std::unique_ptr<Personality> out = std::make_unique<Personality>();
  if (size < 3) return 0;
  *image = *base.image;
  const bool eeprom = data[0] & 1;
  std::span<uint8_t> bytes =
      eeprom ? std::span<uint8_t>(image->eeprom) : std::span<uint8_t>(image->flash);
  const int loaded = eeprom ? image->eeprom_loaded : image->flash_loaded;
  // Entries take three bytes each, so this is the first EEPROM byte past the descriptor. Flash is
  // open to overwriting from offset 0.
  const int first = eeprom ? 3 * image->eeprom[2] + DESCRIPTOR_ENTRY_START : 0;
  // Also keeps the modulo below from dividing by zero.
  if (loaded <= first) return 0;
  // The modulo folds any 16-bit position into the range. With bytes 0x01 0x00 (256) and 100 bytes
  // available, the write starts at first + 56.
  const size_t at = size_t(first + (data[1] << 8 | data[2]) % (loaded - first));
  // Clipped so the copy ends within the loaded bytes. An input of exactly three bytes gives n = 0
  // and reads the base back unchanged.
  const size_t n = std::min(size - 3, size_t(loaded) - at);
  std::memcpy(bytes.data() + at, data + 3, n);
  CodecContext ctx = base.ctx;
  // The result is ignored because a refused image is as acceptable here as one that reads.
  image_to_personality(ctx, *image, *out, base.settings);
  return 0;
}
