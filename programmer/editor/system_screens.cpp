/*
 * Defines the screens on which the systems of a radio personality are edited: constant tables of
 * fields, texts and keys, plus the check rules and key actions they point to. A typed value goes
 * to the check rule of its field, which may read other fields of the same record or look up sets
 * in the personality, and either accepts it or refuses with a message. Some rules lean on earlier
 * entries: the frequency set fixes the system type that the failsoft channel check reads, and the
 * P1 system must be stored before its channel. The three system pages share one page source held
 * in the session, and the Switch key moves between them.
 */
#include "programmer/editor/system_screens.h"

#include <string>

#include "programmer/editor/screen.h"
#include "programmer/editor/screen_registry.h"
#include "programmer/editor/session.h"
#include "programmer/editor/set_screens.h"
#include "programmer/editor/whole_checks.h"
#include "programmer/radio_dialogs.h"
#include "programmer/utility_screens.h"
#include "shared/forms/engine.h"
#include "shared/forms/screen.h"
#include "shared/personality/lookups.h"

namespace ed {

namespace {

// ---- the page kinds ----------------------------------------------------------------------------
PageSource* systems_source() {
  // Without a session there is no list to page through, so the page source is null and callers
  // must allow for that.
  return session() ? &session()->systems : nullptr;
}
PageSource* conventional_source() {
  // This source lists the conventional systems alone and is separate from the one above, so the P1
  // scan screen pages on its own.
  return session() ? &session()->conventional_systems : nullptr;
}

// ---- check routines of the system fields
// ---------------------------------------------------------
int row_system(const CheckContext& ctx) {
  // System numbers are stored from 1 and rows count from 0, so system 1 is row 0. A record whose
  // number is still 0 would give -1.
  return int(get(ctx.record, sys::NUMBER)) - 1;
}

// A set name of no set of the personality adds the set file of that name (refused with
// its message for another band split or beyond the personality's limits); without such a
// file the name is taken as typed after "File not added" (the set may come later; Program
// refuses it until it is there).
bool set_name_rule(SetList l, CheckContext& ctx) {
  // Only a negative result refuses the name; zero counts as accepted, so this must not become a
  // plain truth test.
  return set_name_ensure(ctx.personality(), l, ctx.text) >= 0;
}
// A check function has no parameter for the set list, so each kind of set gets a small wrapper
// that fixes it.
bool group_set_rule(const Check&, CheckContext& ctx) {
  return set_name_rule(SetList::group, ctx);
}
bool icall_set_rule(const Check&, CheckContext& ctx) {
  return set_name_rule(SetList::icall, ctx);
}
bool phone_set_rule(const Check&, CheckContext& ctx) {
  return set_name_rule(SetList::phone, ctx);
}

// The frequency set decides the system's type: a trunked set makes it trunked, a
// conventional set conventional.
bool freq_set_rule(const Check&, CheckContext& ctx) {
  // This has to run before the lookups below, because it may add the set they search for. A
  // refusal returns here and leaves the stored type as it was.
  if (!set_name_rule(SetList::frequency, ctx)) return false;
  const Personality& p = ctx.personality();
  // Clearing the set name also clears the type to 0, so no type is left behind without a set.
  uint8_t type = 0;
  if (!ctx.text.empty()) {
    // Trunked sets are searched first, so a name found in both kinds makes the system trunked. A
    // name found in neither was accepted without its set, and the type already stored is kept.
    if (set_index_by_name(p, SetKind::trunked, ctx.text) >= 0)
      type = sys::TYPE_TRUNKED;
    else if (set_index_by_name(p, SetKind::conventional, ctx.text) >= 0)
      type = sys::TYPE_CONVENTIONAL;
    else
      type = get(ctx.record, sys::TYPE);
  }
  set(ctx.record, sys::TYPE, type);
  return true;
}

// Limits the failsoft channel to the size of the system's frequency set. The check depends on the
// set name and type already in the record, so the frequency set has to be entered before a
// non-zero channel can be accepted.
bool failsoft_rule(const Check&, CheckContext& ctx) {
  double v = 0;
  // Text that does not read as a number, and 0, pass before any set is looked up, so a system
  // without a frequency set can still hold 0 here.
  if (!text_number(ctx.text, v) || v == 0) return true;
  // The name alone does not identify the set: trunked and conventional sets are searched
  // separately, and the type stored by freq_set_rule picks which of the two to use.
  const std::string set_name = get(ctx.record, sys::FREQ_SET_NAME);
  const bool trunked = get(ctx.record, sys::TYPE) == sys::TYPE_TRUNKED;
  const SetKind k = trunked ? SetKind::trunked : SetKind::conventional;
  // An empty name is turned into -1 without a search and so meets the same refusal as a name that
  // is not found.
  const int set = set_name.empty() ? -1 : set_index_by_name(ctx.personality(), k, set_name);
  if (set < 0) return refuse_with("Must enter a valid Trunk Set for this system");
  const int members = set_members(ctx.personality(), k, set).count;
  // Channels count from 1, so the member count is itself the highest valid channel. With 5
  // members, 5 passes and 6 is refused with "There are only 5 channel(s) in the Trunk Set".
  if (v > members) {
    const std::string line =
        "There are only " + std::to_string(members) + " channel(s) in the Trunk Set";
    // The pointer from c_str() is good only while the string lives, so the text is kept in a named
    // local for the length of the call.
    return refuse_with(line.c_str(), " Must be a valid channel in the Trunk Set");
  }
  return true;
}

// "2nd Bank" on a QVR-1 or QVR-2 button needs the QVR-1 knob options.
bool button_rule(const Check& c, CheckContext& ctx) {
  // rfind with start position 0 tests for a prefix, so padding after "2nd Bank" in the choice text
  // does not matter. Every other choice passes without the knob options being looked at.
  if (ctx.text.rfind("2nd Bank", 0) != 0 || knob_options_defined(ctx.personality())) return true;
  // The field's own Check is handed on, which lets one rule serve both buttons while each keeps
  // its own message.
  return refuse(c);
}
// Differs from the QVR-2 check only in its wording; both buttons depend on the same knob options
// test.
constexpr Check QVR1_BUTTON_CHECK{.fn = button_rule,
                                  .msg = "Error:  If QVR-1 System Option key is defined as",
                                  .msg2 = "2nd Bank, QVR-1 Knob Options must be defined."};
constexpr Check QVR2_BUTTON_CHECK{.fn = button_rule,
                                  .msg = "Error:  If QVR-2 System Option key is defined as",
                                  .msg2 = "2nd Bank, QVR-2 Knob Options must be defined."};

// The voice mode cannot leave DIS on a 12.5 kHz system.
bool voice_mode_rule(const Check&, CheckContext& ctx) {
  // The test needs the record to hold the old mode still while the new text is checked. Stored
  // mode 0 is DIS, so this is true only for a step from DIS to something else; a system already in
  // another mode is not stopped here.
  const bool leaves_dis = get(ctx.record, sys::VOICE_MODE) == 0 && ctx.text.rfind("DIS", 0) != 0;
  // The bandwidth is looked up only when the mode really leaves DIS, using the row worked out from
  // the system number.
  if (leaves_dis && system_is_narrow(ctx.personality(), row_system(ctx)))
    return refuse_with("WJ option cannot change from DIS if", "BW option is 12.5 KHz.");
  return true;
}

// Empty text is accepted so that the P1 system can be removed again. Any other name must belong to
// a conventional system of this personality, since priority scan channels are looked up in it.
bool p1_system_rule(const Check&, CheckContext& ctx) {
  if (ctx.text.empty() || system_is_conventional(ctx.personality(), ctx.text)) return true;
  return refuse_with("Invalid conventional system name. Must be",
                     "a valid conventional system in the personality");
}

// A channel name means something only within its system, so this rule reads the P1 system from the
// same record. That field must be filled in first; an empty channel is accepted at once, whatever
// the system is.
bool p1_channel_rule(const Check&, CheckContext& ctx) {
  if (ctx.text.empty()) return true;
  const std::string p1 = get(ctx.record, sys::P1_SYSTEM_NAME);
  // The stored system is tested again rather than relied upon, so the channel search below runs
  // only on a name that is a conventional system now.
  if (p1.empty() || !system_is_conventional(ctx.personality(), p1))
    return refuse_with("Invalid P1 Channel. Must first enter",
                       "a valid Conventional P1 Scan system");
  // Channel numbers start at 1 here, and 0 means that the system has no channel of that name.
  if (system_channel_number(ctx.personality(), p1, ctx.text) == 0)
    return refuse_with("Invalid P1 Channel. Must be a valid",
                       "conventional channel in the P1 system");
  return true;
}

constexpr Check SITE_CHECK = check_range_code(1, 31, 206, 255, true);
constexpr Check UNIT_CHECK = check_range(1, 16383, "Valid range is 1 to 16383", nullptr, true);
constexpr Check LEVEL_CHECK = check_range_code_or(1, 199, "MAX", 215);
constexpr Check BANK_CHECK = check_range(0, 8, "Error: Maximum Key Bank is 8", nullptr, true);
// Half seconds up to 127 s (254); 255 is "INF".
constexpr Check HANG_CHECK =
    check_steps(0, 127, 0.5, "Valid range is 0 to 127 seconds, or INF (Infinite)", nullptr, "INF");

// ---- the display line under the title ----------------------------------------------------------
std::string personality_line(Screen& s, int) {
  // The header name is the fallback; a session name that is not empty takes its place, so the line
  // shows the name the session is using.
  std::string name = get(s.personality().header, hdr::NAME);
  if (session() && !session()->name.empty()) name = session()->name;
  // Centres the name in the 16 columns of its field: 10 characters get 3 spaces in front, and 11
  // get 2. The length test comes first because the sizes are unsigned, and 16 minus a longer
  // length would wrap to a huge padding.
  const size_t pad = name.size() < 16 ? (16 - name.size()) / 2 : 0;
  return std::string(pad, ' ') + name;
}

// ---- the key actions ----------------------------------------------------------------------------
int key_switch(KeyContext& ctx);

// The dialog gets the session's name, or an empty one when there is no session. The screen is
// filled again afterwards because the dialog has been on the display in between.
int key_program(KeyContext& ctx) {
  program_radio_dialog(session() ? session()->name : std::string());
  ctx.screen.fill();
  return 0;
}

// Works on the personality the current screen holds, so the sizes reflect the edits already stored
// in it.
int key_size(KeyContext& ctx) {
  personality_size_screen(ctx.screen.personality());
  ctx.screen.fill();
  return 0;
}

// Opens the set named in the current field. Which set screen that is comes from the field's own
// detail entry, so a new column gains the Detail key by naming a screen in its row and needs no
// change here.
int key_detail(KeyContext& ctx) {
  const FieldRow* row = ctx.screen.row_of(ctx.field);
  if (row == nullptr || row->detail == ScreenId::none) {
    // Fields such as Site and Unit have no detail screen. They end here with a message, and the
    // screen needs no refill because nothing was opened over it.
    refuse_with("Can not detail this field");
    return 0;
  }
  // The field's present text is passed as the name of the set to open, so the same key leads to a
  // different set on each row.
  set_detail(row->detail, ctx.screen.field_text(ctx.field), ctx.screen);
  ctx.screen.fill();
  return 0;
}

// The set keys of the second key page: the set lists, for the personality being edited.
int key_set(KeyContext& ctx) {
  // The order must match the key page: Freq, Group, I-Call and Phone sit in slots 3 to 6, so F3
  // gives index 0 and F6 gives index 3.
  static constexpr ScreenId LISTS[] = {ScreenId::freq_sets, ScreenId::group_sets,
                                       ScreenId::icall_sets, ScreenId::phone_sets};
  // There is no range test on the index. This action may therefore be attached only to F3 to F6;
  // in another slot it would read outside the list.
  open_screen(LISTS[ctx.key - KEY_F3], &ctx.screen);
  ctx.screen.fill();
  return 0;
}

// Answers with F10, the slot that Back has on the other key pages, where the actions above return
// 0 after their work.
int key_continue(KeyContext&) {
  return KEY_F10;
}

// ---- the key pages
// ----------------------------------------------------------------------------------
constexpr KeyDef HELP{" Help "}, BACK{" Back "}, MORE{" More "};
// key_switch is only declared this far up. Its body needs the screen tables, which in turn need
// these keys, so it follows at the end.
constexpr KeyDef DETAIL{"Detail", key_detail}, SWITCH{"Switch", key_switch};

// A key's place in the list is its function key, so unused keys are held open with an empty entry;
// dropping one would shift those after it. Switch, More, Help and Back keep the same slots on both
// pages.
constexpr KeyPage DETAIL_KEYS[] = {
    {{DETAIL,
      SWITCH,
      {"Insert", key_page_insert},
      {"Remove", key_page_remove},
      {"Progrm", key_program},
      {},
      {"Option", nullptr, ScreenId::radio_options},
      MORE,
      HELP,
      BACK}},
    {{DETAIL,
      SWITCH,
      {" Freq ", key_set},
      {"Group ", key_set},
      {"I-Call", key_set},
      {" Phone", key_set},
      {" Size ", key_size},
      MORE,
      HELP,
      BACK}},
};
// The same as the detail pages but without Detail and Size. None of the button fields names a
// detail screen, so F1 stays empty, and so does F7 on the second page.
constexpr KeyPage BUTTON_KEYS[] = {
    {{{},
      SWITCH,
      {"Insert", key_page_insert},
      {"Remove", key_page_remove},
      {"Progrm", key_program},
      {},
      {"Option", nullptr, ScreenId::radio_options},
      MORE,
      HELP,
      BACK}},
    {{{},
      SWITCH,
      {" Freq ", key_set},
      {"Group ", key_set},
      {"I-Call", key_set},
      {" Phone", key_set},
      {},
      MORE,
      HELP,
      BACK}},
};
constexpr KeyPage HELP_BACK_KEYS[] = {keys_help_back()};
// F1 is the one key defined, which agrees with the prompt "Press F1 to continue."
constexpr KeyPage NOTICE_KEYS[] = {{{{"Contin", key_continue}}}};

// ---- the fields
// -----------------------------------------------------------------------------------
constexpr FieldRow SYS_NUMBER{.row = 5,
                              .col = 3,
                              .label = "Sys",
                              .kind = Kind::display,
                              .format = 'B',
                              .width = 2,
                              .flags = FIELD_UPPER,
                              .bind = row(sys::NUMBER),
                              .last_row = 12};
// Shared by both detail pages, so a change here shows on each. Rows 5 to 12 make eight lines, one
// for each system of a page.
constexpr FieldRow NAME{.row = 5,
                        .col = 6,
                        .label = "Name",
                        .width = 8,
                        .flags = UTF,
                        .bind = row(sys::NAME),
                        .help = "sysname.hlp",
                        .text = "Enter System Display Name",
                        .last_row = 12};
// Its check also stores the system type, which is why Type beside it is for display only. The
// detail entry is what lets the Detail key open the named set.
constexpr FieldRow FREQ_SET{.row = 5,
                            .col = 15,
                            .label = "Freq Set",
                            .width = 8,
                            .flags = UTF,
                            .bind = row(sys::FREQ_SET_NAME),
                            .check = {.fn = freq_set_rule},
                            .help = "sysfrq.hlp",
                            .text = "Enter Frequency Set Name",
                            .last_row = 12,
                            .detail = ScreenId::freq_set};

// Builds one option-button column for all eight rows. Only the column, record field, choice list,
// check and help differ between buttons, so the layout stays the same for all of them.
constexpr FieldRow button(uint8_t col, U8Field f, const ChoiceList& list, int domain, Check check,
                          const char* help) {
  return {.row = 5,
          .col = col,
          .kind = Kind::choice,
          .width = 13,
          .flags = UF,
          .bind = row(f),
          .codec = list_index(list, domain),
          .check = check,
          .help = help,
          .text = TAB_PROMPT,
          .last_row = 12};
}

// The personality line has no record field bound and gets its text from personality_line. The
// button columns start 14 apart and are 13 wide, which leaves one blank between them; the last
// runs from 63 to 75.
constexpr FieldRow BUTTON_FIELDS[] = {
    {.row = 2, .col = 33, .kind = Kind::display, .width = 16, .show = personality_line},
    SYS_NUMBER,
    button(7, sys::OPT1_QVR1, QVR1_BUTTONS, 11, QVR1_BUTTON_CHECK, "sysqvr1b.hlp"),
    button(21, sys::OPT1_QVR2, QVR2_BUTTONS, 12, QVR2_BUTTON_CHECK, "sysqvr2b.hlp"),
    button(35, sys::OPT1_TAVEN, TAVEN_BUTTONS, 18, {}, "systvnb.hlp"),
    button(49, sys::OPT2_QVR2, QVR2_BUTTONS, 12, QVR2_BUTTON_CHECK, "sysmo2b.hlp"),
    button(63, sys::OPT2_TAVEN, TAVEN_BUTTONS, 18, {}, "systvn2b.hlp"),
};
constexpr TextRow BUTTON_TEXTS[] = {
    {3, 8, "---------- Option Button -----------      ---- Option-2 Button ----"},
    {4, 2, "Sys"},
    {4, 10, "QVR-1       QVR-2/Scan      Taven       QVR-2/Scan       Taven "},
};

// Builds a column holding a set name. The rule and the detail screen are passed separately and
// must be for the same kind of set, or the name would be checked against one list and opened in
// another.
constexpr FieldRow set_name(uint8_t col, const char* label, TextField f, CheckFn rule,
                            const char* help, const char* prompt, ScreenId detail) {
  return {.row = 5,
          .col = col,
          .label = label,
          .width = 8,
          .flags = UTF,
          .bind = row(f),
          .check = {.fn = rule},
          .help = help,
          .text = prompt,
          .last_row = 12,
          .detail = detail};
}

// The columns follow the order in which the values depend on each other: the frequency set comes
// early, Type shows what was derived from it, and the failsoft channel at the far right is checked
// against both.
constexpr FieldRow DETAIL1_FIELDS[] = {
    SYS_NUMBER,
    NAME,
    FREQ_SET,
    {.row = 5,
     .col = 25,
     .label = "Type",
     .kind = Kind::display,
     .width = 1,
     .flags = FIELD_UPPER,
     .bind = row(sys::TYPE),
     .last_row = 12},
    {.row = 5,
     .col = 30,
     .label = "Site",
     .format = 'B',
     .width = 2,
     .flags = FK,
     .bind = row(sys::SITE_ID),
     .check = SITE_CHECK,
     .help = "syssite.hlp",
     .text = "Enter the Site Id (1-31)",
     .last_row = 12},
    {.row = 5,
     .col = 34,
     .label = "Unit",
     .format = 'U',
     .width = 5,
     .flags = UF,
     .bind = row(sys::UNIT_ID),
     .check = UNIT_CHECK,
     .help = "sysunit.hlp",
     .text = "Enter the Logical Id of this Unit",
     .last_row = 12},
    set_name(41, "Grp Set", sys::GROUP_SET_NAME, group_set_rule, "sysgrp.hlp",
             "Enter Group Set Name", ScreenId::group_set),
    set_name(51, "Phn Set", sys::PHONE_SET_NAME, phone_set_rule, "sysphn.hlp",
             "Enter Phone Set Name", ScreenId::phone_set),
    set_name(60, "Ind Set", sys::CALL_SET_NAME, icall_set_rule, "sysind.hlp",
             "Enter I-Call Set Name", ScreenId::icall_set),
    {.row = 5,
     .col = 71,
     .label = "FS Chan",
     .format = 'B',
     .width = 2,
     .flags = FK,
     .bind = row(sys::FAILSOFT_CHANNEL),
     .check = {.fn = failsoft_rule},
     .help = "fschn.hlp",
     .text = "Enter the Conventional Failsoft Channel",
     .last_row = 12},
};
constexpr TextRow DETAIL1_TEXTS[] = {
    {4, 2, "Sys"},      {4, 6, "Name"},     {4, 15, "Freq Set"},
    {4, 24, "Type"},    {4, 29, "Site"},    {4, 34, "Unit"},
    {4, 41, "Grp Set"}, {4, 51, "Phn Set"}, {4, 60, "Ind Set  FS Chan"},
};

// A toggle of system_flags; rows first..last.
constexpr FieldRow flag(uint8_t first, uint8_t last, uint8_t col, const char* label, uint8_t bit,
                        const char* help, const char* choices) {
  // slot_first ties a column piece to the right systems: a piece starting at row 5 begins with
  // slot 0, at row 6 with slot 1 and at row 12 with slot 7. The 5 is the top list row, so moving
  // the list means changing it here too, and a smaller first row would wrap around.
  return {.row = first,
          .col = col,
          .label = label,
          .kind = Kind::toggle,
          .width = 3,
          .bit = bit,
          .bind = row(sys::SYSTEM_FLAGS),
          .help = help,
          .text = choices,
          .last_row = last,
          .slot_first = uint8_t(first - 5)};
}

// E/A, E/D, Lit and Ton are each split into three pieces: row 5, row 12, and rows 6 to 11 at the
// end of the table. Together they cover slots 0, 7 and 1 to 6 once each, so a change of column,
// bit or help must be made in all three. DTMF is one piece over all rows, and its choices are in
// the opposite order, so its bit has the opposite sense.
constexpr FieldRow DETAIL2_FIELDS[] = {
    SYS_NUMBER,
    NAME,
    FREQ_SET,
    {.row = 5,
     .col = 26,
     .label = "Type",
     .kind = Kind::display,
     .width = 1,
     .flags = FIELD_UPPER,
     .bind = row(sys::TYPE),
     .last_row = 12},
    flag(5, 5, 29, "E/A", 0, "emraud.hlp", "Off/On "),
    flag(12, 12, 29, "E/A", 0, "emraud.hlp", "Off/On "),
    flag(5, 5, 33, "E/D", 1, "emrdsp.hlp", "Off/On "),
    flag(12, 12, 33, "E/D", 1, "emrdsp.hlp", "Off/On "),
    flag(5, 12, 37, "DTMF", 6, "sysdtmf.hlp", "On /Off"),
    {.row = 5,
     .col = 42,
     .label = "Pwr",
     .kind = Kind::choice,
     .width = 4,
     .flags = UTF,
     .bind = row(sys::TX_POWER),
     .codec = list_index(TRANSMIT_POWER, 3),
     .help = "txpwr.hlp",
     .text = "Press TAB to select transmit power options.",
     .last_row = 12},
    {.row = 5,
     .col = 47,
     .label = "Lev",
     .width = 3,
     .flags = UTF,
     .bind = row(sys::POWER_LEVEL),
     .check = LEVEL_CHECK,
     .help = "pwrlevl.hlp",
     .text = "Enter the TX Power Level (1-199 or MAX)",
     .last_row = 12},
    flag(5, 5, 51, "Lit", 2, "bcklit.hlp", "Off/On "),
    flag(12, 12, 51, "Lit", 2, "bcklit.hlp", "Off/On "),
    flag(5, 5, 55, "Ton", 3, "alrtons.hlp", "Off/On "),
    flag(12, 12, 55, "Ton", 3, "alrtons.hlp", "Off/On "),
    {.row = 5,
     .col = 60,
     .label = "Mode",
     .kind = Kind::choice,
     .width = 5,
     .flags = UF,
     .bind = row(sys::VOICE_MODE),
     .codec = list_index(VOICE_MODES, 3),
     .check = {.fn = voice_mode_rule},
     .help = "sysdig1.hlp",
     .text = TAB_PROMPT,
     .last_row = 12},
    {.row = 5,
     .col = 66,
     .label = "Key",
     .kind = Kind::choice,
     .width = 3,
     .flags = UF,
     .bind = row(sys::WJ_KEY),
     .codec = list_index(KEY_SELECTIONS, 9),
     .help = "sysdig2.hlp",
     .text = TAB_PROMPT,
     .last_row = 12},
    {.row = 5,
     .col = 71,
     .label = "Bank",
     .format = 'B',
     .width = 1,
     .flags = UF,
     .bind = row(sys::KEY_BANK),
     .check = BANK_CHECK,
     .help = "sysdig3.hlp",
     .text = "Enter the Key Bank (1 - 8)",
     .last_row = 12},
    {.row = 5,
     .col = 76,
     .label = "Seq",
     .kind = Kind::toggle,
     .width = 1,
     .bit = 0,
     .bind = row(sys::TONE_SEQ_FLAGS),
     .help = "tonseq.hlp",
     .text = "B/A",
     .last_row = 12},
    flag(6, 11, 29, "E/A", 0, "emraud.hlp", "Off/On "),
    flag(6, 11, 33, "E/D", 1, "emrdsp.hlp", "Off/On "),
    flag(6, 11, 51, "Lit", 2, "bcklit.hlp", "Off/On "),
    flag(6, 11, 55, "Ton", 3, "alrtons.hlp", "Off/On "),
};
// Most headings here are split over two lines, such as "Pwr" above "Lev" and "Ton" above "Seq", so
// rows 3 and 4 must be changed together.
constexpr TextRow DETAIL2_TEXTS[] = {
    {3, 47, "Pwr"},
    {3, 51, "Bck"},
    {3, 55, "Alt"},
    {3, 60, "----- WJ -----"},
    {3, 75, "Ton"},
    {4, 2, "Sys"},
    {4, 6, "Name"},
    {4, 15, "Freq Set"},
    {4, 24, "Type"},
    {4, 29, "E/A"},
    {4, 33, "E/D"},
    {4, 37, "DTMF"},
    {4, 42, "Pwr"},
    {4, 47, "Lev"},
    {4, 51, "Lit"},
    {4, 55, "Ton"},
    {4, 60, "Mode  Key Bank"},
    {4, 75, "Seq"},
};

// The hang time is one value in the personality's options, while the other columns belong to the
// system on each row. It is stored in half seconds, so 10.5 becomes 21. On the TX toggle, bit 1 is
// the field's own bit and not bit 1 of system_flags, which is E/D; the codec does the move to bit
// 7.
constexpr FieldRow P1_FIELDS[] = {
    {.row = 3,
     .col = 31,
     .label = "Scan Hang Time:",
     .label_left = true,
     .width = 3,
     .flags = UF,
     .bind = options(opt::XQP_SCAN_HANG_TIME),
     .codec = scaled(2, "INF", 255),
     .check = HANG_CHECK,
     .help = "p1hngtim.hlp",
     .text = "Valid range id (0-120 secs) or INF"},
    {.row = 6,
     .col = 4,
     .label = "Sys",
     .kind = Kind::display,
     .format = 'B',
     .width = 2,
     .flags = FIELD_UPPER,
     .bind = row(sys::NUMBER),
     .last_row = 13},
    {.row = 6,
     .col = 7,
     .label = "Name",
     .kind = Kind::display,
     .width = 8,
     .flags = UTF,
     .bind = row(sys::NAME),
     .last_row = 13},
    {.row = 6,
     .col = 17,
     .label = "P1 System",
     .width = 8,
     .flags = UTF,
     .bind = row(sys::P1_SYSTEM_NAME),
     .check = {.fn = p1_system_rule},
     .help = "p1sys.hlp",
     .text = "Enter Conventional P1 System",
     .last_row = 13},
    {.row = 6,
     .col = 27,
     .label = "Channel",
     .width = 8,
     .flags = UTF,
     .bind = row(sys::P1_CHANNEL_NAME),
     .check = {.fn = p1_channel_rule},
     .help = "p1chnl.hlp",
     .text = "Enter Conventional P1 Channel",
     .last_row = 13},
    // The P1 transmit choice: "P1  Sys" while the field's bit is set, which is stored as
    // system_flags bit 7 clear (bit 7 set means the current system).
    {.row = 6,
     .col = 37,
     .label = "TX",
     .kind = Kind::toggle,
     .width = 7,
     .bit = 1,
     .bind = row(sys::SYSTEM_FLAGS),
     .codec = toggle_of(sys::FLAG_PRIORITY_TX_CURRENT, true),
     .help = "p1tx.hlp",
     .text = "P1  Sys/Cur Sys",
     .last_row = 13},
};
constexpr TextRow P1_TEXTS[] = {
    {5, 3, "Sys"}, {5, 7, "Name"}, {5, 16, "P1 System  Channel     TX"}};

// No record field is bound here, so the notice changes nothing in the personality; the field
// carries the prompt.
constexpr FieldRow NOTICE_FIELDS[] = {
    {.row = 12, .col = 70, .kind = Kind::choice, .width = 1, .text = "Press F1 to continue."},
};
constexpr TextRow NOTICE_TEXTS[] = {
    {11, 14, "This programmer is for use in Conventional mode only."},
    {12, 11, "Please ignore all references to trunked options or systems."},
};

}  // namespace

// The 8 is the number of systems on a page and has to agree with the field rows, 5 to 12 on the
// system pages. Changing it means changing last_row as well.
const PageKind SYSTEM_PAGE{"system page", 8, systems_source};
// Has the same page length, matched by rows 6 to 13 of the P1 screen, but takes its rows from the
// conventional systems.
const PageKind CONVENTIONAL_SYSTEM_PAGE{"conventional system page", 8, conventional_source};

constexpr const char* EDIT_CONTEXT = "Edit";
constexpr const char* PERSONALITIES = "Personalities";

// All three system tables name the same page kind, whose position is kept in the session and not
// in a table.
const ScreenTable SYSTEM_BUTTONS_SCREEN{.title = "Radio Personality",
                                        .title_col = 31,
                                        .top = 5,
                                        .left = 0,
                                        .bottom = 20,
                                        .right = 79,
                                        .help = "system.hlp",
                                        .keys = BUTTON_KEYS,
                                        .fields = BUTTON_FIELDS,
                                        .texts = BUTTON_TEXTS,
                                        .page = &SYSTEM_PAGE,
                                        .context = EDIT_CONTEXT,
                                        .context2 = PERSONALITIES};
const ScreenTable SYSTEM_DETAIL1_SCREEN{.title = "Radio Personality",
                                        .title_col = 31,
                                        .top = 5,
                                        .left = 0,
                                        .bottom = 20,
                                        .right = 79,
                                        .help = "system.hlp",
                                        .keys = DETAIL_KEYS,
                                        .fields = DETAIL1_FIELDS,
                                        .texts = DETAIL1_TEXTS,
                                        .page = &SYSTEM_PAGE,
                                        .context = EDIT_CONTEXT,
                                        .context2 = PERSONALITIES};
const ScreenTable SYSTEM_DETAIL2_SCREEN{.title = "Radio Personality",
                                        .title_col = 31,
                                        .top = 5,
                                        .left = 0,
                                        .bottom = 20,
                                        .right = 79,
                                        .help = "system.hlp",
                                        .keys = DETAIL_KEYS,
                                        .fields = DETAIL2_FIELDS,
                                        .texts = DETAIL2_TEXTS,
                                        .page = &SYSTEM_PAGE,
                                        .context = EDIT_CONTEXT,
                                        .context2 = PERSONALITIES};
// Field positions count from the corner of the box, not of the display: "Sys" at column 4 would
// otherwise lie left of the box, which starts at 15. The last list row, 13, fits within its 16
// lines.
const ScreenTable P1_SCAN_SCREEN{.title = "TRAXO Conventional Priority Scan",
                                 .title_col = 9,
                                 .top = 5,
                                 .left = 15,
                                 .bottom = 20,
                                 .right = 64,
                                 .help = "p1chn.hlp",
                                 .keys = HELP_BACK_KEYS,
                                 .fields = P1_FIELDS,
                                 .texts = P1_TEXTS,
                                 .page = &CONVENTIONAL_SYSTEM_PAGE,
                                 .on_fill = page_rows_in_use_only,
                                 .context = EDIT_CONTEXT,
                                 .context2 = PERSONALITIES};
// Has no page kind, since it shows fixed text and no list of systems.
const ScreenTable SOLO_NOTICE_SCREEN{.top = 5,
                                     .left = 0,
                                     .bottom = 20,
                                     .right = 79,
                                     .help = "solo1dsp.hlp",
                                     .keys = NOTICE_KEYS,
                                     .fields = NOTICE_FIELDS,
                                     .texts = NOTICE_TEXTS};

namespace {
// Switch: the option-button page, the first and the second detail page in turn.
int key_switch(KeyContext& ctx) {
  // The current page is recognised by the address of its table, so these must stay single objects;
  // a copy of a table would match neither test and lead to the button page.
  const ScreenTable* t = &ctx.screen.table();
  const ScreenTable& next = t == &SYSTEM_BUTTONS_SCREEN   ? SYSTEM_DETAIL1_SCREEN
                            : t == &SYSTEM_DETAIL1_SCREEN ? SYSTEM_DETAIL2_SCREEN
                                                          : SYSTEM_BUTTONS_SCREEN;
  // The result is handed back to the key handling as it is, unlike the 0 the other actions return.
  return ctx.screen.switch_to(next);
}
}  // namespace

// Shows the notice that this is for conventional mode only and returns what the screen run gives
// back.
int solo_notice_run(Personality& p) {
  return run_screen(SOLO_NOTICE_SCREEN, p);
}

// Returns 0 when there is no session and nothing was shown, and 1 once the screen has run; the
// result of the run itself is not passed on.
int system_list_run() {
  Session* s = session();
  if (!s) return 0;
  // The position outlives the screen because it is kept in the session. It is reset before the
  // screen is built, so the list opens at the first system and not where it was last left.
  s->systems.first = 0;
  // Editing starts on the first detail page, so the first press of Switch leads to the second one
  // and the next to the option buttons.
  Screen screen(SYSTEM_DETAIL1_SCREEN, *s->p);
  screen.run();
  return 1;
}

}  // namespace ed
