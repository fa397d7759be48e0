// Code downloads: writing a code file into the radio with its resume record TMPFILE.ROM,
// completing an interrupted download, rewriting the radio's own code, and the special
// radio code that revives a radio whose status cannot be read.
#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/dosfs.h"
#include "radio/io/radio_code.h"
#include "radio/io/session.h"
#include "radio/link/radio_blocks.h"
#include "radio/link/radio_commands.h"
#include "shared/personality/utils.h"

namespace {

namespace f = settings_field;

// The comparison in progress_code_percent is "<=", so packets 1 to 4 show nothing and the fifth is
// the first to bring up the percent line.
constexpr int PACKETS_BEFORE_PERCENT = 4;

bool is_kolib(int type) {
  return type == 0x60 || type == 0x61;
}

// The cast to unsigned char matters: toupper is undefined for the negative values a plain char can
// hold.
bool same_text_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// 1 when path names a file directly inside dir (a bare 8.3 name behind the directory).
bool inside_dir(const std::string& dir, const std::string& path) {
  if (dir.empty()) return false;
  // The separator is part of the prefix, so C:\BIN does not match C:\BINX\X.BIN. A directory
  // already ending in a backslash or colon gets no second one.
  const std::string prefix = dir.back() == '\\' || dir.back() == ':' ? dir : dir + "\\";
  if (path.size() <= prefix.size()) return false;
  if (!same_text_ignoring_case(std::string_view(path).substr(0, prefix.size()), prefix))
    return false;
  // Whatever follows the prefix must be one 8.3 name, which refuses SUB\X.BIN and ..\X.BIN.
  return dosfs_is_8_3(std::string_view(path).substr(prefix.size()));
}

}  // namespace

// Called back by radio_code_write during a download. A null context is allowed: the standby box is
// then skipped and the percent goes out without its state.
void progress_code_percent(Link& link, const char* text, void* context) {
  if (link.progress.packets <= PACKETS_BEFORE_PERCENT) return;
  auto* progress = static_cast<CodeProgress*>(context);
  if (progress && !progress->shown) {
    progress->shown = true;
    radio_io_message(MSG_STANDBY, progress->percent.words);
  }
  progress_percent(link, text, progress ? &progress->percent : nullptr);
}

// The shown flag keeps this to one message per download. Without a context there is nowhere to
// remember it, so each call would show the message again.
void special_code_done_message(Link&, const char*, void* context) {
  auto* progress = static_cast<CodeProgress*>(context);
  if (progress && progress->shown) return;
  if (progress) progress->shown = true;
  radio_io_message(MSG_STANDBY, "Special Radio Code was downloaded",
                   "please wait for radio to complete erase and re-flash.");
}

std::string pending_flash_path(const QvrioRun& run) {
  std::string path;
  path_build(path, run.settings.text(f::RADIO_CODE_DIR, f::DIR_WIDTH), PENDING_FLASH_NAME,
             PENDING_FLASH_EXT);
  return path;
}

// Stores the radio's identity bytes followed by the path, zero filled to a fixed size. Recording
// is best effort: the result is 1 even when nothing could be stored, so a download is not held up
// by it.
int pending_flash_record(QvrioRun& run, const std::string& path) {
  const std::string record = pending_flash_path(run);
  if (record.empty()) return 1;
  // A record of an earlier download must not outlive this one.
  if (path.size() >= PENDING_PATH_SIZE) {
    dosfs_remove(record);
    return 1;
  }
  std::vector<uint8_t> bytes(PENDING_RECORD_SIZE, 0);
  const uint8_t* serial = radio_serial_bytes(run.link.radio);
  std::copy(serial, serial + RADIO_ST_IDENTITY_SIZE, bytes.begin());
  std::copy(path.begin(), path.end(), bytes.begin() + RADIO_ST_IDENTITY_SIZE);
  // A failed write may leave part of a record behind, so the file is removed.
  if (!dosfs_write_file(record, bytes)) dosfs_remove(record);
  return 1;
}

// Sets path and returns 1 only when the record has the exact size, carries this radio's identity
// and names a file directly in the code directory. On 0 the caller's path is unchanged.
int pending_flash_lookup(const QvrioRun& run, std::string& path) {
  const std::string record = pending_flash_path(run);
  if (record.empty() || dosfs_file_length(record) != static_cast<int64_t>(PENDING_RECORD_SIZE))
    return 0;
  std::vector<uint8_t> bytes;
  if (!dosfs_read_file(record, bytes) || bytes.size() != PENDING_RECORD_SIZE) return 0;
  const uint8_t* serial = radio_serial_bytes(run.link.radio);
  if (!std::equal(serial, serial + RADIO_ST_IDENTITY_SIZE, bytes.begin())) return 0;
  const auto text = bytes.begin() + RADIO_ST_IDENTITY_SIZE;
  const auto end = std::find(text, bytes.end(), uint8_t{0});
  if (end == bytes.end()) return 0;  // not terminated
  const std::string stored(text, end);
  if (!inside_dir(run.settings.text(f::RADIO_CODE_DIR, f::DIR_WIDTH), stored)) return 0;
  path = stored;
  return 1;
}

// Checks the recorded file against the radio before anything is erased. A refusal here leaves the
// record on disk.
int pending_flash_resume(QvrioRun& run) {
  std::string path;
  if (!pending_flash_lookup(run, path)) return 0;
  uint8_t block[CODE_ID_SIZE] = {};
  if (!radio_code_file_id_read(path, block)) return 0;
  // A radio that runs its loader alone reports the loader's protocol where the ROM
  // generation would be: the ROM rules cannot be applied to it.
  const bool loader_only = run.link.radio.info.identity[RADIO_ID_MODE] == RADIO_MODE_LOADER_ONLY;
  // Generation 0 stands for "not known" and makes the check pass over its ROM rules.
  const int rom = loader_only ? 0 : run.radio.rom_generation;
  if (!radio_code_hardware_check_rom(run, block, run.radio.radio_type, rom)) return 0;
  return radio_code_flash(run, path);
}

// The record is written before the erase, so an interruption at any later point still finds it.
int radio_code_flash(QvrioRun& run, const std::string& path) {
  pending_flash_record(run, path);
  radio_io_message(MSG_STANDBY, "Erasing Flash to prepare for Radio Code.");
  CodeProgress progress;
  const LinkStatus s = radio_code_write(run.link, path, progress_code_percent, &progress);
  // RADIO_CODE_SAME ends the download as a success does: the record goes and the result is 1.
  if (link_status_ok(s) || s == RADIO_CODE_SAME) {
    dosfs_remove(pending_flash_path(run));
    return 1;
  }
  // The record stays on failure, for pending_flash_resume to pick up.
  link_status_show(s);
  return 0;
}

int radio_code_find_and_flash(QvrioRun& run) {
  std::string path;
  // The radio's code is read into a file only when the search finds no copy on disk.
  if (!radio_code_search(run, path) && !radio_code_read_to_file(run, &path)) return 0;
  return radio_code_flash(run, path);
}

std::string special_code_path(const QvrioRun& run) {
  const bool family_1 = run.link.radio.info.identity[RADIO_ID_MODE] == RADIO_MODE_FAMILY_1;
  std::string path;
  path_build(path, run.program_dir, family_1 ? "QVR" : "TAVEN", "ROM");
  return path;
}

// Unlike radio_code_flash this leaves no resume record. Types 0x60 and 0x61 return 1 with nothing
// sent.
int special_code_flash(QvrioRun& run) {
  if (is_kolib(radio_type(run.link.radio))) return 1;
  const std::string path = special_code_path(run);
  radio_io_message(MSG_STANDBY, "Erasing Flash to prepare for Special Radio Code.");
  CodeProgress progress;
  const LinkStatus s = radio_code_write(run.link, path, special_code_done_message, &progress);
  if (link_status_ok(s)) return 1;
  link_status_show(s);
  // Both statuses mean the file could not be had, so the operator is told that instead of a write
  // error.
  const bool missing = s == LINK_OPEN_FAILED || s == LINK_FILE_NOT_FOUND;
  radio_io_message(MSG_WAIT, missing ? "Error: Could not open ROM Radio code file"
                                     : "Error writing Special Flash Radio Code.");
  return 0;
}
