// The "Delete File" dialog of the utility menu: deletes a personality file of the
// personality directory after a Y/N question.
#include "platform/dosfs.h"
#include "programmer/file_dialog.h"
#include "programmer/state.h"
#include "programmer/utility_screens.h"
#include "programmer/utility_support.h"
#include "shared/personality/utils.h"

namespace f = settings_field;

namespace {

// Deletes the named file of a directory; 1 when it is gone, 0 after its message.
int delete_named(const std::string& name, const std::string& dir, const std::string& ext) {
  if (!utility_ask_yes("Press 'Y' to Delete, 'N' to quit.")) return 0;
  if (!file_base_name_check(name)) return 0;
  std::string path;
  path_build(path, dir, name, ext);
  if (!dosfs_is_file(path)) return utility_refuse("File not found.");
  if (!dosfs_remove(path)) return utility_refuse("Could not delete file.");
  return 1;
}

}  // namespace

int delete_file_dialog_in(const std::string& name, const std::string& dir, const std::string& ext) {
  std::string typed = name;
  while (file_dialog_run(FileDialogKind::remove, typed) == 1)
    if (delete_named(typed, dir, ext)) return 1;
  return 0;
}

int delete_file_dialog(const std::string& name) {
  return delete_file_dialog_in(name, programmer.settings.text(f::PERSONALITY_DIR, f::DIR_WIDTH),
                               programmer.settings.text(f::PERSONALITY_EXT, f::EXT_WIDTH));
}
