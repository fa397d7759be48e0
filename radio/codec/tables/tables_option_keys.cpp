// Table 18: option key codes, one sub-block of (key, value) pairs per system.
#include "radio/codec/tables/tables_option_keys.h"

#include <span>

#include "radio/codec/tables/set_tables_util.h"
#include "shared/personality/lookups.h"

namespace {

// Written with KEY_DECLARE_EMERGENCY when the system has an emergency to declare; otherwise the
// value is 0. The reader takes both values to mean that the key is available.
constexpr uint8_t EMERGENCY_DECLARED = 0x8F;
constexpr uint8_t FORMAT_PER_SYSTEM = 4;  // older images carry system 0's pairs only

// The position in each list is data: it is the choice stored in the system record, less one.
// Inserting or moving a code changes what stored choices mean. 0xBB is choice 7 here but choice 6
// in CODES_QVR2, which has no 0xA4.
constexpr uint8_t CODES_QVR1[] = {0x92, 0x9A, 0xB2, 0xBC, 0xA9, 0xA4, 0xBB, 0x97, 0xB3, 0x8F};
constexpr uint8_t CODES_QVR2[] = {0x92, 0x9A, 0xB2, 0xBC, 0xA9, 0xBB, 0x97, 0xB3, 0x8F, 0x95, 0x96};
constexpr uint8_t CODES_TAVEN[] = {0xB2, 0xBC, 0xBB, 0x95, 0x96, 0xA8, 0xAA, 0xAB, 0xAF,
                                   0x61, 0x62, 0x63, 0x64, 0x65, 0x97, 0xB3, 0x8F};

// The option buttons of one radio model.
struct OptionButtons {
  int radio_type;
  U8Field opt1;
  U8Field opt2;
  bool has_opt2;
  std::span<const uint8_t> codes;  // code of choice c at c - 1
  // 0 and 18 both lie outside the lists (CODES_TAVEN has 17 codes), so a choice that was not
  // recognised is written again as the key code itself.
  uint8_t unknown_choice;          // what a code outside the list reads back as
};

constexpr OptionButtons BUTTONS[] = {
    {'D', sys::OPT1_QVR1, sys::OPT2_QVR2, false, CODES_QVR1, 0},
    {'E', sys::OPT1_QVR2, sys::OPT2_QVR2, true, CODES_QVR2, 0},
    {'F', sys::OPT1_QVR2, sys::OPT2_QVR2, true, CODES_QVR2, 0},
    {'P', sys::OPT1_TAVEN, sys::OPT2_TAVEN, true, CODES_TAVEN, 18},
};

const OptionButtons* buttons_of(int radio_type) {
  for (const OptionButtons& b : BUTTONS)
    if (b.radio_type == radio_type) return &b;
  return nullptr;
}

// The system's field of a button, or nullptr when the model has no such button.
const U8Field* button_field(const OptionButtons& b, uint8_t key) {
  if (key == KEY_OPT1) return &b.opt1;
  if (key == KEY_OPT2 && b.has_opt2) return &b.opt2;
  return nullptr;
}

// Applies one (key, value) pair to system i.
void pair_apply(Personality& p, int i, int radio_type, uint8_t key, uint8_t value) {
  switch (key) {
    case KEY_DECLARE_EMERGENCY:
      // A set bit means the key is unavailable. Values 0 and 0x8F clear it, any other value sets
      // it.
      bit_put(p.options, opt::OPTIONS_980, 4, value != 0 && value != EMERGENCY_DECLARED);
      break;
    case KEY_CLEAR_EMERGENCY:
      bit_put(p.options, opt::SUPERVISORY_FLAGS, 0, value != 0);
      break;
    case KEY_OPT1:
    case KEY_OPT2:
      option_key_decode(p, i, radio_type, key, value);
      break;
    default:
      break;
  }
}

// Applies the pairs of sub-block sb to system i.
void pairs_apply(CodecRun& run, const SubBlockView& sb, int i) {
  const SubBlockFields f{run.image, table_store(run.image, TableId::option_keys), sb};
  for (int r = 0; r < sb.count; ++r) {
    // A pair with a negative half is dropped whole; narrowed to a byte, -1 would pass for 0xFF.
    const int key = f.record(r, 0), value = f.record(r, 1);
    if (key >= 0 && value >= 0)
      pair_apply(run.personality, i, run.ctx.radio_type, uint8_t(key), uint8_t(value));
  }
}

}  // namespace

uint8_t option_key_code(const Personality& p, int i, int radio_type, uint8_t key) {
  const OptionButtons* b = buttons_of(radio_type);
  const U8Field* field = b ? button_field(*b, key) : nullptr;
  if (!field || i < 0 || i >= SYSTEM_CAPACITY) return key;
  const int choice = get(p.systems[size_t(i)], *field);
  // Choice 6 on a 'D' gives codes[5], 0xA4. Choice 0 must be ruled out first, since choice - 1
  // would index before the list.
  return choice >= 1 && size_t(choice) <= b->codes.size() ? b->codes[size_t(choice - 1)] : key;
}

void option_key_decode(Personality& p, int i, int radio_type, uint8_t key, uint8_t code) {
  const OptionButtons* b = buttons_of(radio_type);
  const U8Field* field = b ? button_field(*b, key) : nullptr;
  if (!field || i < 0 || i >= SYSTEM_CAPACITY) return;
  // Stands unless a code matches. Neither key code is in any list, so a choice that was written as
  // the key itself ends up here.
  uint8_t choice = b->unknown_choice;
  for (size_t c = 0; c < b->codes.size(); ++c)
    if (b->codes[c] == code) {
      choice = uint8_t(c + 1);
      break;
    }
  set(p.systems[size_t(i)], *field, choice);
}

int system_set_flag(const Personality& p, int i) {
  if (i < 0 || i >= section_count(p, Section::systems)) return 0;
  if (system_is_conv(p, i)) return !text_empty(p.options, opt::QZSTAR_EMERGENCY_CHANNEL);
  const int set = system_group_set_index(p, i);
  // The test for LOOKUP_NONE must come first, as it guards the index into group_sets.
  return set != LOOKUP_NONE && !text_empty(p.group_sets[size_t(set)], gset::EMERGENCY_GROUP);
}

int table_write_option_keys(CodecRun& run) {
  ImageState& image = run.image;
  const Personality& p = run.personality;
  const int type = run.ctx.radio_type;
  const bool declare = !bit_is_set(p.options, opt::OPTIONS_980, 4);
  const bool clear = !bit_is_set(p.options, opt::SUPERVISORY_FLAGS, 0);
  // True also for radio types without an entry in BUTTONS; their button pairs carry the key code
  // as the value.
  const bool opt2 = type != 'D';
  // The count goes into the sub-block header before the pairs, so it must match the conditions in
  // the loop below. An 'E' with both emergency keys has 4 pairs, a 'D' with neither has 1.
  const int pairs = 1 + (opt2 ? 1 : 0) + (declare ? 1 : 0) + (clear ? 1 : 0);
  if (!table_begin(image, TableId::option_keys)) return 0;
  TableOut out(image, TableId::option_keys);
  const int systems = section_count(p, Section::systems);
  for (int i = 0; i < systems; ++i) {
    if (!subblock_begin(image, TableId::option_keys, uint8_t(pairs))) return 0;
    if (declare &&
        !(out.u8(KEY_DECLARE_EMERGENCY) && out.u8(system_set_flag(p, i) ? EMERGENCY_DECLARED : 0)))
      return 0;
    if (clear && !(out.u8(KEY_CLEAR_EMERGENCY) && out.u8(0))) return 0;
    if (!out.u8(KEY_OPT1) || !out.u8(option_key_code(p, i, type, KEY_OPT1))) return 0;
    if (opt2 && !(out.u8(KEY_OPT2) && out.u8(option_key_code(p, i, type, KEY_OPT2)))) return 0;
  }
  return 1;
}

int table_read_option_keys(CodecRun& run) {
  Personality& p = run.personality;
  // A sub-block without the emergency pairs leaves both keys unavailable.
  bit_put(p.options, opt::OPTIONS_980, 4, true);
  bit_put(p.options, opt::SUPERVISORY_FLAGS, 0, true);
  int at = -1;
  if (!table_read_open(run, TableId::option_keys, TableNeed::optional, at)) return 0;
  // An absent table is no error: the button choices stay as they were and both emergency keys are
  // unavailable.
  if (at < 0) return 1;
  const int systems = section_count(p, Section::systems);
  SubBlockView sb;
  if (run.image.descriptor_format >= FORMAT_PER_SYSTEM) {
    for (int i = 0; i < systems; ++i) {
      // Fails when the table has fewer sub-blocks than there are systems. The systems before that
      // one have already been changed.
      if (!subblock_step(run, TableId::option_keys, at, i, sb)) return 0;
      pairs_apply(run, sb, i);
    }
    return 1;
  }
  if (systems == 0) return 1;
  if (!table_subblock_first(run, TableId::option_keys, at, sb)) return 0;
  pairs_apply(run, sb, 0);
  const int type = run.ctx.radio_type;
  // Starts at 0, so these choices also replace what system 0's pairs just stored. On a 'P' each
  // system gets 2 or 3; on 'E' and 'F' only conventional systems are set, and the trunked ones
  // keep their choice.
  for (int i = 0; i < systems; ++i) {
    const bool conv = system_is_conv(p, i);
    if (type == 'P') set(p.systems[size_t(i)], sys::OPT1_TAVEN, uint8_t(conv ? 2 : 3));
    if ((type == 'E' || type == 'F') && conv) set(p.systems[size_t(i)], sys::OPT1_QVR2, uint8_t(2));
  }
  return 1;
}
