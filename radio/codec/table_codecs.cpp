// The registry of table codecs: row t - 1 holds table t's writer and reader.
//
// Table codec files plug in here: include the family's header below and fill the table's
// row. Rows left {t, nullptr, nullptr} are written absent and read as empty.
#include "radio/codec/table_codecs.h"

// ---- table codec families ------------------------------------------------------------------
// (each family's header is included here as it lands)

namespace {

constexpr bool rows_in_order(const TableCodecs& t) {
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i].table != i + 1) return false;
  return true;
}

}  // namespace

constexpr TableCodecs TABLE_CODECS_INIT = {{
    {1, nullptr, nullptr},  // systems
    {2, nullptr, nullptr},  // trunked system options
    {3, nullptr, nullptr},  // trunked system options
    {4, nullptr, nullptr},  // agency partitions
    {5, nullptr, nullptr},  // trunked channels
    {6, nullptr, nullptr},  // groups
    {7, nullptr, nullptr},
    {8, nullptr, nullptr},  // scan lists
    {9, nullptr, nullptr},  // frequency pool
    {10, nullptr, nullptr}, // system names
    {11, nullptr, nullptr}, // group names
    {12, nullptr, nullptr}, // channel names
    {13, nullptr, nullptr}, // tracking data (always absent)
    {14, nullptr, nullptr}, // radio hardware parameters
    {15, nullptr, nullptr}, // power-up and diagnostics
    {16, nullptr, nullptr}, // group set names
    {17, nullptr, nullptr}, // set counts and set names
    {18, nullptr, nullptr}, // option key codes
    {19, nullptr, nullptr}, // individual calls
    {20, nullptr, nullptr}, // phone calls
    {21, nullptr, nullptr}, // conventional systems
    {22, nullptr, nullptr}, // channel names and flags
    {23, nullptr, nullptr}, // conventional systems
    {24, nullptr, nullptr}, // conventional systems
    {25, nullptr, nullptr}, // (always absent)
    {26, nullptr, nullptr}, // encryption data (always absent)
    {27, nullptr, nullptr}, // Tonelock
    {28, nullptr, nullptr}, // (always absent)
    {29, nullptr, nullptr}, // Vorn 83 data
    {30, nullptr, nullptr}, // QZ-STAR options
    {31, nullptr, nullptr}, // DTMF options
    {32, nullptr, nullptr}, // menu list
    {33, nullptr, nullptr}, // macros
    {34, nullptr, nullptr}, // keystrokes
    {35, nullptr, nullptr}, // alternate channels
    {36, nullptr, nullptr}, // alternate channel names
    {37, nullptr, nullptr}, // power-up and display options
    {38, nullptr, nullptr}, // menu names
    {39, nullptr, nullptr}, // phone call names
    {40, nullptr, nullptr}, // individual-call names
    {41, nullptr, nullptr}, // (always absent)
    {42, nullptr, nullptr}, // (always absent)
    {43, nullptr, nullptr}, // programmable calls
    {44, nullptr, nullptr}, // pooled dial strings
    {45, nullptr, nullptr}, // (always absent)
    {46, nullptr, nullptr}, // (always absent: no writer)
    {47, nullptr, nullptr}, // wide-area system scan
    {48, nullptr, nullptr}, // programmable keys
    {49, nullptr, nullptr}, // knobs
    {50, nullptr, nullptr}, // outputs
    {51, nullptr, nullptr}, // WJ options
    {52, nullptr, nullptr}, // register block
    {53, nullptr, nullptr}, // system/group keys
    {54, nullptr, nullptr}, // siren and lights
    {55, nullptr, nullptr}, // status IDs
    {56, nullptr, nullptr}, // message IDs
    {57, nullptr, nullptr}, // status names
    {58, nullptr, nullptr}, // message names
    {59, nullptr, nullptr},
    {60, nullptr, nullptr},
    {61, nullptr, nullptr},
    {62, nullptr, nullptr}, // network options
    {63, nullptr, nullptr}, // band 35 frequencies
    {64, nullptr, nullptr}, // sequence timing
    {65, nullptr, nullptr}, // tones
    {66, nullptr, nullptr}, // triggers
    {67, nullptr, nullptr}, // (always absent: no writer)
    {68, nullptr, nullptr}, // (always absent: no writer)
    {69, nullptr, nullptr}, // (always absent: no writer)
}};
static_assert(rows_in_order(TABLE_CODECS_INIT), "row t - 1 must hold table t");

const TableCodecs TABLE_CODECS = TABLE_CODECS_INIT;

const TableCodecs& codec_table(const CodecContext& ctx) {
  return ctx.codecs ? *ctx.codecs : TABLE_CODECS;
}
