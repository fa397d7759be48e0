// The documented list of what the image tables normalise or drop on read-back.
//
// A read-back starts from the new-personality defaults; a field no table carries for the
// radio type and image level comes back as its default. Image levels 1, 2 and 3 write
// positions 1..50, 1..52 and 1..54 only, so tables 51 and 52 need level 2, tables 53 and
// 54 level 3, and tables 55 to 66 level 4. Each row says what comes back instead of the
// source's value; together they are everything in which a read-back differs from its
// source for the fixtures of the round trip.
//
// Two mappings lose a value outside its field's domain, so that such a source builds
// differently a second time; the fixtures keep to the domains: an agency count that is not
// even (table 4 reads 2 x its record count back) and siren flags 2 bit 7 (table 54 writes it
// but does not read it back).
#include "radio/codec/tables/catalogue_normalise_testutil.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <tuple>

#include "radio/codec/image/image_build.h"
#include "radio/codec/keypad/key_functions.h"
#include "radio/codec/tables/keystroke_keywords.h"
#include "radio/codec/tables/tables_keymap.h"
#include "radio/codec/tables/tables_knob.h"
#include "shared/personality/lookups.h"
#include "shared/personality/upgrade.h"

namespace {

using Opts = RadioOptionsBlock;

bool taven(const ReadBackCase& c) {
  return c.radio_type == 'P';
}
bool kolib(const ReadBackCase& c) {
  return c.radio_type == 0x60 || c.radio_type == 0x61;
}
bool written(const ReadBackCase& c, int position) {
  return position <= image_level_slots(c.level);
}

template <class F>
void reset(Opts& w, const Opts& d, F f) {
  set(w, f, get(d, f));
}
template <class F>
void reset_all(Opts& w, const Opts& d, ArrayField<F> a) {
  for (size_t i = 0; i < a.count; ++i) reset(w, d, a.at(i));
}
void reset_bytes(Opts& w, const Opts& d, size_t off, size_t n) {
  std::copy_n(d.b.begin() + long(off), n, w.b.begin() + long(off));
}
void reset_bits(Opts& w, const Opts& d, U8Field f, uint8_t bits) {
  set(w, f, uint8_t((get(w, f) & ~bits) | (get(d, f) & bits)));
}

constexpr double DUPLEX_800 = 45.0;  // MHz between TX and RX in the 800 MHz band

// ---- container, sets and members --------------------------------------------------------------
void name_padded(Personality& w, const Personality&, const ReadBackCase&) {
  std::string n = get(w.header, hdr::NAME).substr(0, 8);
  n.resize(8, ' ');
  set(w.header, hdr::NAME, n);
}

void kolib_band_plan(Personality& w, const Personality&, const ReadBackCase& c) {
  if (kolib(c)) set(w.options, opt::BAND_PLAN_FLAG, uint8_t(0));
}

void member_numbers(Personality& w, const Personality&, const ReadBackCase&) {
  constexpr int PRESETS = opt::PROGRAMMABLE_CALL_COUNT;
  for (int s = 0; s < section_count(w, Section::group_sets); ++s) {
    const MemberRange r = set_members(w, SetKind::group, s);
    for (int i = 0; i < r.count; ++i)
      set(w.groups[size_t(r.first + i)], grp::NUMBER, uint8_t(i + 1));
  }
  for (int s = 0; s < section_count(w, Section::conv_sets); ++s) {
    const MemberRange r = set_members(w, SetKind::conventional, s);
    for (int i = 0; i < r.count; ++i)
      set(w.conv_channels[size_t(r.first + i)], vch::NUMBER, uint8_t(i + 1));
  }
  for (int s = 0; s < section_count(w, Section::call_sets); ++s) {
    const MemberRange r = set_members(w, SetKind::icall, s);
    for (int i = 0; i < r.count; ++i) {
      IndividualCallRecord& call = w.calls[size_t(r.first + i)];
      set(call, call::NUMBER, uint8_t(i + 1 + PRESETS));
      set(call, call::CALL_TYPE, call.b[10] == 1 ? "All Call" : "Ind Call");
    }
  }
  for (int s = 0; s < section_count(w, Section::phone_sets); ++s) {
    const MemberRange r = set_members(w, SetKind::phone, s);
    for (int i = 0; i < r.count; ++i)
      set(w.phone_calls[size_t(r.first + i)], pcall::NUMBER, uint8_t(i + 1 + PRESETS));
  }
}

void set_band_codes(Personality& w, const Personality&, const ReadBackCase&) {
  const uint8_t band = get(w.header, hdr::BAND_CODE);
  for (int s = 0; s < section_count(w, Section::trunked_sets); ++s)
    set(w.trunked_sets[size_t(s)], tset::BAND_CODE, band);
  for (int s = 0; s < section_count(w, Section::conv_sets); ++s)
    set(w.conv_sets[size_t(s)], vset::BAND_CODE, band);
}

// The 800 MHz trunked channels carry no receive frequency: it comes back as TX + 45 MHz.
void trunked_rx(Personality& w, const Personality&, const ReadBackCase&) {
  for (int f = 0; f < section_count(w, Section::trunked_freqs); ++f) {
    TrunkedFrequencyRecord& r = w.trunked_freqs[size_t(f)];
    const double tx = get(r, tfrq::TX_FREQ);
    if (get(r, tfrq::RX_FREQ) == 0.0 && tx != 0.0) set(r, tfrq::RX_FREQ, tx + DUPLEX_800);
  }
}

// Tone Tonelock codes come back right-aligned in five characters; empty outside addresses
// come back as "00".
void tonelock_texts(Personality& w, const Personality&, const ReadBackCase&) {
  auto align = [](auto& rec, TextField f) {
    std::string t = get(rec, f);
    if (t.find('.') != std::string::npos && t.size() < 5)
      set(rec, f, std::string(5 - t.size(), ' ') + t);
  };
  for (int c = 0; c < section_count(w, Section::conv_channels); ++c) {
    ConventionalChannelRecord& r = w.conv_channels[size_t(c)];
    align(r, vch::TX_TONELOCK);
    align(r, vch::RX_TONELOCK);
    for (TextField f : {vch::TX_OUTSIDE_ADDRESS, vch::RX_OUTSIDE_ADDRESS})
      if (get(r, f).empty()) set(r, f, "00");
  }
  for (AltTonelockRecord& a : w.alt_tonelocks) {
    align(a, atl::TX_CODE);
    align(a, atl::RX_CODE);
  }
}

// ---- option tables of the other families ------------------------------------------------------
void power_up_system(Personality& w, const Personality&, const ReadBackCase&) {
  if (bit_is_set(w.options, opt::POWER_UP_FLAGS, 0)) return;
  set(w.options, opt::POWER_UP_SYSTEM, "");
  set(w.options, opt::POWER_UP_GROUP, "");
}

void knob_defaults(Personality& w, const Personality&, const ReadBackCase&) {
  table_write_knobs_check(w);
}

void macro_keywords(Personality& w, const Personality&, const ReadBackCase&) {
  for (int m = 0; m < opt::MACRO_COUNT; ++m)
    for (int s = 0; s < opt::MACRO_STEPS; ++s) {
      const std::string step = get(w.options, opt::macro_step(m, s));
      if (step.empty()) break;
      const int k = keystroke_keyword_index(option_keyword_code(step));
      if (k >= 0) set(w.options, opt::macro_keyword(m, s), uint8_t(k));
    }
}

void taven_option_buttons(Personality& w, const Personality&, const ReadBackCase& c) {
  constexpr uint8_t NOT_LISTED = 18;  // a Taven option button code not in its list
  if (!taven(c)) return;
  for (int s = 0; s < section_count(w, Section::systems); ++s)
    for (U8Field f : {sys::OPT1_TAVEN, sys::OPT2_TAVEN}) {
      const uint8_t v = get(w.systems[size_t(s)], f);
      if (v == 0 || v > 17) set(w.systems[size_t(s)], f, NOT_LISTED);
    }
}

// The wide scan table (47, with system scan on) carries the cells that are 1 among the
// systems in use; the read-back holds those and 0 elsewhere (the file writer puts the 2s of
// the cells that do not apply back).
void wide_scan(Personality& w, const Personality&, const ReadBackCase&) {
  if (!bit_is_set(w.options, opt::OPTIONS_980, 5)) return;
  const int n = section_count(w, Section::systems);
  for (int i = 0; i < WideScanMatrix::N; ++i)
    for (int j = 0; j < WideScanMatrix::N; ++j)
      w.wide_scan.at(i, j) =
          i < n && j < n && w.wide_scan.at(i, j) == WideScanMatrix::ON ? WideScanMatrix::ON : 0;
}

void sg_keys(Personality& w, const Personality& d, const ReadBackCase& c) {
  if (taven(c) && written(c, 53)) return;
  reset_all(w.options, d.options, opt::SG_KEY_SYSTEM);
  reset_all(w.options, d.options, opt::SG_KEY_GROUP);
}

void status_tables(Personality& w, const Personality& d, const ReadBackCase& c) {
  if (written(c, 55)) return;
  reset_all(w.options, d.options, opt::STATUS_ID);
  reset_all(w.options, d.options, opt::MESSAGE_ID);
  reset_all(w.options, d.options, opt::STATUS_ALIAS);
  reset_all(w.options, d.options, opt::MESSAGE_ALIAS);
}

// ---- table 48 ----------------------------------------------------------------------------------
// The radio's own map comes back through its keyword list (names not listed, and the slots
// of constant records, empty); slot 20 as "GRP", "SYS" or "SYSGR"; slots 21..26 and the other
// maps as defaults. The Taven radio has no map: its aux inputs come back through the keypad
// table, its charger function as the default. Only bit 0 of the control-unit bytes is
// carried.
void key_maps(Personality& w, const Personality& d, const ReadBackCase& c) {
  Opts& o = w.options;
  const int t = c.radio_type;
  const bool groups = t == 'F' || t == 0x61;
  const ArrayField<TextField>* own = taven(c)   ? nullptr
                                     : t == 'D' ? &opt::KEY_MAP_A
                                     : groups   ? &opt::KEY_MAP_C
                                                : &opt::KEY_MAP_B;
  for (const ArrayField<TextField>* m : {&opt::KEY_MAP_A, &opt::KEY_MAP_B, &opt::KEY_MAP_C}) {
    if (m != own) {
      reset_all(o, d.options, *m);
      continue;
    }
    constexpr bool GROUP_CONSTANT[20] = {1, 1, 1, 1, 0, 0, 0, 0, 1, 1,
                                         1, 0, 0, 0, 0, 0, 1, 1, 1, 0};
    for (size_t k = 0; k < 20; ++k) {
      const bool constant = groups ? GROUP_CONSTANT[k] : k == 3;
      const std::string name = get(o, m->at(k));
      set(o, m->at(k),
          constant
              ? ""
              : key_function_name(key_function_index_by_code(key_function_code(name, t), t), t));
    }
    const std::string knob = get(o, m->at(20));
    set(o, m->at(20), knob == "GRP" || knob == "SYS" ? knob : "SYSGR");
    for (size_t k = 21; k < m->count; ++k) reset(o, d.options, m->at(k));
  }
  for (TextField f : {opt::AUX1_FUNCTION, opt::AUX2_FUNCTION}) {
    if (taven(c))
      set(o, f, KEY_FUNCTION_TABLE[size_t(key_index_by_code(key_code_by_name(get(o, f))))]);
    else
      reset(o, d.options, f);
  }
  if (taven(c) || get(o, opt::VEHICULAR_CHARGER) > 7)
    set(o, opt::VEHICULAR_CHARGER, taven(c) ? get(d.options, opt::VEHICULAR_CHARGER) : uint8_t(0));
  for (U8Field f : {opt::AUX1_CONTROL_UNIT, opt::AUX2_CONTROL_UNIT})
    reset_bits(o, d.options, f, 0xFE);
}

// ---- table 50 ----------------------------------------------------------------------------------
// Taven only: an output comes back with its output number's low three bits and its polarity
// when its record is written, as the default when not; alarm modes above 3 as 0. Other
// radios: every output field as the default, both alarm modes 3.
void outputs(Personality& w, const Personality& d, const ReadBackCase& c) {
  Opts& o = w.options;
  const Opts src = o;
  for (U8Field f : {opt::PA_OUTPUT, opt::DUAL_CONTROL_SPEAKER_OUTPUT, opt::EXT_ALARM_OUTPUT,
                    opt::EXT_SPEAKER_OUTPUT, opt::EXT_ALARM2_OUTPUT, opt::TAVEN_OUTPUT_FLAGS,
                    opt::EXTERNAL_MUTE})
    reset(o, d.options, f);
  reset_bits(o, d.options, opt::DATA_FLAGS, 0xC0);
  set(o, opt::EXT_ALARM_MODE, uint8_t(3));
  set(o, opt::EXT_ALARM2_MODE, uint8_t(3));
  if (!taven(c)) return;
  const uint8_t flags = get(src, opt::TAVEN_OUTPUT_FLAGS), data = get(src, opt::DATA_FLAGS);
  auto carry = [&](U8Field out, U8Field flag_field, int high_bit, int enable_bit) {
    set(o, out, uint8_t(get(src, out) & 7));
    if ((get(src, flag_field) >> high_bit) & 1) bit_put(o, flag_field, high_bit, true);
    if (enable_bit >= 0) bit_put(o, flag_field, enable_bit, true);
  };
  for (auto [mode, out, bit] : {std::tuple{opt::EXT_ALARM_MODE, opt::EXT_ALARM_OUTPUT, 6},
                                std::tuple{opt::EXT_ALARM2_MODE, opt::EXT_ALARM2_OUTPUT, 7}}) {
    const uint8_t m = get(src, mode);
    if (m == 3) continue;
    set(o, mode, uint8_t(m > 3 ? 0 : m));
    carry(out, opt::TAVEN_OUTPUT_FLAGS, bit, -1);
  }
  if (flags & 0x20) carry(opt::EXT_SPEAKER_OUTPUT, opt::TAVEN_OUTPUT_FLAGS, 3, 5);
  if (flags & 0x04) carry(opt::PA_OUTPUT, opt::TAVEN_OUTPUT_FLAGS, 0, 2);
  if (data & 0x80) carry(opt::DUAL_CONTROL_SPEAKER_OUTPUT, opt::DATA_FLAGS, 6, 7);
  if (get(src, opt::EXTERNAL_MUTE) & 1)
    set(o, opt::EXTERNAL_MUTE, uint8_t(get(src, opt::EXTERNAL_MUTE) & 0x07));
}

// ---- tables 51 and 52 ---------------------------------------------------------------------------
// The low 16 bits of the attack delay, encryption flag bits 0..2, key size 16 or 8, the key
// banks (level 2 on); the cue data as two upper-case digits of their value's low byte
// (level 2 on, not for the Kolib radios).
void secuvox(Personality& w, const Personality& d, const ReadBackCase& c) {
  Opts& o = w.options;
  if (!written(c, 51)) {
    for (U8Field f : {opt::SECUVOX_FLAGS, opt::KEY_SIZE, opt::MAX_KEY_BANK}) reset(o, d.options, f);
    reset(o, d.options, opt::TX_ATTACK_DELAY);
  } else {
    set(o, opt::TX_ATTACK_DELAY, uint32_t(get(o, opt::TX_ATTACK_DELAY) & 0xFFFF));
    set(o, opt::SECUVOX_FLAGS,
        uint8_t(get(d.options, opt::SECUVOX_FLAGS) | (get(o, opt::SECUVOX_FLAGS) & 7)));
    set(o, opt::KEY_SIZE, uint8_t(get(o, opt::KEY_SIZE) == 16 ? 16 : 8));
  }
  for (size_t i = 0; i < opt::CUE_DATA.count; ++i) {
    if (!written(c, 52) || kolib(c)) {
      reset(o, d.options, opt::CUE_DATA.at(i));
      continue;
    }
    const int v = hex_parse(get(o, opt::CUE_DATA.at(i))) & 0xFF;
    const char text[] = {hex_digit_char(v / 16), hex_digit_char(v % 16), 0};
    set(o, opt::CUE_DATA.at(i), text);
  }
}

// ---- table 54 ----------------------------------------------------------------------------------
// Taven, level 3 on: the timeout held at 127; per row the siren code 1..5 (another as the
// default), the mode 1 or 2 (another as 0), flags 1 bits 0 and 5..7, flags 2 bits 1..6.
// Otherwise the whole table as the defaults. (Flags 2 bit 7 is written but not read back, as
// the table's mapping has it, so a source with that bit set builds differently a second
// time; the editor never sets it.)
void siren(Personality& w, const Personality& d, const ReadBackCase& c) {
  Opts& o = w.options;
  if (!taven(c) || !written(c, 54)) {
    reset(o, d.options, opt::SIREN_TIMEOUT);
    reset_bytes(o, d.options, opt::SIREN_LIGHTS.off,
                opt::SIREN_LIGHTS.width * opt::SIREN_LIGHTS.count);
    return;
  }
  set(o, opt::SIREN_TIMEOUT, uint8_t(std::min<int>(get(o, opt::SIREN_TIMEOUT), 127)));
  for (size_t r = 0; r < opt::SIREN_LIGHTS.count; ++r) {
    const std::span<uint8_t> row = bytes(o, opt::SIREN_LIGHTS.at(r));
    const std::span<const uint8_t> def = bytes(d.options, opt::SIREN_LIGHTS.at(r));
    if (row[0] < 1 || row[0] > 5) row[0] = def[0];
    if (row[1] != 1 && row[1] != 2) row[1] = 0;
    row[2] &= 0xE1;
    row[3] &= 0x7E;
  }
}

// ---- table 62 ----------------------------------------------------------------------------------
// Level 4: termination 0 (Auto) as 2 or 1 as the writer chose; network bit 2 dropped and
// bits 4 and 3 kept only with bit 7; options_5353 without bit 2. Otherwise every field as the
// default.
void network(Personality& w, const Personality& d, const ReadBackCase& c) {
  Opts& o = w.options;
  if (!written(c, 62)) {
    for (U8Field f :
         {opt::POWER_UP_VOLUME, opt::MUTE_TIMEOUT, opt::RX_SELECT_TIME, opt::NETWORK_FLAGS,
          opt::NETWORK_TERMINATION, opt::OPTIONS_5353, opt::DIAGNOSTICS_SERIAL})
      reset(o, d.options, f);
    reset_bits(o, d.options, opt::OPTIONS_992, 0xC8);
    return;
  }
  uint8_t n = get(o, opt::NETWORK_FLAGS);
  const uint8_t term = get(o, opt::NETWORK_TERMINATION);
  const bool on = term == 2 || (term != 1 && !((n & 0x80) || (n & 0x03) == 0x03));
  set(o, opt::NETWORK_TERMINATION, uint8_t(on ? 2 : 1));
  n &= uint8_t(~0x04);
  if (!(n & 0x80)) n &= uint8_t(~0x18);
  set(o, opt::NETWORK_FLAGS, n);
  set(o, opt::OPTIONS_5353, uint8_t(get(o, opt::OPTIONS_5353) & ~0x04));
}

// ---- tables 64 to 66 ---------------------------------------------------------------------------
// Level 4 with tones: each sequence's first tone position (A 0, B after A's tones), times to
// the millisecond, tones to the tenth of a hertz (5/1 digits held at 9 and their repeat tone
// only when a digit repeats), tone data beyond the count and flag bits the tables do not
// carry as the defaults. Without tones, or below level 4, the whole tone data as defaults.
void tones(Personality& w, const Personality& d, const ReadBackCase& c) {
  Opts& o = w.options;
  auto seq = [&](Opts& b, int i) {
    return bytes(b, i == 0 ? opt::TONE_SEQUENCE_A : opt::TONE_SEQUENCE_B);
  };
  auto count = [&](int i) {
    const auto s = seq(o, i);
    return std::min<int>(get(s, tseq::TONE_COUNT), get(s, tseq::ENCODING_TYPE) >= 2 ? 5 : 10);
  };
  const int na = count(0), nb = count(1);
  if (!written(c, 64) || na + nb == 0) {
    reset(o, d.options, opt::TONE_TRIGGER);
    reset_bytes(o, d.options, opt::TONE_SEQUENCE_A.off, 2 * tseq::SIZE);
    return;
  }
  set(o, opt::TONE_TRIGGER, uint8_t(std::min<int>(get(o, opt::TONE_TRIGGER), 6)));
  for (int i = 0; i < 2; ++i) {
    Opts src = o;
    reset_bytes(o, d.options, (i == 0 ? opt::TONE_SEQUENCE_A : opt::TONE_SEQUENCE_B).off,
                tseq::SIZE);
    const auto from = seq(src, i), to = seq(o, i);
    const int type = std::min<int>(get(from, tseq::ENCODING_TYPE), 2), n = i == 0 ? na : nb;
    auto ms = [](float s) {
      return float(double(std::min(std::max(std::lround(double(s) * 1000.0), 0L), 65535L)) /
                   1000.0);
    };
    set(to, tseq::START_DELAY, ms(get(from, tseq::START_DELAY)));
    set(to, tseq::END_DELAY, ms(get(from, tseq::END_DELAY)));
    set(to, U8Field{8}, uint8_t(i == 0 ? 0 : na));
    set(to, tseq::ENCODING_TYPE, uint8_t(type));
    set(to, tseq::AUDIBLE_FLAGS,
        uint8_t(get(to, tseq::AUDIBLE_FLAGS) | (get(from, tseq::AUDIBLE_FLAGS) & 1)));
    set(to, tseq::TONE_COUNT, uint8_t(n));
    const uint8_t last_code[] = {5, 5, 2};
    set(to, tseq::TRIGGER_CODE, std::min(get(from, tseq::TRIGGER_CODE), last_code[type]));
    set(to, tseq::TRIGGER_FLAGS,
        uint8_t((get(to, tseq::TRIGGER_FLAGS) & ~0x40) | (get(from, tseq::TRIGGER_FLAGS) & 0x40)));
    bool repeated = false;
    for (int k = 0; k < n; ++k) {
      set(to, tseq::TONE_LENGTH.at(size_t(k)), get(from, tseq::TONE_LENGTH.at(size_t(k))));
      set(to, tseq::TONE_DELAY.at(size_t(k)), get(from, tseq::TONE_DELAY.at(size_t(k))));
      if (type == 2) {
        const uint16_t first = get(from, tseq::TONE_NUMBER.at(0));
        const uint16_t v = get(from, tseq::TONE_NUMBER.at(size_t(k)));
        set(to, tseq::TONE_NUMBER.at(size_t(k)), first == 1050 ? v : std::min<uint16_t>(v, 9));
        if (first != 1050 && k > 0 &&
            std::min<uint16_t>(v, 9) ==
                std::min<uint16_t>(get(from, tseq::TONE_NUMBER.at(size_t(k - 1))), 9))
          repeated = true;
      } else {
        const double t = std::round(double(get(from, tseq::TONE_FREQUENCY.at(size_t(k)))) * 10.0);
        set(to, tseq::TONE_FREQUENCY.at(size_t(k)), float(std::clamp(t, 0.0, 65535.0) / 10.0));
      }
    }
    if (repeated) set(to, U16Field{86}, get(from, U16Field{86}));
  }
}

struct Normalisation {
  const char* rule;
  void (*apply)(Personality& want, const Personality& defaults, const ReadBackCase& c);
};

// The list. Rows of other families' tables say what those tables were seen to do, by their
// own rules; the rows of tables 48 to 66 are kept exact.
constexpr Normalisation NORMALISATIONS[] = {
    // First what a writer fills into the personality being built, from the source as it is.
    {"an empty knob table comes back with the defaults the writer filled in", knob_defaults},
    {"the name comes back as the descriptor's 8 characters, blank padded", name_padded},
    {"Kolib radios: the band plan flag comes back 0", kolib_band_plan},
    {"members are numbered by place: groups and channels from 1 in their set, individual and "
     "phone calls from 11; individual calls get the call type text of their kind",
     member_numbers},
    {"trunked and conventional sets carry the personality's band code", set_band_codes},
    {"an 800 MHz trunked RX of 0 comes back as TX + 45 MHz", trunked_rx},
    {"tone Tonelock codes come back right-aligned in 5 characters, empty outside addresses as 00",
     tonelock_texts},
    {"power-up system and group are empty unless the power-up system option is on",
     power_up_system},
    {"macro steps carry their keystroke keyword positions", macro_keywords},
    {"Taven: an option button choice of 0 or one not listed comes back 18", taven_option_buttons},
    {"the wide-scan matrix comes back as its cells that are 1", wide_scan},
    {"system/group keys: Taven radios from level 3 only", sg_keys},
    {"status and message IDs and names: level 4 only", status_tables},
    {"key maps (48)", key_maps},
    {"outputs (50)", outputs},
    {"Secuvox (51, 52)", secuvox},
    {"siren and lights (54)", siren},
    {"network options (62)", network},
    {"tone sequences (64 to 66)", tones},
};

}  // namespace

std::unique_ptr<Personality> readback_expected(const Personality& source, const ReadBackCase& c) {
  auto want = std::make_unique<Personality>(source);
  SettingsRecord s;
  settings_defaults(s);
  auto defaults = std::make_unique<Personality>();
  personality_new_defaults(*defaults, s);
  for (const Normalisation& n : NORMALISATIONS) n.apply(*want, *defaults, c);
  return want;
}

namespace {

void diff_bytes(const std::string& what, std::span<const uint8_t> a, std::span<const uint8_t> b,
                std::vector<std::string>& out) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] == b[i]) continue;
    size_t j = i;
    while (j + 1 < a.size() && j + 1 < b.size() && a[j + 1] != b[j + 1]) ++j;
    std::string v;
    for (size_t k = i; k <= j && k < i + 12; ++k)
      v += " " + std::to_string(a[k]) + ">" + std::to_string(b[k]);
    out.push_back(what + "+" + std::to_string(i) + (j > i ? ".." + std::to_string(j) : "") + v);
    i = j;
  }
}

}  // namespace

std::vector<std::string> personality_diff(const Personality& a, const Personality& b) {
  std::vector<std::string> out;
  diff_bytes("header", a.header.b, b.header.b, out);
  const char* names[] = {"systems",       "group_sets",   "groups",        "call_sets",
                         "calls",         "trunked_sets", "trunked_freqs", "conv_sets",
                         "conv_channels", "phone_sets",   "phone_calls",   "alt_tonelocks"};
  for (int s = 0; s <= int(Section::alt_tonelocks); ++s) {
    const Section sec = Section(s);
    const int n = std::max(section_count(a, sec), section_count(b, sec));
    for (int i = 0; i < n; ++i)
      diff_bytes(std::string(names[s]) + "[" + std::to_string(i) + "]", section_record(a, sec, i),
                 section_record(b, sec, i), out);
  }
  diff_bytes("options", a.options.b, b.options.b, out);
  diff_bytes("wide_scan", a.wide_scan.b, b.wide_scan.b, out);
  diff_bytes("menu", a.menu.b, b.menu.b, out);
  return out;
}
