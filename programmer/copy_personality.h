// Copy Personality File: F2 " File " of the second Program Radio form saves a copy of the
// personality in its name cell under a new name, stamped with the unit ID of the dialog.
#pragma once

struct FormDescriptor;

// Runs the Copy Personality File form until Back. Returns 1.
int copy_personality_dialog(char* text, int key, FormDescriptor* form, int index);
// F1 " Copy ": text is the new name. 1 when the copy was written, else 0; the form stays
// open either way.
int personality_copy_new_lid(char* text, int key, FormDescriptor* form, int index);
