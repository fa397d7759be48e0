// Bringing a personality of an older version to the current form: the fix-ups the
// section readers apply while the file's version is at hand, and the upgrade after all
// sections were read.
#include "shared/personality/upgrade.h"

#include <cmath>
#include <span>

namespace {

// A key-function or keystroke name replaced by another; in a list, the first entry whose
// `from` matches is applied and the rest are not looked at.
struct Rename {
  const char* from;
  const char* to;
};

// Order matters only through the first-match rule: "DIS" becomes "NOFNC" and stays so, because the
// last entry is not tried on the new name. A name already "NOFNC" is emptied.
constexpr Rename KEYMAP_A_V12[] = {
    {"DIS", "NOFNC"}, {"KEY1", "XQP1S"}, {"INDV", "IND"}, {"NOFNC", ""}};
constexpr Rename KEYMAP_B_V12[] = {
    {"KEY1", "XQP1S"}, {"CLR", "MNCLR"}, {"INDV", "IND"}, {"NOFNC", ""}};
constexpr Rename MACRO_V16[] = {
    {"KEY", "DSKEY"}, {"OPT", "OPT1"}, {"VIEW", "DISP"}, {"SCNAD", "SCANA"}, {"SCNDL", "SCAND"}};
constexpr Rename KEYMAP_B_V16[] = {
    {"DIS", "DISP"}, {"VIEW", "DISP"}, {"SCNAD", "SCANA"}, {"SCNDL", "SCAND"}};

void rename_field(RadioOptionsBlock& o, TextField f, std::span<const Rename> table) {
  // The name is read once, before any change, so the comparisons all use the old text.
  const std::string now = get(o, f);
  for (const Rename& r : table) {
    if (now == r.from) {
      set(o, f, r.to);
      return;
    }
  }
}

void rename_map(RadioOptionsBlock& o, ArrayField<TextField> map, std::span<const Rename> table) {
  for (size_t k = 0; k < map.count; ++k) rename_field(o, map.at(k), table);
}

// The version-4 timing doubles and the words that replace them.
struct OldTiming {
  F64Field from;
  U16Field to;
};
constexpr OldTiming OLD_TIMINGS[] = {
    {opt::OLD_HANG_DELAY, opt::DTMF_HANG_DELAY},
    {opt::OLD_PAUSE_DELAY, opt::DTMF_PAUSE_DELAY},
    {opt::OLD_ATTACK_DELAY, opt::DTMF_ATTACK_DELAY},
    {opt::OLD_INTERDIGIT_DELAY, opt::DTMF_INTERDIGIT_DELAY},
};

// Truncated toward zero and held to the word's range; NaN is 0.
uint16_t timing_word(double d) {
  // Converting NaN or an out-of-range double to an integer is undefined in C++, so these cases are
  // settled before the cast. 2000.9 gives 2000.
  if (std::isnan(d) || d <= 0.0) return 0;
  if (d >= 65535.0) return 65535;
  return static_cast<uint16_t>(std::trunc(d));
}

// QVR-1 OPT-1 function from the option-button code of files before version 7.
uint8_t old_opt1_function(uint8_t code) {
  // The code is an index: 4 gives 6 and 5 gives 5. Codes from 6 up give 0.
  constexpr uint8_t MAP[] = {1, 2, 3, 4, 6, 5};
  return code < sizeof MAP ? MAP[code] : 0;
}

const char* old_aux_function(uint8_t code) {
  return code == 1 ? "EMER" : code == 2 ? "EXPTT" : "DIS";
}

// Holds at 255, since a plain cast would wrap 256 to 0, a different menu code.
uint8_t bumped(int c) {
  return static_cast<uint8_t>(c > 255 ? 255 : c);
}

// Code 21 passes through unchanged, so running this again does no harm.
void band_code_fix(uint8_t& code) {
  if (code == 6) code = 21;
}

}  // namespace

// The thresholds add up: a version 4 record gets both changes, a version 5 record only the second.
// Whatever the file held in these fields is overwritten.
void upgrade_system_on_read(SystemRecord& r, int v) {
  if (v < 5) set(r, sys::POWER_LEVEL, "MAX");
  if (v < 6) set(r, sys::VORN83_FLAGS, sys::VORN83_DEFAULT);
}

void upgrade_trunked_freq_on_read(TrunkedFrequencyRecord& r, int v) {
  if (v < 5) set(r, tfrq::OSC_SHIFT, 2);
}

void upgrade_conv_channel_on_read(ConventionalChannelRecord& r, int v) {
  if (v < 5) set(r, vch::OSC_SHIFT, 2);
  if (v < 6) {
    set(r, vch::TX_OUTSIDE_ADDRESS, "55");
    set(r, vch::RX_OUTSIDE_ADDRESS, "55");
  }
}

// Steps run from the oldest threshold to the newest, and an old file passes through each one that
// applies. Key-map defaults must be in place before personality_upgrade, which adjusts single
// slots on top of them.
void upgrade_options_on_read(RadioOptionsBlock& o, int v, size_t options_size) {
  if (v == 4) {
    for (const OldTiming& t : OLD_TIMINGS)
      if (field_inside(options_size, t.from)) set(o, t.to, timing_word(get(o, t.from)));
  }
  if (v < 6) {
    for (size_t k = 0; k < opt::CUE_DATA.count; ++k) set(o, opt::CUE_DATA.at(k), "AA");
    set(o, opt::KEY_SIZE, 8);
    set(o, opt::K83_FLAGS, 3);
  }
  if (v < 7) set(o, opt::SIREN_TIMEOUT, 8);
  if (v < 9) {
    // The alarm bit works the opposite way to the other two: set gives 1 for the alarm but 2 for
    // speaker and PA. With f = 0x90 the results are alarm 1, speaker 2, PA 1.
    const uint8_t f = get(o, opt::TAVEN_OUTPUT_FLAGS);
    set(o, opt::EXT_ALARM_OUTPUT, (f & 0x80) ? 1 : 2);
    set(o, opt::EXT_SPEAKER_OUTPUT, (f & 0x10) ? 2 : 1);
    set(o, opt::PA_OUTPUT, (f & 0x02) ? 2 : 1);
  }
  if (v < 10) set(o, opt::EXT_ALARM2_OUTPUT, 2);
  if (v <= 10) {
    set(o, opt::REGROUP_FLAGS, 1);
    set(o, opt::MODE_HANG_TIME, 10);
    set(o, opt::STATUS_SELECT_TIME, 2);
  }
  if (v < 12) {
    keymap_a_defaults(o);
    keymap_b_defaults(o);
  }
  if (v < 16) keymap_c_defaults(o);
  // Has no version test, so a zero repeat becomes 30 in current files too.
  if (get(o, opt::BATTERY_ALARM_REPEAT) == 0) set(o, opt::BATTERY_ALARM_REPEAT, 30);
}

void upgrade_menu_on_read(ProgrammableMenu& m, int v, size_t length) {
  if (v < 15) return;
  if (length > ProgrammableMenu::SIZE) length = ProgrammableMenu::SIZE;
  for (size_t i = 0; i < length; ++i) {
    // Held in an int so that the steps below can pass 255 before bumped() limits the result.
    int c = m.b[i];
    if (i < ProgrammableMenu::MENU_ITEMS) {
      // The later step for codes above 7 adds to this one: in version 15, 24 becomes 25 here and
      // 26 below.
      if (v <= 16 && c > 23) ++c;
    } else if (v < 18) {
      if (c > 12) ++c;
      // Tests the value already raised by the line above, so 21 becomes 22 and then 23. Swapping
      // the two lines would leave it at 22.
      if (c > 21) ++c;
    }
    if (v < 19 && c > 7) ++c;
    m.b[i] = bumped(c);
  }
}

// Must run once per load. The header's version is not changed here, so a second call would repeat
// the renames: in a version 12 file "DIS" becomes "NOFNC" the first time and empty the second.
int personality_upgrade(Personality& p) {
  const int v = get(p.header, hdr::VERSION);
  RadioOptionsBlock& o = p.options;
  const int systems = section_count(p, Section::systems);

  // Comes first because the band_limits lookup further down uses the header's corrected code.
  band_code_fix(p.header.b[hdr::BAND_CODE.off]);
  for (int i = 0; i < section_count(p, Section::conv_sets); ++i)
    band_code_fix(p.conv_sets[size_t(i)].b[vset::BAND_CODE.off]);
  for (int i = 0; i < section_count(p, Section::trunked_sets); ++i)
    band_code_fix(p.trunked_sets[size_t(i)].b[tset::BAND_CODE.off]);

  if (v < 7) {
    const uint8_t opt1 = old_opt1_function(get(o, opt::OLD_OPT1_CODE));
    // Slots beyond the system count are left as they are.
    for (int i = 0; i < systems; ++i) {
      SystemRecord& s = p.systems[size_t(i)];
      if (get(s, sys::TYPE) == sys::TYPE_CONVENTIONAL) {
        set(s, sys::OPT1_TAVEN, 2);
        set(s, sys::OPT1_QVR2, 4);
      } else {
        set(s, sys::OPT1_TAVEN, 3);
      }
      set(s, sys::OPT1_QVR1, opt1);
    }
  }

  if (v < 12) {
    const bool sys_keys =
        (get(o, opt::SUPERVISORY_FLAGS) >> opt::SUPERVISORY_SYSTEM_UPDOWN_KEYS) & 1;
    set(o, opt::KEY_MAP_B.at(17), sys_keys ? "SYSDN" : "GRPDN");
    set(o, opt::KEY_MAP_B.at(18), sys_keys ? "SYSUP" : "GRPUP");
    const uint8_t knob = get(o, opt::KNOB_MODE);
    // Knob mode 0 gives "GRP", 1 gives "SYS", and other values give "SYSGR". Both key maps get the
    // same name.
    const char* slot20 = knob == 0 ? "GRP" : knob == 1 ? "SYS" : "SYSGR";
    set(o, opt::KEY_MAP_A.at(20), slot20);
    set(o, opt::KEY_MAP_B.at(20), slot20);
    set(o, opt::POWER_UP_VOLUME, 5);
    set(o, opt::MUTE_TIMEOUT, 60);
    set(o, opt::XQP_SCAN_HANG_TIME, 20);
    set(o, opt::NETWORK_TERMINATION, 0);
    set(o, opt::AUX1_CONTROL_UNIT, 0);
    set(o, opt::AUX2_CONTROL_UNIT, 0);
    set(o, opt::DATA_PORT_PARITY, 0);
    set(o, opt::RX_SELECT_TIME, 4);
    set(o, opt::DATA_PORT_BAUD, 4);
  }

  // Versions below 12 are left out because their maps were already replaced by the defaults.
  if (v == 12 || v == 13) {
    rename_map(o, opt::KEY_MAP_A, KEYMAP_A_V12);
    rename_map(o, opt::KEY_MAP_B, KEYMAP_B_V12);
  }

  if (v < 16) {
    for (int m = 0; m < opt::MACRO_COUNT; ++m)
      for (int s = 0; s < opt::MACRO_STEPS; ++s) rename_field(o, opt::macro_step(m, s), MACRO_V16);
    // In versions 12 and 13 map B has already been through its first table, so this one sees the
    // new names. "DIS" is not in that first table and becomes "DISP" here.
    rename_map(o, opt::KEY_MAP_B, KEYMAP_B_V16);
    BandLimits band;
    // For a code without a table entry the header keeps the band data it was read with.
    if (band_limits(get(p.header, hdr::BAND_CODE), band)) {
      set(p.header, hdr::BAND_INDEX, uint8_t(band.index));
      set(p.header, hdr::BAND_KIND, uint8_t(band.kind));
      set(p.header, hdr::BAND_TX_LOW, band.tx_low);
      set(p.header, hdr::BAND_TX_HIGH, band.tx_high);
      set(p.header, hdr::BAND_RX_LOW, band.rx_low);
      set(p.header, hdr::BAND_RX_HIGH, band.rx_high);
    }
  }

  if (v <= 16) {
    set(o, opt::AUX1_FUNCTION, old_aux_function(get(o, opt::OLD_AUX1_CODE)));
    set(o, opt::AUX2_FUNCTION, old_aux_function(get(o, opt::OLD_AUX2_CODE)));
  }

  // Replaces the level even when the file holds another one.
  if (v >= 15 && v <= 17) set(o, opt::POWER_UP_SQUELCH_LEVEL, 9);

  if (v < 19) {
    for (int i = 0; i < systems; ++i) {
      SystemRecord& s = p.systems[size_t(i)];
      set(s, sys::TX_POWER,
          bit_is_set(s, sys::SYSTEM_FLAGS, sys::FLAG_OLD_LOW_POWER) ? sys::TX_POWER_LOW
                                                                    : sys::TX_POWER_HIGH);
    }
  }
  return 1;
}
