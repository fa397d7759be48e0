// The key map table (48).
#include "radio/codec/tables/tables_keymap.h"

#include <algorithm>
#include <span>
#include <string>

#include "radio/codec/image/image_read.h"
#include "radio/codec/keypad/key_functions.h"
#include "radio/codec/tables/option_tables_util.h"
#include "shared/personality/personality.h"

namespace {

// Converts the key, knob, aux input and charger options of a personality to and from table 48. The
// writer and the reader both ask layout_of which option array and word list fit the radio type, so
// the two directions agree only when run with the same type. Each sub-block holds two control-unit
// bytes followed by four-byte records, whose second byte, R1, carries the function code. The
// writer emits records strictly in order, while the reader picks them by number and takes only R1
// from them.
struct KeyWord {
  const char* name;
  uint8_t code;
};

// Lookups scan from the front, so the leading empty entry makes code 0 resolve to position 0 and
// an empty name.
constexpr KeyWord KEY_FUNCTIONS_QVR1[] = {
    {"", 0},         {"XQP1S", 0x97}, {"EMER", 0x8C},  {"ENC1", 0x1A},  {"ENC2", 0x1C},
    {"GRPDN", 0xD9}, {"GRPUP", 0xD8}, {"HOME", 0x8F},  {"HKSW", 0xAC},  {"IHKSW", 0xAD},
    {"MAC1", 0xDC},  {"MAC2", 0xDD},  {"MAC3", 0xDE},  {"MAC4", 0xDF},  {"MAC5", 0xE0},
    {"MAC6", 0xE1},  {"MAC7", 0xE2},  {"MAC8", 0xE3},  {"MAC9", 0xE4},  {"MAC10", 0xE5},
    {"MNCLR", 0x90}, {"NODAT", 0xBB}, {"OPT1", 0xB6},  {"PVT", 0xB2},   {"PTT", 0x8A},
    {"SCAN", 0x92},  {"SPC", 0xA4},   {"ST0", 0x71},   {"ST1", 0x72},   {"ST2", 0x73},
    {"ST3", 0x74},   {"ST4", 0x75},   {"ST5", 0x76},   {"ST6", 0x77},   {"ST7", 0x78},
    {"ST8", 0x79},   {"ST9", 0x7A},   {"SYSDN", 0xD7}, {"SYSUP", 0xD6}, {"SYSGR", 0x9A},
    {"TALK", 0xBC},  {"TXPWR", 0xA9}, {"", 0},
};
// Positions in this list are handed out and taken back by the key_function_ functions, so an added
// or dropped entry shifts all that follow it.
static_assert(std::size(KEY_FUNCTIONS_QVR1) == 43);

// Names found in both lists have the same code in each. SPC and SYSGR exist only in the first
// list, and names such as MENU only here.
constexpr KeyWord KEY_FUNCTIONS_QVR2[] = {
    {"", 0},         {"BCKLT", 0xA5}, {"CONTR", 0xA6}, {"DISP", 0xA0},  {"DSKEY", 0xB3},
    {"XQP1S", 0x97}, {"EMER", 0x8C},  {"ENC1", 0x1A},  {"ENC2", 0x1C},  {"GRP", 0x99},
    {"GRPDN", 0xD9}, {"GRPUP", 0xD8}, {"HOME", 0x8F},  {"HKSW", 0xAC},  {"IHKSW", 0xAD},
    {"IND", 0x95},   {"MAC1", 0xDC},  {"MAC2", 0xDD},  {"MAC3", 0xDE},  {"MAC4", 0xDF},
    {"MAC5", 0xE0},  {"MAC6", 0xE1},  {"MAC7", 0xE2},  {"MAC8", 0xE3},  {"MAC9", 0xE4},
    {"MAC10", 0xE5}, {"MENU", 0x93},  {"MNCLR", 0x90}, {"MSG", 0xA2},   {"NODAT", 0xBB},
    {"OPT1", 0xB6},  {"OPT2", 0xB7},  {"PHN", 0x96},   {"PVT", 0xB2},   {"PTT", 0x8A},
    {"REV", 0xA8},   {"SCAN", 0x92},  {"SCANA", 0x9B}, {"SCAND", 0x9C}, {"SCNAD", 0xB8},
    {"SQLCH", 0xC1}, {"STAT", 0xA1},  {"ST0", 0x71},   {"ST1", 0x72},   {"ST2", 0x73},
    {"ST3", 0x74},   {"ST4", 0x75},   {"ST5", 0x76},   {"ST6", 0x77},   {"ST7", 0x78},
    {"ST8", 0x79},   {"ST9", 0x7A},   {"SYS", 0x98},   {"SYSDN", 0xD7}, {"SYSUP", 0xD6},
    {"TALK", 0xBC},  {"TXPWR", 0xA9}, {"", 0},
};
static_assert(std::size(KEY_FUNCTIONS_QVR2) == 58);

// How a radio type lays out table 48.
enum class Layout { taven, keys, groups };
// map is the option array whose elements 0..19 feed the slot records and element 20 the knob. The
// taven layout uses neither map nor words when table 48 is written or read.
struct KeyMapLayout {
  Layout layout;
  ArrayField<TextField> map;
  std::span<const KeyWord> words;
};

KeyMapLayout layout_of(int radio_type) {
  switch (radio_type) {
    case 'P':
      return {Layout::taven, opt::KEY_MAP_B, KEY_FUNCTIONS_QVR2};
    case 'D':
      return {Layout::keys, opt::KEY_MAP_A, KEY_FUNCTIONS_QVR1};
    case 'F':
    case 0x61:
      return {Layout::groups, opt::KEY_MAP_C, KEY_FUNCTIONS_QVR2};
    default:
      return {Layout::keys, opt::KEY_MAP_B, KEY_FUNCTIONS_QVR2};  // 'E', 0x60, others
  }
}

constexpr int TAVEN_RECORDS = 3;
// 20 slot records, the knob (20), four common records (21..24) and the charger (25). The writer
// must emit exactly this many, because the count is given to subblock_begin before any record goes
// out.
constexpr int KEY_RECORDS = 26;
constexpr int SLOT_RECORDS = 20;  // records 0..19 come from slots 0..19
constexpr int KNOB_RECORD = 20, CHARGER_RECORD = 25;
constexpr uint8_t FLAGS = 0x80, KNOB_FLAGS = 0x82;
constexpr uint8_t EMER_SECOND = 0x8E;
constexpr uint8_t CU_A = 6, CU_B = 7;  // fixed part: aux input on control unit A or B

// R2 of each slot record in the keys layout, by record number. Entry 3 is a placeholder, as that
// record is constant; the 0x00 of entry 7 is really written.
constexpr uint8_t KEYS_R2[SLOT_RECORDS] = {0x23, 0x30, 0x2A, 0x00, 0x39, 0x38, 0x37,
                                           0x00, 0x36, 0x35, 0x34, 0x94, 0x33, 0x32,
                                           0x31, 0x7F, 0x91, 0xD5, 0xD4, 0x8E};
constexpr int KEYS_CONSTANT_RECORD = 3;

// Map C: which records are constant, and R2 of the others.
constexpr bool GROUPS_CONSTANT[SLOT_RECORDS] = {true,  true,  true, true, false, false, false,
                                                false, true,  true, true, false, false, false,
                                                false, false, true, true, true,  false};
constexpr uint8_t GROUPS_R2[SLOT_RECORDS] = {0, 0,    0,    0,    0x00, 0x00, 0x00, 0x00, 0, 0,
                                             0, 0x94, 0x91, 0xD5, 0xD4, 0x7F, 0,    0,    0, 0x8E};
// Stands in R3 of all three records whatever their own functions are; only slot 4 decides.
constexpr uint8_t GROUPS_FOLLOW_R3 = 0xA3;  // records 4..6 when slot 4 is not "EMER"

constexpr uint8_t COMMON_RECORDS[4][4] = {{0x82, 0x81, 0x00, 0x00},
                                          {0x80, 0x8B, 0x00, 0x00},
                                          {0x80, 0x8C, 0x00, 0x8E},
                                          {0x80, 0xAD, 0x00, 0x00}};

// Vehicular charger function: its (R1, R2) by value 0..7 (0 and any other value: 90 94).
struct ChargerCode {
  uint8_t r1, r2;
};
// The codes in R1 differ from each other, which lets the reader recover the value from R1 alone.
constexpr ChargerCode CHARGER_CODES[] = {{0x90, 0x94}, {0xB6, 0x00}, {0x92, 0x00}, {0xB2, 0x00},
                                         {0xBC, 0x00}, {0xA9, 0x00}, {0xD6, 0xD4}, {0x00, 0x00}};
constexpr int CHARGER_RAMP_UP = 6;

constexpr const char* KNOB_NAMES[] = {"GRP", "SYS", "SYSGR"};
constexpr uint8_t KNOB_CODES[] = {0x82, 0x83, 0x84};

std::span<const KeyWord> words_of(int radio_type) {
  return layout_of(radio_type).words;
}

void record(TableOut& out, uint8_t r0, uint8_t r1, uint8_t r2, uint8_t r3) {
  out.u8(r0);
  out.u8(r1);
  out.u8(r2);
  out.u8(r3);
}

uint8_t control_unit_byte(const RadioOptionsBlock& o, U8Field f) {
  return bit_is_set(o, f, 0) ? CU_A : CU_B;
}

// Emits three records: one for each aux function, then a constant one that the reader ignores.
void write_taven(TableOut& out, const RadioOptionsBlock& o) {
  for (TextField f : {opt::AUX1_FUNCTION, opt::AUX2_FUNCTION}) {
    const uint8_t code = key_code_by_name(get(o, f));
    record(out, FLAGS, code, key_code_fix_emer(code, 0), 0);
  }
  record(out, FLAGS, 0x9E, 0xFF, 0x00);
}

// Emits all 26 records of the keys and groups layouts; the order of the calls is what gives each
// record its number.
void write_slot_records(TableOut& out, const RadioOptionsBlock& o, const KeyMapLayout& l,
                        int radio_type) {
  auto slot = [&](int k) { return get(o, l.map.at(size_t(k))); };
  for (int k = 0; k < SLOT_RECORDS; ++k) {
    // A constant record still takes its place so that later numbers hold. Its slot text is not
    // stored: on reading, R1 0xFF matches no word and the slot becomes empty.
    const bool constant = l.layout == Layout::keys ? k == KEYS_CONSTANT_RECORD : GROUPS_CONSTANT[k];
    if (constant) {
      record(out, FLAGS, 0xFF, 0x00, 0x00);
      continue;
    }
    const std::string name = slot(k);
    uint8_t r3 = key_emer_code(name);
    // With "EMER" in slot 4, records 4, 5 and 6 all get R3 0x8E. With "EMER" only in slot 5, all
    // three get 0xA3, although R1 of record 5 is still 0x8C.
    if (l.layout == Layout::groups && k >= 4 && k <= 6)
      r3 = key_emer_code(slot(4)) ? EMER_SECOND : GROUPS_FOLLOW_R3;
    // Record 7 keeps R3 at 0 even when its slot is "EMER".
    if (l.layout == Layout::groups && k == 7) r3 = 0;
    const uint8_t r2 = l.layout == Layout::keys ? KEYS_R2[k] : GROUPS_R2[k];
    record(out, FLAGS, key_function_code(name, radio_type), r2, r3);
  }
  const std::string knob = slot(KNOB_RECORD);
  // Any text other than "GRP" or "SYS", including none, is written as 0x84 and so reads back as
  // "SYSGR".
  uint8_t knob_code = KNOB_CODES[2];
  for (size_t i = 0; i < 2; ++i)
    if (knob == KNOB_NAMES[i]) knob_code = KNOB_CODES[i];
  record(out, KNOB_FLAGS, knob_code, 0, 0);
  for (const auto& r : COMMON_RECORDS) record(out, r[0], r[1], r[2], r[3]);
  const int charger = get(o, opt::VEHICULAR_CHARGER);
  // The bound check keeps a value above 7 from indexing past the array; 9, for example, is written
  // as 90 94 and reads back as 0.
  const ChargerCode c = CHARGER_CODES[charger < int(std::size(CHARGER_CODES)) ? charger : 0];
  record(out, FLAGS, c.r1, c.r2, 0);
}

// 0x90 and unknown codes give 0, and R1 0x00 gives 7.
int charger_from_code(uint8_t r1) {
  // The writer stores value 6 as 0xD6, which the loop below finds; 0xD8 is accepted as a second
  // code for the same value.
  if (r1 == 0xD8) return CHARGER_RAMP_UP;
  for (int v = 1; v < int(std::size(CHARGER_CODES)); ++v)
    if (CHARGER_CODES[v].r1 == r1) return v;
  return 0;
}

}  // namespace

// The match is exact, and a name missing from this type's list gives 0, the same as an empty name.
// "MENU" is 0x93 for type 'E' but 0 for 'D'.
uint8_t key_function_code(std::string_view name, int radio_type) {
  for (const KeyWord& w : words_of(radio_type))
    if (name == w.name) return w.code;
  return 0;
}

// Position 0 means both code 0 and a code not in the list, so callers cannot tell them apart;
// either way the name is empty.
int key_function_index_by_code(uint8_t code, int radio_type) {
  const std::span<const KeyWord> words = words_of(radio_type);
  for (size_t i = 0; i < words.size(); ++i)
    if (words[i].code == code) return int(i);
  return 0;
}

// The view points at a string literal, so it stays valid after the call. Positions outside the
// list give an empty name.
std::string_view key_function_name(int position, int radio_type) {
  const std::span<const KeyWord> words = words_of(radio_type);
  return position >= 0 && size_t(position) < words.size() ? words[size_t(position)].name : "";
}

uint8_t key_emer_code(std::string_view name) {
  return name == "EMER" ? EMER_SECOND : 0;
}

int table_write_key_map(CodecRun& run) {
  ImageState& im = run.image;
  const int type = run.ctx.radio_type;
  const KeyMapLayout l = layout_of(type);
  const RadioOptionsBlock& o = run.personality.options;
  // The record count depends on the layout, so the layout has to be known before the sub-block is
  // opened.
  if (!table_begin(im, TableId::key_map) ||
      !subblock_begin(im, TableId::key_map,
                      l.layout == Layout::taven ? TAVEN_RECORDS : KEY_RECORDS))
    return 0;
  TableOut out(im, TableId::key_map);
  // The two fixed bytes come before the records, aux 1 first; the reader fetches them by the same
  // order.
  out.u8(control_unit_byte(o, opt::AUX1_CONTROL_UNIT));
  out.u8(control_unit_byte(o, opt::AUX2_CONTROL_UNIT));
  if (l.layout == Layout::taven)
    write_taven(out, o);
  else
    write_slot_records(out, o, l, type);
  return 1;
}

int table_read_key_map(CodecRun& run) {
  int at;
  if (!table_read_open(run, TableId::key_map, TableNeed::required, at)) return 0;
  SubBlockView sb;
  if (!table_subblock_first(run, TableId::key_map, at, sb)) return 0;
  const SubBlockFields f{run.image, table_store(run.image, TableId::key_map), sb};
  RadioOptionsBlock& o = run.personality.options;
  const U8Field units[] = {opt::AUX1_CONTROL_UNIT, opt::AUX2_CONTROL_UNIT};
  for (int i = 0; i < 2; ++i) {
    const int v = f.fixed(i);
    // Only 6 sets the bit; 7 or any other byte clears it. A negative result leaves the option as
    // it was.
    if (v >= 0) bit_put(o, units[i], 0, v == CU_A);
  }
  const int type = run.ctx.radio_type;
  const KeyMapLayout l = layout_of(type);
  if (l.layout == Layout::taven) {
    const TextField aux[] = {opt::AUX1_FUNCTION, opt::AUX2_FUNCTION};
    for (int i = 0; i < 2; ++i) {
      const int r1 = f.record(i, 1);
      // Taven names come from KEY_FUNCTION_TABLE instead of the type's word list, matching the
      // writer's use of key_code_by_name.
      if (r1 >= 0) set(o, aux[i], KEY_FUNCTION_TABLE[size_t(key_index_by_code(uint8_t(r1)))]);
    }
    return 1;
  }
  // A sub-block with fewer than 20 records fills only the slots it has, and the remaining slots
  // keep their earlier text.
  for (int k = 0; k < std::min(sb.count, SLOT_RECORDS); ++k) {
    const int r1 = f.record(k, 1);
    if (r1 >= 0)
      set(o, l.map.at(size_t(k)),
          key_function_name(key_function_index_by_code(uint8_t(r1), type), type));
  }
  const int knob = f.record(KNOB_RECORD, 1);
  if (knob >= 0) {
    // Codes other than 0x82 and 0x83 fall back to "SYSGR", mirroring the writer's default.
    const char* name = KNOB_NAMES[2];
    for (size_t i = 0; i < 2; ++i)
      if (knob == KNOB_CODES[i]) name = KNOB_NAMES[i];
    set(o, l.map.at(KNOB_RECORD), name);
  }
  const int charger = f.record(CHARGER_RECORD, 1);
  if (charger >= 0) set(o, opt::VEHICULAR_CHARGER, uint8_t(charger_from_code(uint8_t(charger))));
  return 1;
}
