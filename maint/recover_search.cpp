// Recover Radio's file searches over the radio code directory: the pick made when the
// radio type choice is left, and the cycle through the files of that type on TAB.
#include <algorithm>
#include <vector>

#include "maint/recover.h"
#include "platform/dosfs.h"
#include "shared/forms/screen.h"

namespace {

constexpr int MESSAGE_ATTR = 14;
constexpr const char* SEARCH_EXTS[] = {"BIN", "BIZ"};

struct CodeFile {
  std::string name, ext;
};

// The base name of a listed 8.3 name: the characters before the period, at most 8.
std::string base_name(const std::string& listed) {
  return listed.substr(0, std::min(listed.find('.'), RECOVER_NAME_WIDTH));
}

// Every code file of the search in its order, "BIN" first, each directory in its order;
// pattern receives the last search pattern.
std::vector<CodeFile> code_files(std::string& pattern) {
  std::vector<CodeFile> files;
  for (const char* ext : SEARCH_EXTS) {
    pattern = recover_code_path("*", ext);
    std::vector<std::string> names;
    if (!dosfs_list(recover_code_dir(), ext, names)) continue;
    for (const std::string& n : names) files.push_back({base_name(n), ext});
  }
  return files;
}

void choose(const CodeFile& f) {
  recover_state().code_name = f.name;
  recover_state().code_ext = f.ext;
}

}  // namespace

int radio_code_pick() {
  RecoverState& st = recover_state();
  st.code_name.clear();
  std::array<uint8_t, 3> best{};
  std::string pattern;
  for (const CodeFile& f : code_files(pattern)) {
    CodeFileIdentity id;
    if (radio_code_matches_type(f.name, f.ext, id) && radio_code_newer(id, best)) {
      choose(f);
      break;
    }
  }
  recover_form_refresh();
  return 1;
}

int radio_code_cycle() {
  RecoverState& st = recover_state();
  std::string pattern;
  const std::vector<CodeFile> files = code_files(pattern);
  int count = 0;
  const CodeFile* first = nullptr;
  bool met = false;
  for (const CodeFile& f : files) {
    CodeFileIdentity id;
    const bool of_type = radio_code_matches_type(f.name, f.ext, id) != 0;
    if (of_type) {
      if (met) {
        choose(f);
        recover_form_refresh();
        return 1;
      }
      ++count;
      if (first == nullptr) first = &f;
    }
    // The current choice is the file of that name and extension.
    if (f.name == st.code_name && f.ext == st.code_ext) met = true;
  }
  if (count == 0) {
    message_box_curses(MESSAGE_ATTR, "No Radio Code files found for this Radio Type", MSGBOX_WAIT,
                       pattern);
    st.code_name.clear();
    recover_form_refresh();
    return 0;
  }
  if (count == 1)
    message_box_curses(MESSAGE_ATTR, "Only one Radio Code File found in directory.", MSGBOX_WAIT,
                       pattern);
  choose(*first);
  recover_form_refresh();
  return 1;
}
