// The form engine: opens, draws, loads and runs the forms of form.h.
//
// Every screen follows the same road: form_open, form_clear_values and/or
// form_load_values, form_draw, form_get, form_close (form_run_modal in fieldutil.h does
// exactly this).
#pragma once
#include "shared/forms/form.h"

// The key code field_edit last returned; it decides the direction in which labels and
// display-only fields are skipped.
extern int last_form_key;
// The index of the field being edited (kept across F-key handlers that run other forms).
extern int current_field_index;

// Creates the window (rows top..bottom+1, columns left..right) with a single frame.
// 0 after the message box "OPEN: NULL Pointer ERROR" when the form is already open or the
// window cannot be made.
int form_open(FormDescriptor* form);
// 0 after "Close: NULL Pointer ERROR" when the form is not open.
int form_close(FormDescriptor* form);
// old (may be null) is shown inactive: single frame, copied onto the standard screen.
// new (may be null) is shown active: double frame (unless window == frame_window) and its
// key bar.
void form_switch_focus(FormDescriptor* old_form, FormDescriptor* new_form);
// Every field in its idle attribute (labels their text, others their edit buffer), then
// the window onto the standard screen.
void form_draw(FormDescriptor* form);
// Empties every edit buffer (labels aside) and blanks the fields.
void form_clear_values(FormDescriptor* form);
// Formats every bound variable into its edit buffer by the field's format letter.
void form_load_values(FormDescriptor* form);
void field_draw(Window* window, const FieldDescriptor* field);
// The field's check callback on its edit buffer, or 1 when it has none.
int field_validate(Window* window, FieldDescriptor* field, int key, int index);

// The input loop from field `start` (0 when out of range). Returns the exit key: -40,
// -39, -36, -35 or -29..-20. A form without an editable field returns KEY_F10 at once;
// a null form shows "Get: NULL Pointer ERROR" and returns KEY_F10.
int form_get(FormDescriptor* form, int start);
// Edits one field; returns the key code that left it.
int field_edit(FormDescriptor* form, FieldDescriptor* field, int index);
// read_key with the field's filter: numeric formats take only digits and '.', beeping at
// other printable keys; FIELD_UPPER upper-cases letters typed into 'C' fields.
int field_read_key(const FieldDescriptor* field);
// Cuts trailing blanks in place; returns 1.
int field_trim_blanks(char* text);

// The text of a field's bound variable as form_load_values shows it (toggles: the
// alternative its bit selects), cut to the width; empty without a bound variable.
// out holds FIELD_WIDTH_MAX + 1 bytes.
void field_format_value(const FieldDescriptor& field, char* out);
// A toggle's alternative: the first when `set`, else the second (out as above).
void field_toggle_text(const FieldDescriptor& field, bool set, char* out);

// ---- help ---------------------------------------------------------------------------------
// F9 shows the field's help file (code KEY_F9, the narrow window), or the form's when the
// field has none (KEY_SHIFT_F9, the wide window); Shift-F9 always the form's. The viewer
// is a hook so that the help-file viewer can be linked in by the programs.
using HelpViewer = void (*)(Window* window, const char* file_name, int code);
// nullptr puts back the default, help_not_available.
void form_help_install(HelpViewer viewer);
// The message box "Sorry, Help not available.".
void help_not_available(Window* window, const char* file_name, int code);
