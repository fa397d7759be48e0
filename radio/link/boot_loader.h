// RAM boot loaders: where their files are found, the download of a QVR or Taven loader
// over the framed link, and the KXTR ASIC's loader exchange over the plain serial line.
//
// A loader file is found through a configuration file of two lines (the loader's file
// name, a bare 8.3 name taken relative to the current directory; its start address in
// hexadecimal), or else as the highest of an unbroken run of numbered default files.
// Only regular files of plausible size are taken as loaders.
//
// No built-in loader image is carried: a radio that needs a loader gets one only from a
// loader file; without one nothing is downloaded and the link's pending status becomes
// 82, so that the caller can try again with another loader directory.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "radio/link/link.h"

constexpr const char* QVR_LOADER_CONFIG = "qtrbl.cfg";
constexpr const char* KXTR_LOADER_CONFIG = "kxtrrbl.cfg";
constexpr uint32_t QVR_LOADER_START = 0xD400;
constexpr uint32_t KXTR_LOADER_START = 0xFF8000;
// What a loader file may weigh.
constexpr int64_t LOADER_MIN_SIZE = 16;
constexpr int64_t LOADER_MAX_SIZE = 0x10000;
// Start addresses from here up cannot be reached by the near download command (0x07).
constexpr uint32_t LOADER_NEAR_LIMIT = 0x40000;

// Finds the loader: the configuration file config_name in dir (when dir is given; else in
// the current directory, then in the link program's directory), else the numbered
// defaults "qvblp00.bin", "qvblp01.bin" ... (KXTR: "kbblr01a.bin", "kbblr02a.bin" ...) in
// dir (or the current directory), then in the link program's directory. start receives
// the configured address or the default one. 1 with the loader's DOS path in file, 0
// when none was found.
int boot_loader_locate(std::string_view dir, std::string_view config_name, bool kxtr,
                       uint32_t& start, std::string& file);
// The DOS directory (ending in '\') of the link program "rxlink" (or "rxlink.exe") found
// along PATH (searched as "PATH", then "path"); empty when it is not found. Only
// absolute PATH entries inside the mapped drives are searched.
std::string rxlink_dir_find();
// Reads a configuration file's two lines: the loader name (a bare 8.3 name; its line end
// is cut, nothing else) and the start address (hexadecimal: leading blanks skipped, up to
// the first other character). 0 when the file cannot be read or the name is not a bare
// 8.3 name.
int boot_loader_config_read(std::string_view path, std::string& name, uint32_t& start);
// 1 when path is a regular file of plausible loader size.
int boot_loader_file_usable(std::string_view path);

// Sends the loader file to the radio (command 0x07 for a start address below 0x40000 on
// family 1 and 2 radios, otherwise 0x19; DTR off meanwhile) and waits while the radio
// takes it: (size / 65536 + 2) x 18 ticks. The radio's status (10 when taken).
LinkStatus ram_loader_download(Link& link, std::string_view file, uint32_t start,
                               LinkProgressFn fn = nullptr, void* context = nullptr);

// The KXTR ASIC's loader exchange, one step at a time.
enum KxtrStep : int16_t {
  KXTR_COM_INIT = -100,
  KXTR_ASIC_CONNECT = -101,
  KXTR_SET_BAUD = -102,
  KXTR_ASIC_START = -103,
  KXTR_LOAD_ASIC = -104,
  KXTR_READ_ASIC = -105,
};
struct KxtrState {
  uint32_t byte_timeout_ticks = 0;
  uint32_t baud = 9600;
  uint8_t extra = 0;  // the byte that followed the ASIC's 'e'
  int16_t step = KXTR_COM_INIT;
  LinkStatus result = LINK_OK;
};
constexpr uint32_t KXTR_CONNECT_TICKS = 100;
constexpr uint32_t KXTR_FAST_BAUD = 38400;
constexpr uint32_t KXTR_SLOW_BAUD = 9600;
constexpr LinkStatus KXTR_BAD_ANSWER = 80;
constexpr LinkStatus KXTR_BAD_CHECKSUM = 81;

// The state on the link's port (opened at 9600, 8N2, when the link has none yet).
LinkStatus kxtr_port_open(Link& link, KxtrState& st);
// Sends 0x40 until the ASIC answers 'e' (and one more byte) or timeout ticks pass (60);
// another answer is 80. Bytes of 0x80 and above count as nothing.
LinkStatus kxtr_asic_connect(Link& link, KxtrState& st, uint32_t timeout_ticks);
// Asks the ASIC for 38400 (exactly) or 9600, switches the port to it (8N2) and connects
// again.
LinkStatus kxtr_baud_set(Link& link, KxtrState& st, uint32_t rate);
// Loads the loader file into the ASIC: 54 / 51 when it is missing / cannot be opened,
// 80 when the ASIC does not take the load, 81 when it rejects the file.
LinkStatus kxtr_loader_load(Link& link, KxtrState& st, std::string_view file, uint32_t start);
// Starts the loaded code at start.
LinkStatus kxtr_asic_start(Link& link, KxtrState& st, uint32_t start);
void kxtr_port_close(Link& link, KxtrState& st);
