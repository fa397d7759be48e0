// The tracking data editor: its passes between the record and the Save File dialog, the
// Power Level pages, and the menu's Edit and New.
#include "maint/tracking_editor.h"

#include "maint/file_dialogs.h"
#include "maint/maint.h"
#include "maint/tracking_forms.h"
#include "shared/forms/engine.h"
#include "shared/forms/form.h"
#include "shared/forms/screen.h"

namespace {

// Opens a Power Level page, runs it until F10 and closes it; the title window names the
// page while it is shown and then back_title.
int power_page_run(int page, const char* back_title) {
  FormDescriptor* form = power_level_page(page);
  const bool was_taking_input = tracking_form_taking_input();
  tracking_form_taking_input_set(false);
  maint_title_draw("Power Level");
  if (form_open(form)) {
    form_clear_values(form);
    form_load_values(form);
    form_draw(form);
    while (form_get(form, 0) != KEY_F10) {
    }
    form_close(form);
  }
  maint_title_draw(back_title);
  tracking_form_taking_input_set(was_taking_input);
  return 0;
}

}  // namespace

int power_level_form(char*, int, FormDescriptor*, int) {
  return power_page_run(1, "Tracking Data");
}
int power_level_more(char*, int, FormDescriptor*, int) {
  return power_page_run(2, "Power Level");
}

int tracking_editor() {
  MaintProgram& p = maint_program();
  FormDescriptor* form = tracking_form();
  maint_title_draw("Tracking Data");
  if (!form_open(form)) {
    maint_title_draw("Maintenance");
    return 1;
  }
  do {
    tracking_record_to_form();
    tracking_form_taking_input_set(true);
    while (form_get(form, tracking_form_first_field()) != KEY_F10) {
    }
    tracking_form_taking_input_set(false);
    tracking_form_to_record();
    // Without input (a script run dry) the dialog cannot say leave.
  } while (!file_save_dialog(p.tracking_name, p.tracking_dir, "TRK", SAVE_KIND_TRACKING) &&
           !screen_input_ended());
  form_close(form);
  maint_title_draw("Maintenance");
  return 1;
}

int tracking_load_dialog(std::string_view selected) {
  return file_edit_dialog(selected, maint_program().tracking_name, tracking_file_read);
}

int tracking_edit(std::string_view selected) {
  if (tracking_load_dialog(selected) == 1) tracking_editor();
  return 1;
}

int tracking_new(std::string_view) {
  tracking_clear();
  tracking_form_clear();
  tracking_editor();
  return 1;
}
