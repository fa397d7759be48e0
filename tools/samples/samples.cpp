/*
 * Builds two fixed personalities, one small and one large, out of literal tables and counting
 * loops. A set record holds just a name and a member count; the members lie in a separate flat
 * array, one set's after another's. Member counts must therefore add up to the section's count,
 * and systems find their sets by name, so both spellings have to match. Each builder starts from
 * the defaults, fills records and section counts, and rebuilds the scan matrix last. The caller
 * owns the result.
 */
#include "tools/samples/samples.h"

#include <string>

#include "shared/personality/lookups.h"
#include "shared/personality/upgrade.h"

namespace {

// Fills in the set record at index i and nothing more: the caller must write the members and set
// both section counts. The member count is stored as 16 bits, signed.
void make_set(Personality& p, SetKind k, int i, const std::string& name, int members) {
  auto rec = section_record(p, set_section(k), i);
  set(rec, setrec::NAME, name);
  set(rec, setrec::MEMBER_COUNT, int16_t(members));
}

}  // namespace

std::unique_ptr<Personality> sample_personality(const SettingsRecord& settings, const char* name) {
  auto pp = std::make_unique<Personality>();
  Personality& p = *pp;
  personality_new_defaults(p, settings);
  set(p.header, hdr::NAME, name);

  struct SystemDef {
    const char* name;
    uint8_t type;
    const char* freq_set;
    const char* group_set;
  };
  // The set names here must equal those given to make_set below. The conventional system has no
  // group set.
  const SystemDef systems[] = {
      {"METRO", 'T', "TRUNK1", "GROUPS1"},
      {"COUNTY", 'T', "TRUNK1", "GROUPS2"},
      {"SIMPLEX", 'C', "CONV1", ""},
  };
  // The bound must match the number of rows in the table above.
  for (int i = 0; i < 3; ++i) {
    SystemRecord& s = p.systems[size_t(i)];
    set(s, sys::NAME, systems[i].name);
    set(s, sys::TYPE, systems[i].type);
    set(s, sys::FREQ_SET_NAME, systems[i].freq_set);
    // The trunked systems get unit IDs 1200 and 1201. The conventional one keeps its defaults for
    // these fields.
    if (systems[i].type == 'T') {
      set(s, sys::UNIT_ID, uint16_t(1200 + i));
      set(s, sys::GROUP_SET_NAME, systems[i].group_set);
      set(s, sys::CALL_SET_NAME, "CALLS");
      set(s, sys::PHONE_SET_NAME, "PHONES");
    }
  }
  section_count_set(p, Section::systems, 3);

  // The counts 3 and 2 divide the five groups below: DISPATCH, FIRE and EMS belong to GROUPS1,
  // ROADS and PARKS to GROUPS2. Reordering the names moves groups between sets.
  make_set(p, SetKind::group, 0, "GROUPS1", 3);
  make_set(p, SetKind::group, 1, "GROUPS2", 2);
  section_count_set(p, Section::group_sets, 2);
  const char* groups[] = {"DISPATCH", "FIRE", "EMS", "ROADS", "PARKS"};
  // Group IDs are stored as text in steps of 16, from "200" to "264".
  for (int g = 0; g < 5; ++g) {
    set(p.groups[size_t(g)], grp::NUMBER, uint8_t(g + 1));
    set(p.groups[size_t(g)], grp::NAME, groups[g]);
    set(p.groups[size_t(g)], grp::GROUP_ID, std::to_string(200 + 16 * g));
  }
  section_count_set(p, Section::groups, 5);

  make_set(p, SetKind::trunked, 0, "TRUNK1", 4);
  set(p.trunked_sets[0], tset::BAND_CODE, 20);
  section_count_set(p, Section::trunked_sets, 1);
  // Receive lies 45 MHz above transmit; the last pair is 807.5125 and 852.5125.
  for (int f = 0; f < 4; ++f) {
    set(p.trunked_freqs[size_t(f)], tfrq::TX_FREQ, 806.0125 + 0.5 * f);
    set(p.trunked_freqs[size_t(f)], tfrq::RX_FREQ, 851.0125 + 0.5 * f);
  }
  section_count_set(p, Section::trunked_freqs, 4);

  make_set(p, SetKind::conventional, 0, "CONV1", 3);
  section_count_set(p, Section::conv_sets, 1);
  // Channels are 25 kHz apart: TAC1 transmits on 821.0125 and TAC3 on 821.0625, each receiving 45
  // MHz higher.
  for (int c = 0; c < 3; ++c) {
    ConventionalChannelRecord& r = p.conv_channels[size_t(c)];
    set(r, vch::NUMBER, uint8_t(c + 1));
    set(r, vch::NAME, "TAC" + std::to_string(c + 1));
    set(r, vch::TX_FREQ, 821.0125 + 0.025 * c);
    set(r, vch::RX_FREQ, 866.0125 + 0.025 * c);
  }
  section_count_set(p, Section::conv_channels, 3);

  make_set(p, SetKind::icall, 0, "CALLS", 2);
  section_count_set(p, Section::call_sets, 1);
  const char* calls[] = {"CHIEF", "DEPUTY"};
  for (int c = 0; c < 2; ++c) {
    set(p.calls[size_t(c)], call::NUMBER, uint8_t(c + 1));
    set(p.calls[size_t(c)], call::NAME, calls[c]);
    set(p.calls[size_t(c)], call::LID, int16_t(3000 + c));
  }
  section_count_set(p, Section::calls, 2);

  make_set(p, SetKind::phone, 0, "PHONES", 1);
  section_count_set(p, Section::phone_sets, 1);
  set(p.phone_calls[0], pcall::NUMBER, uint8_t(1));
  set(p.phone_calls[0], pcall::NAME, "OFFICE");
  set(p.phone_calls[0], pcall::PHONE_NUMBER, "5550100");
  section_count_set(p, Section::phone_calls, 1);

  // Stays after all records and counts, so that the rebuild works on the finished personality.
  scan_matrix_rebuild(p);
  return pp;
}

std::unique_ptr<Personality> sample_personality_large(const SettingsRecord& settings,
                                                      const char* name) {
  auto pp = std::make_unique<Personality>();
  Personality& p = *pp;
  personality_new_defaults(p, settings);
  set(p.header, hdr::NAME, name);
  // The loops and section counts both use these constants, so changing one keeps them in step: 12
  // sets of 16 make 192 groups.
  constexpr int TRUNKED = 12, GROUPS_EACH = 16, FREQS = 20, CHANNELS = 48;
  for (int i = 0; i < TRUNKED; ++i) {
    SystemRecord& s = p.systems[size_t(i)];
    // The same suffix names the system and its group set, which ties TRUNK3 to GSET3. All twelve
    // systems share the one frequency set FREQS.
    const std::string n = std::to_string(i + 1);
    set(s, sys::NAME, "TRUNK" + n);
    set(s, sys::TYPE, uint8_t('T'));
    set(s, sys::FREQ_SET_NAME, "FREQS");
    set(s, sys::GROUP_SET_NAME, "GSET" + n);
    set(s, sys::UNIT_ID, uint16_t(2000 + i));
    make_set(p, SetKind::group, i, "GSET" + n, GROUPS_EACH);
    for (int g = 0; g < GROUPS_EACH; ++g) {
      // Index into the flat group array: i = 2 and g = 3 give 35, which is number 4 in its set,
      // named G3-4, with ID 16 * 35 + 16 = 576. Numbers restart in each set while IDs run on to
      // 3072.
      GroupRecord& r = p.groups[size_t(i * GROUPS_EACH + g)];
      set(r, grp::NUMBER, uint8_t(g + 1));
      set(r, grp::NAME, "G" + n + "-" + std::to_string(g + 1));
      set(r, grp::GROUP_ID, std::to_string(16 * (i * GROUPS_EACH + g) + 16));
    }
  }
  // Takes the slot right after the trunked systems, index 12, hence the count of TRUNKED + 1.
  SystemRecord& conv = p.systems[TRUNKED];
  set(conv, sys::NAME, "TACTICAL");
  set(conv, sys::TYPE, uint8_t('C'));
  set(conv, sys::FREQ_SET_NAME, "TAC");
  section_count_set(p, Section::systems, TRUNKED + 1);
  section_count_set(p, Section::group_sets, TRUNKED);
  section_count_set(p, Section::groups, TRUNKED * GROUPS_EACH);

  make_set(p, SetKind::trunked, 0, "FREQS", FREQS);
  set(p.trunked_sets[0], tset::BAND_CODE, 20);
  section_count_set(p, Section::trunked_sets, 1);
  // Steps of 0.25 MHz take the last transmit frequency to 810.7625.
  for (int f = 0; f < FREQS; ++f) {
    set(p.trunked_freqs[size_t(f)], tfrq::TX_FREQ, 806.0125 + 0.25 * f);
    set(p.trunked_freqs[size_t(f)], tfrq::RX_FREQ, 851.0125 + 0.25 * f);
  }
  section_count_set(p, Section::trunked_freqs, FREQS);

  make_set(p, SetKind::conventional, 0, "TAC", CHANNELS);
  section_count_set(p, Section::conv_sets, 1);
  // Steps of 12.5 kHz put channel 48 at 821.6 transmit and 866.6 receive.
  for (int c = 0; c < CHANNELS; ++c) {
    ConventionalChannelRecord& r = p.conv_channels[size_t(c)];
    set(r, vch::NUMBER, uint8_t(c + 1));
    set(r, vch::NAME, "TAC" + std::to_string(c + 1));
    set(r, vch::TX_FREQ, 821.0125 + 0.0125 * c);
    set(r, vch::RX_FREQ, 866.0125 + 0.0125 * c);
  }
  section_count_set(p, Section::conv_channels, CHANNELS);
  scan_matrix_rebuild(p);
  return pp;
}
