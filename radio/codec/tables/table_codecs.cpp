// The registry of table codecs: row t - 1 holds table t's writer and reader.
//
// Table codec files plug in here: include the family's header below and fill the table's
// row. Rows left {t, nullptr, nullptr} are written absent and read as empty.
#include "radio/codec/tables/table_codecs.h"

// ---- table codec families ------------------------------------------------------------------
// (each family's header is included here as it lands)
#include "radio/codec/tables/tables_calls.h"
#include "radio/codec/tables/tables_conv.h"
#include "radio/codec/tables/tables_conv_channels.h"
#include "radio/codec/tables/tables_dial.h"
#include "radio/codec/tables/tables_groups.h"
#include "radio/codec/tables/tables_knob.h"
#include "radio/codec/tables/tables_macro.h"
#include "radio/codec/tables/tables_menu.h"
#include "radio/codec/tables/tables_option_keys.h"
#include "radio/codec/tables/tables_powerup.h"
#include "radio/codec/tables/tables_regroup.h"
#include "radio/codec/tables/tables_signalling.h"
#include "radio/codec/tables/tables_status.h"
#include "radio/codec/tables/tables_tonelock.h"
#include "radio/codec/tables/tables_wide_scan.h"
#include "radio/codec/tables/tables_freq.h"
#include "radio/codec/tables/tables_names.h"
#include "radio/codec/tables/tables_radio.h"
#include "radio/codec/tables/tables_slots.h"
#include "radio/codec/tables/tables_system.h"
#include "radio/codec/tables/tables_trunked.h"
#include "radio/codec/tables/tables_keymap.h"
#include "radio/codec/tables/tables_secuvox.h"
#include "radio/codec/tables/tables_taven.h"
#include "radio/codec/tables/tables_tones.h"

namespace {

constexpr bool rows_in_order(const TableCodecs& t) {
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i].table != i + 1) return false;
  return true;
}

}  // namespace

constexpr TableCodecs TABLE_CODECS_INIT = {{
    {1, table_write_systems, table_read_systems},  // systems
    {2, table_write_02, table_read_02},  // trunked system options
    {3, table_write_03, table_read_03},  // trunked system options
    {4, table_write_04, table_read_04},  // agency partitions
    {5, table_write_trunk_channels, table_read_trunk_channels},  // trunked channels
    {6, table_write_group_sets, table_read_group_sets},  // groups
    {7, table_write_groups, table_read_groups},  // group names and flags
    {8, table_write_08, table_read_08},  // scan lists
    {9, table_write_09, table_read_09},  // frequency pool
    {10, table_write_system_alpha, table_read_system_alpha}, // system names
    {11, table_write_group_alpha, table_read_group_alpha}, // group names
    {12, table_write_channel_alpha, table_read_channel_alpha}, // channel names
    {13, table_write_13, table_read_absent}, // tracking data (always absent)
    {14, table_write_14, table_read_14}, // radio hardware parameters
    {15, table_write_15, table_read_15}, // power-up and diagnostics
    {16, table_write_group_set_alpha, table_read_group_set_alpha}, // group set names
    {17, table_write_set_alphas, table_read_set_alphas}, // set counts and set names
    {18, table_write_18, table_read_18}, // option key codes
    {19, table_write_icalls, table_read_icalls}, // individual calls
    {20, table_write_phone_calls, table_read_phone_calls}, // phone calls
    {21, table_write_21, table_read_21}, // conventional systems
    {22, table_write_22, table_read_22}, // channel names and flags
    {23, table_write_23, table_read_23}, // conventional systems
    {24, table_write_conv_channels, table_read_conv_channels}, // conventional channels
    {25, table_write_25, table_read_absent}, // (always absent)
    {26, table_write_26, table_read_absent}, // encryption data (always absent)
    {27, table_write_tonelock, table_read_tonelock}, // Tonelock
    {28, table_write_28, table_read_absent}, // (always absent)
    {29, table_write_29, table_read_29},  // Vorn 83 data
    {30, table_write_30, table_read_30},  // QZ-STAR options
    {31, table_write_31, table_read_31},  // DTMF options
    {32, table_write_32, table_read_32},  // menu list
    {33, table_write_33, table_read_33},  // macros
    {34, table_write_34, table_read_34},  // keystrokes
    {35, table_write_35, table_read_35}, // alternate channels
    {36, table_write_alt_channel_alpha, table_read_alt_channel_alpha}, // alternate channel names
    {37, table_write_37, table_read_37},  // power-up and display options
    {38, table_write_menu_alpha, table_read_menu_alpha},  // menu names
    {39, table_write_phone_alpha, table_read_phone_alpha}, // phone call names
    {40, table_write_icall_alpha, table_read_icall_alpha}, // individual-call names
    {41, table_write_41, table_read_absent}, // (always absent)
    {42, table_write_42, table_read_absent}, // (always absent)
    {43, table_write_43, table_read_43}, // programmable calls
    {44, table_write_44, table_read_44}, // pooled dial strings
    {45, table_write_45, table_read_absent}, // (always absent)
    {46, nullptr, nullptr}, // (always absent: no writer)
    {47, table_write_wide_scan, table_read_wide_scan},  // wide-area system scan
    {48, table_write_key_map, table_read_key_map}, // programmable keys
    {49, table_write_49, table_read_49},  // knobs
    {50, table_write_50, table_read_50}, // outputs
    {51, table_write_51, table_read_51}, // WJ options
    {52, table_write_52, table_read_52}, // register block
    {53, table_write_53, table_read_53},  // system/group keys
    {54, table_write_54, table_read_54}, // siren and lights
    {55, table_write_status, table_read_status},  // status IDs
    {56, table_write_messages, table_read_messages},  // message IDs
    {57, table_write_status_alpha, table_read_status_alpha},  // status names
    {58, table_write_message_alpha, table_read_message_alpha},  // message names
    {59, table_write_59, table_read_59},  // dynamic regroup work tables
    {60, table_write_60, nullptr},
    {61, table_write_61, nullptr},
    {62, table_write_62, table_read_62}, // network options
    {63, table_write_63, table_read_63}, // band 35 frequencies
    {64, table_write_64, table_read_64}, // sequence timing
    {65, table_write_65, table_read_65}, // tones
    {66, table_write_66, table_read_66}, // triggers
    {67, nullptr, nullptr}, // (always absent: no writer)
    {68, nullptr, nullptr}, // (always absent: no writer)
    {69, nullptr, nullptr}, // (always absent: no writer)
}};
static_assert(rows_in_order(TABLE_CODECS_INIT), "row t - 1 must hold table t");

const TableCodecs TABLE_CODECS = TABLE_CODECS_INIT;

const TableCodecs& codec_table(const CodecContext& ctx) {
  return ctx.codecs ? *ctx.codecs : TABLE_CODECS;
}
