// Screens as static tables: a FormDescriptor per screen, a FieldDescriptor per field,
// the form key codes and the key translation table that turns keyboard keys into them.
//
// The key code names (KEY_LEFT, KEY_F1, ...) are the form engine's and clash with the
// macros of <curses.h>: no file includes both. Only the screen layer's terminal back-end
// and platform/keys.cpp talk to curses.
//
// A form is written as static data with designated initializers:
//
//   static uint8_t baud;
//   static FieldDescriptor port_fields[] = {
//       {.flags = FIELD_LABEL, .row = 2, .col = 3, .attr2 = 7, .text = "Baud rate:"},
//       {.row = 2, .col = 15, .width = 3, .format = 'B', .attr1 = 6, .attr2 = 8,
//        .cell = &baud, .text = "Enter the rate"},
//   };
//   static const char* const port_labels[10] = {" Help ", nullptr, ..., " Back "};
//   static FormDescriptor port_form{.top = 5, .left = 10, .bottom = 12, .right = 60,
//       .fields = port_fields, .field_count = std::size(port_fields),
//       .key_labels = port_labels, .help_file = "port.hlp"};
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

struct Window;  // a window of the screen layer (shared/forms/screen.h)
struct FormDescriptor;

// ---- form key codes ---------------------------------------------------------------------
constexpr int KEY_F1 = -70;  // F1..F8 are -70..-63 (F-key handler slots 0..7)
constexpr int KEY_F2 = -69;
constexpr int KEY_F3 = -68;
constexpr int KEY_F4 = -67;
constexpr int KEY_F5 = -66;
constexpr int KEY_F6 = -65;
constexpr int KEY_F7 = -64;
constexpr int KEY_F8 = -63;
constexpr int KEY_FKEY_LAST = -61;  // codes -62 and -61 reach handler slots 8 and 9
constexpr int KEY_F9 = -37;         // field help
constexpr int KEY_F10 = -40;        // F10 and Esc: Back
constexpr int KEY_SHIFT_F9 = -30;   // window help
constexpr int KEY_TAB = -34;
constexpr int KEY_SHIFT_TAB = -75;
constexpr int KEY_ENTER = 30;
constexpr int KEY_LEFT = -95;
constexpr int KEY_CTRL_LEFT = -94;
constexpr int KEY_RIGHT = -93;
constexpr int KEY_CTRL_RIGHT = -92;
constexpr int KEY_UP = -91;
constexpr int KEY_DOWN = -89;
constexpr int KEY_INS = -87;
constexpr int KEY_BACKSPACE = -86;
constexpr int KEY_DEL = -85;
constexpr int KEY_CLEAR = -83;  // Ctrl-X
constexpr int KEY_HOME = -82;
constexpr int KEY_END = -81;
constexpr int KEY_PGUP = -79;
constexpr int KEY_PGDN = -78;
constexpr int KEY_CTRL_E = -38;
constexpr int KEY_EXIT_F1 = -36;  // no default key; dialogs bind F1 to it
constexpr int KEY_EXIT_F2 = -35;  // no default key; dialogs bind F2 to it
constexpr int KEY_EXIT_39 = -39;  // further exit codes: -39 and -29..-20
constexpr int KEY_EXIT_LOW = -29;
constexpr int KEY_EXIT_HIGH = -20;
constexpr int KEY_IGNORED = 0;

// True for the codes that end a form's input loop: -40, -39, -36, -35, -29..-20.
constexpr bool form_key_is_exit(int k) {
  return k == KEY_F10 || k == KEY_EXIT_39 || k == KEY_EXIT_F1 || k == KEY_EXIT_F2 ||
         (k >= KEY_EXIT_LOW && k <= KEY_EXIT_HIGH);
}
// True for the F-key codes -70..-61 that run a form's F-key handlers.
constexpr bool form_key_is_fkey(int k) {
  return k >= KEY_F1 && k <= KEY_FKEY_LAST;
}

// ---- key translation ----------------------------------------------------------------------
// 60 entries looked up by a key's value (an ASCII control character, or the scan code of
// an extended key); see keytable.cpp for which value each entry serves. Dialogs patch it
// at run time, so it is mutable.
constexpr int KEY_TABLE_SIZE = 60;
extern std::array<int8_t, KEY_TABLE_SIZE> KeyTranslationTable;
// Entries 30..39: the codes of F1..F10 (entry 39 also serves Esc).
constexpr int FKEY_ROW_FIRST = 30;
constexpr int FKEY_ROW_SIZE = 10;
extern int8_t* const FunctionKeyCodeRow;
// Puts every entry back to its default (program start, tests).
void key_table_reset();

// Reads one key without echo and translates it: printable characters 32..126 other than
// '+' and '-' as themselves, everything else through the table (0 = ignored key). When
// the input has ended (the terminal is gone, a test's script ran dry) it returns KEY_F10.
int read_key();

// ---- tables -------------------------------------------------------------------------------
// Field flags.
constexpr uint8_t FIELD_NOT_TYPED = 0x01;      // typing and in-field cursor keys ignored
constexpr uint8_t FIELD_DISPLAY_ONLY = 0x02;   // loaded and drawn, skipped by the input loop
constexpr uint8_t FIELD_LABEL = 0x04;          // static text, never loaded or edited
constexpr uint8_t FIELD_AUTO_LEAVE = 0x08;     // at most bit_or_len characters, then leaves
constexpr uint8_t FIELD_TOGGLE = 0x10;         // TAB flips bit bit_or_len of the bound byte
constexpr uint8_t FIELD_UPPER = 0x20;          // lower case typed into 'C' is upper-cased
constexpr uint8_t FIELD_CHECK_ON_FKEY = 0x40;  // converted and checked before F-key handlers
constexpr uint8_t FIELD_TRIM = 0x80;           // trailing blanks cut before conversion

// The longest field: a whole screen row. The edit buffer holds FIELD_WIDTH_MAX + 1 bytes.
constexpr int FIELD_WIDTH_MAX = 80;

// Check callback: accepts (nonzero, the field is left) or refuses (0, the user stays).
// Called with the key that leaves the field, or with the F-key or PgUp/PgDn key.
using FieldCheck = int (*)(Window* window, void* cell, char* buffer, int key, int index);
// F-key handler: returns a key code; KEY_F10 ends the field (and so the input loop).
using FKeyHandler = int (*)(char* buffer, int key, FormDescriptor* form, int index);
// PgUp/PgDn callback: nonzero when the form's contents changed (a new page).
using FormCallback = int (*)(char* buffer, int key, FormDescriptor* form, int index);

// Format letters (lower case works too):
//   B  unsigned 8-bit   "%u", 0 blank        S  unsigned 8-bit   "%u", 0 shown "0"
//   I  signed 16-bit    "%d", 0 blank        U  unsigned 16-bit  "%u", 0 blank
//   Z  unsigned 16-bit  "%u", 0 shown "0"    L  unsigned 32-bit  "%u", 0 blank
//   D  64-bit float     six decimals, 0 blank
//   F  32-bit float     six decimals, 0 blank
//   C  text of `width` bytes (not necessarily NUL-terminated)
//
// Toggle text: the first alternative in the first `width` characters, one separator,
// the second alternative in the `width` characters after it. A set bit shows the first.
struct FieldDescriptor {
  uint8_t flags = 0;
  uint8_t row = 0;         // inside the form window (0 = the frame row)
  uint8_t col = 0;         // inside the form window (0 = the frame column)
  uint8_t min_len = 0;     // the leave keys act only from this cursor position on
  uint8_t width = 0;       // display width and longest text (at most FIELD_WIDTH_MAX)
  uint8_t bit_or_len = 0;  // toggle: bit number 0..7; auto-leave: input length
  char format = 'C';
  uint8_t attr1 = 0;  // idle display attr2 | attr1; editing: (attr1 & 7) << 4
  uint8_t attr2 = 0;
  void* cell = nullptr;                   // the bound variable; null = none
  const char* help_file = nullptr;        // F9; null = the form's help
  const char* text = nullptr;             // label, toggle alternatives, or prompt
  FieldCheck check = nullptr;             // null accepts every value
  char buffer[FIELD_WIDTH_MAX + 1] = {};  // the edit buffer (written by the engine)
};

struct FormDescriptor {
  Window* window = nullptr;        // while open; written by the engine only
  Window* frame_window = nullptr;  // equal to window: no active frame, no focus switch
  uint8_t top = 0, left = 0, bottom = 0, right = 0;  // the window is top..bottom+1, left..right
  FieldDescriptor* fields = nullptr;                 // the fields in input order
  uint16_t field_count = 0;
  const char* const* key_labels = nullptr;    // 10 labels of 6 characters for F1..F10
  const FKeyHandler* key_handlers = nullptr;  // 10 slots; slot = key code + 70
  const char* help_file = nullptr;       // window help: Shift-F9, and F9 on fields without help
  FormCallback form_callback = nullptr;  // PgUp/PgDn
};

constexpr bool field_is_editable(const FieldDescriptor& f) {
  return (f.flags & (FIELD_LABEL | FIELD_DISPLAY_ONLY)) == 0;
}
