// The sets menu and the utility menu of the main form: key bars over the main form (no
// fields of their own). Each F-key handler switches the form's key bar to its menu and
// runs the form until F10 " Back ", then puts the main form's keys back.
#pragma once

struct FormDescriptor;

// F1 " Sets " of the main form.
int sets_menu_key(char* text, int key, FormDescriptor* form, int index);
// F3 "Utilty" of the main form.
int utility_menu_key(char* text, int key, FormDescriptor* form, int index);
