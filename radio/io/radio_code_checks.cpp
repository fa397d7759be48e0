// Whether the radio's code may be written with a personality, and whether a code file
// suits the radio's type and hardware.
#include "radio/io/radio_code.h"
#include "radio/link/radio_blocks.h"
#include "shared/personality/utils.h"

namespace {

bool is_kolib(int type) {
  return type == 0x60 || type == 0x61;
}

// What the hardware rules look at: the file's type letter, group and version, and the
// radio (ROM generation 0: not known).
struct HardwareFacts {
  int file_type, file_group, file_version;
  int radio_type, rom_generation, flash_size_code;
  bool nce, nqz;
};

// One rule: when it applies, the file passes or is refused with its two lines.
struct HardwareRule {
  bool (*applies)(const HardwareFacts&);
  bool passes;
  const char* line1;
  const char* line2;
};

constexpr const char* NOT_SUPPORTED_1 = "Error: This version of radio code is no longer supported.";
constexpr const char* NOT_SUPPORTED_2 = "       Please upgrade radio code to Group 5 or later.";
constexpr const char* NOT_COMPATIBLE = "Error: This Version of Radio Code is not";

// In order; the first rule that applies decides. A scan radio ('F') takes a QVR-2 ('E')
// file when the hardware rules pass; the two Kolib types take each other's files.
const HardwareRule HARDWARE_RULES[] = {
    {[](const HardwareFacts& h) { return h.nce; }, true, nullptr, nullptr},
    {[](const HardwareFacts& h) {
       return h.file_type != h.radio_type && is_kolib(h.file_type) && is_kolib(h.radio_type);
     },
     true, nullptr, nullptr},
    {[](const HardwareFacts& h) {
       return h.file_type != h.radio_type && !(h.radio_type == 'F' && h.file_type == 'E');
     },
     false, "Error: The Radio Code File is not the", "       correct Radio Type for this radio"},
    {[](const HardwareFacts& h) { return is_kolib(h.radio_type); }, true, nullptr, nullptr},
    {[](const HardwareFacts& h) { return h.file_version >= 4 && h.flash_size_code <= 4; }, false,
     NOT_COMPATIBLE, "compatiable with the radio's hardware."},
    {[](const HardwareFacts& h) {
       return h.radio_type == 'P' && (h.rom_generation == 8 || h.rom_generation == 0);
     },
     true, nullptr, nullptr},
    {[](const HardwareFacts& h) { return h.radio_type == 'P'; }, false,
     "Error:  Only Taven radios with ROM-8 hardware", "   are supported by the P.C. Programmer."},
    {[](const HardwareFacts& h) { return h.rom_generation == 6 && h.file_version > 2; }, false,
     NOT_COMPATIBLE, "compatiable with radios with ROM 6 hardware."},
    {[](const HardwareFacts& h) { return h.rom_generation == 8 && h.file_version < 3; }, false,
     NOT_COMPATIBLE, "compatiable with the radio's hardware."},
    {[](const HardwareFacts& h) { return h.nqz || h.file_group > 4; }, true, nullptr, nullptr},
    {[](const HardwareFacts&) { return true; }, false, NOT_SUPPORTED_1, NOT_SUPPORTED_2},
};

}  // namespace

int code_group_supported_check(QvrioRun& run, int radio_type) {
  const int group = radio_code_group(run.link.radio);
  if (is_kolib(radio_type) || run.cl.options.nce_option || radio_type == 'P' ||
      run.cl.options.nqz_option || group > 4)
    return 1;
  radio_io_message(MSG_WAIT, NOT_SUPPORTED_1, NOT_SUPPORTED_2);
  radio_io_message(MSG_WAIT, "Please refer to Help - Shift-F9, for more information.");
  return 0;
}

int radio_code_hardware_check(QvrioRun& run, const uint8_t block[6], int radio_type) {
  return radio_code_hardware_check_rom(run, block, radio_type, run.radio.rom_generation);
}

int radio_code_hardware_check_rom(QvrioRun& run, const uint8_t block[6], int radio_type,
                                  int rom_generation) {
  const HardwareFacts facts{block[0],
                            block[1],
                            block[2],
                            radio_type,
                            rom_generation,
                            run.radio.flash_size_code,
                            run.cl.options.nce_option != 0,
                            run.cl.options.nqz_option != 0};
  for (const HardwareRule& rule : HARDWARE_RULES) {
    if (!rule.applies(facts)) continue;
    if (rule.passes) return 1;
    radio_io_message(MSG_WAIT, rule.line1, rule.line2);
    return 0;
  }
  return 0;
}
