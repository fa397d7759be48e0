// The order in which the tables are written and read, with the name-list pre-passes that
// feed the writers and the releases that follow each list's last user.
#include <initializer_list>

#include "radio/codec/tables/table_codecs.h"

namespace {

using N = NameListId;
using T = TableId;

// The lists of a row, the unused places NO_LIST.
template <size_t K>
constexpr std::array<int8_t, K> lists(std::initializer_list<NameListId> ids) {
  std::array<int8_t, K> out{};
  // The braces above leave zeros, and zero is not NO_LIST; without the fill, an unused place would
  // be taken for a list identifier.
  out.fill(NO_LIST);
  size_t i = 0;
  // Identifiers beyond K are dropped without an error, so a write row can name at most two
  // pre-passes and three releases, and a read row two releases. The set_names row already uses all
  // three of its releases.
  for (NameListId id : ids)
    if (i < K) out[i++] = static_cast<int8_t>(id);
  return out;
}

// A list filled by one row's pre-pass stays filled for the rows after it until some row releases
// it, so moving a row can take a list away from its users. The group_sets list, for example, is
// filled at position 5 (trunked_options) and released at position 12 (group_set_names); a row that
// needs it has to stand between them or be one of them. The release belongs on the last row that
// uses the list.
constexpr WritePosition W(TableId table, std::initializer_list<NameListId> pre = {},
                          std::initializer_list<NameListId> rel = {}) {
  return WritePosition{uint8_t(table_number(table)), false, lists<2>(pre), lists<3>(rel)};
}
// Sets no_writer, so a writer put into the registry for such a table has no effect until its row
// here becomes a W row.
constexpr WritePosition ABSENT(TableId table) {
  return WritePosition{uint8_t(table_number(table)), true, lists<2>({}), lists<3>({})};
}

// Read rows have no pre-passes. Instead, the table that holds the names stands before the table
// whose row releases the list: system_names is read at position 7, and systems, at position 13,
// releases the list. Swapping such a pair would drop the list before its names are read.
constexpr ReadPosition R(TableId table, ReadCondition c = ReadCondition::always,
                         std::initializer_list<NameListId> rel = {}) {
  return ReadPosition{uint8_t(table_number(table)), c, lists<2>(rel)};
}
// Used for key_map, knobs, outputs and secuvox_registers. It tests the descriptor's format, while
// the next two test its revision, so secuvox_options and secuvox_registers, though neighbours, are
// read under different conditions.
constexpr ReadCondition F3 = ReadCondition::format_3;
constexpr ReadCondition R4 = ReadCondition::revision_4;
constexpr ReadCondition R5 = ReadCondition::revision_5;
// The six rows with this condition are the six whose registry entry has a null reader. They keep
// their place so that the order still has one row for each table.
constexpr ReadCondition NEVER = ReadCondition::never;
// The same as R's default, but it has to be spelled out in a row that lists releases, because an
// earlier argument cannot be left out.
constexpr ReadCondition ALWAYS = ReadCondition::always;

}  // namespace

// Row p - 1 is write position p.
const std::array<WritePosition, TABLE_COUNT> WRITE_ORDER = {{
    W(T::tracking),
    W(T::encryption),
    W(T::system_names, {N::systems}),
    W(T::systems, {N::phone_sets, N::icall_sets}, {N::systems}),
    W(T::trunked_options, {N::group_sets}),
    W(T::trunked_sites, {N::trunk_sets}),
    W(T::trunk_channels),
    W(T::agency_partitions),
    W(T::unused_25),
    W(T::group_sets),
    W(T::groups, {N::groups}),
    W(T::group_set_names, {}, {N::group_sets}),
    W(T::group_names, {}, {N::groups}),
    W(T::scan_lists),
    W(T::freq_pool),
    W(T::radio_parameters),
    W(T::powerup_diagnostics),
    W(T::phone_calls, {N::phone_calls}),
    W(T::phone_names, {}, {N::phone_calls}),
    W(T::set_names, {N::conv_sets}, {N::phone_sets, N::trunk_sets, N::icall_sets}),
    W(T::option_keys),
    W(T::conv_systems),
    W(T::channel_names, {N::channels}),
    W(T::channel_flags, {}, {N::conv_sets, N::channels}),
    W(T::conv_modes),
    W(T::conv_channels),
    W(T::tonelock),
    W(T::unused_28),
    W(T::vorn83),
    W(T::qzstar),
    W(T::dtmf),
    W(T::menus, {N::menus}),
    W(T::menu_names, {}, {N::menus}),
    W(T::macro_directory),
    W(T::macro_keystrokes),
    W(T::alt_channels, {N::alt_channels}),
    W(T::alt_channel_names, {}, {N::alt_channels}),
    W(T::powerup_display),
    W(T::icalls, {N::icalls}),
    W(T::icall_names, {}, {N::icalls}),
    W(T::unused_41),
    W(T::unused_42),
    W(T::programmable_calls),
    W(T::dial_strings),
    W(T::unused_45),
    ABSENT(T::unused_46),
    W(T::wide_scan),
    W(T::key_map),
    W(T::knobs),
    W(T::outputs),
    W(T::secuvox_options),
    W(T::secuvox_registers),
    W(T::system_group_keys),
    W(T::siren_lights),
    W(T::status_ids, {N::status}),
    W(T::status_names, {}, {N::status}),
    W(T::message_ids, {N::messages}),
    W(T::message_names, {}, {N::messages}),
    W(T::regroup_work_a),
    W(T::regroup_work_flash),
    W(T::regroup_work_b),
    W(T::network),
    W(T::band_edges),
    W(T::tone_timing),
    W(T::tones),
    W(T::tone_triggers),
    ABSENT(T::unused_67),
    ABSENT(T::unused_68),
    ABSENT(T::unused_69),
}};

// Row p - 1 is read position p; position 1 (table 17) runs before the loop.
const std::array<ReadPosition, TABLE_COUNT> READ_ORDER = {{
    R(T::set_names),
    R(T::freq_pool),
    R(T::unused_25),
    R(T::unused_28),
    R(T::radio_parameters),
    R(T::macro_keystrokes),
    R(T::system_names),
    R(T::group_set_names),
    R(T::tonelock),
    R(T::encryption),
    R(T::programmable_calls),
    R(T::dial_strings),
    R(T::systems, ALWAYS, {N::systems}),
    R(T::channel_names),
    R(T::channel_flags, ALWAYS, {N::channels}),
    R(T::conv_systems, ALWAYS, {N::conv_sets}),
    R(T::conv_modes),
    R(T::conv_channels),
    R(T::trunked_sites),
    R(T::trunk_channels, ALWAYS, {N::trunk_sets}),
    R(T::group_sets),
    R(T::trunked_options),
    R(T::group_names),
    R(T::groups, ALWAYS, {N::group_sets, N::groups}),
    R(T::agency_partitions),
    R(T::powerup_diagnostics),
    R(T::tracking),
    R(T::option_keys),
    R(T::icall_names),
    R(T::icalls, ALWAYS, {N::icall_sets, N::icalls}),
    R(T::phone_names),
    R(T::phone_calls, ALWAYS, {N::phone_sets, N::phone_calls}),
    R(T::vorn83),
    R(T::qzstar),
    R(T::dtmf),
    R(T::menu_names),
    R(T::menus, ALWAYS, {N::menus}),
    R(T::macro_directory),
    R(T::powerup_display),
    R(T::unused_41),
    R(T::unused_42),
    R(T::unused_45),
    R(T::scan_lists),
    R(T::wide_scan),
    R(T::key_map, F3),
    R(T::knobs, F3),
    R(T::outputs, F3),
    R(T::unused_46, NEVER),
    R(T::alt_channel_names),
    R(T::alt_channels, ALWAYS, {N::alt_channels}),
    R(T::secuvox_options, R4),
    R(T::secuvox_registers, F3),
    R(T::system_group_keys, R5),
    R(T::siren_lights, R5),
    R(T::status_names),
    R(T::status_ids, ALWAYS, {N::status}),
    R(T::message_names),
    R(T::message_ids, ALWAYS, {N::messages}),
    R(T::regroup_work_a),
    R(T::regroup_work_flash, NEVER),
    R(T::regroup_work_b, NEVER),
    R(T::network),
    R(T::band_edges),
    R(T::tone_timing),
    R(T::tones),
    R(T::tone_triggers),
    R(T::unused_67, NEVER),
    R(T::unused_68, NEVER),
    R(T::unused_69, NEVER),
}};
