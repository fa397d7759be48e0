// TRAXO3's main form "Current Personality": the personalities of the personality
// directory in 70 cells, and the menu of F-keys that leads to the editor's screens and
// the radio dialogs.
#pragma once

struct FormDescriptor;

extern FormDescriptor main_form;
constexpr int MAIN_FORM_NAME_CELLS = 70;
constexpr int MAIN_FORM_FIRST_NAME = 3;  // index of the first name field

// Lists the personality directory into the name fields and draws the form with its key
// bar (the main form must be open).
void main_form_refresh();
// Opens the main form; 0 when it cannot be opened.
int main_form_open();
// Fills, draws and runs the form until F10 (Exit), then closes it.
void main_form_run();
