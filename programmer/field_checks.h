// The check callbacks of the radio dialogs' fields: what each accepts (1, the cursor may
// leave) or refuses (0, it stays), what it stores into the settings, and its messages.
#pragma once

struct Window;

// Personality name fields: accepted at once on F10, on the F2 exit code and while the
// editor holds a personality; otherwise a bare base name is required.
int personality_name_field_check(Window* window, void* cell, char* text, int key, int index);
// Radio code field: TAB picks the next file; a name must be SAME or a BIN/BIZ file.
int radio_code_field_check(Window* window, void* cell, char* text, int key, int index);
// ADI/DSP code field: TAB picks the next file; a name must be SAME, NONE or an ADI/DSP file.
int adi_code_field_check(Window* window, void* cell, char* text, int key, int index);
// Unit ID field: SAME, or a number 1 to 16383.
int unit_id_field_check(Window* window, void* cell, char* text, int key, int index);
// Keypad field: TAB picks the next file; a name must be NONE or a keypad file.
int keypad_file_field_check(Window* window, void* cell, char* text, int key, int index);
// Control-unit field: TAB and Shift-TAB step through the choices; other keys accept.
int control_unit_field_check(Window* window, void* cell, char* text, int key, int index);

// The control-unit choices for the keypad file name of the settings (equal-width items,
// ended by an empty item): "NONE" first without a keypad file, "DEF ID" with one.
const char* const* control_unit_choices();
