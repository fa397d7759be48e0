// "QZ-STAR Options", "Vorn 83 Data" (the two tone groups and six conventional systems a
// page) and "Radio Diagnostics Options".
#include <string>

#include "programmer/editor/further_option_screens.h"
#include "programmer/editor/screen.h"
#include "programmer/editor/screen_registry.h"
#include "programmer/editor/session.h"
#include "programmer/utility_support.h"
#include "shared/forms/form.h"
#include "shared/personality/lookups.h"

namespace ed {

namespace {

constexpr const char* TAB_PROMPT_HELP = "Press TAB to toggle, F9 for Help";
constexpr KeyPage HELP_BACK[] = {keys_help_back()};

// ---- QZ-STAR
// --------------------------------------------------------------------------------------
bool qzstar_system_rule(const Check&, CheckContext& ctx) {
  // An empty name passes, so the emergency system can be left blank; any other name must be that
  // of a conventional system in this personality.
  if (ctx.text.empty() || system_is_conventional(ctx.personality(), ctx.text)) return true;
  return refuse_with("Invalid QZ-STAR System.  Must be a valid",
                     "Conventional System in the personality. ");
}

bool qzstar_channel_rule(const Check&, CheckContext& ctx) {
  if (ctx.text.empty()) return true;
  Personality& p = ctx.personality();
  // The channel is looked up in the system name held in the options record, not in a name passed
  // to the rule. The system therefore has to be in the record before its channel can be accepted,
  // and the same channel name may pass for one system and fail for another.
  if (system_channel_number(p, get(p.options, opt::QZSTAR_EMERGENCY_SYSTEM), ctx.text) > 0)
    return true;
  return refuse_with("Invalid QZ-STAR Channel.  Must be a", "valid Channel in the QZ-STAR system");
}

// The ID is 14 bits: 0 is taken as well as the message's 1 - 16383.
constexpr Check QZSTAR_ID_CHECK =
    check_range(0, 16383, "Invalid qzstar ID, valid range is 1 - 16383");
// Both ends are allowed and the value must fall on a step: 1230 is accepted, 1234 is refused, and
// 2550 is the 255th step above 0.
constexpr Check START_DELAY_CHECK =
    check_steps(0, 2550, 10, "Valid range for QZ-STAR start delay is",
                "0 to 2550 msecs in 10 msec increments.");

// The system field stands before the channel field, and that order matters: qzstar_channel_rule
// reads the system from the record these fields are bound to. The two choice fields keep an index
// into their lists, so the order of the list items is part of the stored format.
constexpr FieldRow QZSTAR_FIELDS[] = {
    {.row = 4,
     .col = 17,
     .label = "QZ-STAR:",
     .label_left = true,
     .kind = Kind::choice,
     .width = 7,
     .flags = FK,
     .bind = options(opt::QZSTAR_MODE),
     .codec = list_index(QZSTAR_MODES, 4),
     .help = "qstropt.hlp",
     .text = TAB_PROMPT_LOWER},
    {.row = 4,
     .col = 31,
     .label = "ID:",
     .label_left = true,
     .format = 'L',
     .width = 5,
     .bind = options(opt::QZSTAR_ID),
     .check = QZSTAR_ID_CHECK,
     .help = "qstrid.hlp",
     .text = "Enter the QZ-Star ID (0 - 16383)"},
    {.row = 6,
     .col = 26,
     .label = "Emergency QZSTAR:",
     .label_left = true,
     .kind = Kind::choice,
     .width = 7,
     .flags = FK,
     .bind = options(opt::QZSTAR_EMERGENCY),
     .codec = list_index(QZSTAR_EMERGENCY, 3),
     .help = "emrgqstr.hlp",
     .text = TAB_PROMPT_LOWER},
    {.row = 7,
     .col = 26,
     .label = "Emergency System:",
     .label_left = true,
     .width = 8,
     .flags = UTF,
     .bind = options(opt::QZSTAR_EMERGENCY_SYSTEM),
     .check = {.fn = qzstar_system_rule},
     .help = "qstrsys.hlp",
     .text = "Enter the QZ-STAR system name."},
    {.row = 8,
     .col = 26,
     .label = "Emergency Channel:",
     .label_left = true,
     .width = 8,
     .flags = UTF,
     .bind = options(opt::QZSTAR_EMERGENCY_CHANNEL),
     .check = {.fn = qzstar_channel_rule},
     .help = "qstrchn.hlp",
     .text = "Enter the QZ-STAR channel name."},
    {.row = 10,
     .col = 21,
     .label = "Start Delay:",
     .label_left = true,
     .format = 'I',
     .width = 4,
     .flags = FK,
     .bind = options(opt::QZSTAR_START_DELAY),
     .check = START_DELAY_CHECK,
     .help = "qstart.hlp",
     .text = "Enter the QZ-STAR start delay."},
};
// The delay field covers columns 21 to 24, so the unit at column 26 leaves one blank between them.
// Widening or moving the field means moving this text too.
constexpr TextRow QZSTAR_TEXTS[] = {{10, 26, "msecs"}};

// ---- Vorn 83
// -------------------------------------------------------------------------------------
PageSource* conventional_rows() {
  // The rows live in the session, so without one there is no source and null is returned.
  return session() ? &session()->conventional_systems : nullptr;
}
// Six systems to a page must agree with the per-system fields below, which run from row 8 to their
// last_row 13.
const PageKind VORN83_PAGE{"Vorn 83 page", 6, conventional_rows};

// A tone of 0 is no tone (shown blank); the radio keeps tenths of a hertz.
constexpr Check TONE_CHECK{.fn = range_rule,
                           .lo = 288.5,
                           .hi = 1433.4,
                           .step = 0.1,
                           .msg = "Valid tone range is 288.5 to 1433.4.",
                           .blank_ok = true};

// One column of tones over both groups, row 4 for group 1 and row 5 for group 2. The slot into
// VORN83_TONES is first + 4 for each row down, so the record holds the four tones of group 1 and
// then the four of group 2. For tone(23, 1), row 4 shows slot 1 and row 5 shows slot 5.
constexpr FieldRow tone(uint8_t col, uint8_t first) {
  return {.row = 4,
          .col = col,
          .format = 'D',
          .width = 6,
          .flags = FK,
          .bind = options(opt::VORN83_TONES),
          .check = TONE_CHECK,
          .help = "k83ton.hlp",
          .text = "Enter the K83 tone.",
          .last_row = 5,
          .slot_first = first,
          .slot_stride = 4};
}
// The type of one tone group, kept as a single bit of K83_FLAGS that selects between two list
// items. A null label also turns label_left off; the second group uses this and takes its caption
// from VORN83_TEXTS.
constexpr FieldRow k83_type(uint8_t r, uint8_t bit, const char* label) {
  return {.row = r,
          .col = 12,
          .label = label,
          .label_left = label != nullptr,
          .kind = Kind::choice,
          .width = 3,
          .flags = FK,
          .bind = options(opt::K83_FLAGS),
          .codec = list_bit(K83_TYPES, bit),
          .help = "k83type.hlp",
          .text = TAB_PROMPT_HELP};
}
// A Y/N column down the six system rows. It is bound with row(), so each line changes its own
// system's VORN83_FLAGS, unlike the options() fields above, which hold one value for the whole
// personality.
constexpr FieldRow system_yes_no(uint8_t col, uint8_t bit, const char* label, const char* help) {
  return {.row = 8,
          .col = col,
          .label = label,
          .kind = Kind::toggle,
          .width = 1,
          .bit = bit,
          .bind = row(sys::VORN83_FLAGS),
          .help = help,
          .text = "Y/N",
          .last_row = 13};
}

constexpr FieldRow VORN83_FIELDS[] = {
    k83_type(4, 0, "Group 1:"),
    k83_type(5, 1, nullptr),
    tone(16, 0),
    tone(23, 1),
    tone(30, 2),
    tone(37, 3),
    {.row = 4,
     .col = 72,
     .label = "K83 Auto Reset:",
     .label_left = true,
     .kind = Kind::toggle,
     .width = 3,
     .bit = 3,
     .bind = options(opt::K83_FLAGS),
     .help = "k83reset.hlp",
     .text = "Yes/No "},
    {.row = 5,
     .col = 72,
     .label = "K83 Disable after PTT:",
     .label_left = true,
     .kind = Kind::toggle,
     .width = 3,
     .bit = 2,
     .bind = options(opt::K83_FLAGS),
     .help = "k83ptt.hlp",
     .text = "Yes/No "},
    {.row = 8,
     .col = 26,
     .label = "System",
     .kind = Kind::display,
     .width = 8,
     .flags = FIELD_UPPER,
     .bind = row(sys::NAME),
     .last_row = 13},
    {.row = 8,
     .col = 36,
     .label = "D",
     .kind = Kind::choice,
     .width = 1,
     .flags = FK,
     .bind = row(sys::VORN83_FLAGS),
     .codec = list_bit(TONE_GROUPS, 1),
     .help = "k83d.hlp",
     .text = TAB_PROMPT_HELP,
     .last_row = 13},
    system_yes_no(39, 2, "T", "k83t.hlp"),
    system_yes_no(42, 3, "Q", "k83q.hlp"),
    system_yes_no(45, 6, "S", "k83s.hlp"),
    system_yes_no(48, 4, "G", "k83g.hlp"),
    system_yes_no(51, 5, "I", "k83I.hlp"),
};
// The headings are spaced by hand to stand over the fields. In row 3 the text starts at 12, which
// puts "Tone A" at 16 and "Tone B" at 23, the columns given to tone(); in row 7 "D" falls at 36
// and "T" at 39. A field that moves needs its heading moved as well.
constexpr TextRow VORN83_TEXTS[] = {{3, 12, "QZ  Tone A Tone B Tone C Tone D"},
                                    {5, 3, "Group 2:"},
                                    {7, 26, "System    D  T  Q  S  G  I"}};

// ---- radio diagnostics
// ---------------------------------------------------------------------------- The test mode is
// options +5351 bit 0 and the function options +5352 (the list's index: the radio parameter table
// sends 0 and 1 as 4, 2 as 6 and 3 as 5). Parity and baud rate are bit fields of the serial format
// byte +5354 beside its stop-bit and character bits.
constexpr uint8_t DATA_ON = 0x10;  // data_flags bit 4: mobile data

// Diagnostics and mobile data are not left on together when the test mode is switched on here. The
// rule asks only on the change from off to on with the data bit set; it returns true whatever the
// answer, because a "no" is handled by changing the entered text rather than by refusing it.
bool diagnostics_rule(const Check&, CheckContext& ctx) {
  RadioOptionsBlock& o = ctx.personality().options;
  // The record must still hold the old value at this point, as the comparison of new text with
  // stored bit is what detects the change. Confirming a field that is already enabled therefore
  // asks nothing.
  const bool turning_on = ctx.text.rfind("Enable", 0) == 0 && !(get(o, opt::OPTIONS_5351) & 1);
  if (!turning_on || !(get(o, opt::DATA_FLAGS) & DATA_ON)) return true;
  // "Y" clears only bit 4 of the data flags, so 0x13 becomes 0x03 and the other bits stay.
  // Otherwise the text is set back to the list's second item, and the field stores disabled.
  if (utility_ask_yes("Enabling diagnostis will disable mobile data.",
                      "     Press 'Y' to change, 'N' to continue."))
    set(o, opt::DATA_FLAGS, uint8_t(get(o, opt::DATA_FLAGS) & ~DATA_ON));
  else
    ctx.text = ENABLE_DISABLE.items[1];  // left disabled
  return true;
}

// Bits 0 to 2 hold the baud rate, bit 3 the stop bits, bits 4 and 5 the parity and bit 6 the
// character length. A byte of 0x5B reads as baud index 3, bit 3 set, parity index 1 and bit 6 set.
constexpr int PARITY_SHIFT = 4, PARITY_BITS = 2, BAUD_SHIFT = 0, BAUD_BITS = 3;

// Four fields share the serial byte, so each may touch only its own bits, and a change to one
// position or width must be checked against the others. The true given to list_bit reverses the
// test mode's list: "Enable" is the first item but stands for a set bit, which is how
// diagnostics_rule reads it.
constexpr FieldRow DIAGNOSTICS_FIELDS[] = {
    {.row = 4,
     .col = 29,
     .label = "Diagnostics Test Mode:",
     .label_left = true,
     .kind = Kind::choice,
     .width = 7,
     .flags = FIELD_UPPER,
     .bind = options(opt::OPTIONS_5351),
     .codec = list_bit(ENABLE_DISABLE, 0, true),
     .check = {.fn = diagnostics_rule},
     .help = "rad_diag.hlp",
     .text = "Press Tab to Select Enable or Disable"},
    {.row = 5,
     .col = 69,
     .label = "Stop bits:",
     .label_left = true,
     .kind = Kind::toggle,
     .width = 1,
     .bit = 3,
     .bind = options(opt::DIAGNOSTICS_SERIAL),
     .help = "stopbits.hlp",
     .text = "2/1"},
    {.row = 6,
     .col = 29,
     .label = "Diagnostic Function:",
     .label_left = true,
     .kind = Kind::choice,
     .width = 14,
     .flags = FIELD_UPPER,
     .bind = options(opt::OPTIONS_5352),
     .codec = list_index(DIAGNOSTIC_FUNCTIONS, 4),
     .help = "diag_fun.hlp",
     .text = "Press Tab to select diagnostic function."},
    {.row = 6,
     .col = 69,
     .label = "Bits per char:",
     .label_left = true,
     .kind = Kind::toggle,
     .width = 1,
     .bit = 6,
     .bind = options(opt::DIAGNOSTICS_SERIAL),
     .help = "bitchr.hlp",
     .text = "7/8"},
    {.row = 7,
     .col = 69,
     .label = "Parity:",
     .label_left = true,
     .kind = Kind::choice,
     .width = 4,
     .flags = FIELD_UPPER,
     .bind = options(opt::DIAGNOSTICS_SERIAL),
     .codec = list_field(DIAGNOSTICS_PARITY, PARITY_SHIFT, PARITY_BITS),
     .help = "datapar.hlp",
     .text = "Press Tab to select the parity."},
    {.row = 8,
     .col = 69,
     .label = "Baud Rate:",
     .label_left = true,
     .kind = Kind::choice,
     .width = 5,
     .flags = FIELD_UPPER | FIELD_TRIM,
     .bind = options(opt::DIAGNOSTICS_SERIAL),
     .codec = list_field(BAUD_RATES, BAUD_SHIFT, BAUD_BITS),
     .help = "tu_baud.hlp",
     .text = "Press Tab to select baud rates."},
};
constexpr TextRow DIAGNOSTICS_TEXTS[] = {{4, 49, "Port Configuration:"}};
// The eight empty entries keep Help on F9 and Back on F10.
constexpr KeyPage DIAGNOSTICS_KEYS[] = {{{{}, {}, {}, {}, {}, {}, {}, {}, {"Help  "}, {"Back  "}}}};

}  // namespace

// title_centred takes the same left and right columns as the window, 17 and 62 here, so resizing
// the window means changing both places.
const ScreenTable QZSTAR_SCREEN{.title = "QZ-STAR Options",
                                .title_col = title_centred("QZ-STAR Options", 17, 62),
                                .top = 5,
                                .left = 17,
                                .bottom = 20,
                                .right = 62,
                                .help = "qzstar.hlp",
                                .keys = HELP_BACK,
                                .fields = QZSTAR_FIELDS,
                                .texts = QZSTAR_TEXTS};
// The page supplies the system records that the row() fields are bound to. The options() fields on
// the same screen do not depend on it and show the same values on every page.
const ScreenTable VORN83_SCREEN{.title = "Vorn 83 Data",
                                .title_col = title_centred("Vorn 83 Data", 0, 79),
                                .top = 5,
                                .left = 0,
                                .bottom = 20,
                                .right = 79,
                                .help = "k83_win.hlp",
                                .keys = HELP_BACK,
                                .fields = VORN83_FIELDS,
                                .texts = VORN83_TEXTS,
                                .page = &VORN83_PAGE,
                                .on_fill = page_rows_in_use_only};
// No page is needed, since these fields are all bound to the one options block.
const ScreenTable DIAGNOSTICS_SCREEN{.title = "Radio Diagnostics Options",
                                     .title_col = title_centred("Radio Diagnostics Options", 0, 79),
                                     .top = 5,
                                     .left = 0,
                                     .bottom = 20,
                                     .right = 79,
                                     .help = "diagnos.hlp",
                                     .keys = DIAGNOSTICS_KEYS,
                                     .fields = DIAGNOSTICS_FIELDS,
                                     .texts = DIAGNOSTICS_TEXTS};

// The page position is kept in the session and outlives the screen, so it is set back to the first
// system before each run. The session is tested separately because a personality can come from the
// calling screen; with no personality at all nothing opens and 0 is returned.
int vorn83_open(Screen* from) {
  Personality* p = personality_for(from);
  if (!p) return 0;
  if (session()) session()->conventional_systems.first = 0;
  return run_screen(VORN83_SCREEN, *p);
}

}  // namespace ed
