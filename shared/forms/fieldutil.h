// The form-field utilities every interactive program links beside the engine: the
// function-key code row around dialogs, TAB choice lists, the text-to-variable converter,
// showing and running a form in one call, enabling fields, the start-up banner, and the
// ready-made check callbacks.
#pragma once
#include <cstdint>

#include "shared/forms/form.h"

// ---- function-key codes ---------------------------------------------------------------------
using FKeyRow = int8_t[FKEY_ROW_SIZE];
// Copies FunctionKeyCodeRow into saved and installs the defaults (-70..-63, -37, -40).
int fkey_codes_save(FKeyRow saved);
// Copies saved back into FunctionKeyCodeRow.
int fkey_codes_restore(const FKeyRow saved);

// ---- TAB choice lists ---------------------------------------------------------------------------
// Tab: the next entry, wrapping to 0 at the empty entry that ends the list; Shift-Tab:
// the previous one, from 0 to the last. The chosen text goes into the field's edit
// buffer and 1 is returned; any other key changes nothing and returns key + 34. An index
// beyond the list counts as one past its end.
int toggle_list_step(FormDescriptor* form, int index, uint8_t* choice, const char* const* list,
                     int key);
// The same over count entries: Tab from the last entry wraps to 0, Shift-Tab from 0 goes
// to count - 1.
int toggle_count_step(FormDescriptor* form, int index, uint8_t* choice, const char* const* list,
                      int key, int count);

// ---- values -----------------------------------------------------------------------------------
// Stores text into the bound variable by the format letter: B, S the low 8 bits of the
// decimal value (leading blanks skipped, up to the first non-digit); I, U, Z the low 16
// bits; L the low 32 bits; D, F the decimal floating value (out of range: an infinity or
// zero); C the first width characters, zero-filled to width. Any other letter, and a null
// variable, change nothing. Returns 1.
int field_convert_typed(void* cell, const char* text, char format, int width);

// ---- forms in one call ----------------------------------------------------------------------
// Clears, loads and draws the form (no input).
void form_show(FormDescriptor* form);
// Saves the F-key codes, opens, shows, runs from field 0 and closes the form, restores
// the codes. Returns 1.
int form_run_modal(FormDescriptor* form);
// attr1 := 2 (on) or 0 (off, the text is not visible).
int field_set_enabled(FormDescriptor* form, int on, int index);
// On: editable, attr2 8, attr1 6. Off: display-only, both attributes 0.
int field_set_editable(FormDescriptor* form, int on, int index);

// ---- the banner ------------------------------------------------------------------------------
// The three lines of the program's notice in the module's banner form.
void banner_set_text(const char* line1, const char* line2, const char* line3);
// Shows the banner form (the module's when form is null) for half a second and closes it.
void banner_popup(FormDescriptor* form = nullptr);

// ---- check callbacks ---------------------------------------------------------------------------
// A file name (8.3, a bare base name); accepted at once on KEY_EXIT_F2 and KEY_F10.
int filename_field_check(Window* window, void* cell, char* text, int key, int index);
int filename_field_check_b(Window* window, void* cell, char* text, int key, int index);
// On KEY_EXIT_F1 only: letters and digits ("Invalid extension specified.").
int extension_field_check(Window* window, void* cell, char* text, int key, int index);
// Empty, or one or two hexadecimal digits first ("Invalid hex characters entered.").
int hex_pair_check(Window* window, void* cell, char* text, int key, int index);
// A drive and path such as C:\QZ\POOL: checked, and created level by level after 'Y'.
int path_validate_create(Window* window, void* cell, char* text, int key, int index);
