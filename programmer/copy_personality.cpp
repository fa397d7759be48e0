/*
 * Copies one personality file to a new name, stamping the unit ID into the copy on the way. The
 * dialog function runs a modal form whose F1 handler receives the typed name, while the source
 * name and the unit ID come from the shared programmer state. The handler checks both names, loads
 * the source into memory, stamps it there and asks before replacing a file. Writing comes last, so
 * a refusal at any earlier step leaves the disk unchanged.
 */
#include "programmer/copy_personality.h"

#include <iterator>
#include <memory>
#include <string>

#include "platform/dosfs.h"
#include "programmer/radio_dialogs.h"
#include "programmer/state.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/form.h"
#include "shared/forms/screen.h"
#include "shared/personality/personality.h"
#include "shared/personality/utils.h"

namespace f = settings_field;

namespace {

// Two labels, then the single entry field, whose text is what the F1 handler receives.
FieldDescriptor copy_fields[] = {
    {.flags = FIELD_LABEL, .row = 1, .col = 11, .attr1 = 4, .text = "Copy Personality File"},
    {.flags = FIELD_LABEL, .row = 3, .col = 6, .attr1 = 2, .text = "New personality name:"},
    {.row = 3,
     .col = 29,
     .width = 8,
     .format = 'C',
     .attr1 = 6,
     .attr2 = 8,
     .text = "Enter the name of the new personality"},
};

const char* const COPY_LABELS[10] = {" Copy ", nullptr, nullptr, nullptr,  nullptr,
                                     nullptr,  nullptr, nullptr, " Help ", " Back "};
// Only F1 has a handler; the other nine entries are null, including those labelled Help and Back.
const FKeyHandler COPY_HANDLERS[10] = {personality_copy_new_lid};

FormDescriptor copy_form{.top = 11,
                         .left = 18,
                         .bottom = 16,
                         .right = 61,
                         .fields = copy_fields,
                         .field_count = std::size(copy_fields),
                         .key_labels = COPY_LABELS,
                         .key_handlers = COPY_HANDLERS,
                         .help_file = "unit_id.hlp"};

// The directory and extension are read from the settings at each call, so a changed setting
// applies to the next copy.
std::string personality_file(const std::string& name) {
  std::string path;
  path_build(path, programmer.settings.text(f::PERSONALITY_DIR, f::DIR_WIDTH), name,
             programmer.settings.text(f::PERSONALITY_EXT, f::EXT_WIDTH));
  return path;
}

// Changes ASCII letters only, whatever the locale: "new1" becomes "NEW1".
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// "File exists" in its choice form: true after 'Y', false after 'N' (or when the input
// has ended); other keys are ignored.
bool overwrite_confirmed() {
  message_box_curses(14, "File exists. Press 'Y' to overwrite, 'N' to quit.", MSGBOX_CHOICE);
  for (;;) {
    const int key = read_key();
    if (key == 'Y' || key == 'y') return true;
    // Ended input counts as "no"; without that test the loop would never finish.
    if (key == 'N' || key == 'n' || screen_input_ended()) return false;
  }
}

}  // namespace

int personality_copy_new_lid(char* text, int, FormDescriptor*, int) {
  std::string target_name(text ? text : "");
  // The field text can arrive padded, as in "new1    ", and the blanks would otherwise become part
  // of the file name.
  trim_trailing_blanks(target_name);
  trim_leading_blanks(target_name);
  target_name = upper(target_name);
  // Both names become parts of paths: bare base names only.
  if (!file_base_name_check(target_name)) return 0;
  const std::string source_name = programmer.name_cell;
  if (!file_base_name_check(source_name)) return 0;

  auto p = std::make_unique<Personality>();
  if (!personality_read(*p, personality_file(source_name), source_name, programmer.settings))
    return 0;
  // Changes the copy in memory only; the source file keeps its own unit IDs.
  stamp_unit_id(*p);
  const std::string target = personality_file(target_name);
  if (dosfs_exists(target) && !overwrite_confirmed()) return 0;
  // Written to a temporary file and renamed over the target: a failure leaves the target
  // as it was.
  if (!personality_write(*p, target, target_name)) return 0;
  message_box_curses(14, "Personality file with new LID completed", MSGBOX_WAIT);
  return 1;
}

int copy_personality_dialog(char*, int, FormDescriptor*, int) {
  form_run_modal(&copy_form);
  return 1;
}
