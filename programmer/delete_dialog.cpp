// The "Delete File" dialog of the utility menu: deletes a personality file of the
// personality directory after a Y/N question.
#include <cstring>
#include <iterator>

#include "platform/dosfs.h"
#include "programmer/state.h"
#include "programmer/utility_screens.h"
#include "programmer/utility_support.h"
#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/form.h"
#include "shared/personality/utils.h"

namespace f = settings_field;

namespace {

constexpr int NAME_FIELD = 2;

FieldDescriptor delete_fields[] = {
    {.flags = FIELD_LABEL, .row = 1, .col = 13, .attr1 = 4, .text = "Delete File"},
    {.flags = FIELD_LABEL, .row = 3, .col = 5, .attr1 = 2, .text = "Delete the file"},
    {.flags = FIELD_UPPER | FIELD_TRIM, .row = 3, .col = 23, .width = 8, .format = 'c', .attr1 = 6, .attr2 = 8,
     .help_file = "del_wind.hlp", .text = "Enter the file to delete", .check = filename_field_check},
    {.flags = FIELD_LABEL, .row = 5, .col = 3, .attr1 = 2, .text = "Are you sure?   Yes - Press F1"},
    {.flags = FIELD_LABEL, .row = 6, .col = 19, .attr1 = 2, .text = "No  - Press F2"},
};

const char* const DELETE_LABELS[10] = {" Yes  ", "  No  ", nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, " Help ", " Back "};

FormDescriptor delete_form{.top = 9, .left = 20, .bottom = 17, .right = 60, .fields = delete_fields,
                           .field_count = std::size(delete_fields), .key_labels = DELETE_LABELS,
                           .help_file = "del_wind.hlp"};

// Deletes the named personality; 1 when it is gone, 0 after its message.
int delete_named(const char* name) {
  if (!utility_ask_yes("Press 'Y' to Delete, 'N' to quit.")) return 0;
  if (!file_base_name_check(name)) return 0;
  std::string path;
  path_build(path, programmer.settings.text(f::PERSONALITY_DIR, f::DIR_WIDTH), name,
             programmer.settings.text(f::PERSONALITY_EXT, f::EXT_WIDTH));
  if (!dosfs_is_file(path)) return utility_refuse("File not found.");
  if (!dosfs_remove(path)) return utility_refuse("Could not delete file.");
  return 1;
}

}  // namespace

int delete_file_dialog(const std::string& name) {
  DialogKeys keys(KEY_EXIT_F1, KEY_F10, KEY_F10);
  if (!form_open(&delete_form)) return 0;
  utility_form_reload(&delete_form);
  char* buffer = delete_fields[NAME_FIELD].buffer;
  std::memset(buffer, 0, sizeof delete_fields[NAME_FIELD].buffer);
  std::strncpy(buffer, name.c_str(), 8);
  form_draw(&delete_form);
  int deleted = 0;
  while (!deleted && form_get(&delete_form, NAME_FIELD) == KEY_EXIT_F1) {
    deleted = delete_named(buffer);
    if (!deleted) form_switch_focus(nullptr, &delete_form);
  }
  form_close(&delete_form);
  return deleted;
}
