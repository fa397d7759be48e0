// TRAXO3's main form "Current Personality": the personalities of the personality
// directory in 70 cells, and the menu of F-keys that leads to the editor's screens and
// the radio dialogs.
#pragma once
#include <string>

struct FormDescriptor;

extern FormDescriptor main_form;
constexpr int MAIN_FORM_NAME_CELLS = 70;
constexpr int MAIN_FORM_FIRST_NAME = 3;  // index of the first name field

// Lists the personality directory into the name fields (the page shown, 70 names a page;
// PgDn and PgUp move it) and draws the form with its key bar (the form must be open).
void main_form_refresh();
// Opens the main form; 0 when it cannot be opened.
int main_form_open();
// Fills, draws and runs the form until F10 (Exit), then closes it.
void main_form_run();

// The personality editor's F2 "Change" (with the name under the cursor) and F4 " New  ";
// without them the keys say that the editor is not available.
void main_form_editor_install(int (*change)(const std::string& name), int (*new_personality)());
