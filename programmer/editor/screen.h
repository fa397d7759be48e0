// An editor screen at run time: a ScreenTable expanded into a FormDescriptor with its
// FieldDescriptors, the slot each field edits, and the page it shows.
//
// Every editable field gets the editor's check callback: it steps a field's list on TAB,
// runs the row's check routine on the typed text, and only when that accepts stores the
// text through the field's codec (a text left as it was shown is not stored). Toggles edit
// a staging byte that is stored into the record when the field is left or a key acts.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "programmer/editor/page.h"
#include "programmer/editor/screen_table.h"
#include "shared/forms/form.h"

struct Personality;

namespace ed {

struct KeyContext {
  Screen& screen;
  int key = 0;    // KEY_F1 .. KEY_F8
  int field = 0;  // the field with the cursor
  char* buffer = nullptr;
};

// How a field is shown by a screen with a layout of its own: as its table says, shown
// only (not editable), or hidden (blank and skipped; a hidden label is blank).
enum class Shown : uint8_t { editable, display, hidden };

class Screen {
 public:
  Screen(const ScreenTable& table, Personality& p);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Opens the form, fills it and runs it until F10 (or Esc); stores and closes it.
  // Returns the exit key.
  int run(int start_field = 0);

  const ScreenTable& table() const { return *table_; }
  FormDescriptor& form() { return form_; }
  Personality& personality() { return p_; }
  Page* page() { return page_.get(); }
  // The page row the field edits, or -1.
  int page_row_of(int field) const;
  int slot_of(int field) const;
  const FieldRow* row_of(int field) const;
  // The index of the first field made from table row `table_row` (-1 when none).
  int field_of_row(int table_row, int instance = 0) const;
  // The index of the label made from the table's text row `text_row` (-1 when none).
  int field_of_text(int text_row) const;

  // A layout of the screen's own (after the fields were filled): a field or label shown
  // as its table says, shown only or hidden; a label's text or a field's prompt. Each
  // draws the field at once when the screen is open.
  void field_show(int field, Shown how);
  void label_text_set(int field, const char* text);

  // Every field from its value (the page from its source first), then drawn.
  void fill();
  // Display fields again from their values (after a store changed a value they show).
  void refresh_displays();
  // The toggles' staging bytes into their values, and the page into its source.
  void flush();
  // The key page shown (F8 steps it).
  void key_page_set(int page);
  int key_page() const { return key_page_; }
  // Asks the run loop to go on with another table over the same page (Switch): the key
  // action returns what this returns (KEY_F10: the field is left and checked first).
  int switch_to(const ScreenTable& table);

  // The text in a field's edit buffer (the set name under the cursor, for Detail).
  std::string field_text(int field) const;
  // Puts a text into a field's edit buffer and draws it (a choice made by a TAB hook).
  void field_text_set(int field, const std::string& text);
  // The value a field edits (its slot's record and the binding inside it).
  Cell cell_of(int field);
  // The record of a page row (empty off a page).
  std::span<uint8_t> page_record(int row);

  // The engine's callbacks (through the screen on top of the stack).
  int on_check(int field, char* buffer, int key);
  int on_fkey(int key, int field, char* buffer);
  int on_page(int key, int field);

 private:
  struct Slot {
    const FieldRow* row = nullptr;  // null: a label
    int slot = 0;
    int page_row = -1;
    int table_row = -1;
    int instance = 0;
    uint8_t staging = 0;
    std::string shown;
    Shown how = Shown::editable;
    uint8_t flags = 0;           // the field's flags as its table gives them
    const char* text = nullptr;  // a label's text, a field's prompt
    int text_row = -1;           // a label of the table's text rows
  };
  void expand();
  bool t_keys_empty() const;
  int check_and_store(Slot& s, CheckContext& ctx, char* buffer);
  void show_field(int i);
  void store_toggle(int i);
  // Stores the page (and, for a typed field, runs the screen's on_store) and shows it.
  void store_page(int field = -1);
  bool page_edge(int field, int key);

  const ScreenTable* table_;
  const ScreenTable* next_ = nullptr;
  Personality& p_;
  std::unique_ptr<Page> page_;
  FormDescriptor form_{};
  std::vector<FieldDescriptor> fields_;
  std::vector<Slot> slots_;
  FKeyHandler handlers_[10] = {};
  const char* labels_[10] = {};
  int key_page_ = 0;
  int top_row_ = 0, bottom_row_ = 0;  // the rows of the page's fields
};

// The screen on top of the stack of open editor screens (null when none is open).
Screen* screen_active();

// F3 "Insert" and F4 "Remove" of list screens: a record inserted or removed at the
// cursor's page row.
int key_page_insert(KeyContext& ctx);
int key_page_remove(KeyContext& ctx);

// A form callback of lists whose rows past the records in use hold no record (the
// conventional systems): nothing shown there (a blank record's toggles would show a
// choice), nothing to type into.
void page_rows_in_use_only(Screen& s);

// Stores what every open screen shows into its values (before the personality is
// written while screens are open).
void screens_flush_all();

// Runs a table as a screen over the personality. Returns 1.
int run_screen(const ScreenTable& table, Personality& p);

}  // namespace ed
