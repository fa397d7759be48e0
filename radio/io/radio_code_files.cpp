// Radio code files: the identity block of a file, the file name of a radio's code, the
// search of the radio code directory, and reading the radio's code into its file (/RC).
#include <cstdio>
#include <vector>

#include "platform/dosfs.h"
#include "radio/io/processes.h"
#include "radio/io/radio_code.h"
#include "radio/io/session.h"
#include "radio/link/radio_blocks.h"
#include "radio/link/radio_commands.h"
#include "shared/personality/utils.h"

namespace {

namespace f = settings_field;

// A code read goes into this name first and takes the code file's own name only once it is known
// to be whole, so an interrupted read never passes for a finished file.
constexpr const char* CODE_TEMP_NAME = "_RADTEMP";
constexpr uint32_t CODE_BASE_LOW = 0x40000;  // code types up to 'P'
constexpr uint32_t CODE_BASE_HIGH = 0x200;   // the Kolib line

// Name prefixes of the code type letters whose names are group, version and revision.
struct CodeNamePrefix {
  int letter;
  const char* prefix;
};
// 'E' and 'F' share a prefix, so both types lead to the same file name for the same numbers. The
// Kolib types are not in the table because their names put the version before the group.
constexpr CodeNamePrefix CODE_NAME_PREFIXES[] = {
    {'D', "Q1G"}, {'E', "Q2G"}, {'F', "Q2G"}, {'P', "TG"}};

// The two failures are kept apart because radio_code_file_name shows a different message for each;
// radio_code_base_name turns both into 0.
enum NameResult { NAME_OK, NAME_BAD_TYPE, NAME_BAD_NUMBERS };

// Writes out only on NAME_OK. The ranges bound the digits, so a name stays within 8 characters:
// type 'E', group 12, version 4, revision 10 gives "Q2G" "12" "4" "10", or Q2G12410. Type 0x60
// with version 2, group 5, revision 1 gives DU2R5B.
NameResult code_name_make(int letter, int group, int version, int revision, std::string& out) {
  char text[40];
  if (letter == 0x60 || letter == 0x61) {
    // "DU" version "R" group, then the revision as a letter from 'A'.
    if (version < 0 || version > 9 || group < 0 || group > 99 || revision < 0 || revision > 25)
      return NAME_BAD_NUMBERS;
    std::snprintf(text, sizeof text, "DU%uR%u%c", static_cast<unsigned>(version),
                  static_cast<unsigned>(group), static_cast<char>('A' + revision));
    out = text;
    return NAME_OK;
  }
  for (const CodeNamePrefix& p : CODE_NAME_PREFIXES) {
    if (p.letter != letter) continue;
    if (group < 0 || group > 99 || version < 0 || version > 9 || revision < 0 || revision > 99)
      return NAME_BAD_NUMBERS;
    std::snprintf(text, sizeof text, "%s%02u%1u%02u", p.prefix, static_cast<unsigned>(group),
                  static_cast<unsigned>(version), static_cast<unsigned>(revision));
    out = text;
    return NAME_OK;
  }
  return NAME_BAD_TYPE;
}

std::string code_dir(const QvrioRun& run) {
  return run.settings.text(f::RADIO_CODE_DIR, f::DIR_WIDTH);
}
std::string code_ext(const QvrioRun& run) {
  return run.settings.text(f::RADIO_CODE_EXT, f::EXT_WIDTH);
}

// A directory ending in a colon gets no backslash, since "C:\NAME" would mean the root of the
// drive rather than its current directory. An empty directory gives the bare name.
std::string dir_join(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir.back() == '\\' || dir.back() == ':') return dir + name;
  return dir + "\\" + name;
}

// Reads exactly n bytes at the file's position.
bool read_exact(DosFile& file, uint8_t* out, size_t n) {
  // A read may deliver less than was asked for, so the pieces are added up until n bytes are in.
  // End of file before that counts as a failure, just like a read error.
  size_t got = 0;
  while (got < n) {
    const long r = file.read(out + got, n - got);
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return true;
}

}  // namespace

int radio_code_file_id_read(const std::string& path, uint8_t out[6]) {
  DosFile file;
  uint8_t block[CODE_ID_SIZE];
  if (!file.open_read(path) || !file.seek(CODE_ID_OFFSET) ||
      !read_exact(file, block, sizeof block)) {
    radio_io_message(MSG_WAIT, "Error: Reading radio code data from disk.", path);
    return 0;
  }
  // Copied only after the whole block was read, so a failure leaves the caller's out unchanged.
  for (size_t i = 0; i < CODE_ID_SIZE; ++i) out[i] = block[i];
  return 1;
}

int radio_code_base_name(int type_letter, int group, int version, int revision, std::string& out) {
  return code_name_make(type_letter, group, version, revision, out) == NAME_OK ? 1 : 0;
}

// Works from the blocks held in run.link.radio, so the radio's status must have been read before
// the call.
int radio_code_file_name(QvrioRun& run, std::string& out) {
  const RadioBlocks& b = run.link.radio;
  std::string name;
  switch (code_name_make(radio_code_type(b), radio_code_group(b), radio_code_version(b),
                         radio_code_revision(b), name)) {
    case NAME_OK:
      break;
    case NAME_BAD_TYPE:
      radio_io_message(MSG_WAIT, "Error: Invalid Radio Type");
      return 0;
    case NAME_BAD_NUMBERS:
      // Group 153 is what a radio reports after an interrupted code download.
      radio_io_message(MSG_WAIT, "Error: Invalid Radio Code Version");
      return 0;
  }
  // Cleared first so that a path left empty by path_build is reported as 0 and not mistaken for an
  // older value in out.
  out.clear();
  path_build(out, code_dir(run), name, code_ext(run));
  return out.empty() ? 0 : 1;
}

int radio_code_size_matches(const uint8_t head[12], int64_t size) {
  const uint32_t base = head[4] <= 'P' ? CODE_BASE_LOW : CODE_BASE_HIGH;
  // The end address is stored high byte first. For type 'E' an end of 0x00060000 less the base
  // 0x40000 asks for a file of 0x20000 (131072) bytes.
  const uint32_t end = static_cast<uint32_t>(head[8]) << 24 | static_cast<uint32_t>(head[9]) << 16 |
                       static_cast<uint32_t>(head[10]) << 8 | head[11];
  // The 64-bit subtraction lets an end below the base come out negative, which matches no real
  // size, instead of wrapping to a large one.
  return static_cast<int64_t>(end) - static_cast<int64_t>(base) == size ? 1 : 0;
}

int radio_code_file_whole(const std::string& path) {
  DosFile file;
  if (!file.open_read(path)) return 0;
  const int64_t size = file.length();
  uint8_t head[CODE_SIZE_WORD_END];
  if (size < 0 || !read_exact(file, head, sizeof head)) return 0;
  return radio_code_size_matches(head, size);
}

int radio_code_search(QvrioRun& run, std::string& out) {
  radio_io_message(MSG_STANDBY, "Searching Disk for Radio Code.");
  const std::string dir = code_dir(run);
  std::vector<std::string> names;
  if (!dosfs_list(dir, code_ext(run), names)) return 0;
  const std::string temp = std::string(CODE_TEMP_NAME) + "." + code_ext(run);
  for (const std::string& name : names) {
    if (name == temp) continue;  // a read that did not complete
    const std::string path = dir_join(dir, name);
    // Files are compared by content, not by name, so a renamed code file is still found. Any other
    // result moves on to the next file.
    if (radio_code_header_compare(run.link, path) == RADIO_CODE_SAME) {
      out = path;
      return 1;
    }
  }
  return 0;
}

// A failed read may leave a partial file at path; removing it is up to the caller.
int radio_flash_code_save(QvrioRun& run, const std::string& path) {
  radio_io_message(MSG_STANDBY, "Reading Flash data.    Percent received:         %",
                   "Saving in File " + path);
  uint32_t packets = 0;
  const LinkStatus s = flash_code_read(run.link, path, progress_console_start, &packets);
  if (link_status_ok(s)) return 1;
  link_status_show(s);
  radio_io_message(MSG_WAIT, "Error: Reading Radio Flash Code to file", path);
  return 0;
}

int radio_code_read_to_file(QvrioRun& run, std::string* out) {
  std::string temp;
  path_build(temp, code_dir(run), CODE_TEMP_NAME, code_ext(run));
  if (!radio_flash_code_save(run, temp)) {
    dosfs_remove(temp);
    return 0;
  }
  if (!radio_code_file_whole(temp)) {
    radio_io_message(MSG_WAIT, "Error: Radio Code file is corrupted    ");
    dosfs_remove(temp);
    return 0;
  }
  std::string name;
  if (!radio_code_file_name(run, name)) return 0;
  // The file of that name is replaced only now that the code read is known to be whole.
  if (!dosfs_rename(temp, name)) {
    radio_io_message(MSG_WAIT, "Error: Reading Radio Flash Code to file", name);
    dosfs_remove(temp);
    return 0;
  }
  // Set only after the rename, so the caller never receives the temporary name.
  if (out) *out = name;
  return 1;
}

int radio_code_read_process() {
  QvrioRun& run = qvrio_run();
  if (!radio_session_open(run)) return 0;
  // The result is held so that the session is closed after a failed read too; a session that did
  // not open is not closed here.
  const int result = radio_code_read_to_file(run, nullptr);
  radio_session_close(run);
  return result;
}
