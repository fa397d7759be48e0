// The keypad utility: the keypad-file list screen with its file dialogs (Change/Edit,
// Save, Delete), and the key map editor of the two Taven control-unit keypads, both
// working on one keypad record that lives for the whole run.
#pragma once
#include <string>
#include <string_view>

#include "radio/codec/keypad/keypad_file.h"
#include "shared/forms/form.h"
#include "shared/personality/settings.h"

// ---- program state --------------------------------------------------------------------------
constexpr size_t KEYPADS_SETTINGS_NAME_MAX = 8;
inline constexpr const char* KEYPADS_STATUS_IDLE = "Press TAB to toggle, F9 for Help";
inline constexpr const char* KEYPADS_STATUS_CHOOSING =
    "Use arrow keys to toggle list, F10-Select Choice, F9-Help";

struct KeypadsProgram {
  std::string settings_name = "OVRLAY";
  std::string program_dir;  // DOS form
  SettingsRecord settings;
  KeypadFileRecord working;  // the working keypad: read, edited and written by the dialogs
  std::string status;        // the editor's status line
};
KeypadsProgram& keypads_program();
// Everything back to program start (an all-zero working keypad, "OVRLAY").
void keypads_program_reset();
// The keypad directory and extension of the loaded settings.
std::string keypads_dir();
std::string keypads_ext();

// ---- the program ----------------------------------------------------------------------------
// The settings name from the command line: each word whose first two characters are
// "/U" (any case) takes the next word, cut to 8 characters; the word taken is examined
// in its turn too. "OVRLAY" when none does.
std::string keypads_settings_name(int argc, const char* const* argv);
// The whole program; the exit status is always 1.
int keypads_main(int argc, char** argv);
// Help directory, settings (program directory and settings name of keypads_program()),
// status text. 0 when the settings name is not a bare base name (after its message).
int keypads_startup();
// Opens the list screen, runs keypads_startup, the title, the file list, and the form
// until F10 or Esc; closes it. 1 (0 when the form or the start-up failed).
int keypads_list_screen();
FormDescriptor* keypads_list_form();
// The field index of the first of the list screen's 70 name cells.
constexpr int KEYPADS_FIRST_CELL = 4;

// ---- the dialogs and the list screen's keys -------------------------------------------------
// 1 when a keypad file was read into the working keypad, 0 when the dialog was left.
int keypad_open_dialog(std::string_view name_under_cursor);
// 1 when the editor is to end (saved, or "No"), 0 to go back to the editor.
int keypad_save_dialog(std::string_view name, std::string_view dir, std::string_view ext);
// 1 when a file was deleted.
int keypad_delete_dialog(std::string_view name_under_cursor);
// The Change/Edit File dialog, then the editor when a file was read: 1 when it ran.
int keymap_edit_existing(std::string_view name_under_cursor);
// Empty name, both keypads' defaults, the editor. 1.
int keymap_new();

// ---- the key map editor ---------------------------------------------------------------------
// The editor loop over the working keypad. 1.
int keymap_editor();
// Brings the frame form and the current keypad form in line with the working keypad.
void keycaps_refresh();
// The slot of a key field or toggle of the current keypad form; 0 for any other field.
int keymap_field_slot(int field);
// The KeyFunctionTable index of text (exact), or -1 after "Error: Key selection is invalid.".
int key_function_index(std::string_view text);
// 1 when text may stand in the field's slot of the current map; 0 after the duplicate
// message.
int keymap_check_duplicate(int field, std::string_view text);
// True while the editor shows the Scan Control Unit form.
bool keymap_showing_scan();

// Check callbacks of the key fields and toggles; F2 handlers of the two forms.
int system_key_field_check(Window* window, void* cell, char* text, int key, int index);
int scan_key_field_check(Window* window, void* cell, char* text, int key, int index);
int keymap_toggle_sys_grp_system(Window* window, void* cell, char* text, int key, int index);
int keymap_toggle_sys_grp_scan(Window* window, void* cell, char* text, int key, int index);
int keymap_toggle_up_down_system(Window* window, void* cell, char* text, int key, int index);
int keymap_toggle_up_down_scan(Window* window, void* cell, char* text, int key, int index);
int keymap_toggle_scan_pri_system(Window* window, void* cell, char* text, int key, int index);
int keymap_toggle_scan_pri_scan(Window* window, void* cell, char* text, int key, int index);
int keymap_system_defkey(char* buffer, int key, FormDescriptor* form, int index);
int keymap_scan_defkey(char* buffer, int key, FormDescriptor* form, int index);
