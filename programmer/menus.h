// The sets menu and the utility menu of the main form: key bars over the main form (no
// fields of their own). Each F-key handler switches the form's key bar to its menu and
// runs the form until F10 " Back ", then puts the main form's keys back.
#pragma once

struct FormDescriptor;

// F1 " Sets " of the main form.
int sets_menu_key(char* text, int key, FormDescriptor* form, int index);
// F3 "Utilty" of the main form.
int utility_menu_key(char* text, int key, FormDescriptor* form, int index);

// The set lists behind the sets menu's F2..F5 (0 frequency, 1 group, 2 individual call,
// 3 phone call sets); without them the keys say that the lists are not available.
void sets_menu_install(int (*open_list)(int which));
