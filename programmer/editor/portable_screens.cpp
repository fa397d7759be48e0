// The portable radio screens: "Portable Radio Options" (the way to the QVR and Kolib
// screens), "QVR Only Radio Options", "Kolib Portable Radio Options" and the two pages of
// "QVR-1 Knob Options" (32 knob entries, sixteen a page).
#include <string>

#include "programmer/editor/further_option_screens.h"
#include "programmer/editor/screen.h"
#include "programmer/utility_support.h"
#include "shared/forms/form.h"
#include "shared/personality/lookups.h"

namespace ed {

namespace {

// Describes the portable radio screens as constant tables of fields, function keys and fixed
// texts, which the ScreenTable objects at the end bind together. Bound fields edit the radio
// options block of the personality. The knob fields also run rule functions, which look up other
// columns of the same entry, or for systems the neighbouring entries, in that block. An entry is
// therefore filled in the order system, group, type, call, because a group or call is checked
// against values already stored. The two knob pages share keys and rules and differ in the entries
// they cover.
constexpr const char* TAB_PROMPT_HELP = "Press TAB to toggle, F9 for Help";
// Neither key names a handler or a target screen. As ninth and tenth entries of a page they fall
// on F9 and F10.
constexpr KeyDef HELP{" Help "}, BACK{" Back "};

// ---- "Portable Radio Options"
// --------------------------------------------------------------------
constexpr FieldRow PORTABLE_FIELDS[] = {{.row = 4, .col = 31, .width = 1}};
// A key with a null handler opens the screen whose id it carries. The empty entries hold places,
// so that HELP and BACK stay ninth and tenth.
constexpr KeyPage PORTABLE_KEYS[] = {{{{" QVR  ", nullptr, ScreenId::qvr_options},
                                       {"KOLIB ", nullptr, ScreenId::kolib_options},
                                       {},
                                       {},
                                       {},
                                       {},
                                       {},
                                       {},
                                       HELP,
                                       BACK}}};

// ---- "QVR Only Radio Options"
// --------------------------------------------------------------------
constexpr FieldRow QVR_FIELDS[] = {
    {.row = 5,
     .col = 30,
     .label = "External MIC Gain:",
     .label_left = true,
     .kind = Kind::toggle,
     .width = 6,
     .bit = 6,
     .bind = options(opt::SCAN_FLAGS),
     .help = "EMICGN.HLP",
     .text = "High  /Normal"},
    {.row = 7,
     .col = 30,
     .label = "Vehicular Charger:",
     .label_left = true,
     .kind = Kind::choice,
     .width = 16,
     .bind = options(opt::VEHICULAR_CHARGER),
     .codec = list_index(VEHICULAR_CHARGER, 8),
     .help = "vec_chr.hlp",
     .text = TAB_PROMPT_HELP},
    // data_flags bit 5 set: the battery alarm is disabled.
    {.row = 9,
     .col = 30,
     .label = "Battery Alarm:",
     .label_left = true,
     .kind = Kind::choice,
     .width = 7,
     .flags = FK,
     .bind = options(opt::DATA_FLAGS),
     .codec = list_bit(ENABLE_DISABLE, 5),
     .help = "battalm.hlp",
     .text = TAB_PROMPT_HELP},
    {.row = 10,
     .col = 30,
     .label = "Repeat Time:",
     .label_left = true,
     .format = 'B',
     .width = 2,
     .flags = FK,
     .bind = options(opt::BATTERY_ALARM_REPEAT),
     .check = check_range(1, 60, "Valid Battery Repeat Time is 1 to 60 seconds."),
     .help = "batttime.hlp",
     .text = "Enter the Battery Alarm repeat time."},
};
// The repeat time field takes columns 30 and 31, so the unit starts at 33 after one blank;
// widening the field means moving this text.
constexpr TextRow QVR_TEXTS[] = {{10, 33, "(secs)"}};
// Position decides the function key: the blank second entry keeps Q1-KEY, Q2-KEY and QS-KEY on F3
// to F5.
constexpr KeyPage QVR_KEYS[] = {{{{" Knob ", nullptr, ScreenId::knob_options},
                                  {},
                                  {"Q1-KEY", nullptr, ScreenId::qvr1_key_map},
                                  {"Q2-KEY", nullptr, ScreenId::qvr2_key_map},
                                  {"QS-KEY", nullptr, ScreenId::qvr_scan_key_map},
                                  {},
                                  {},
                                  {},
                                  HELP,
                                  BACK}}};

// ---- "Kolib Portable Radio Options"
// --------------------------------------------------------------
constexpr FieldRow KOLIB_FIELDS[] = {
    {.row = 5,
     .col = 48,
     .label = "Diagnostics Test Mode:",
     .label_left = true,
     .kind = Kind::toggle,
     .width = 7,
     .bit = 0,
     .bind = options(opt::KOLIB_FLAGS),
     .help = "kbisdiag.hlp",
     .text = "Enable /Disable"},
};
constexpr KeyPage KOLIB_KEYS[] = {
    {{{"KEYPAD", nullptr, ScreenId::kolib_key_map}, {}, {}, {}, {}, {}, {}, {}, HELP, BACK}}};

// ---- the QVR-1 knob table
// ---------------------------------------------------------------------------
std::string knob_text(const Personality& p, ArrayField<TextField> a, int e) {
  // An index outside the table reads as empty, so a caller may ask for a neighbour without a
  // bounds check. For entry 31 the next index, 32, gives an empty text, which lets the last system
  // be cleared.
  return e >= 0 && e < opt::KNOB_ENTRIES ? get(p.options, a.at(size_t(e))) : std::string();
}

// Stands as the last operand of || in the system rule, so the message appears only after the
// neighbour test has failed.
bool blank_setting() {
  return refuse_with("Error - QVR-1 Options.  Can not enter",
                     "a blank system/group knob setting.   ");
}

// A system of the personality; entries are filled from the first without a gap.
bool knob_system_rule(const Check&, CheckContext& ctx) {
  Personality& p = ctx.personality();
  // The slot is the entry's number in the whole table, not on the page: the right half of page 2
  // gives 24 to 31.
  const int e = ctx.slot;
  // A system may be blanked only if the next entry has none. With entries 0 to 2 filled, only
  // entry 2 can be emptied, then 1, then 0.
  if (ctx.text.empty()) return knob_text(p, opt::KNOB_SYSTEM, e + 1).empty() || blank_setting();
  if (!system_name_exists(p, ctx.text))
    return refuse_with("Invalid System selected for QVR-1 knob option.",
                       "Must be a valid System in the personality     ");
  // Entry 0 may be filled at any time, a later one only after its predecessor. Looking at one
  // neighbour is enough as long as the table has no gap already.
  return e == 0 || !knob_text(p, opt::KNOB_SYSTEM, e - 1).empty() || blank_setting();
}

// A group (a channel of a conventional system) of the entry's system.
bool knob_group_rule(const Check&, CheckContext& ctx) {
  Personality& p = ctx.personality();
  // Reads the stored system of the same entry, so the system column has to be stored before the
  // group is checked.
  const std::string system = knob_text(p, opt::KNOB_SYSTEM, ctx.slot);
  // A blank group passes only in an entry without a system; otherwise a system would be left with
  // nothing selected in it.
  if (ctx.text.empty())
    return system.empty() ||
           refuse_with("Error - QVR-1 Options.", "Must enter a system and group name.");
  if (system.empty())
    return refuse_with("Error - Must enter a valid System       ",
                       "       before selecting a GroupChannel");
  // The stored name is looked up again, since a system can be absent from the personality although
  // its name still stands in the knob table.
  if (!system_name_exists(p, system))
    return refuse_with("Error QVR-1 Options - Must enter a valid    ",
                       "     system before selecting GroupChannels");
  // Conventional systems are searched by channel and others by group. Both lookups give a number
  // above zero for a name they find, so TAC3 passes under SIMPLEX as a channel, while a group of
  // some other system is refused.
  const bool found = system_is_conventional(p, system)
                         ? system_channel_number(p, system, ctx.text) > 0
                         : system_group_number(p, system, ctx.text) > 0;
  return found || refuse_with("Error - QVR-1 Options.  Group/Channel must be",
                              "        a valid Group in the selected System  ");
}

// The type decides the entry's call kind byte: "Phn" a phone call, "Ind" an individual call.
constexpr uint8_t CALL_KIND_PHONE = 1, CALL_KIND_INDIVIDUAL = 2;
// The comparison is exact, and every other text, "Grp" and the empty one included, gives 0, the
// kind of a group call.
uint8_t call_kind_of(const std::string& type) {
  return type == "Phn" ? CALL_KIND_PHONE : type == "Ind" ? CALL_KIND_INDIVIDUAL : 0;
}

// Serves as a check for its side effect: it accepts every type but keeps the call kind byte in
// step with the text. The kind comes from ctx.text, the value being checked, so it does not depend
// on the type having been stored yet.
bool knob_type_rule(const Check&, CheckContext& ctx) {
  set(ctx.personality().options, opt::KNOB_CALL_KIND.at(size_t(ctx.slot)), call_kind_of(ctx.text));
  return true;
}

// Picks the name list by the entry's stored type and looks the call up there together with the
// entry's system. The type column must therefore be settled before a call name is entered.
bool knob_call_rule(const Check&, CheckContext& ctx) {
  // A blank name passes for every type, so a phone or individual entry may stay without a call,
  // and a refused name can be cleared.
  if (ctx.text.empty()) return true;
  Personality& p = ctx.personality();
  // The kind is worked out afresh from the type text; the stored call kind byte is not consulted.
  const uint8_t kind = call_kind_of(knob_text(p, opt::KNOB_TYPE, ctx.slot));
  const std::string system = knob_text(p, opt::KNOB_SYSTEM, ctx.slot);
  if (kind == CALL_KIND_PHONE) return phone_call_name_check(p, system, ctx.text) > 0;
  if (kind == CALL_KIND_INDIVIDUAL) return icall_name_check(p, system, ctx.text) > 0;
  // Reached with kind 0, that is for "Grp" and also for an entry whose type has not been chosen.
  return refuse_with("Error - QVR-1 Options.  Can not  ", "enter a call name for Group Calls");
}

// One row of the table stands for a column of eight fields, on screen rows 5 to 12. Slots count up
// from `first`: with 24, row 5 edits entry 24 and row 12 edits entry 31.
constexpr FieldRow knob_name(uint8_t col, ArrayField<TextField> a, uint8_t first, CheckFn rule,
                             const char* help, const char* prompt) {
  return {.row = 5,
          .col = col,
          .width = 8,
          .flags = UTF,
          .bind = options(a),
          .check = {.fn = rule},
          .help = help,
          .text = prompt,
          .last_row = 12,
          .slot_first = first};
}
// Uses the same rows and first slot as knob_name. They have to agree, because the rules find the
// other columns of an entry by its slot.
constexpr FieldRow knob_type(uint8_t col, uint8_t first) {
  return {.row = 5,
          .col = col,
          .label = "Type",
          .kind = Kind::choice,
          .width = 3,
          .flags = FK,
          .bind = options(opt::KNOB_TYPE),
          .codec = list_text(KNOB_CALL_TYPES),
          .check = {.fn = knob_type_rule},
          .help = "q1t.hlp",
          .text = "Press TAB to toggle, F9 for help",
          .last_row = 12,
          .slot_first = first};
}
// The four columns of eight entries from `first`, the system column at `col`.
#define KNOB_COLUMNS(col, first)                                             \
  knob_name(col, opt::KNOB_SYSTEM, first, knob_system_rule, "q1s.hlp",       \
            "Enter a valid system name."),                                   \
      knob_name(col + 9, opt::KNOB_GROUP, first, knob_group_rule, "q1g.hlp", \
                "Enter a valid Group/Channel name."),                        \
      knob_type(col + 18, first),                                            \
      knob_name(col + 23, opt::KNOB_CALL, first, knob_call_rule, "q1c.hlp",  \
                "Enter a valid Call name.")

// With 7 the columns start at 7, 16, 25 and 30, with 46 at 46, 55, 64 and 69. The left half edits
// slots 0 to 7, the right half 8 to 15.
constexpr FieldRow KNOB1_FIELDS[] = {KNOB_COLUMNS(7, 0), KNOB_COLUMNS(46, 8)};
// Continues with slots 16 to 23 and 24 to 31, at the same columns as page 1.
constexpr FieldRow KNOB2_FIELDS[] = {KNOB_COLUMNS(7, 16), KNOB_COLUMNS(46, 24)};
#undef KNOB_COLUMNS

// The words start at offsets 0, 9, 18 and 23, the same as in the column macro, so spacing and
// macro must change together.
constexpr const char* KNOB_HEADING = "System   Group    Type Call";
// Labels count from 1 and slots from 0, so "9." marks slot 8. It starts one column further right
// than "10." to keep the dots in line.
constexpr TextRow KNOB1_TEXTS[] = {
    {4, 7, KNOB_HEADING}, {4, 46, KNOB_HEADING}, {5, 4, "1."},    {6, 4, "2."},   {7, 4, "3."},
    {8, 4, "4."},         {9, 4, "5."},          {10, 4, "6."},   {11, 4, "7."},  {12, 4, "8."},
    {5, 43, "9."},        {6, 42, "10."},        {7, 42, "11."},  {8, 42, "12."}, {9, 42, "13."},
    {10, 42, "14."},      {11, 42, "15."},       {12, 42, "16."},
};
constexpr TextRow KNOB2_TEXTS[] = {
    {4, 7, KNOB_HEADING}, {4, 46, KNOB_HEADING}, {5, 3, "17."},   {6, 3, "18."},  {7, 3, "19."},
    {8, 3, "20."},        {9, 3, "21."},         {10, 3, "22."},  {11, 3, "23."}, {12, 3, "24."},
    {5, 42, "25."},       {6, 42, "26."},        {7, 42, "27."},  {8, 42, "28."}, {9, 42, "29."},
    {10, 42, "30."},      {11, 42, "31."},       {12, 42, "32."},
};

// The page is recognised by the address of its table, so the screen must have been opened on one
// of these two objects. Any table other than page 1 leads to page 1.
int key_knob_page(KeyContext& ctx) {
  return ctx.screen.switch_to(&ctx.screen.table() == &KNOB1_SCREEN ? KNOB2_SCREEN : KNOB1_SCREEN);
}

int key_knob_clear(KeyContext& ctx) {
  // Any answer but yes leaves before the first change.
  if (!utility_ask_yes("This will clear/delete all knob information entered",
                       "Press 'Y' to clear all information, 'N' to return"))
    return 0;
  // Clears the whole table, whichever page is showing.
  RadioOptionsBlock& o = ctx.screen.personality().options;
  for (size_t e = 0; e < size_t(opt::KNOB_ENTRIES); ++e) {
    // The call kind byte is reset apart from these four texts, as it is a number and has no field
    // of its own.
    for (ArrayField<TextField> a :
         {opt::KNOB_SYSTEM, opt::KNOB_GROUP, opt::KNOB_CALL, opt::KNOB_TYPE})
      set(o, a.at(e), "");
    set(o, opt::KNOB_CALL_KIND.at(e), uint8_t(0));
  }
  // The options were changed directly, so the fields are filled again to show the empty entries.
  ctx.screen.fill();
  return 0;
}

constexpr KeyPage KNOB_KEYS[] = {
    {{{" More ", key_knob_page}, {" Clear", key_knob_clear}, {}, {}, {}, {}, {}, {}, {}, BACK}}};

constexpr const char* KNOB_TITLE = "QVR-1 Knob Options";

}  // namespace

const ScreenTable PORTABLE_SCREEN{.title = "Portable Radio Options",
                                  .title_col = title_centred("Portable Radio Options", 0, 79),
                                  .top = 5,
                                  .left = 0,
                                  .bottom = 20,
                                  .right = 79,
                                  .keys = PORTABLE_KEYS,
                                  .fields = PORTABLE_FIELDS};
// Field and text positions count from the window's top left corner: the gain field at row 5,
// column 30 appears at screen row 10, column 44. The title is centred between the same edges, 14
// and 66, so both places change together.
const ScreenTable QVR_OPTIONS_SCREEN{.title = "QVR Only Radio Options",
                                     .title_col = title_centred("QVR Only Radio Options", 14, 66),
                                     .top = 5,
                                     .left = 14,
                                     .bottom = 20,
                                     .right = 66,
                                     .help = "qvr_opt.hlp",
                                     .keys = QVR_KEYS,
                                     .fields = QVR_FIELDS,
                                     .texts = QVR_TEXTS};
const ScreenTable KOLIB_OPTIONS_SCREEN{
    .title = "Kolib Portable Radio Options",
    .title_col = title_centred("Kolib Portable Radio Options", 0, 79),
    .top = 5,
    .left = 0,
    .bottom = 20,
    .right = 79,
    .help = "kbzmrad.hlp",
    .keys = KOLIB_KEYS,
    .fields = KOLIB_FIELDS};
// key_knob_page uses this object above its definition, relying on the declaration in the included
// header.
const ScreenTable KNOB1_SCREEN{.title = KNOB_TITLE,
                               .title_col = title_centred(KNOB_TITLE, 0, 79),
                               .top = 5,
                               .left = 0,
                               .bottom = 20,
                               .right = 79,
                               .help = "qvr1.hlp",
                               .keys = KNOB_KEYS,
                               .fields = KNOB1_FIELDS,
                               .texts = KNOB1_TEXTS};
const ScreenTable KNOB2_SCREEN{.title = KNOB_TITLE,
                               .title_col = title_centred(KNOB_TITLE, 0, 79),
                               .top = 5,
                               .left = 0,
                               .bottom = 20,
                               .right = 79,
                               .help = "qvr1.hlp",
                               .keys = KNOB_KEYS,
                               .fields = KNOB2_FIELDS,
                               .texts = KNOB2_TEXTS};

}  // namespace ed
