/*
 * Runs the two menus that borrow the main form. menu_run lends the form a Menu's labels, handlers
 * and help file, and the handlers below then run from inside form_get until F10 ends it. They
 * start a child program, open a utility screen or dialog, or call the opener that
 * sets_menu_install stored. Except after the not-available message, each handler ends by
 * refreshing the main form through its hook.
 */
#include "programmer/menus.h"

#include <string>

#include "programmer/child.h"
#include "programmer/radio_dialogs.h"
#include "programmer/state.h"
#include "programmer/title_context.h"
#include "programmer/utility_screens.h"
#include "shared/forms/engine.h"
#include "shared/forms/form.h"
#include "shared/forms/screen.h"

namespace {

// Slot i of both arrays belongs to F(i+1), so slot 6 is F7. Only pointers are kept, so the arrays
// must outlive the menu's run.
struct Menu {
  const char* const* labels;
  const FKeyHandler* handlers;
  const char* help_file;
};

// The name under the cursor of the main form, trailing blanks cut.
std::string selected_name(const char* text) {
  // A null text becomes an empty name, because std::string must not be built from a null pointer.
  std::string name(text ? text : "");
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

void refresh_main_form() {
  if (main_form_refresh_hook) main_form_refresh_hook();
}

// Switches the form's key bar to the menu and runs the form until it ends with F10; the
// F-keys of the menu run while it is shown. The form's own keys come back afterwards.
int menu_run(const Menu& menu, FormDescriptor* form, int index) {
  // Taken before the first overwrite; it is the only record of the form's own keys while the menu
  // runs.
  const Menu saved{form->key_labels, form->key_handlers, form->help_file};
  form->key_labels = menu.labels;
  form->key_handlers = menu.handlers;
  form->help_file = menu.help_file;
  // Any other key that ends form_get starts the form again at the same index, still with the
  // menu's keys.
  while (form_get(form, index) != KEY_F10) {
  }
  form->key_labels = saved.labels;
  form->key_handlers = saved.handlers;
  form->help_file = saved.help_file;
  return 0;
}

// ---- the sets menu ------------------------------------------------------------------------
int (*g_set_list_opener)(int) = nullptr;

// The set lists: the editor's, or the not-available message without an editor.
int set_list_key(char*, int key, FormDescriptor*, int) {
  static const char* const LISTS[] = {
      "Currently Defined Frequency Sets", "Currently Defined Group Sets",
      "Currently Defined Individual Call Sets", "Currently Defined Phone Call Sets"};
  if (g_set_list_opener) {
    // F2 gives 0 and F5 gives 3, which is also the order of LISTS, so the two must change
    // together.
    g_set_list_opener(key - KEY_F2);
    refresh_main_form();
    return 0;
  }
  const std::string line = std::string(LISTS[key - KEY_F2]) + " is not available yet";
  message_box_curses(14, line, MSGBOX_WAIT);
  return 0;
}

int keypad_utility(char*, int, FormDescriptor*, int) {
  run_child_program(CHILD_QVRKEYS);
  refresh_main_form();
  return 0;
}

const char* const SETS_LABELS[10] = {nullptr, " Freq ", "Group ", "I-Call", "Phone ",
                                     nullptr, "Keypad", nullptr,  " Help ", " Back "};
// The handlers not listed, F8 to F10, are null.
const FKeyHandler SETS_HANDLERS[10] = {nullptr,      set_list_key, set_list_key,  set_list_key,
                                       set_list_key, nullptr,      keypad_utility};
const Menu SETS_MENU{SETS_LABELS, SETS_HANDLERS, "sets.hlp"};

// ---- the utility menu ---------------------------------------------------------------------
// A utility screen with the title window's context words of its area.
template <int (*Screen)()>
int screen_key(char*, int key, FormDescriptor*, int) {
  // Indexed like the key bar: F1 is "Port", F5 "Band Split". A null slot leaves the title context
  // as it was.
  static const char* const CONTEXT[10] = {"Port", "Environment", "Setup", nullptr, "Band Split"};
  const TitleContext saved = title_context();
  if (const char* word = CONTEXT[key - KEY_F1]) title_context_set({word, "Personalities"});
  Screen();
  // Put back before the refresh, so the main form is redrawn under its own context.
  title_context_set(saved);
  refresh_main_form();
  return 0;
}

int print_utility(char* text, int, FormDescriptor*, int) {
  run_child_program(CHILD_QVRPRINT, selected_name(text));
  refresh_main_form();
  return 0;
}

int delete_key(char* text, int, FormDescriptor*, int) {
  delete_file_dialog(selected_name(text));
  refresh_main_form();
  return 0;
}

int maintenance_utility(char*, int, FormDescriptor*, int) {
  // The options are ints, and the comparisons turn them into the bools that the braces would
  // otherwise reject as narrowing.
  const MaintOptions maint{.no_code_edit = false,
                           .no_group_edit = programmer.options.nqz_option != 0,
                           .dtr_on = programmer.options.dtr_on != 0};
  run_child_program(CHILD_QVRMAINT, {}, maint);
  refresh_main_form();
  return 0;
}

const char* const UTILITY_LABELS[10] = {" Port ", "Envron", "Agency", "Print ", "Split ",
                                        "Delete", nullptr,  "Maint ", " Help ", " Back "};
const FKeyHandler UTILITY_HANDLERS[10] = {screen_key<port_setup_screen>,
                                          screen_key<environment_screen>,
                                          screen_key<agency_partition_screen>,
                                          print_utility,
                                          screen_key<band_split_screen>,
                                          delete_key,
                                          nullptr,
                                          maintenance_utility};
const Menu UTILITY_MENU{UTILITY_LABELS, UTILITY_HANDLERS, "utility.hlp"};

}  // namespace

// Installing null brings the not-available message back.
void sets_menu_install(int (*open_list)(int which)) {
  g_set_list_opener = open_list;
}

int sets_menu_key(char*, int, FormDescriptor* form, int index) {
  return menu_run(SETS_MENU, form, index);
}

int utility_menu_key(char*, int, FormDescriptor* form, int index) {
  return menu_run(UTILITY_MENU, form, index);
}
