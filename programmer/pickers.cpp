#include "programmer/pickers.h"

#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "programmer/radio_dialogs.h"
#include "programmer/state.h"
#include "shared/forms/file_list.h"
#include "shared/forms/screen.h"

namespace f = settings_field;

namespace {

// Which file to take after the last one.
enum class Wrap {
  bin_then_biz,   // the first file with the first wrap extension, else with the second
  second_walked,  // the first file of the second walk, else of the first
  first_file,     // the first file (a single walk)
};

// One picker: its settings fields, the extensions it walks and its messages.
struct Picker {
  size_t dir;
  size_t name;
  size_t name_width;
  size_t ext;              // the settings extension field
  const char* pair_first;  // the two extensions of the family; null: the settings one only
  const char* pair_second;
  Wrap wrap;
  const char* empty_name;  // the name when nothing was found
  const char* none_found;
  const char* only_one;
  bool only_one_shows_pattern;
};

const Picker RADIO_CODE{f::RADIO_CODE_DIR,
                        f::RADIO_CODE_NAME,
                        f::RADIO_CODE_NAME_WIDTH,
                        f::RADIO_CODE_EXT,
                        "BIN",
                        "BIZ",
                        Wrap::bin_then_biz,
                        "SAME",
                        "Radio Code Files not found in directory.",
                        "Only one Radio Code File found in directory.",
                        true};
const Picker ADI_CODE{f::ADI_CODE_DIR,
                      f::ADI_CODE_NAME,
                      f::ADI_CODE_NAME_WIDTH,
                      f::ADI_CODE_EXT,
                      "ADI",
                      "DSP",
                      Wrap::second_walked,
                      "SAME",
                      "Adi Code Files not found in directory.",
                      "Only one Adi/DSP Code File found in directory.",
                      false};
const Picker KEYPAD{f::KEYPAD_DIR,
                    f::KEYPAD_NAME,
                    f::KEYPAD_NAME_WIDTH,
                    f::KEYPAD_EXT,
                    nullptr,
                    nullptr,
                    Wrap::first_file,
                    "NONE",
                    "Keypad Files not found in directory.",
                    "Only one Keypad File found in directory.",
                    true};

std::string text_of(size_t offset, size_t width) {
  return programmer.settings.text(offset, width);
}

// The names of the directory's files with one extension, each cut at its '.'.
std::vector<std::string> names_with(const std::string& dir, const std::string& ext) {
  std::vector<std::string> files;
  if (!dosfs_list(dir, ext, files)) files.clear();
  for (std::string& n : files) n = n.substr(0, n.find('.')).substr(0, 8);
  return files;
}

struct Walk {
  std::string ext;
  std::vector<std::string> names;
};

int picker_step(const Picker& p) {
  auto& s = programmer.settings;
  const std::string dir = text_of(p.dir, f::DIR_WIDTH);
  const std::string current = text_of(p.name, p.name_width);
  std::vector<Walk> walks;
  walks.push_back({text_of(p.ext, f::EXT_WIDTH), {}});
  if (p.pair_first)
    walks.push_back({walks[0].ext == p.pair_first ? p.pair_second : p.pair_first, {}});

  std::string choice;
  bool follows = false;  // the current name was the last entry seen
  size_t walked = 0;
  for (Walk& w : walks) {
    if (&w != &walks.front()) s.set_text(p.ext, f::EXT_WIDTH, w.ext);
    w.names = names_with(dir, w.ext);
    ++walked;
    for (const std::string& n : w.names) {
      if (follows) {
        choice = n;
        break;
      }
      follows = n == current;
    }
    if (!choice.empty()) break;
  }

  if (choice.empty()) {
    size_t total = 0;
    for (size_t i = 0; i < walked; ++i) total += walks[i].names.size();
    const std::string pattern = file_list_pattern(dir, walks[walked - 1].ext);
    if (total == 0) {
      message_box_curses(14, p.none_found, MSGBOX_WAIT, pattern);
      s.set_text(p.name, p.name_width, p.empty_name);
      program_radio_more_refresh();
      return 0;
    }
    if (total == 1)
      message_box_curses(14, p.only_one, MSGBOX_WAIT, p.only_one_shows_pattern ? pattern : "");
    // The file after the last one: tried in order, the first extension that has one wins.
    std::vector<std::string> order;
    switch (p.wrap) {
      case Wrap::bin_then_biz:
        order = {p.pair_first, p.pair_second};
        break;
      case Wrap::second_walked:
        order = {walks.back().ext, walks.front().ext};
        break;
      case Wrap::first_file:
        order = {walks.front().ext};
        break;
    }
    for (const std::string& ext : order) {
      const std::vector<std::string> names = names_with(dir, ext);
      if (names.empty()) continue;
      choice = names.front();
      if (text_of(p.ext, f::EXT_WIDTH) != ext) s.set_text(p.ext, f::EXT_WIDTH, ext);
      break;
    }
  }
  if (!choice.empty()) s.set_text(p.name, p.name_width, choice);
  program_radio_more_refresh();
  return 0;
}

}  // namespace

int radio_code_file_next() {
  return picker_step(RADIO_CODE);
}
int adi_code_file_next() {
  return picker_step(ADI_CODE);
}
int keypad_file_next() {
  return picker_step(KEYPAD);
}
