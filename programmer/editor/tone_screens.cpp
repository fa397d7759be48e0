/*
 * Defines the tone encode and tone sequence screens: their field and text tables, the callbacks
 * behind them and the dialogs that run them. The sequence screen's fields are bound to the shared
 * working copy, not to the personality. After a change, a layout step shows, hides and relabels
 * fields to suit the encoding type. The working copy goes to its record when the other sequence is
 * selected or the screen is left, and leaving needs both sequences to pass validation. The encode
 * screen writes its trigger straight to the options but holds its polarity back until it closes or
 * opens a sequence.
 */
#include "programmer/editor/tone_screens.h"

#include <cstdlib>

#include "programmer/editor/screen.h"
#include "programmer/editor/tone_edit.h"
#include "shared/forms/messages.h"
#include "shared/forms/screen.h"

namespace ed {

namespace {

using namespace tone;

constexpr const char* FREQUENCY_PROMPT =
    "Enter a frequency in Hz, range 288.5 - 1433.4 inclusive     ";
constexpr const char* FIVE_ONE_PROMPT =
    "Enter 1050 for ONE tone or a digit range 1 - 9 for FIVE tone";
// Compared as a whole string with the trigger's list item, so the padding spaces must match that
// item exactly.
constexpr const char* EMER = "  EMER   ";
constexpr int MSG_PAGE_UP = 100, MSG_PAGE_DOWN = 101;
constexpr int SYSTEM_TRIGGER_LAST = 6;

bool is_tab(int key) {
  return key == KEY_TAB || key == KEY_SHIFT_TAB;
}
// Tab goes forward and any other key back, wrapping at both ends: with three items, 2 goes on to 0
// and 0 goes back to 2. A position outside the list comes back into it, to the first item going
// forward and to the last going back.
int step(int at, int count, int key) {
  if (key == KEY_TAB) return at + 1 >= count ? 0 : at + 1;
  return at <= 0 || at >= count ? count - 1 : at - 1;
}
// An index outside the list gives an empty text, which callers use for a value that has no item.
std::string item(const ChoiceList& list, int i) {
  return i >= 0 && i < list.count ? list.items[i] : "";
}

Edit& e() {
  return edit();
}
std::span<uint8_t> shown() {
  return e().shown;
}
int shown_type() {
  return type_of(shown());
}
bool five_one() {
  return shown_type() == FIVE_ONE;
}
// Zero leaves trigger and polarity to the sequences themselves; any other value makes the tone
// system based.
uint8_t tone_trigger(Screen& s) {
  return get(s.personality().options, opt::TONE_TRIGGER);
}

// ---- where the fields' values are ---------------------------------------------------------------
std::span<uint8_t> cell_at(size_t off, size_t n) {
  // The length is compared with what remains after the offset, so the sum cannot overflow. A range
  // that does not fit gives an empty span.
  return off <= CELLS && n <= CELLS - off ? std::span<uint8_t>(e().cells).subspan(off, n)
                                          : std::span<uint8_t>{};
}
// Returns the whole sequence, so the bindings made by shown_field carry the field's offset. The
// row functions below return a span that already begins at the value, and their bindings use
// offset 0.
std::span<uint8_t> shown_cell(Screen&, int) {
  return shown();
}
std::span<uint8_t> encode_cell(Screen&, int) {
  return cell_at(ENCODE_FLAGS.off, 1);
}
std::span<uint8_t> number_cell(Screen&, int row) {
  // Not shifted by the page, unlike length and delay: there are just five number cells, and
  // page_to rewrites them.
  return cell_at(ROW_NUMBER.at(size_t(row)).off, 2);
}
std::span<uint8_t> length_cell(Screen&, int row) {
  // The page is added to the row, so the third row (row 2) of the second page reads index 7, which
  // is tone 8.
  return cell_at(LENGTH.at(size_t(e().first + row)).off, 2);
}
std::span<uint8_t> delay_cell(Screen&, int row) {
  return cell_at(DELAY.at(size_t(e().first + row)).off, 1);
}
// A row's value: its 5/1 value for the 5/1 type, else the tone's frequency.
std::span<uint8_t> value_cell(Screen&, int row) {
  // The 5/1 values have cells of their own, four bytes apart and without paging. The last one
  // spans offsets 86 to 89 and ends right before the row numbers.
  if (five_one()) return cell_at(FIVE_ONE_VALUE.at(size_t(row)).off, 4);
  return cell_at(VALUE.at(size_t(e().first + row)).off, 4);
}
constexpr Binding shown_field(F32Field f) {
  return custom(ValueType::f32, uint16_t(f.off), 4, shown_cell);
}
constexpr Binding shown_field(U16Field f) {
  return custom(ValueType::u16, uint16_t(f.off), 2, shown_cell);
}
constexpr Binding shown_field(U8Field f) {
  return custom(ValueType::u8, uint16_t(f.off), 1, shown_cell);
}

// The value column: a frequency ('F') or, for the 5/1 type, a 16-bit value ('U').
Cell five_one_word(const Cell& c) {
  // The value column is bound as a four-byte f32; this views the first two bytes of the same cell
  // as a u16.
  return Cell{c.bytes, ValueType::u16, c.off, 2};
}
std::string value_show(const Codec& c, const Cell& cell, const FieldShape& f) {
  // The 5/1 type swaps both the cell's type and the format letter, since the column's own format
  // 'F' would treat the 16-bit value as a float.
  return five_one() ? number_show(c, five_one_word(cell), {'U', f.width}) : number_show(c, cell, f);
}
bool value_store(const Codec& c, Cell& cell, std::string_view text, const FieldShape& f) {
  if (!five_one()) return number_store(c, cell, text, f);
  // The caller's cell keeps its f32 type; only this narrowed copy goes to number_store.
  Cell word = five_one_word(cell);
  return number_store(c, word, text, {'U', f.width});
}
constexpr Codec TONE_VALUE{.show = value_show, .store = value_store};

// ---- texts shown
// ---------------------------------------------------------------------------------
std::string basis_text(Screen& s, int) {
  return item(TONE_BASIS, tone_trigger(s) != 0);
}
// tone_trigger 1..6 names the system trigger of that number.
std::string system_trigger_text(Screen& s, int) {
  // With tone_trigger 0 the index is -1, and item turns that into an empty text.
  return item(SYSTEM_TRIGGERS, tone_trigger(s) - 1);
}
std::string letter_text(Screen&, int) {
  return std::string(1, e().letter);
}
std::string type_text(Screen&, int) {
  return item(ENCODING_TYPES, get(shown(), tseq::ENCODING_TYPE));
}
std::string trigger_shown(Screen&, int) {
  return trigger_text(shown());
}

// ---- the tone encode screen
// -----------------------------------------------------------------------
enum EncodeRow { E_BASIS, E_SYSTEM_TRIGGER, E_POLARITY };
// Must stay the position of "System based trigger:" in ENCODE_TEXTS, or the refresh hides the
// wrong label.
constexpr int E_SYSTEM_TRIGGER_LABEL = 1;  // of ENCODE_TEXTS

// The system trigger and polarity are there only for a system-based tone.
void tone_encode_form_refresh(Screen& s) {
  const bool system = tone_trigger(s) != 0;
  s.field_show(s.field_of_text(E_SYSTEM_TRIGGER_LABEL), system ? Shown::editable : Shown::hidden);
  s.field_show(s.field_of_row(E_SYSTEM_TRIGGER), system ? Shown::editable : Shown::hidden);
  // Polarity stays visible as display only when the trigger is the sequences' own, while the
  // system trigger and its label disappear.
  s.field_show(s.field_of_row(E_POLARITY), system ? Shown::editable : Shown::display);
}

void tone_trigger_set(Screen& s, int v) {
  set(s.personality().options, opt::TONE_TRIGGER, uint8_t(v));
  // Filling again also runs the refresh, which adapts the other fields to the new trigger.
  s.fill();
}

bool tone_encode_trigger_toggle(const Check&, CheckContext& ctx) {
  if (!is_tab(ctx.key)) return true;
  // With two choices, Tab and Shift-Tab do the same. From a text that starts with TRIGGER it goes
  // to system trigger 1, otherwise back to 0. The result is false because the key has been used up
  // here.
  tone_trigger_set(ctx.screen, ctx.text.rfind("TRIGGER", 0) == 0 ? 1 : 0);
  return false;
}

bool tone_encode_basis_toggle(const Check&, CheckContext& ctx) {
  if (!is_tab(ctx.key)) return true;
  // step counts from 0 and the stored trigger from 1, hence the shift both ways: Tab on 6 gives
  // step(5, 6) = 0 and stores 1, and Shift-Tab on 1 stores 6.
  tone_trigger_set(ctx.screen,
                   1 + step(tone_trigger(ctx.screen) - 1, SYSTEM_TRIGGER_LAST, ctx.key));
  return false;
}

bool tone_field_accept(const Check&, CheckContext&) {
  return true;
}

// The encode screen's polarity is sequence A's when the tone is system based.
void tone_encode_flag_store(Personality& p) {
  // Without a system trigger, sequence A's polarity belongs to the sequence screen and must not be
  // overwritten from here.
  if (get(p.options, opt::TONE_TRIGGER) == 0) return;
  const auto a = sequence(p, 'A');
  const auto mask = uint8_t(1u << POLARITY_BIT);
  const uint8_t v = get(a, tseq::TRIGGER_FLAGS);
  set(a, tseq::TRIGGER_FLAGS, uint8_t((v & ~mask) | (get(e().cells, ENCODE_FLAGS) & mask)));
}

// ---- the tone sequence screen
// ---------------------------------------------------------------------
enum SequenceRow {
  // These are positions in SEQUENCE_FIELDS, handed to field_of_row, so the two must keep the same
  // order.
  S_LETTER,
  S_TYPE,
  S_TRIGGER,
  S_POLARITY,
  S_AUDIBLE,
  S_START,
  S_END,
  S_REPEAT,
  S_NUMBER,
  S_VALUE,
  S_LENGTH,
  S_DELAY
};
// Positions in SEQUENCE_TEXTS of the labels that change with the type; a text inserted there
// before one of them shifts these numbers.
enum SequenceText { T_TONE_1 = 2, T_TONE_2 = 6, T_REPEAT = 13, T_PAGE_NOTE = 14 };

// Set while the layout runs. The layout ends with a fill, which calls it again, and without this
// flag the two would recurse.
bool g_in_layout = false;

// The layout by type (after every change): which rows and fields are there, the value
// column's headings and prompt, the bounds of the trigger, the fixed fifth 5/1 value.
void tone_sequence_fields_build(Screen& s) {
  if (g_in_layout) return;
  g_in_layout = true;
  const auto sh = shown();
  const int type = shown_type();
  // A trigger code kept from another type may lie beyond the new type's list: code 4 is valid for
  // K83, but on 5/1, which ends at 2, it falls back to 0.
  if ((type == K83 && get(sh, tseq::TRIGGER_CODE) > 4) ||
      (type == FIVE_ONE && get(sh, tseq::TRIGGER_CODE) > 2))
    set(sh, tseq::TRIGGER_CODE, uint8_t(0));
  // Only Generic has a second page. The length and delay cells add the page to the row, so another
  // type left on page two would show tones 6 to 10.
  if (type != GENERIC && e().first != 0) page_to(0);
  s.field_show(s.field_of_text(T_PAGE_NOTE), type == GENERIC ? Shown::editable : Shown::hidden);
  s.label_text_set(s.field_of_text(T_TONE_1), type == FIVE_ONE ? "5/1 " : "Tone");
  s.label_text_set(s.field_of_text(T_TONE_2), type == FIVE_ONE ? "Tone" : "Freq");
  const Shown repeat = type == FIVE_ONE ? Shown::editable : Shown::hidden;
  s.field_show(s.field_of_text(T_REPEAT), repeat);
  s.field_show(s.field_of_row(S_REPEAT), repeat);

  // K83 shows two rows and Generic five; 5/1 shows five, or one when its first value is 1050.
  int rows = type == K83 ? 2 : ROWS;
  if (type == FIVE_ONE && get(e().cells, FIVE_ONE_VALUE.at(0)) == ONE_TONE) {
    for (int r = 1; r < ROWS; ++r) set(e().cells, FIVE_ONE_VALUE.at(size_t(r)), uint16_t(0));
    rows = 1;
  }
  // All five rows are set each time, so rows hidden for one type come back when the type changes
  // again.
  for (int r = 0; r < ROWS; ++r)
    for (int column : {S_NUMBER, S_VALUE, S_LENGTH, S_DELAY}) {
      const int f = s.field_of_row(column, r);
      s.field_show(f, r < rows ? Shown::editable : Shown::hidden);
      if (column == S_VALUE)
        s.label_text_set(f, type == FIVE_ONE ? FIVE_ONE_PROMPT : FREQUENCY_PROMPT);
    }
  // The fifth value is not typed but follows the trigger: 9 for EMER, otherwise 1. This has to
  // come after the loop above, which has just made that row editable.
  if (type == FIVE_ONE && rows == ROWS) {
    set(e().cells, FIVE_ONE_VALUE.at(ROWS - 1), uint16_t(trigger_text(sh) == EMER ? 9 : 1));
    s.field_show(s.field_of_row(S_VALUE, ROWS - 1), Shown::display);
  }
  if (type == FIVE_ONE && get(sh, tseq::REPEAT_TONE) == 0)
    set(sh, tseq::REPEAT_TONE, REPEAT_DEFAULT);
  // A system-based tone encode has its trigger and polarity from the encode screen.
  const Shown own = tone_trigger(s) == 0 ? Shown::editable : Shown::display;
  // Display only under a system trigger, so that these two fields cannot differ from what the
  // encode screen decides.
  s.field_show(s.field_of_row(S_TRIGGER), own);
  s.field_show(s.field_of_row(S_POLARITY), own);
  s.fill();  // the rows and fields again from what the layout changed
  g_in_layout = false;
}

void tone_rows_store(Screen&, int) {
  rows_from_fields();
}

bool tone_sequence_type_toggle(const Check&, CheckContext& ctx) {
  // Tab steps through the three types. The fill after it runs the layout, which corrects a trigger
  // code and a page that the new type does not have.
  if (!is_tab(ctx.key)) return true;
  set(shown(), tseq::ENCODING_TYPE, uint8_t(step(shown_type(), FIVE_ONE + 1, ctx.key)));
  ctx.screen.fill();
  return false;
}

bool tone_sequence_option_toggle(const Check&, CheckContext& ctx) {
  if (!is_tab(ctx.key)) return true;
  // The length of the current type's list sets where the stepping wraps, so Tab cannot choose a
  // trigger that the type lacks.
  const int count = triggers_of(shown_type()).count;
  set(shown(), tseq::TRIGGER_CODE, uint8_t(step(get(shown(), tseq::TRIGGER_CODE), count, ctx.key)));
  ctx.screen.fill();
  return false;
}

bool tone_delay_time_rule(const Check& c, CheckContext& ctx) {
  return tone_delay_valid(ctx.text) || refuse(c);
}

// 5/1: 1050 or a digit, the text read as an integer; the others: 288.5 to 1433.4 Hz in
// single precision (as the value is kept), or 0 for an empty tone.
bool tone_frequency_check(const Check&, CheckContext& ctx) {
  if (five_one()) {
    // strtol gives 0 for a text without a number, so a blank entry passes as 0.
    const long v = std::strtol(ctx.text.c_str(), nullptr, 10);
    return v == ONE_TONE || (v >= 0 && v <= 9) || refuse_with("Invalid  5/1 Encode data");
  }
  double typed = 0;
  if (text_number(ctx.text, typed)) {
    // Rounded to float before the comparison, so that a typed 1433.4 equals the limit 1433.4f
    // exactly and is accepted.
    const auto hz = float(typed);
    if (hz == 0.0f || (hz >= LOWEST_TONE && hz <= 1433.4f)) return true;
  }
  return refuse_with("Valid frequency range is 288.5 Hz to 1433.4 Hz.");
}

constexpr Check DELAY_TIME_CHECK{.fn = tone_delay_time_rule,
                                 .msg = "Valid tone range is 0 to 2.55 in .05 sec. increments."};
constexpr Check REPEAT_CHECK = check_range(250, 3000, "Valid Repeat Tone is 250 to 3000.");
// Zero is accepted although it lies below the range: rows_from_fields then makes it 10 for a tone
// in use and leaves it 0 for an empty one.
constexpr Check LENGTH_CHECK{.fn = range_rule,
                             .lo = 10,
                             .hi = 10000,
                             .msg = "Valid tone length is 10 to 10000 msec ",
                             .msg2 = "in 1 msec. increments.",
                             .zero_ok = true};
// Zero stands for no delay and stays 0. The upper limit is also the largest value the one-byte
// cell can hold.
constexpr Check GAP_CHECK{.fn = range_rule,
                          .lo = 10,
                          .hi = 255,
                          .step = 1,
                          .msg = "Valid tone delay is 10 to 255 msec",
                          .msg2 = " in 1 msec. increments.",
                          .zero_ok = true};

// PgUp and PgDn: tones 1 to 5 and 6 to 10 of a Generic sequence.
int tone_sequence_page_keys(Screen& s, int key) {
  if (shown_type() != GENERIC) {
    screen_beep();
    refuse_with("Paging function valid for GENERIC Encoding Type only.");
    return 0;
  }
  // Must run before the page changes, since it treats only the rows of the current page.
  rows_from_fields();
  // ROWS serves here as the index of tone 6, the first tone of the second page.
  const int to = key == KEY_PGUP ? 0 : ROWS;
  if (e().first == to) {
    screen_beep();
    editor_message_show(key == KEY_PGUP ? MSG_PAGE_UP : MSG_PAGE_DOWN, 0);
    return 0;
  }
  page_to(to);
  s.fill();
  return 1;
}

// Leaving: the screen into the shown sequence, then both sequences checked.
bool tone_sequence_leave(Screen& s) {
  // Stored first because the validation reads the records. A refusal therefore does not undo the
  // store: the edits are already in the personality while the screen stays open.
  from_fields(s.personality());
  return tone_sequence_validate(s.personality());
}

// F1 "SEQ A " and F2 "SEQ B " of both screens.
int tone_sequence_select(KeyContext& ctx, char letter) {
  Personality& p = ctx.screen.personality();
  if (e().open) {
    if (e().letter == letter) return 0;
    // The order matters: from_fields stores under the old letter, and only then may the letter
    // change and the other record be loaded. No validation happens on a switch; both sequences are
    // checked on leaving.
    from_fields(p);
    e().letter = letter;
    to_fields(p);
  } else {
    // On the encode screen the polarity must reach sequence A before the dialog loads that record,
    // or the sequence screen would show the old one.
    tone_encode_flag_store(p);
    tone_sequence_dialog(p, letter);
  }
  ctx.screen.fill();
  return 0;
}
int tone_sequence_select_a(KeyContext& ctx) {
  return tone_sequence_select(ctx, 'A');
}
int tone_sequence_select_b(KeyContext& ctx) {
  return tone_sequence_select(ctx, 'B');
}

// The empty entries keep the places of unused keys, so that Help and Back stay ninth and tenth.
constexpr KeyPage TONE_KEYS[] = {{{{"SEQ A ", tone_sequence_select_a},
                                   {"SEQ B ", tone_sequence_select_b},
                                   {},
                                   {},
                                   {},
                                   {},
                                   {},
                                   {},
                                   {" Help "},
                                   {" Back "}}}};

// The order must match EncodeRow. Polarity is bound to a working cell and not to sequence A, which
// keeps A untouched until tone_encode_flag_store decides whether it applies.
constexpr FieldRow ENCODE_FIELDS[] = {
    {.row = 5,
     .col = 44,
     .kind = Kind::choice,
     .width = 7,
     .flags = UF,
     .check = {.fn = tone_encode_trigger_toggle},
     .help = "enc_tone.hlp",
     .text = TAB_PROMPT_LOWER,
     .show = basis_text},
    {.row = 8,
     .col = 44,
     .kind = Kind::choice,
     .width = 9,
     .flags = UF,
     .check = {.fn = tone_encode_basis_toggle},
     .help = "trig.hlp",
     .text = TAB_PROMPT_LOWER,
     .show = system_trigger_text},
    {.row = 10,
     .col = 44,
     .kind = Kind::toggle,
     .width = 7,
     .bit = 0,
     .bind = custom(ValueType::u8, 0, 1, encode_cell),
     .codec = toggle_of(POLARITY_BIT, false),
     .check = {.fn = tone_field_accept},
     .help = "polar.hlp",
     .text = "Release/ Press     "},
};
constexpr TextRow ENCODE_TEXTS[] = {{5, 21, "Select tone based on:"},
                                    {8, 21, "System based trigger:"},
                                    {10, 21, "Trigger Polarity:"}};

// Screen rows 7 to 11 repeat one definition for the five tone rows, and the bound cell function
// picks the tone from the row it is given.
constexpr FieldRow tone_column(uint8_t col, char format, uint8_t width, Binding bind, Check check,
                               const char* help, const char* prompt) {
  return {.row = 7,
          .col = col,
          .format = format,
          .width = width,
          .flags = FK,
          .bind = bind,
          .check = check,
          .help = help,
          .text = prompt,
          .last_row = 11};
}

// The order must match SequenceRow. The number, value, length and delay entries each stand for
// five rows, while the others are single fields.
constexpr FieldRow SEQUENCE_FIELDS[] = {
    {.row = 3, .col = 46, .kind = Kind::display, .width = 1, .show = letter_text},
    {.row = 5,
     .col = 27,
     .kind = Kind::choice,
     .width = 10,
     .flags = FK,
     .check = {.fn = tone_sequence_type_toggle},
     .help = "seq_type.hlp",
     .text = TAB_PROMPT_LOWER,
     .show = type_text},
    {.row = 6,
     .col = 27,
     .kind = Kind::choice,
     .width = 9,
     .flags = FK,
     .check = {.fn = tone_sequence_option_toggle},
     .help = "seq_trig.hlp",
     .text = TAB_PROMPT_LOWER,
     .show = trigger_shown},
    {.row = 7,
     .col = 27,
     .kind = Kind::toggle,
     .width = 7,
     .bit = 0,
     .bind = shown_field(tseq::TRIGGER_FLAGS),
     .codec = toggle_of(POLARITY_BIT, false),
     .help = "polar.hlp",
     .text = "Release/ Press "},
    {.row = 8,
     .col = 27,
     .kind = Kind::toggle,
     .width = 3,
     .bit = 0,
     .bind = shown_field(tseq::AUDIBLE_FLAGS),
     .help = "seq_aud.hlp",
     .text = "Yes/ No"},
    {.row = 10,
     .col = 21,
     .format = 'F',
     .width = 4,
     .flags = UTF,
     .bind = shown_field(tseq::START_DELAY),
     .check = DELAY_TIME_CHECK,
     .help = "seq_strt.hlp",
     .text = "Enter Start Delay time 0 - 2.55 in .05 sec. increments"},
    {.row = 11,
     .col = 21,
     .format = 'F',
     .width = 4,
     .flags = UTF,
     .bind = shown_field(tseq::END_DELAY),
     .check = DELAY_TIME_CHECK,
     .help = "seq_end.hlp",
     .text = "Enter End Delay time 0 - 2.55 in .05 sec. increments"},
    {.row = 13,
     .col = 21,
     .format = 'U',
     .width = 4,
     .flags = FK,
     .bind = shown_field(tseq::REPEAT_TONE),
     .check = REPEAT_CHECK,
     .help = "seq_rpt.hlp",
     .text = "Enter the Repeat Tone Frequency 250 Hz to 3000 Hz."},
    {.row = 7,
     .col = 43,
     .kind = Kind::display,
     .format = 'I',
     .width = 2,
     .bind = custom(ValueType::s16, 0, 2, number_cell),
     .last_row = 11},
    {.row = 7,
     .col = 48,
     .format = 'F',
     .width = 6,
     .flags = FK,
     .bind = custom(ValueType::f32, 0, 4, value_cell),
     .codec = TONE_VALUE,
     .check = {.fn = tone_frequency_check},
     .help = "freq.hlp",
     .text = FREQUENCY_PROMPT,
     .last_row = 11},
    tone_column(58, 'U', 5, custom(ValueType::u16, 0, 2, length_cell), LENGTH_CHECK, "duration.hlp",
                "Enter a tone duration, range 10 - 10000 msec. 1 msec. intervals"),
    tone_column(68, 'B', 3, custom(ValueType::u8, 0, 1, delay_cell), GAP_CHECK, "gap.hlp",
                "Enter Interdigit delay, range 10 - 255 msec, 1 msec intervals"),
};
constexpr TextRow SEQUENCE_TEXTS[] = {
    {3, 32, "Tone Sequence"},
    {5, 4, "Encoding Type:"},
    {5, 49, "Tone"},
    {5, 58, "Tone"},
    {5, 65, "Interdigit"},
    {6, 4, "Encoding Trigger:"},
    {6, 49, "Freq"},
    {6, 57, "Length"},
    {6, 67, "Delay"},
    {7, 4, "Trigger Polarity:"},
    {8, 4, "Tones Audible at TX:"},
    {10, 7, "Start Delay:"},
    {11, 9, "End Delay:"},
    {13, 7, "Repeat Tone:"},
    {13, 43, "Page down for more tone sets.", 4},
};

}  // namespace

// There is no on_store or can_leave here: the toggles write the trigger themselves, and
// tone_encode_dialog stores the polarity after the run.
const ScreenTable TONE_ENCODE_SCREEN{.title = "Tone Encode Settings",
                                     .title_col = 29,
                                     .top = 5,
                                     .left = 0,
                                     .bottom = 20,
                                     .right = 79,
                                     .help = "tone_enc.hlp",
                                     .keys = TONE_KEYS,
                                     .fields = ENCODE_FIELDS,
                                     .texts = ENCODE_TEXTS,
                                     .on_fill = tone_encode_form_refresh};
// on_store applies the rules for empty tones and zero lengths, on_fill redoes the layout, and
// can_leave keeps the screen open while either sequence breaks a rule.
const ScreenTable TONE_SEQUENCE_SCREEN{.title = "Tone Sequence Settings",
                                       .title_col = 29,
                                       .top = 5,
                                       .left = 0,
                                       .bottom = 20,
                                       .right = 79,
                                       .help = "tone_seq.hlp",
                                       .keys = TONE_KEYS,
                                       .fields = SEQUENCE_FIELDS,
                                       .texts = SEQUENCE_TEXTS,
                                       .on_fill = tone_sequence_fields_build,
                                       .on_store = tone_rows_store,
                                       .on_page = tone_sequence_page_keys,
                                       .can_leave = tone_sequence_leave};

int tone_encode_dialog(Personality& p) {
  set(edit().cells, ENCODE_FLAGS, get(sequence(p, 'A'), tseq::TRIGGER_FLAGS));
  // The cell now holds sequence A's whole flag byte, but only its polarity bit is ever written
  // back.
  Screen s(TONE_ENCODE_SCREEN, p);
  s.run();
  tone_encode_flag_store(p);
  return 1;
}

int tone_sequence_dialog(Personality& p, char letter) {
  Edit& ed = edit();
  // Set before the load, which picks the record by this letter. The page is not reset here:
  // to_fields takes it from the row numbers as they were last left.
  ed.letter = letter;
  Screen s(TONE_SEQUENCE_SCREEN, p);
  to_fields(p);
  // While this is set, F1 and F2 switch sequences within the running screen instead of starting a
  // second dialog on top of it.
  ed.open = true;
  s.run();
  ed.open = false;
  return 1;
}

}  // namespace ed
