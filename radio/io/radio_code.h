// Radio code files and ADI/DSP code: the routines the write road calls to check, save,
// find and rewrite the radio's code, and to save and restore the radio's ADI/DSP block.
#pragma once
#include <cstdint>
#include <string>

#include "radio/io/qvrio.h"
#include "radio/io/session.h"
#include "radio/link/link.h"

// ---- radio code files ------------------------------------------------------------------
constexpr size_t CODE_ID_OFFSET = 4;       // the identity block's place in a code file
constexpr size_t CODE_ID_SIZE = 6;         // type letter, group, version, revision, 2 more
constexpr size_t CODE_SIZE_WORD_END = 12;  // bytes 8..11: the code's end address

// The 6-byte identity block at offset 4 of a code file (type letter, group, version,
// revision ...). 1, or 0 after its message.
int radio_code_file_id_read(const std::string& path, uint8_t out[6]);
// The base name of a code file for an identity ("Q2G12410", "DU2R5B"). 1 with the name;
// 0 for a type letter without a name, or numbers too large for an 8-character name.
int radio_code_base_name(int type_letter, int group, int version, int revision, std::string& out);
// The code file of the radio's code (from its status block): radio code directory\NAME.ext.
// 1 with the path, 0 after its message.
int radio_code_file_name(QvrioRun& run, std::string& out);
// 1 when a code file of size bytes whose first 12 bytes are head is whole: its end
// address less the code base (0x40000 for type letters up to 'P', else 0x200) is its size.
int radio_code_size_matches(const uint8_t head[12], int64_t size);
// The same for a file on disk; a file that cannot be opened or is shorter than 12 bytes
// is not whole.
int radio_code_file_whole(const std::string& path);
// 1 with the first code file of the radio code directory that holds the radio's code.
int radio_code_search(QvrioRun& run, std::string& out);
// Reads the radio's code into a file. 1 when read, 0 after the messages.
int radio_flash_code_save(QvrioRun& run, const std::string& path);
// Reads the radio's code into its code file in the radio code directory (/RC passes no
// out). 1 when the code is on disk.
int radio_code_read_to_file(QvrioRun& run, std::string* out);

// ---- downloads -------------------------------------------------------------------------
// The resume record of a code download, in the radio code directory: the radio's 6
// identity bytes and an 80-byte buffer holding the code file's path, NUL-terminated.
constexpr const char* PENDING_FLASH_NAME = "TMPFILE";
constexpr const char* PENDING_FLASH_EXT = "ROM";
constexpr size_t PENDING_PATH_SIZE = 80;
constexpr size_t PENDING_RECORD_SIZE = 6 + PENDING_PATH_SIZE;
std::string pending_flash_path(const QvrioRun& run);
// Records the download of path before it starts (a record that cannot be written, or a
// path too long for the record, leaves no record at all). Returns 1.
int pending_flash_record(QvrioRun& run, const std::string& path);
// The code file of a record made for this radio, naming a file of the radio code
// directory. 1 with the path; 0 when there is none, it is malformed, it was made for
// another radio or it names a file elsewhere.
int pending_flash_lookup(const QvrioRun& run, std::string& path);
// Completes an interrupted code download recorded for this radio, after the hardware
// check of its file. 1 when done.
int pending_flash_resume(QvrioRun& run);
// Writes a code file into the radio; the resume record is removed after a good download.
// 1 when written.
int radio_code_flash(QvrioRun& run, const std::string& path);
// Finds (or reads out of the radio) the radio's own code and writes it back. 1 when done.
int radio_code_find_and_flash(QvrioRun& run);
// Writes the special radio code of the program directory (QVR.ROM for board family 1,
// else TAVEN.ROM) into a radio whose status cannot be read. 1 when written (or not needed).
int special_code_flash(QvrioRun& run);
std::string special_code_path(const QvrioRun& run);

// Progress of a code download: the percentage once more than 4 packets went out; the
// message is shown once per download (clear shown before each).
struct CodeProgress {
  bool shown = false;
  PercentProgress percent{"Writing Radio Code.    Percent Transmitted:       "};
};
void progress_code_percent(Link& link, const char* text, void* context);
void special_code_done_message(Link& link, const char* text, void* context);

// ---- checks ------------------------------------------------------------------------------
// 1 when the radio's code group may be written with a personality (or the checks are
// switched off); 0 after its messages.
int code_group_supported_check(QvrioRun& run, int radio_type);
// 1 when a code file's identity block suits the radio; 0 after its message.
int radio_code_hardware_check(QvrioRun& run, const uint8_t block[6], int radio_type);
// The same for a radio whose ROM generation is given (0: not known, as for a radio that
// runs its loader alone and reports the loader's protocol instead; the ROM rules are then
// passed over).
int radio_code_hardware_check_rom(QvrioRun& run, const uint8_t block[6], int radio_type,
                                  int rom_generation);

// ---- ADI/DSP code --------------------------------------------------------------------------
constexpr size_t ADI_ID_OFFSET = 4;
constexpr size_t ADI_ID_SIZE = 6;
// The largest file a flash write can announce in its 16-bit length field (size + 2,
// rounded up to even).
constexpr int64_t ADI_FILE_MAX = 0xFFFC;

// 1 the radio holds a block (the last directory entry is kept in run.adi_entry), 2 none
// or cannot tell, 0 failure after a message.
int adi_directory_read(QvrioRun& run, int rom_generation);
// The identity block at offset 4 of an ADI/DSP file. 1, or 0 after its message.
int adi_file_id_read(const std::string& path, uint8_t out[6]);
// The file the radio's ADI/DSP block is saved in ("ADI03112" from the kept entry, or
// TEMPHP for the Kolib line, whose block is read here). 1 with the path, 0 after a message.
int adi_code_save(QvrioRun& run, std::string& path_out);
// Makes sure the file holds the radio's block (a file already matching the directory
// entry is kept, else the block is read) and that it can be written back. 1 when it can.
int adi_code_read_step(QvrioRun& run, const std::string& path, int rom_generation);
// Writes an ADI/DSP file into the radio. 1 when written.
int adi_code_write_step(QvrioRun& run, const std::string& path);
