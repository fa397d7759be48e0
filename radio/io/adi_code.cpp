// ADI/DSP code: asking the radio's directory for its ADI/DSP block, the file the block is
// saved in, reusing a saved copy of the same block, reading the block (0x1D) and writing
// a file back into the radio's flash (0x15).
#include <algorithm>
#include <cstdio>

#include "platform/dosfs.h"
#include "radio/io/radio_code.h"
#include "radio/io/session.h"
#include "radio/link/radio_commands.h"
#include "shared/personality/utils.h"

namespace {

namespace f = settings_field;

constexpr size_t ADI_DIRECTORY_BUFFER = 120;  // the last 10 entries of a longer reply
constexpr const char* KOLIB_PATTERN = "DSP1";
constexpr const char* ADI_PATTERN = "AD*";
constexpr const char* READ_LINE_1 = "Reading ADI/DSP Code.      Packets Received:       ";
constexpr const char* READ_LINE_2 = "Warning : Reading ADI/DSP Code to store on disk";

bool is_kolib(int type) {
  return type == 0x60 || type == 0x61;
}

std::string adi_dir(const QvrioRun& run) {
  return run.settings.text(f::ADI_CODE_DIR, f::DIR_WIDTH);
}
std::string adi_ext(const QvrioRun& run) {
  return run.settings.text(f::ADI_CODE_EXT, f::EXT_WIDTH);
}

void directory_failed() {
  radio_io_message(MSG_WAIT, "Error: Reading ADI/DSP Code Information",
                   "       Aborting Radio Communication");
}

// Reads the named block into the file; a read that fails leaves no file behind, so that
// a partial block can never pass for a saved copy later.
int block_read(QvrioRun& run, const std::string& path, const char* name) {
  radio_io_message(MSG_STANDBY, READ_LINE_1, READ_LINE_2);
  uint32_t packets = 0;
  const LinkStatus s = radio_read_1d(run.link, path, name, progress_console_start, &packets);
  if (link_status_ok(s)) return 1;
  dosfs_remove(path);
  link_status_show(s);
  radio_io_message(MSG_WAIT, "Error: Reading ADI/DSP Flash Code      ",
                   "       Aborting Radio Communication");
  return 0;
}

// A file the flash write can announce in its 16-bit length field; 0 after the message.
int adi_file_length_ok(const std::string& path) {
  const int64_t size = dosfs_file_length(path);
  if (size >= 0 && size <= ADI_FILE_MAX) return 1;
  radio_io_message(MSG_WAIT, "Error: Can not write ADI Code File to radio. ",
                   "       ADI Code File is too large.");
  return 0;
}

// 1 when the file on disk holds the block the radio's directory describes now.
bool saved_copy_matches(QvrioRun& run, const std::string& path, int rom_generation) {
  if (!dosfs_is_file(path)) return false;
  uint8_t id[ADI_ID_SIZE] = {};
  if (!adi_file_id_read(path, id)) return false;
  if (adi_directory_read(run, rom_generation) != 1) return false;
  const auto& e = run.adi_entry;
  // Entry bytes 6..11 are the block's bytes 4..9: file bytes 5, 6, 7 and 9 are compared.
  return e[6] == 0 && e[7] == id[1] && e[8] == id[2] && e[9] == id[3] && e[11] == id[5];
}

}  // namespace

int adi_directory_read(QvrioRun& run, int rom_generation) {
  if (rom_generation == 6) return 2;
  const char* pattern = is_kolib(run.radio.radio_type) ? KOLIB_PATTERN : ADI_PATTERN;
  uint8_t buffer[ADI_DIRECTORY_BUFFER] = {};
  size_t size = sizeof buffer;
  const LinkStatus s = adi_directory_cmd(run.link, pattern, buffer, size);
  if (s == LINK_OK) {
    // A reply without a single entry tells that the radio holds no such block.
    if (size < RADIO_DIR_ENTRY_SIZE) return 2;
    std::copy(buffer + size - RADIO_DIR_ENTRY_SIZE, buffer + size, run.adi_entry.begin());
    run.adi_entry_kept = true;
    return 1;
  }
  if (s == 21 || s == LINK_ABORTED || s == LINK_NO_DATA) return 2;
  directory_failed();
  return 0;
}

int adi_file_id_read(const std::string& path, uint8_t out[6]) {
  DosFile file;
  uint8_t block[ADI_ID_SIZE] = {};
  bool ok = file.open_read(path) && file.seek(ADI_ID_OFFSET);
  size_t got = 0;
  while (ok && got < sizeof block) {
    const long n = file.read(block + got, sizeof block - got);
    if (n <= 0)
      ok = false;
    else
      got += static_cast<size_t>(n);
  }
  if (!ok) {
    radio_io_message(MSG_WAIT, "Error:  Cannot Read ADI/DSP Code from disk.", path);
    return 0;
  }
  std::copy(block, block + ADI_ID_SIZE, out);
  return 1;
}

int adi_code_save(QvrioRun& run, std::string& path_out) {
  path_out.clear();
  if (is_kolib(run.radio.radio_type)) {
    path_build(path_out, adi_dir(run), "TEMPHP", adi_ext(run));
    return block_read(run, path_out, KOLIB_PATTERN);
  }
  // "ADI" + entry byte 7 (2 digits) + entry byte 11 (1 digit) + entry byte 9 (2 digits).
  const auto& e = run.adi_entry;
  if (!run.adi_entry_kept || e[7] > 99 || e[11] > 9 || e[9] > 99) {
    directory_failed();
    return 0;
  }
  char name[40];
  std::snprintf(name, sizeof name, "ADI%02u%1u%02u", static_cast<unsigned>(e[7]),
                static_cast<unsigned>(e[11]), static_cast<unsigned>(e[9]));
  path_build(path_out, adi_dir(run), name, adi_ext(run));
  return path_out.empty() ? 0 : 1;
}

int adi_code_read_step(QvrioRun& run, const std::string& path, int rom_generation) {
  // The Kolib line's block was read by the save.
  if (!is_kolib(run.radio.radio_type) && !saved_copy_matches(run, path, rom_generation) &&
      !block_read(run, path, ADI_PATTERN))
    return 0;
  // The block must be writable back before the radio's code is rewritten.
  return adi_file_length_ok(path);
}

int adi_code_write_step(QvrioRun& run, const std::string& path) {
  if (run.radio.rom_generation == 6) {
    radio_io_message(MSG_WAIT, "Warning: Can not write ADI Code to Radio.",
                     "\t Rom-6 Radios do not support ADI Code.");
    return 0;
  }
  uint8_t id[ADI_ID_SIZE] = {};
  if (!adi_file_id_read(path, id)) return 0;
  if (id[0] != 0) {
    radio_io_message(MSG_WAIT, "Error: Can not write ADI Code File to radio. ",
                     "       ADI Code File is an invalid file type.");
    return 0;
  }
  if (!adi_file_length_ok(path)) return 0;
  PercentProgress progress{"Writing ADI Code.      Percent Transmitted:       "};
  radio_io_message(MSG_STANDBY, progress.words);
  const LinkStatus s = flash_data_write(run.link, path, progress_percent, &progress);
  if (link_status_ok(s)) return 1;
  link_status_show(s);
  return 0;
}
