// Radio code and ADI/DSP routines until their module is part of the build: each that
// would touch the radio's code fails with a plain message, so nothing is ever half done.
#include "radio/io/radio_code.h"
#include "radio/link/radio_blocks.h"
#include "shared/personality/utils.h"

namespace {
// Shows what as the second message line and returns 0, which lets a caller write its whole failure
// path as one return.
int not_available(const char* what) {
  radio_io_message(MSG_WAIT, "Error: This process is not available yet:", what);
  return 0;
}
}  // namespace

// The id bytes are left as they were, so a caller must test the result before using them.
int radio_code_file_id_read(const std::string&, uint8_t[6]) {
  return not_available("radio code files");
}
// Judges the group of the code now in the radio, not that of a file. A type 'E' radio with group 4
// is refused and with group 5 passes; types 0x60, 0x61 and 'P' and both options skip the rule.
int code_group_supported_check(QvrioRun& run, int radio_type) {
  const int group = radio_code_group(run.link.radio);
  if (radio_type == 0x60 || radio_type == 0x61 || run.cl.options.nce_option ||
      radio_type == 'P' || run.cl.options.nqz_option || group > 4)
    return 1;
  radio_io_message(MSG_WAIT, "Error: This version of radio code is no longer supported.",
                   "       Please upgrade radio code to Group 5 or later.");
  radio_io_message(MSG_WAIT, "Please refer to Help - Shift-F9, for more information.");
  return 0;
}
int radio_code_hardware_check(QvrioRun&, const uint8_t[6], int) {
  return not_available("radio code files");
}
// Quiet, with the same 0 that means no usable record. radio_code_flash.cpp defines this function
// too, so a program can link only one of the two files.
int pending_flash_resume(QvrioRun&) { return 0; }
int radio_code_flash(QvrioRun&, const std::string&) { return not_available("write radio code"); }
int radio_code_find_and_flash(QvrioRun&) { return not_available("rewrite radio code"); }
int radio_code_read_to_file(QvrioRun&, std::string*) { return not_available("read radio code"); }
int special_code_flash(QvrioRun&) { return not_available("special radio code"); }
int adi_directory_read(QvrioRun&, int) { return not_available("ADI/DSP code"); }
int adi_code_save(QvrioRun&, std::string&) { return not_available("ADI/DSP code"); }
int adi_code_read_step(QvrioRun&, const std::string&, int) { return 0; }
int adi_code_write_step(QvrioRun&, const std::string&) { return not_available("ADI/DSP code"); }
