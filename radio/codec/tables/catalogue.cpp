// The constant table catalogue: one row per table.
#include "radio/codec/tables/catalogue.h"

#include <cstddef>
#include <initializer_list>

namespace {
// Short names for the storage column, so that each table's row fits on one line. The values must
// match Store: 1 for EEPROM and 0 for flash.
constexpr uint8_t EE = 1, FL = 0;
// The kind column uses the header's KIND_ values, which are descriptor bits and not a running
// count: P is 3, not 2.
constexpr uint8_t S = KIND_SINGLE, M = KIND_MULTI, P = KIND_PLAIN;

// Pairs an entry with the table it describes. The identifier is used only to place the row; the
// finished catalogue holds the entry alone, and the position stands for the table.
struct CatalogueRow {
  TableId table;
  TableCatalogueEntry entry;
};

// The rows placed by their tables' identifiers; every table given exactly once.
constexpr TableCatalogue place(std::initializer_list<CatalogueRow> rows) {
  // Starts with every entry zero. Such an entry would pass for a flash table of the single kind in
  // slot 0, which is why the check for missing tables below is needed.
  TableCatalogue out{};
  std::array<bool, TABLE_COUNT> seen{};
  for (const CatalogueRow& r : rows) {
    // The position comes from the identifier, not from the order of the list: tonelock is table 27
    // and goes to index 26 wherever its row stands. Moving rows therefore changes nothing.
    const size_t i = catalogue_index(r.table);
    // The catalogue is a constexpr object, so reaching this throw during its evaluation stops the
    // build instead of raising an exception at run time. Without it, the later of two rows would
    // silently replace the earlier one.
    if (seen[i]) throw "a table given twice";
    seen[i] = true;
    out[i] = r.entry;
  }
  // Together with the duplicate check this means one row for each of the 69 tables, so a new
  // TableId needs a row here and a larger TABLE_COUNT. Slot numbers are not checked. They differ
  // from the table order, with tracking (13) in slot 0 and systems (1) in slot 2, so a changed
  // slot must be compared with the other rows by hand.
  for (bool b : seen)
    if (!b) throw "a table missing";
  return out;
}
}  // namespace

// Columns: table, then fixed size, record size, type, kind, storage, spare, slot.
constexpr TableCatalogue TABLE_CATALOGUE_INIT = place({
    {TableId::systems, {12, 12, 0, S, FL, 0, 2}},
    {TableId::trunked_options, {8, 2, 0, S, FL, 0, 3}},
    {TableId::trunked_sites, {12, 14, 0, S, FL, 0, 4}},
    {TableId::agency_partitions, {2, 1, 0, M, EE, 0, 5}},
    {TableId::trunk_channels, {2, 2, 0, M, FL, 0, 6}},
    {TableId::group_sets, {2, 4, 0, M, FL, 0, 8}},
    {TableId::groups, {4, 2, 0, M, FL, 0, 9}},
    {TableId::scan_lists, {4, 0, 0, M, EE, 0, 10}},
    {TableId::freq_pool, {14, 2, 0, S, FL, 0, 11}},
    {TableId::system_names, {2, 8, 0, S, FL, 0, 12}},
    {TableId::group_names, {2, 8, 0, S, FL, 0, 13}},
    {TableId::channel_names, {2, 8, 0, S, FL, 0, 14}},
    {TableId::tracking, {56, 0, 0, S, EE, 0, 0}},
    {TableId::radio_parameters, {50, 10, 0, S, FL, 0, 15}},
    {TableId::powerup_diagnostics, {16, 12, 0, S, EE, 0, 16}},
    {TableId::group_set_names, {0, 8, 0, S, FL, 0, 17}},
    {TableId::set_names, {0, 8, 0, M, FL, 0, 18}},
    {TableId::option_keys, {0, 2, 0, M, FL, 0, 19}},
    {TableId::icalls, {6, 4, 0, M, FL, 0, 20}},
    {TableId::phone_calls, {2, 4, 0, M, FL, 0, 21}},
    {TableId::conv_systems, {6, 6, 0, S, FL, 0, 22}},
    {TableId::channel_flags, {0, 2, 0, M, FL, 0, 23}},
    {TableId::conv_modes, {2, 2, 0, S, FL, 0, 24}},
    {TableId::conv_channels, {2, 10, 0, M, FL, 0, 25}},
    {TableId::unused_25, {2, 4, 0, S, FL, 0, 7}},
    {TableId::encryption, {0, 0, 0, S, EE, 0, 1}},
    {TableId::tonelock, {16, 2, 0, S, FL, 0, 26}},
    {TableId::unused_28, {0, 0, 0, S, FL, 0, 27}},
    {TableId::vorn83, {18, 10, 0, S, FL, 0, 28}},
    {TableId::qzstar, {14, 0, 0, S, FL, 0, 29}},
    {TableId::dtmf, {8, 0, 0, S, FL, 0, 30}},
    {TableId::menus, {2, 4, 0, M, FL, 0, 31}},
    {TableId::macro_directory, {2, 2, 0, S, FL, 0, 32}},
    {TableId::macro_keystrokes, {0, 2, 0, P, FL, 0, 33}},
    {TableId::alt_channels, {0, 4, 0, S, FL, 0, 34}},
    {TableId::alt_channel_names, {2, 8, 0, S, FL, 0, 35}},
    {TableId::powerup_display, {2, 14, 0, S, FL, 0, 36}},
    {TableId::menu_names, {2, 8, 0, S, FL, 0, 37}},
    {TableId::phone_names, {0, 8, 0, S, FL, 0, 38}},
    {TableId::icall_names, {0, 8, 0, S, FL, 0, 39}},
    {TableId::unused_41, {2, 4, 0, M, FL, 0, 40}},
    {TableId::unused_42, {0, 0, 0, P, FL, 0, 41}},
    {TableId::programmable_calls, {0, 0, 0, P, EE, 0, 42}},
    {TableId::dial_strings, {0, 0, 0, P, FL, 0, 43}},
    {TableId::unused_45, {0, 0, 0, P, FL, 0, 44}},
    {TableId::unused_46, {0, 0, 0, S, FL, 0, 45}},
    {TableId::wide_scan, {0, 0, 0, S, FL, 0, 46}},
    {TableId::key_map, {2, 4, 0, S, FL, 0, 47}},
    {TableId::knobs, {0, 4, 0, S, FL, 0, 48}},
    {TableId::outputs, {6, 8, 0, S, FL, 0, 49}},
    {TableId::secuvox_options, {4, 0, 0, S, FL, 0, 50}},
    {TableId::secuvox_registers, {0, 4, 0, S, FL, 0, 51}},
    {TableId::system_group_keys, {0, 2, 0, S, FL, 0, 52}},
    {TableId::siren_lights, {16, 4, 0, S, EE, 0, 53}},
    {TableId::status_ids, {2, 2, 0, S, FL, 0, 54}},
    {TableId::message_ids, {2, 2, 0, S, FL, 0, 55}},
    {TableId::status_names, {0, 8, 0, S, FL, 0, 56}},
    {TableId::message_names, {0, 8, 0, S, FL, 0, 57}},
    {TableId::regroup_work_a, {4, 4, 0, M, EE, 0, 58}},
    {TableId::regroup_work_flash, {4, 2, 0, M, FL, 0, 59}},
    {TableId::regroup_work_b, {4, 2, 0, M, EE, 0, 60}},
    {TableId::network, {14, 0, 0, S, FL, 0, 61}},
    {TableId::band_edges, {0, 6, 0, S, FL, 0, 62}},
    {TableId::tone_timing, {0, 8, 0, S, FL, 0, 63}},
    {TableId::tones, {0, 6, 0, S, FL, 0, 64}},
    {TableId::tone_triggers, {2, 2, 0, S, FL, 0, 65}},
    {TableId::unused_67, {0, 14, 0, S, FL, 0, 66}},
    {TableId::unused_68, {0, 14, 0, S, FL, 0, 67}},
    {TableId::unused_69, {0, 10, 0, S, FL, 0, 68}},
});

// The object that the header declares extern. Its initialiser is a constant expression, so the
// catalogue is filled before any dynamic initialisation runs, and start-up code in other files can
// read it.
const TableCatalogue TABLE_CATALOGUE = TABLE_CATALOGUE_INIT;
