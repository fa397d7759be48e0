// The personality editor's screens as data: one const ScreenTable per screen, expanded
// into the form engine's FormDescriptor and FieldDescriptors when the screen opens.
//
// How to add a screen
// -------------------
// 1. Write the table in the file of its screen family (options_screens.cpp, ...):
//
//      constexpr FieldRow SECUVOX_FIELDS[] = {
//          {.row = 3, .col = 28, .label = "Encrypt Mode:", .label_left = true,
//           .kind = Kind::toggle, .width = 10, .bit = 0, .bind = options(opt::SECUVOX_FLAGS),
//           .help = "wjmode.hlp", .text = "Autoselect/Forced On "},
//          {.row = 5, .col = 28, .label = "TX Attack Delay:", .label_left = true,
//           .kind = Kind::input, .format = 'L', .width = 5, .bind = options(opt::TX_ATTACK_DELAY),
//           .check = check_range(0, 5000, "Valid range is 0 to 5000 msecs"),
//           .help = "txattck.hlp", .text = "Enter TX Attack Delay (0 -5000 msecs)"},
//      };
//      constexpr TextRow SECUVOX_TEXTS[] = {{5, 34, "msecs"}};
//      constexpr KeyPage SECUVOX_KEYS[] = {keys_help_back()};
//      extern const ScreenTable SECUVOX_SCREEN{
//          .title = "Secuvox Options", .title_col = 15, .top = 5, .left = 17, .bottom = 20,
//          .right = 62, .help = "wj_opt.hlp", .keys = SECUVOX_KEYS, .fields = SECUVOX_FIELDS,
//          .texts = SECUVOX_TEXTS};
//
//    One FieldRow per field or per column of like fields: rows row..last_row (and, for a
//    run across one row, cols columns col_step apart) make one field each; instance k
//    (row-major) edits slot slot_first + k * slot_stride: the record of that page row on
//    a list screen (Src::row), or element k of an array field (Binding.stride bytes apart).
//    Fields are put into input order by (row, column) whatever their order in the table.
// 2. Hook it in: in screen_registry.cpp set the table (or an opener function for a screen
//    with its own logic) on its ScreenId row; the keys that name that ScreenId open it.
// 3. Add the table to ALL_SCREEN_TABLES (screen_registry.cpp): the structural test checks
//    every field inside its window, no overlaps, widths, lists and toggle texts.
//
// A binding (Binding, codecs.h) names where a value lives; a codec (Codec, codecs.h)
// converts between the edit text and the stored value (numbers by format letter, bit n,
// list index or code, scaled units with "INF"/"OFF"); a check (Check, checks.h) accepts or
// refuses the typed text before anything is stored. A list screen names its page kind
// (PageKind, page.h): the page engine fills its rows, pages with PgUp/PgDn and inserts and
// removes at the cursor row.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "programmer/editor/checks.h"
#include "programmer/editor/codecs.h"
#include "shared/forms/form.h"

namespace ed {

class Screen;
struct PageKind;

// The title column that centres a title in a window of columns left..right, for the
// screens whose title stands in no given column.
constexpr uint8_t title_centred(const char* title, int left, int right) {
  int n = 0;
  while (title[n]) ++n;
  const int width = right - left + 1;
  return uint8_t(width > n ? (width - n) / 2 : 0);
}

// What a field is: typed, shown only, stepped by TAB through a list, or a two-valued bit.
enum class Kind : uint8_t { input, display, choice, toggle };

// The screens the keys open (the registry holds how each one opens).
enum class ScreenId : uint8_t {
  none,
  // the system screens
  system_buttons,
  system_detail1,
  system_detail2,
  p1_scan,
  // the radio options screens and the screens they lead to
  radio_options,
  portable_options,
  taven_options,
  programmable_menus,
  dtmf_options,
  power_up,
  scan_options,
  supervisory,
  vorn83,
  system_scan,
  qzstar,
  secuvox,
  programmable_phone_calls,
  programmable_icalls,
  macros,
  agency_partition,
  timeouts,
  data_options,
  status_message_keys,
  band_split_info,
  text_window,
  tone_encode,
  diagnostics,
  veltrane,
  wide_area_scan,
  qvr_options,
  kolib_options,
  knob_options,
  qvr1_key_map,
  qvr2_key_map,
  qvr_scan_key_map,
  kolib_key_map,
  siren_lights,
  system_group_keys,
  taven_speaker_alarm,
  taven_network,
  taven_master,
  // the set lists of the sets menu
  freq_sets,
  group_sets,
  icall_sets,
  phone_sets,
  // one set of the personality (Detail on a set name, the set keys of the system list)
  freq_set,
  group_set,
  icall_set,
  phone_set,
  // the Personality Size screen
  personality_size,
  count
};

// An F-key of a key page: its label and either an action or a screen it opens.
struct KeyContext;
using KeyFn = int (*)(KeyContext& ctx);  // returns 0 (go on editing) or KEY_F10 (leave)
struct KeyDef {
  const char* label = nullptr;
  KeyFn fn = nullptr;
  ScreenId opens = ScreenId::none;
};
// The ten keys F1..F10 of one key page (F9 and F10 are the engine's: labels only).
struct KeyPage {
  KeyDef key[10];
};
constexpr KeyPage keys_help_back() {
  KeyPage k{};
  k.key[8] = {" Help "};
  k.key[9] = {" Back "};
  return k;
}

// The flags most fields take (FieldRow::flags), and the prompts of TAB choices (both
// spellings are the screens' own).
constexpr uint8_t FK = FIELD_CHECK_ON_FKEY;
constexpr uint8_t UF = FIELD_UPPER | FIELD_CHECK_ON_FKEY;
constexpr uint8_t UTF = FIELD_UPPER | FIELD_TRIM | FIELD_CHECK_ON_FKEY;
constexpr const char* TAB_PROMPT = "Press TAB to toggle, F9 for Help";
constexpr const char* TAB_PROMPT_LOWER = "Press TAB to toggle, F9 for help";

// One field, or one column (or run) of like fields.
struct FieldRow {
  uint8_t row = 0, col = 0;     // inside the window
  const char* label = nullptr;  // the label or column heading (drawn only with label_left)
  bool label_left = false;      // draw the label left of the field, one blank between
  Kind kind = Kind::input;
  char format = 'C';
  uint8_t width = 0;
  uint8_t bit = 0;    // toggles: the bit the engine flips in the field's cell
  uint8_t flags = 0;  // FIELD_UPPER, FIELD_TRIM, FIELD_CHECK_ON_FKEY (form.h)
  Binding bind{};
  Codec codec{};
  Check check{};
  const char* help = nullptr;
  const char* text = nullptr;  // the prompt, or a toggle's two alternatives
  uint8_t last_row = 0;        // a column of fields down to this row (0: one row)
  uint8_t cols = 1;            // a run of this many fields across each row ...
  uint8_t col_step = 0;        // ... this many columns apart
  uint8_t count = 0;           // at most this many fields (0: rows x cols)
  uint8_t slot_first = 0;      // instance k edits slot slot_first + k * slot_stride
  uint8_t slot_stride = 1;
  // Editor-filled display fields: the text to show (Src::none bindings).
  std::string (*show)(Screen& screen, int slot) = nullptr;
  // F1 "Detail" on this field opens this screen (none: "Can not detail this field").
  ScreenId detail = ScreenId::none;
  // TAB and Shift-TAB on this field, instead of stepping the codec's list: a choice the
  // screen makes itself (a list of the personality's names, the pop-up choice list). It
  // puts the chosen text into the field (Screen::field_text_set); the cursor stays.
  void (*tab)(Screen& screen, int field, int key) = nullptr;
};

// A labelled toggle of a bit of one options byte, the label left of it (the option
// screens' rows).
constexpr FieldRow option_toggle(uint8_t row, uint8_t col, const char* label, uint8_t width,
                                 uint8_t bit, U8Field f, const char* help, const char* choices,
                                 Check check = {}) {
  return {.row = row,
          .col = col,
          .label = label,
          .label_left = true,
          .kind = Kind::toggle,
          .width = width,
          .bit = bit,
          .bind = options(f),
          .check = check,
          .help = help,
          .text = choices};
}

// A static text of the screen (row, column inside the window).
struct TextRow {
  uint8_t row = 0, col = 0;
  const char* text = nullptr;
  uint8_t attr = 0;  // its colour (0: the labels' colour)
};

struct ScreenTable {
  const char* title = nullptr;  // drawn at row 1, title_col (nothing when null)
  uint8_t title_col = 0;
  uint8_t top = 0, left = 0, bottom = 0, right = 0;
  const char* help = nullptr;
  std::span<const KeyPage> keys{};  // the first is the form's own; F8 " More " steps
  std::span<const FieldRow> fields{};
  std::span<const TextRow> texts{};
  const PageKind* page = nullptr;  // a list screen: PgUp/PgDn move its page
  // Called after the fields were filled (display lines, extra refreshes).
  void (*on_fill)(Screen& screen) = nullptr;
  // Called when a field is left with an accepted text: true when the screen moved what it
  // shows (a page of columns) instead, and the cursor stays in the field.
  bool (*on_edge)(Screen& screen, int field, int key) = nullptr;
  // Called after a typed text of `field` was accepted and stored (before on_fill).
  void (*on_store)(Screen& screen, int field) = nullptr;
  // A screen without a page kind that pages itself: PgUp/PgDn (after the field's check);
  // nonzero when the fields show something new (the cursor goes to the first field).
  int (*on_page)(Screen& screen, int key) = nullptr;
  // Back (F10 or Esc): the checks of the whole screen; false (after its message) keeps the
  // screen running with the cursor where it was.
  bool (*can_leave)(Screen& screen) = nullptr;
  // Title window context words while the screen is open (null: the caller's).
  const char* context = nullptr;
  const char* context2 = nullptr;
};

}  // namespace ed
