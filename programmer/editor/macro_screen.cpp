// The macro screen: one of the ten macros at a time (TAB on the macro choice changes it),
// its mode, and its twenty keystrokes with their activation; Insert and Remove at the
// cursor's step.
#include <string>

#include "programmer/editor/further_option_screens.h"
#include "programmer/editor/screen.h"
#include "programmer/editor/screen_registry.h"
#include "shared/forms/form.h"
#include "shared/forms/screen.h"
#include "shared/personality/personality.h"

namespace ed {

namespace {

constexpr const char* TAB_PROMPT_HELP = "Press TAB to toggle, F9 for Help";
constexpr int FIRST_STEP_ROW = 4;
// The list opens on the side away from the column being edited: at column 64 for steps 1 to 10 and
// at column 28 for steps 11 to 20.
constexpr int POPUP_ROW = 6, POPUP_LEFT = 64, POPUP_RIGHT = 28;

// Counted from 0. The byte accessors, the rules and the step keys read it at the moment they are
// called, so changing it moves the whole screen to another macro.
int g_macro = 0;

// The span is a view into the personality, so writing through it changes the stored options. A
// range that would pass the end of the block gives an empty span instead.
std::span<uint8_t> options_at(Screen& s, size_t off, size_t n) {
  auto b = std::span<uint8_t>(s.personality().options.b);
  return off + n <= b.size() ? b.subspan(off, n) : std::span<uint8_t>{};
}
std::span<uint8_t> mode_byte(Screen& s, int) {
  return options_at(s, opt::macro_mode(g_macro).off, 1);
}
std::span<uint8_t> step_text(Screen& s, int step) {
  return options_at(s, opt::macro_step(g_macro, step).off, opt::MACRO_STEP_WIDTH);
}
std::span<uint8_t> step_activation(Screen& s, int step) {
  return options_at(s, opt::macro_activation(g_macro, step).off, 1);
}

// A step that macro_step_ok turns down reads as empty, which lets keystroke_rule ask for the step
// after the last one without a test of its own.
std::string keystroke(const Personality& p, int step) {
  return opt::macro_step_ok(g_macro, step) ? get(p.options, opt::macro_step(g_macro, step))
                                           : std::string();
}
bool in_list(const ChoiceList& list, const std::string& text) {
  for (int i = 0; i < list.count; ++i)
    if (text == list.items[i]) return true;
  return false;
}

// ---- the macro choice ---------------------------------------------------------------------------
std::string macro_name(Screen&, int) {
  // "Macro 1" has seven characters and "Macro 10" eight; the added blank makes all ten names
  // equally long.
  std::string n = "Macro " + std::to_string(g_macro + 1);
  return n.size() < 8 ? n + " " : n;
}

void macro_tab(Screen& s, int, int key) {
  // Going back adds MACRO_COUNT - 1 instead of subtracting 1, which keeps the sum from turning
  // negative: from macro 1, Shift-TAB gives (0 + 9) % 10 = 9, macro 10. TAB from macro 10 wraps to
  // macro 1.
  g_macro = (g_macro + (key == KEY_SHIFT_TAB ? opt::MACRO_COUNT - 1 : 1)) % opt::MACRO_COUNT;
  // The mode, keystrokes and activations on show still belong to the previous macro until they are
  // read again.
  s.fill();
}

// ---- the steps ----------------------------------------------------------------------------------
bool no_gap() {
  return refuse_with("Can not insert blank Keystrokes in Macro.");
}

// A name of the macro keystroke list; the keystrokes run from the first step without a gap.
bool keystroke_rule(const Check&, CheckContext& ctx) {
  const Personality& p = ctx.personality();
  const int step = ctx.slot;
  // A step may be emptied only when none follows it. With "PTT" and "1" stored, clearing step 1 is
  // refused, while clearing step 2 is accepted.
  if (ctx.text.empty()) return keystroke(p, step + 1).empty() || no_gap();
  if (!in_list(MACRO_KEYSTROKES, ctx.text)) {
    // Steps count from 0 in the code and from 1 on the screen.
    const std::string line =
        "Error:  Macro keystroke # " + std::to_string(step + 1) + " is invalid.";
    return refuse_with(line.c_str());
  }
  // Step 1 needs nothing before it; a later step needs the one before it filled already.
  return step == 0 || !keystroke(p, step - 1).empty() || no_gap();
}

bool activation_rule(const Check&, CheckContext& ctx) {
  // A trial store into a throwaway byte: the text is good if the list codec can store it. It uses
  // the same list and count as the field, so the check and the real store agree, and the
  // personality is not touched.
  uint8_t v = 0;
  Cell scratch{std::span<uint8_t>(&v, 1), ValueType::u8, 0, 1};
  return list_store(list_index(ACTIVATION, 4), scratch, ctx.text, {}) ||
         refuse_with("Error: Invalid Key option.");
}

void keystroke_tab(Screen& s, int field, int) {
  const FieldRow* row = s.row_of(field);
  // The columns start at 13 and 47, so 40 separates them.
  choice_popup_into(s, field, MACRO_KEYSTROKES, POPUP_ROW,
                    row && row->col < 40 ? POPUP_LEFT : POPUP_RIGHT);
}

// A step without a keystroke shows no activation.
std::string activation_show(Screen& s, int step) {
  // The stored activation byte is left alone and merely hidden. With a keystroke present, a value
  // beyond the list, such as 9, also shows as blanks.
  if (keystroke(s.personality(), step).empty()) return {};
  const auto cell = step_activation(s, step);
  return list_show(list_index(ACTIVATION, 4), Cell{cell, ValueType::u8, 0, cell.size()}, {'C', 16});
}

// "*" beside a stored keystroke that the keystroke list does not hold.
std::string step_mark(Screen& s, int step) {
  // A blank, not an empty text, stands for "no mark". An unlisted keystroke stays stored; the star
  // only points it out.
  const std::string k = keystroke(s.personality(), step);
  return k.empty() || in_list(MACRO_KEYSTROKES, k) ? " " : "*";
}

// Step `to` of the macro takes step `from` (text, activation and keyword position), or
// becomes empty when `from` is -1.
void step_copy(RadioOptionsBlock& o, int to, int from) {
  set(o, opt::macro_step(g_macro, to),
      from < 0 ? std::string() : get(o, opt::macro_step(g_macro, from)));
  set(o, opt::macro_activation(g_macro, to),
      from < 0 ? uint8_t(0) : get(o, opt::macro_activation(g_macro, from)));
  set(o, opt::macro_keyword(g_macro, to),
      from < 0 ? uint8_t(0) : get(o, opt::macro_keyword(g_macro, from)));
}

// Gives -1 for the macro choice and the mode, which stand on row 1. The row tested is the field's
// first row in the table, 4 for the step fields, and slot_of then gives the step itself.
int cursor_step(KeyContext& ctx) {
  const FieldRow* row = ctx.screen.row_of(ctx.field);
  return row && row->row >= FIRST_STEP_ROW ? ctx.screen.slot_of(ctx.field) : -1;
}

int key_insert(KeyContext& ctx) {
  const int at = cursor_step(ctx);
  RadioOptionsBlock& o = ctx.screen.personality().options;
  // As keystrokes run without gaps, a filled last step means a full macro, and shifting would push
  // that step out.
  if (at < 0 || !keystroke(ctx.screen.personality(), opt::MACRO_STEPS - 1).empty()) {
    screen_beep();  // no step there, or the macro is full
    return 0;
  }
  // Goes from the end towards the cursor so that each step is read before it is overwritten. With
  // PTT, SCAN, 1 and the cursor on step 2, "1" moves to step 4 first and SCAN to step 3 next; the
  // other direction would repeat SCAN down the macro.
  for (int k = opt::MACRO_STEPS - 1; k > at; --k) step_copy(o, k, k - 1);
  // Without this the opened step would still hold the keystroke that has just moved down.
  step_copy(o, at, -1);
  ctx.screen.fill();
  return 0;
}

int key_remove(KeyContext& ctx) {
  const int at = cursor_step(ctx);
  if (at < 0) return 0;
  RadioOptionsBlock& o = ctx.screen.personality().options;
  // Runs upwards from the cursor, the reverse of Insert, for the same reason. Stopping at k + 1
  // keeps the source within the macro.
  for (int k = at; k + 1 < opt::MACRO_STEPS; ++k) step_copy(o, k, k + 1);
  // Nothing moves into the last step, so in a full macro it would otherwise remain as a duplicate
  // of the one before.
  step_copy(o, opt::MACRO_STEPS - 1, -1);
  ctx.screen.fill();
  return 0;
}

// Rows 4 to 13 cover ten steps counted from first: the left column starts at 0, the right one at
// 10 and ends at 19.
constexpr FieldRow keystrokes(uint8_t col, uint8_t first) {
  return {.row = 4,
          .col = col,
          .label = "Key Stroke",
          .width = 5,
          .flags = UTF,
          .bind = custom(ValueType::text, 0, opt::MACRO_STEP_WIDTH, step_text),
          .codec = list_text(MACRO_KEYSTROKES),
          .check = {.fn = keystroke_rule},
          .help = "mcky.hlp",
          .text = TAB_PROMPT_HELP,
          .last_row = 13,
          .slot_first = first,
          .tab = keystroke_tab};
}
// The show function replaces the plain codec display so that a step without a keystroke stays
// blank; the codec still serves the stored index.
constexpr FieldRow activations(uint8_t col, uint8_t first) {
  return {.row = 4,
          .col = col,
          .label = "Activate",
          .width = 16,
          .flags = FK,
          .bind = custom(ValueType::u8, 0, 1, step_activation),
          .codec = list_index(ACTIVATION, 4),
          .check = {.fn = activation_rule},
          .help = "mckc.hlp",
          .text = TAB_PROMPT_HELP,
          .last_row = 13,
          .slot_first = first,
          .show = activation_show};
}
constexpr FieldRow marks(uint8_t col, uint8_t first) {
  return {.row = 4,
          .col = col,
          .kind = Kind::display,
          .width = 1,
          .last_row = 13,
          .slot_first = first,
          .show = step_mark};
}

// The macro choice has no bind, because it selects g_macro and stores nothing in the personality.
// The mode beside it is a stored byte of the chosen macro.
constexpr FieldRow MACRO_FIELDS[] = {
    {.row = 1,
     .col = 26,
     .kind = Kind::choice,
     .width = 15,
     .help = "macdef.hlp",
     .text = TAB_PROMPT_HELP,
     .show = macro_name,
     .tab = macro_tab},
    {.row = 1,
     .col = 44,
     .kind = Kind::choice,
     .width = 16,
     .bind = custom(ValueType::u8, 0, 1, mode_byte),
     .codec = list_index(MACRO_MODES, 3),
     .help = "macstat.hlp",
     .text = TAB_PROMPT_HELP},
    keystrokes(13, 0),
    activations(20, 0),
    marks(38, 0),
    keystrokes(47, 10),
    activations(54, 10),
    marks(72, 10),
};
// "10." begins one column further left than "1." to "9." so that the dots line up.
constexpr TextRow MACRO_TEXTS[] = {
    {3, 8, "Key Stroke"}, {3, 42, "Key Stroke"}, {3, 20, "Activate"}, {3, 54, "Activate"},
    {4, 9, "1."},         {5, 9, "2."},          {6, 9, "3."},        {7, 9, "4."},
    {8, 9, "5."},         {9, 9, "6."},          {10, 9, "7."},       {11, 9, "8."},
    {12, 9, "9."},        {13, 8, "10."},        {4, 42, "11."},      {5, 42, "12."},
    {6, 42, "13."},       {7, 42, "14."},        {8, 42, "15."},      {9, 42, "16."},
    {10, 42, "17."},      {11, 42, "18."},       {12, 42, "19."},     {13, 42, "20."},
};
constexpr KeyPage MACRO_KEYS[] = {{{{},
                                    {},
                                    {"Insert", key_insert},
                                    {"Remove", key_remove},
                                    {},
                                    {},
                                    {},
                                    {},
                                    {" Help "},
                                    {" Back "}}}};

}  // namespace

const ScreenTable MACRO_SCREEN{.top = 5,
                               .left = 0,
                               .bottom = 20,
                               .right = 79,
                               .help = "mac_keys.hlp",
                               .keys = MACRO_KEYS,
                               .fields = MACRO_FIELDS,
                               .texts = MACRO_TEXTS};

// Counts from 0, so macro 1 on the screen is 0 here. The value outlives the screen and stays at
// the last macro chosen.
int macro_current() {
  return g_macro;
}

int macro_screen_open(Screen* from) {
  Personality* p = personality_for(from);
  if (!p) return 0;
  // Must come before run_screen, whose fields read g_macro. Without a personality the function has
  // already returned 0 and the choice is unchanged.
  g_macro = 0;
  return run_screen(MACRO_SCREEN, *p);
}

}  // namespace ed
