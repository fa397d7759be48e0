// The choice list pop-up: a small window that shows a table of names nine at a time;
// Up and Down walk the cursor to the middle row and then scroll the list under it, F10
// (or Esc) takes the name under the cursor. The key map editor opens it over the key
// function names, the editor's key screens too.
#pragma once

constexpr int CHOICE_LIST_ROWS = 9;    // visible rows
constexpr int CHOICE_LIST_MIDDLE = 4;  // the row the current name is put on
constexpr int CHOICE_LIST_WIDTH = 10;  // characters a row shows; table names are no longer

// Opens the pop-up with its top-left corner at (row, col) of the screen (it takes rows
// row..row + 10 and columns col..col + 13), positioned on the current text, runs it until
// a name is taken and closes it; the screen under it is put back. Returns 1 with the
// name in choice_list_selection(), or 0 when the pop-up could not be opened (or the table
// is empty): the caller then leaves its field as it was. A current text that the table
// does not hold shows "Error: Choice selection is invalid." and opens on the first name.
// A table of fewer than 9 names shows them all, the rows below them unused.
int choice_list_popup(int row, int col, const char* current, int count, const char* const* table);
// The name taken by the last pop-up ("" while none).
const char* choice_list_selection();

// The index of the first of the table's names equal to text (exact, case-sensitive), or
// -1 after the message box "Error: Choice selection is invalid.".
int choice_list_index(const char* text);
// The first name shown and the row the cursor starts on, for the index of the current
// name in a table of count names (an index below 0 counts as 0).
struct ChoiceListPosition {
  int first;
  int row;
};
ChoiceListPosition choice_list_position(int index, int count);
// The index of the name on the pop-up's first row while it runs.
int choice_list_first();
