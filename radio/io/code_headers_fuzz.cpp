// Any bytes as a radio code file, an ADI/DSP file and the pending-download record
// TMPFILE.ROM of the radio code directory.
//
// The identity block read from either file is the file's bytes 4..9 (a file too short
// has none); a code file is whole exactly when its end address says so; the hardware
// check takes any identity block. A pending-download record is taken only when it was
// made for this radio and names a file directly inside the radio code directory; one
// recorded for a file there is found again.
//
// Input: byte 0's bits 0..2 choose the radio type and bit 3 stamps the radio's serial
// into the record; bytes 1 and 2 (big-endian) the length of the code file taken from
// what follows; the rest is the record.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fuzz_scratch.h"
#include "radio/io/qvrio.h"
#include "radio/io/radio_code.h"
#include "radio/link/radio_blocks.h"

namespace {

namespace f = settings_field;
using Bytes = std::vector<uint8_t>;

constexpr const char* CODE = "C:\\BIN\\CODE.BIN";
constexpr const char* ADI = "C:\\BIN\\ADI0311.ADI";
constexpr uint8_t SERIAL[RADIO_ST_IDENTITY_SIZE] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB};

QvrioRun& fresh_run(uint8_t flags) {
  QvrioRun& run = qvrio_run();
  run = QvrioRun{};
  run.cl.options.messages_shown = 0;
  run.settings.set_text(f::RADIO_CODE_DIR, f::DIR_WIDTH, "C:\\BIN");
  run.settings.set_text(f::RADIO_CODE_EXT, f::EXT_WIDTH, "BIN");
  run.settings.set_text(f::ADI_CODE_DIR, f::DIR_WIDTH, "C:\\BIN");
  run.settings.set_text(f::ADI_CODE_EXT, f::EXT_WIDTH, "ADI");
  run.program_dir = "C:\\PROG";
  static constexpr int TYPES[] = {'D', 'E', 'F', 'P', 0x60, 0x61, 'E', 'P'};
  run.radio.radio_type = TYPES[flags & 7];
  run.radio.rom_generation = flags & 0x10 ? 6 : 8;
  std::copy(SERIAL, SERIAL + sizeof SERIAL,
            run.link.radio.status.bytes.begin() + RADIO_ST_IDENTITY);
  return run;
}

void check_identity_reads(QvrioRun& run, const Bytes& code) {
  uint8_t id[CODE_ID_SIZE] = {}, adi[ADI_ID_SIZE] = {};
  const bool has = code.size() >= CODE_ID_OFFSET + CODE_ID_SIZE;
  if (radio_code_file_id_read(CODE, id) != int(has) || adi_file_id_read(ADI, adi) != int(has))
    std::abort();
  if (has && (std::memcmp(id, code.data() + CODE_ID_OFFSET, CODE_ID_SIZE) != 0 ||
              std::memcmp(adi, code.data() + ADI_ID_OFFSET, ADI_ID_SIZE) != 0))
    std::abort();
  const bool whole = code.size() >= CODE_SIZE_WORD_END &&
                     radio_code_size_matches(code.data(), int64_t(code.size()));
  if (radio_code_file_whole(CODE) != int(whole)) std::abort();
  if (has) radio_code_hardware_check_rom(run, id, run.radio.radio_type, run.radio.rom_generation);
}

void check_pending(QvrioRun& run, const std::string& bin_host) {
  std::string path;
  if (pending_flash_lookup(run, path)) {
    std::string host;
    if (!dosfs_to_host(path, host) || std::filesystem::path(host).parent_path() != bin_host)
      std::abort();
  }
  pending_flash_record(run, CODE);
  if (!pending_flash_lookup(run, path) || path != CODE) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  fuzz_scratch_drive("code_headers_fuzz");
  dosfs_make_dir("C:\\BIN");
  dosfs_make_dir("C:\\PROG");
  const std::string bin_host = std::string(fuzz_scratch_dir("code_headers_fuzz")) + "/BIN";
  const size_t code_size = std::min<size_t>(size_t(data[1] << 8 | data[2]), size - 3);
  const Bytes code(data + 3, data + 3 + code_size);
  Bytes record(data + 3 + code_size, data + size);
  if (data[0] & 8) {
    record.resize(std::max(record.size(), PENDING_RECORD_SIZE), 0);
    std::copy(SERIAL, SERIAL + sizeof SERIAL, record.begin());
  }
  QvrioRun& run = fresh_run(data[0]);
  if (!fuzz_put_file(CODE, code) || !fuzz_put_file(ADI, code) ||
      !fuzz_put_file(pending_flash_path(run), record))
    std::abort();
  check_identity_reads(run, code);
  check_pending(run, bin_host);
  run = QvrioRun{};
  return 0;
}
