// Radio code files and ADI/DSP code: the routines the write road calls to check, save,
// find and rewrite the radio's code.
#pragma once
#include <cstdint>
#include <string>

#include "radio/io/qvrio.h"

// The 6-byte identity block at offset 4 of a code file (type letter, group, version,
// revision ...). 1, or 0 after its message.
int radio_code_file_id_read(const std::string& path, uint8_t out[6]);
// 1 when the radio's code group may be written with a personality (or the checks are
// switched off); 0 after its messages.
int code_group_supported_check(QvrioRun& run, int radio_type);
// 1 when a code file's identity block suits the radio; 0 after its message.
int radio_code_hardware_check(QvrioRun& run, const uint8_t block[6], int radio_type);
// Completes an interrupted code download recorded in TMPFILE.ROM. 1 when done.
int pending_flash_resume(QvrioRun& run);
// Writes a code file into the radio. 1 when written.
int radio_code_flash(QvrioRun& run, const std::string& path);
// Finds (or reads out of the radio) the radio's own code and writes it back. 1 when done.
int radio_code_find_and_flash(QvrioRun& run);
// Reads the radio's code into its code file in the radio code directory (/RC passes no
// out). 1 when the code is on disk.
int radio_code_read_to_file(QvrioRun& run, std::string* out);
// The special radio code after a failed status read (with the operator's consent).
int special_code_flash(QvrioRun& run);

// ADI/DSP code. adi_directory_read: 1 the radio holds a block (kept in the run), 2 none or
// cannot tell, 0 failure after a message.
int adi_directory_read(QvrioRun& run, int rom_generation);
int adi_code_save(QvrioRun& run, std::string& path_out);
int adi_code_read_step(QvrioRun& run, const std::string& path, int rom_generation);
int adi_code_write_step(QvrioRun& run, const std::string& path);
