// QVRMAINT's state, command line, start-up, warning notice and shut-down.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <iterator>

#include "maint/eeprom_backups.h"
#include "maint/maint.h"
#include "platform/dosfs.h"
#include "platform/progdir.h"
#include "shared/forms/engine.h"
#include "shared/forms/form.h"
#include "shared/forms/help.h"
#include "shared/forms/screen.h"
#include "shared/personality/utils.h"

namespace {

constexpr const char* COMPANY_LINE = " TRAXO Radio Programming ";
// The title's tab is laid out as blanks: the screen layer writes every byte literally.
constexpr const char* PROGRAM_TITLE = "TRAXO-3 Maintenance Utility   (12.0)";
constexpr const char* PART_NUMBER = "KM-5182";
constexpr size_t SETTINGS_NAME_MAX = 8;
constexpr const char* WORK_SUBDIR = "MAINT";

MaintProgram g_program;

bool word_starts(const std::string& word, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return word.size() >= n && strncasecmp(word.c_str(), prefix, n) == 0;
}

// The notice's heading with its tabs expanded to the next multiple of 8 columns, as the
// terminal would lay it out, when it starts at column col.
std::string tabs_expanded(std::string_view text, int col) {
  std::string out;
  for (char c : text) {
    if (c == '\t') {
      do out += ' ';
      while ((col + static_cast<int>(out.size())) % 8 != 0);
    } else {
      out += c;
    }
  }
  return out;
}

constexpr int HEADING_COL = 20;
const std::string g_heading = tabs_expanded("*\t *\t W A R N I N G\t *\t *", HEADING_COL);

constexpr uint8_t centred(size_t length) {
  return static_cast<uint8_t>((80 - length) / 2);
}
constexpr FieldDescriptor notice_line(uint8_t row, const char* text, uint8_t attr) {
  return {.flags = FIELD_LABEL,
          .row = row,
          .col = centred(std::char_traits<char>::length(text)),
          .attr2 = attr,
          .text = text};
}

FieldDescriptor g_notice_fields[] = {
    {.flags = FIELD_LABEL, .row = 2, .col = HEADING_COL, .attr2 = 12, .text = nullptr},
    notice_line(5, "This program modifies critical data areas", 7),
    notice_line(6, "within the radio's personality.  Improper", 7),
    notice_line(7, "handling could result in an inoperative or", 7),
    notice_line(8, "malfunctioning radio.  Use extreme care.", 7),
    notice_line(11, "- AUTHORIZED SERVICE PERSONNEL ONLY -", 14),
    notice_line(13, "Press F1 to continue...", 7),
};
const char* const NOTICE_LABELS[10] = {"Contin", nullptr, nullptr, nullptr, nullptr,
                                       nullptr,  nullptr, nullptr, nullptr, " Exit "};
FormDescriptor g_notice{.top = 5,
                        .left = 0,
                        .bottom = 20,
                        .right = 79,
                        .fields = g_notice_fields,
                        .field_count = std::size(g_notice_fields),
                        .key_labels = NOTICE_LABELS};

}  // namespace

MaintProgram& maint_program() {
  return g_program;
}
void maint_program_reset() {
  g_program = MaintProgram{};
}

void maint_command_line(MaintProgram& p, const std::vector<std::string>& words) {
  for (size_t i = 1; i < words.size(); ++i) {
    if (word_starts(words[i], "/DTRC")) {
      p.dtr = true;
    } else if (word_starts(words[i], "/U") && i + 1 < words.size()) {
      // The next word is taken as the name and still examined as an option.
      p.settings_name = words[i + 1].substr(0, SETTINGS_NAME_MAX);
    }
  }
}

void maint_title_draw(const char* left_text) {
  title_window_draw(title_window(), COMPANY_LINE, PROGRAM_TITLE, left_text, PART_NUMBER);
  window_refresh(title_window());
}

int maint_notice() {
  g_notice_fields[0].text = g_heading.c_str();
  maint_title_draw("Maintenance");
  if (!form_open(&g_notice)) return 1;  // no notice: on to the menu
  FunctionKeyCodeRow[0] = static_cast<int8_t>(KEY_EXIT_F1);
  FunctionKeyCodeRow[9] = static_cast<int8_t>(KEY_F10);
  form_draw(&g_notice);
  form_switch_focus(nullptr, &g_notice);
  window_refresh(g_notice.window);
  int key;
  do key = read_key();
  while (!form_key_is_exit(key));
  FunctionKeyCodeRow[0] = static_cast<int8_t>(KEY_F1);
  form_close(&g_notice);
  return key == KEY_F10 ? 0 : 1;
}

int maint_setup_paths() {
  MaintProgram& p = g_program;
  maint_title_draw("Maintenance");
  help_install(p.program_dir);
  // The settings name becomes part of a path: a bare base name only.
  if (!file_base_name_check(p.settings_name)) return 0;
  settings_load(p.settings, p.program_dir, p.settings_name);
  p.port_index = p.settings.u8(settings_field::COM_PORT) - '1';
  std::string work = p.program_dir;
  if (work.empty() || work.back() != '\\') work += '\\';
  work += WORK_SUBDIR;
  p.tracking_dir = work;
  p.encryption_dir = work;
  p.mode = MaintMode::TRACKING;
  // The work directory is made here, private to its user (it holds tracking and
  // encryption data and the EEPROM backups), so that the first read into it can work;
  // when it cannot be made the operations say what failed.
  if (!dosfs_is_dir(work)) dosfs_make_dir(work, 0700);
  maint_backups_install(work);
  return 1;
}

int maint_main(int argc, char** argv) {
  maint_program_reset();
  std::string error;
  if (!platform_start(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  maint_command_line(g_program, std::vector<std::string>(argv, argv + argc));
  screen_segment_detect();
  if (!program_dir_from_argv0(argv, g_program.program_dir)) return 1;
  if (!screen_windows_create()) return 1;
  if (maint_notice()) maint_menu();
  window_erase(standard_screen());
  window_refresh(standard_screen());
  screen_end();
  return 1;
}
