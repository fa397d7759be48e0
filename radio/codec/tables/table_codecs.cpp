// The registry of table codecs: row t - 1 holds table t's writer and reader.
//
// Table codec files plug in here: include the family's header below and fill the table's
// row. Rows left C(t, nullptr, nullptr) are written absent and read as empty; the
// always-absent slots write through table_write_absent and read nothing.
#include "radio/codec/tables/table_codecs.h"

// ---- table codec families ------------------------------------------------------------------
// (each family's header is included here as it lands)
#include "radio/codec/tables/tables_calls.h"
#include "radio/codec/tables/tables_conv.h"
#include "radio/codec/tables/tables_conv_channels.h"
#include "radio/codec/tables/tables_dial.h"
#include "radio/codec/tables/tables_freq.h"
#include "radio/codec/tables/tables_groups.h"
#include "radio/codec/tables/tables_keymap.h"
#include "radio/codec/tables/tables_knob.h"
#include "radio/codec/tables/tables_macro.h"
#include "radio/codec/tables/tables_menu.h"
#include "radio/codec/tables/tables_names.h"
#include "radio/codec/tables/tables_option_keys.h"
#include "radio/codec/tables/tables_powerup.h"
#include "radio/codec/tables/tables_radio.h"
#include "radio/codec/tables/tables_regroup.h"
#include "radio/codec/tables/tables_secuvox.h"
#include "radio/codec/tables/tables_signalling.h"
#include "radio/codec/tables/tables_slots.h"
#include "radio/codec/tables/tables_status.h"
#include "radio/codec/tables/tables_system.h"
#include "radio/codec/tables/tables_taven.h"
#include "radio/codec/tables/tables_tonelock.h"
#include "radio/codec/tables/tables_tones.h"
#include "radio/codec/tables/tables_trunked.h"
#include "radio/codec/tables/tables_wide_scan.h"

namespace {

// Being constexpr, it lets the whole registry be a compile-time constant, which the static_assert
// below the rows depends on. Taking a TableId instead of a bare number puts the table's name
// beside its codecs, so a wrong pairing can be seen in the row itself. Either function may be
// null.
constexpr TableCodec C(TableId t, TableWriter writer, TableReader reader) {
  return TableCodec{uint8_t(table_number(t)), writer, reader};
}

// Compares the number in each row with its place and stops at the first that differs. Index 5 must
// hold table 6, for example; if the rows of group_sets and groups changed places, index 5 would
// hold 7 and the check would fail. Passing it means that each table from 1 to TABLE_COUNT has
// exactly one row. It looks at numbers alone, so it cannot tell whether a row's writer and reader
// belong to its table.
constexpr bool rows_in_order(const TableCodecs& t) {
  // A row left off the end of the list is caught as well: the array fills it with zeros, and table
  // number 0 differs from i + 1 at every index.
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i].table != i + 1) return false;
  return true;
}

}  // namespace

// The place of a row is its table number less one, so a row is edited where it stands and not
// moved. The rows with a null reader are the ones READ_ORDER marks as never read, and those with a
// null writer are the ones WRITE_ORDER marks as having none. Giving such a row a codec therefore
// takes a change in table_order.cpp too, or the codec stays out of the normal write or read. The
// two regroup work tables after regroup_work_a have a writer but no reader: they are written in
// every build and skipped on the way back.
constexpr TableCodecs TABLE_CODECS_INIT = {{
    C(TableId::systems, table_write_systems, table_read_systems),
    C(TableId::trunked_options, table_write_trunked_options, table_read_trunked_options),
    C(TableId::trunked_sites, table_write_trunked_sites, table_read_trunked_sites),
    C(TableId::agency_partitions, table_write_agency_partitions, table_read_agency_partitions),
    C(TableId::trunk_channels, table_write_trunk_channels, table_read_trunk_channels),
    C(TableId::group_sets, table_write_group_sets, table_read_group_sets),
    C(TableId::groups, table_write_groups, table_read_groups),
    C(TableId::scan_lists, table_write_scan_lists, table_read_scan_lists),
    C(TableId::freq_pool, table_write_freq_pool, table_read_freq_pool),
    C(TableId::system_names, table_write_system_alpha, table_read_system_alpha),
    C(TableId::group_names, table_write_group_alpha, table_read_group_alpha),
    C(TableId::channel_names, table_write_channel_alpha, table_read_channel_alpha),
    C(TableId::tracking, table_write_absent<TableId::tracking>, table_read_absent),
    C(TableId::radio_parameters, table_write_radio_parameters, table_read_radio_parameters),
    C(TableId::powerup_diagnostics, table_write_powerup_diagnostics,
      table_read_powerup_diagnostics),
    C(TableId::group_set_names, table_write_group_set_alpha, table_read_group_set_alpha),
    C(TableId::set_names, table_write_set_alphas, table_read_set_alphas),
    C(TableId::option_keys, table_write_option_keys, table_read_option_keys),
    C(TableId::icalls, table_write_icalls, table_read_icalls),
    C(TableId::phone_calls, table_write_phone_calls, table_read_phone_calls),
    C(TableId::conv_systems, table_write_conv_systems, table_read_conv_systems),
    C(TableId::channel_flags, table_write_channel_flags, table_read_channel_flags),
    C(TableId::conv_modes, table_write_conv_modes, table_read_conv_modes),
    C(TableId::conv_channels, table_write_conv_channels, table_read_conv_channels),
    C(TableId::unused_25, table_write_absent<TableId::unused_25>, table_read_absent),
    C(TableId::encryption, table_write_absent<TableId::encryption>, table_read_absent),
    C(TableId::tonelock, table_write_tonelock, table_read_tonelock),
    C(TableId::unused_28, table_write_absent<TableId::unused_28>, table_read_absent),
    C(TableId::vorn83, table_write_vorn83, table_read_vorn83),
    C(TableId::qzstar, table_write_qzstar, table_read_qzstar),
    C(TableId::dtmf, table_write_dtmf, table_read_dtmf),
    C(TableId::menus, table_write_menus, table_read_menus),
    C(TableId::macro_directory, table_write_macro_directory, table_read_macro_directory),
    C(TableId::macro_keystrokes, table_write_macro_keystrokes, table_read_macro_keystrokes),
    C(TableId::alt_channels, table_write_alt_channels, table_read_alt_channels),
    C(TableId::alt_channel_names, table_write_alt_channel_alpha, table_read_alt_channel_alpha),
    C(TableId::powerup_display, table_write_powerup_display, table_read_powerup_display),
    C(TableId::menu_names, table_write_menu_alpha, table_read_menu_alpha),
    C(TableId::phone_names, table_write_phone_alpha, table_read_phone_alpha),
    C(TableId::icall_names, table_write_icall_alpha, table_read_icall_alpha),
    C(TableId::unused_41, table_write_absent<TableId::unused_41>, table_read_absent),
    C(TableId::unused_42, table_write_absent<TableId::unused_42>, table_read_absent),
    C(TableId::programmable_calls, table_write_programmable_calls, table_read_programmable_calls),
    C(TableId::dial_strings, table_write_dial_strings, table_read_dial_strings),
    C(TableId::unused_45, table_write_absent<TableId::unused_45>, table_read_absent),
    C(TableId::unused_46, nullptr, nullptr),
    C(TableId::wide_scan, table_write_wide_scan, table_read_wide_scan),
    C(TableId::key_map, table_write_key_map, table_read_key_map),
    C(TableId::knobs, table_write_knobs, table_read_knobs),
    C(TableId::outputs, table_write_outputs, table_read_outputs),
    C(TableId::secuvox_options, table_write_secuvox_options, table_read_secuvox_options),
    C(TableId::secuvox_registers, table_write_secuvox_registers, table_read_secuvox_registers),
    C(TableId::system_group_keys, table_write_system_group_keys, table_read_system_group_keys),
    C(TableId::siren_lights, table_write_siren_lights, table_read_siren_lights),
    C(TableId::status_ids, table_write_status, table_read_status),
    C(TableId::message_ids, table_write_messages, table_read_messages),
    C(TableId::status_names, table_write_status_alpha, table_read_status_alpha),
    C(TableId::message_names, table_write_message_alpha, table_read_message_alpha),
    C(TableId::regroup_work_a, table_write_regroup_work_a, table_read_regroup_work_a),
    C(TableId::regroup_work_flash, table_write_regroup_work_flash, nullptr),
    C(TableId::regroup_work_b, table_write_regroup_work_b, nullptr),
    C(TableId::network, table_write_network, table_read_network),
    C(TableId::band_edges, table_write_band_edges, table_read_band_edges),
    C(TableId::tone_timing, table_write_tone_timing, table_read_tone_timing),
    C(TableId::tones, table_write_tones, table_read_tones),
    C(TableId::tone_triggers, table_write_tone_triggers, table_read_tone_triggers),
    C(TableId::unused_67, nullptr, nullptr),
    C(TableId::unused_68, nullptr, nullptr),
    C(TableId::unused_69, nullptr, nullptr),
}};
// Stops the compilation when a row is added, dropped or moved. Without it, code that looks a table
// up by its number less one would run another table's codec, and the mistake would show up no
// earlier than in the bytes of an image.
static_assert(rows_in_order(TABLE_CODECS_INIT), "row t - 1 must hold table t");

// The header declares this array extern, which gives it external linkage although it is const; the
// constexpr array above stays private to this source and serves the static_assert. Since the
// initializer is a constant, the registry is complete before the dynamic initialization of other
// globals, which may use it.
const TableCodecs TABLE_CODECS = TABLE_CODECS_INIT;

// Callers should ask here instead of using TABLE_CODECS directly, or a context with a registry of
// its own, such as the test bench's, would be passed over. The result is a reference into that
// registry, not a copy: it has to outlive the use, and a reference obtained earlier does not
// follow a later change of ctx.codecs.
const TableCodecs& codec_table(const CodecContext& ctx) {
  // A null pointer is the ordinary case and selects the full registry.
  return ctx.codecs ? *ctx.codecs : TABLE_CODECS;
}
