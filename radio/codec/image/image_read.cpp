// The read-back of one pair of loaded images: descriptor, table 17, band plan, read flags,
// the tables in read order and the count settling.
#include "radio/codec/image/image_read.h"

#include <algorithm>
#include <initializer_list>

#include "radio/codec/image/image_build.h"
#include "radio/codec/image/image_errors.h"
#include "radio/codec/image/sc_file.h"
#include "radio/codec/pools/band_plan.h"
#include "radio/codec/tables/table_codecs.h"
#include "shared/personality/personality.h"
#include "shared/personality/upgrade.h"

namespace {

constexpr int MIN_SLOTS = 2;  // tables 13 and 26 and at least one more
// The name in the descriptor: 8 of its 9 bytes.
constexpr int READ_NAME_WIDTH = 8;
// The low address bytes of slots 0 and 1.
constexpr int SLOT0_LOW = DESCRIPTOR_ENTRY_START + 2;
// With entries of 3 bytes starting at byte 20, the two low address bytes are 20 + 2 = 22 and 20 +
// 3 + 2 = 25.
constexpr int SLOT1_LOW = DESCRIPTOR_ENTRY_START + DESCRIPTOR_ENTRY_SIZE + 2;

bool one_of(int v, std::initializer_list<int> set) {
  return std::find(set.begin(), set.end(), v) != set.end();
}

// Runs one read position with error 36 and its table preset, so that a reader failing
// without a code of its own is reported with its table.
int read_position(CodecRun& run, int position) {
  run.image.error = IMAGE_ERROR_TABLE_READ;
  // Positions count from 1, so position 1 is READ_ORDER[0]; the range test keeps the index inside
  // the array.
  if (position >= 1 && position <= TABLE_COUNT)
    run.image.current_table = READ_ORDER[size_t(position - 1)].table;
  return table_read_dispatch(run, position);
}

// Returns 0 at the first failure with the error recorded but not shown, and with `p` possibly half
// rebuilt; image_to_personality does the reporting.
int read_tables(CodecRun& run) {
  ImageState& image = run.image;
  if (!descriptor_read(image)) return 0;
  // Runs after the descriptor check, so whatever it changes in the images comes after the CRC
  // comparison. A file that cannot be opened does not end the read.
  if (run.ctx.options.special_config)
    special_config_apply(run, run.ctx.options.special_config_name, SC_DIRECTION_READ);

  // Copies a fixed 8 bytes, zeros included, so the name needs no terminator in the image.
  const auto name_at = image.eeprom.begin() + DESCRIPTOR_NAME_OFFSET;
  const std::string name(name_at, name_at + READ_NAME_WIDTH);
  set(run.personality.header, hdr::NAME, name);

  if (!read_position(run, 1)) return 0;  // table 17: the counts and the band
  // The band plan and the flags are taken from the header that table 17 has just filled, so
  // neither can move above that read; both are set before the remaining tables are read.
  band_plan_setup(image, run.personality.header, run.ctx.radio_type);
  read_flags_compute(run.ctx, run.personality);
  // N limits the walk: an image with 50 slots runs positions 2 to 50 and never visits 51 to 69.
  for (int position = 2; position <= image.descriptor_slots; ++position)
    if (!read_position(run, position)) return 0;
  personality_counts_settle(run.personality);
  return 1;
}

}  // namespace

int descriptor_read(ImageState& image) {
  image.descriptor_slots = 0;
  // Keeps the length within the buffer, so that the comparisons against `loaded` below also bound
  // every access to the buffer.
  const int loaded = std::clamp(image.eeprom_loaded, 0, int(image.eeprom.size()));
  if (loaded < DESCRIPTOR_ENTRY_START) return image_error_set(image, IMAGE_ERROR_DESCRIPTOR_CRC);
  const uint8_t* d = image.eeprom.data();
  image.descriptor_header_length = d[0];
  image.entry_area_start = d[1];
  image.entry_size = d[3];
  image.descriptor_format = d[6];
  image.descriptor_revision = d[7];
  // Tested before N and the CRC, so an image in an early format is reported as such and not as a
  // damaged descriptor.
  if (image.descriptor_format < 2) return image_error_set(image, IMAGE_ERROR_BETA_FORMAT);

  const int n = d[2];
  // For N = 50 the fixed layout ends at 3 * 50 + 20 = 170. The layout bytes stored in the image
  // may describe a different end, so both have to lie within the loaded bytes.
  const int covered = DESCRIPTOR_ENTRY_SIZE * n + DESCRIPTOR_ENTRY_START;
  const int entries_end = image.entry_area_start + image.entry_size * n;
  if (n < MIN_SLOTS || n > TABLE_COUNT || covered > loaded || entries_end > loaded)
    return image_error_set(image, IMAGE_ERROR_DESCRIPTOR_CRC);

  image.descriptor_slots = n;
  image.eeprom_length = covered;
  image.flash_length = 0;
  image.eeprom[SLOT0_LOW] = 0xFF;
  image.eeprom[SLOT1_LOW] = 0xFF;
  // The CRC is stored high byte first: bytes 12 and 34 (hex) give 1234.
  const uint16_t stored = uint16_t(d[DESCRIPTOR_CRC_OFFSET] << 8 | d[DESCRIPTOR_CRC_OFFSET + 1]);
  if (descriptor_crc_compute(image) != stored) {
    // N is already in the state by now; it goes back to 0 so that a refused descriptor leaves no
    // slots to walk.
    image.descriptor_slots = 0;
    return image_error_set(image, IMAGE_ERROR_DESCRIPTOR_CRC);
  }
  return 1;
}

void read_flags_compute(CodecContext& ctx, Personality& p) {
  const int type = ctx.radio_type;
  const int band_index = get(p.header, hdr::BAND_INDEX);
  if (radio_is_kolib(type)) {
    ctx.tx_code_direct = 1;
    ctx.rx_code_partner = 0;
    set(p.options, opt::BAND_PLAN_FLAG, uint8_t(0));
    return;
  }
  // The split matters only for types 'E' and 'F': 'E' on split 5 gives tx_code_direct 1, on split
  // 4 it gives 0, while 'P' gives 1 on any split.
  const bool wide_split = one_of(ctx.band_split_code, {2, 3, 5, 8, 9, 11});
  ctx.tx_code_direct = type == 'P' || ((type == 'E' || type == 'F') && wide_split) ? 1 : 0;
  // Band index 5 on type 'P' keeps rx_code_partner at 1, on type 'E' it gives 0; index 1 gives 0
  // on both.
  const bool no_partner = band_index == 1 || ((band_index == 5 || band_index == 6) && type != 'P');
  ctx.rx_code_partner = no_partner ? 0 : 1;
}

int personality_counts_settle(Personality& p) {
  // Writing each count back through the accessors looks idle, but it is what brings a stored count
  // within its section's capacity.
  for (Section s : {Section::systems, Section::alt_tonelocks})
    section_count_set(p, s, section_count(p, s));
  for (SetKind k :
       {SetKind::group, SetKind::icall, SetKind::trunked, SetKind::conventional, SetKind::phone}) {
    const Section sets = set_section(k);
    const Section members = member_section(k);
    const int set_total = section_count(p, sets);
    section_count_set(p, sets, set_total);
    const int capacity = section_info(members).capacity;
    int sum = 0;
    for (int i = 0; i < set_total; ++i) {
      const std::span<uint8_t> rec = section_record(p, sets, i);
      // Earlier sets keep their members and later ones lose what no longer fits: with capacity
      // 100, counts 60, 50, 10 become 60, 40, 0. A negative count becomes 0. The upper bound
      // cannot go below 0, because each n is at most what was left.
      const int n = std::clamp(int(get(rec, setrec::MEMBER_COUNT)), 0, capacity - sum);
      set(rec, setrec::MEMBER_COUNT, int16_t(n));
      sum += n;
    }
    section_count_set(p, members, sum);
  }
  return 1;
}

int image_to_personality(CodecContext& ctx, ImageState& image, Personality& p,
                         const SettingsRecord& settings) {
  codec_message(ctx, MSG_STANDBY, "Converting Radio data to Personality file.");
  // Cleared here as well, because descriptor_read does so only after the layout has passed its
  // checks.
  image.flash_length = 0;
  // The defaults go in before any table is read, so a field that no table supplies still has a
  // defined value.
  personality_new_defaults(p, settings);
  CodecRun run{ctx, image, p};
  if (read_tables(run)) return 1;
  image_error_report(ctx, image);
  return 0;
}
