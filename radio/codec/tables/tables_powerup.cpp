// Power-up and display options.
#include "radio/codec/tables/tables_powerup.h"

#include <utility>

#include "radio/codec/image/image_read.h"
#include "radio/codec/tables/option_tables_util.h"
#include "shared/personality/lookups.h"

namespace {

constexpr uint8_t TAVEN = 'P';
constexpr uint8_t KOLIB_A = 0x60, KOLIB_B = 0x61;
constexpr int SMALL_FLASH = 2;  // a flash size code without the extra two variants

// Bits of power_up_flags (options +982).
constexpr int PU_SYSTEM = 0, PU_CONTRAST = 1, PU_BIT2 = 2, PU_BIT3 = 3, PU_BIT4 = 4, PU_BIT5 = 5,
              PU_BIT6 = 6;
// Bits of options_980 and options_992.
constexpr int O980_BIT1 = 1, O980_BIT5 = 5, O980_BIT6 = 6;
constexpr int O992_BIT4 = 4, O992_BIT5 = 5;

constexpr uint8_t F0_SET = 0x0F;
// Contrast bytes for when no contrast of the user's own is in force. On a Taven the fixed value is
// used even if PU_CONTRAST is set.
constexpr uint8_t R5_TAVEN = 0x80, R5_KOLIB = 0x22, R5_OTHER = 0x55;
constexpr uint8_t R6_TAVEN = 0x80;

// R7 flag bits and the power-up condition that sets each.
struct FlagBit {
  uint8_t r7;
  U8Field field;
  int bit;
  int needs_bit;  // also this bit of the same byte; -1 for none
};
// Both directions use this table. 0x80, for example, is written only if PU_BIT2 and PU_BIT3 are
// both set, and on reading it sets PU_BIT2 only if PU_BIT3 is already set.
constexpr FlagBit R7_FLAGS[] = {
    {0x80, opt::POWER_UP_FLAGS, PU_BIT2, PU_BIT3}, {0x40, opt::POWER_UP_FLAGS, PU_BIT6, PU_BIT5},
    {0x08, opt::OPTIONS_980, O980_BIT5, -1},       {0x04, opt::OPTIONS_980, O980_BIT6, -1},
    {0x02, opt::POWER_UP_FLAGS, PU_BIT4, -1},
};

// Record fields.
constexpr int R_SYSTEM = 0, R_MEMBER = 1, R_BACKLIGHT = 4, R_CONTRAST = 5, R_FLAGS = 7,
              R_MIN_VOLUME = 8, R_MIN_ALERT = 9, R_MAX_ALERT = 10;

bool kolib(int type) {
  return type == KOLIB_A || type == KOLIB_B;
}

// R0 and R1: the power-up system and its group or channel position.
void power_up_position(Personality& p, int& system, int& member) {
  const RadioOptionsBlock& o = p.options;
  system = member = 0;
  if (!bit_is_set(o, opt::POWER_UP_FLAGS, PU_SYSTEM)) return;
  const std::string name = get(o, opt::POWER_UP_SYSTEM);
  system = name.empty() ? LOOKUP_NONE : system_index_by_name(p, name);
  if (system == LOOKUP_NONE) {
    member = LOOKUP_NONE;
    return;
  }
  const std::string group = get(o, opt::POWER_UP_GROUP);
  if (system_is_trunked_at(p, system)) {
    const int set = system_group_set_index(p, system);
    // A trunked system without a group set gets member 0, since there is no list to search.
    member = set == LOOKUP_NONE ? 0 : group_index(p, set, group, 1);
  } else {
    member = conv_channel_index(p, system_conv_set_index(p, system), group, 1);
  }
}

}  // namespace

// One record is written for each selector, in this order. The first depends on the model, and the
// reader uses only that first record, so the order matters.
std::vector<uint8_t> powerup_display_selectors(int radio_type, int flash_size_code) {
  if (radio_type == TAVEN) return {3, 2};
  if (radio_type == KOLIB_A) return {4};
  if (radio_type == KOLIB_B) return {6};
  const uint8_t first = radio_type == 'D' ? 1 : radio_type == 'F' ? 5 : 0;
  if (flash_size_code == SMALL_FLASH) return {first};
  return {first, 3, 2};
}

// Appends one 14-byte record. The records of a table differ only in their last byte, the selector;
// the rest is worked out again from the same options each time.
int table_write_powerup_display_entry(CodecRun& run, uint8_t selector) {
  Personality& p = run.personality;
  const RadioOptionsBlock& o = p.options;
  const int type = run.ctx.radio_type;
  int system, member;
  power_up_position(p, system, member);

  // The two contrast levels count from 1 and share a byte, inverted in the high half and normal in
  // the low half. Inverted 3 and normal 5 give 2 * 16 + 4 = 0x24, which the reader splits back
  // into 3 and 5.
  uint8_t contrast;
  if (type == TAVEN)
    contrast = R5_TAVEN;
  else if (bit_is_set(o, opt::POWER_UP_FLAGS, PU_CONTRAST))
    contrast = uint8_t((get(o, opt::INVERTED_CONTRAST) - 1) * 16 +
                       ((get(o, opt::NORMAL_CONTRAST) - 1) & 0x0F));
  else
    contrast = kolib(type) ? R5_KOLIB : R5_OTHER;

  uint8_t flags = 0;
  for (const FlagBit& b : R7_FLAGS)
    if (bit_is_set(o, b.field, b.bit) && (b.needs_bit < 0 || bit_is_set(o, b.field, b.needs_bit)))
      flags |= b.r7;

  // The order is the record layout: the R_ constants above are positions in this array, so moving
  // an element here means changing its constant too.
  const uint8_t record[14] = {position_index_byte(system),
                              position_index_byte(member),
                              0,
                              0,
                              get(o, opt::BACKLIGHT_BRIGHTNESS),
                              contrast,
                              uint8_t(type == TAVEN ? R6_TAVEN : 0),
                              flags,
                              get(o, opt::MIN_VOLUME),
                              get(o, opt::MIN_ALERT_VOLUME),
                              get(o, opt::MAX_ALERT_VOLUME),
                              0,
                              0,
                              selector};
  return image_put_bytes(run.image, table_store(run.image, TableId::powerup_display), record);
}

int table_write_powerup_display(CodecRun& run) {
  ImageState& im = run.image;
  const RadioOptionsBlock& o = run.personality.options;
  // Worked out before the sub-block begins, because its header takes the number of records.
  const std::vector<uint8_t> selectors =
      powerup_display_selectors(run.ctx.radio_type, run.ctx.flash_size_code);
  if (!table_begin(im, TableId::powerup_display) ||
      !subblock_begin(im, TableId::powerup_display, uint8_t(selectors.size())))
    return 0;
  TableOut out(im, TableId::powerup_display);
  // The two fixed bytes must go out before the first record; the reader fetches them with fixed(0)
  // and fixed(1).
  out.u8(bit_is_set(o, opt::OPTIONS_980, O980_BIT1) ? F0_SET : 0);
  out.u8(bit_is_set(o, opt::OPTIONS_992, O992_BIT4) && bit_is_set(o, opt::OPTIONS_992, O992_BIT5)
             ? 2
             : 1);
  for (uint8_t selector : selectors)
    if (!table_write_powerup_display_entry(run, selector)) return 0;
  return 1;
}

int table_read_powerup_display(CodecRun& run) {
  int at;
  if (!table_read_open(run, TableId::powerup_display, TableNeed::required, at)) return 0;
  SubBlockView sb;
  if (!table_subblock_first(run, TableId::powerup_display, at, sb)) return 0;
  const SubBlockFields f{run.image, table_store(run.image, TableId::powerup_display), sb};
  Personality& p = run.personality;
  RadioOptionsBlock& o = p.options;

  // A negative result means the byte could not be read, and the option then keeps its present
  // value.
  const int f0 = f.fixed(0), f1 = f.fixed(1);
  if (f0 >= 0) bit_put(o, opt::OPTIONS_980, O980_BIT1, f0 == F0_SET);
  // The writer stores 2 only if bits 4 and 5 are both set. Only bit 4 is changed here; bit 5 stays
  // as it is.
  if (f1 >= 0) bit_put(o, opt::OPTIONS_992, O992_BIT4, f1 == 2);

  // The power-up system and its member; an index the personality does not hold is none.
  std::string system, member;
  const int s = f.record(0, R_SYSTEM, LOOKUP_NONE);
  // The table does not carry PU_SYSTEM, so the flag must be in the options before this reader
  // runs. The test is needed because the writer stores index 0 when the flag is off, which would
  // otherwise read back as the first system.
  if (bit_is_set(o, opt::POWER_UP_FLAGS, PU_SYSTEM)) system = system_name_at_index(p, s);
  if (!system.empty()) {
    // The member index counts within the system's own set, so it means something only once the
    // system is known. With no system, both names are stored empty.
    const int r1 = f.record(0, R_MEMBER, LOOKUP_NONE);
    if (r1 != LOOKUP_NONE)
      member = system_is_trunked_at(p, s)
                   ? set_member_name(p, SetKind::group, system_group_set_index(p, s), r1)
                   : set_member_name(p, SetKind::conventional, system_conv_set_index(p, s), r1);
  }
  set(o, opt::POWER_UP_SYSTEM, system);
  set(o, opt::POWER_UP_GROUP, member);

  const int backlight = f.record(0, R_BACKLIGHT);
  if (backlight >= 0) set(o, opt::BACKLIGHT_BRIGHTNESS, uint8_t(backlight));
  // Split only under the conditions in which the writer packed the user's levels. Otherwise the
  // byte is a model default, and 0x55 would be stored as level 6 for both.
  const int contrast = f.record(0, R_CONTRAST);
  if (contrast >= 0 && run.ctx.radio_type != TAVEN &&
      bit_is_set(o, opt::POWER_UP_FLAGS, PU_CONTRAST)) {
    set(o, opt::INVERTED_CONTRAST, uint8_t(contrast / 16 + 1));
    set(o, opt::NORMAL_CONTRAST, uint8_t((contrast & 0x0F) + 1));
  }
  // Flags are only ever set back, and the paired ones only when their partner is set.
  const int flags = f.record(0, R_FLAGS, 0);
  // The partner bits PU_BIT3 and PU_BIT5 are not in the record, so they too must be restored
  // before this table is read.
  for (const FlagBit& b : R7_FLAGS)
    if ((flags & b.r7) && (b.needs_bit < 0 || bit_is_set(o, b.field, b.needs_bit)))
      bit_put(o, b.field, b.bit, true);

  constexpr std::pair<int, U8Field> VOLUMES[] = {{R_MIN_VOLUME, opt::MIN_VOLUME},
                                                 {R_MIN_ALERT, opt::MIN_ALERT_VOLUME},
                                                 {R_MAX_ALERT, opt::MAX_ALERT_VOLUME}};
  // Each volume is handled by itself: one that cannot be read keeps its old value and does not
  // stop the others.
  for (const auto& [i, field] : VOLUMES) {
    const int v = f.record(0, i);
    if (v >= 0) set(o, field, uint8_t(v));
  }
  return 1;
}
