// MAINT30, the maintenance utility of the 3.0 generation: every operation reads from the
// radio into a temporary file of the current directory, shows it, and writes it back
// only after the operator agrees. It talks through the 3.0 link.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "maint/link_v3.h"

struct MaintProgramV3 {
  std::string program_dir;       // DOS form, no trailing backslash
  std::string start_dir;         // current directory at start (at most 80 characters)
  std::string help_dir;          // program_dir + "\HELP"
  std::string settings_path;     // program_dir + "\OVRLAY.OVR"
  int port_index = 0;            // COM1 = 0
  uint32_t baud = 0;             // remembered for the connects of a session
  bool progress_header = false;  // the radio-code progress heading has been shown
  RadioInfoBlock info;           // what the last session read
  RadioStatusBlockV3 status;
};
MaintProgramV3& maint_program_v3();
void maint_program_reset_v3();

// How a session's link is opened: link_open_v3 on COM<port index + 1> by default; tests
// install one that opens it on an in-process line.
using MaintLinkOpenerV3 = LinkStatus (*)(LinkV3& link, int com, uint16_t packet_size,
                                         uint32_t baud);
void maint_link_opener_install_v3(MaintLinkOpenerV3 opener);

// ---- session ----------------------------------------------------------------------------
// The link stays open whatever the result; the caller closes it with link_close_v3.
int radio_session_open_v3(LinkV3& l, int port_index, uint16_t packet_size, uint32_t baud);
int radio_connect_v3(LinkV3& l);
int radio_status_check_v3(LinkV3& l);
int radio_info_step_v3(LinkV3& l);
// Asks the operator, then writes the special radio code (QVR.ROM for HW board code 1,
// TAVEN.ROM otherwise). 1 written; 0 refused (N, end of input) or failed.
int special_code_flash_v3(LinkV3& l);
// The special code file for a HW board code.
std::string special_code_path_v3(uint8_t board_code);
void link_status_message_show_v3(LinkStatus s);

// ---- status screen -----------------------------------------------------------------------
struct RadioStatusTextsV3 {
  std::string radio_type, flash_id, icp_group, rom_group, icp_version, rom_version, icp_revision,
      rom_revision, board, rf_board, flash_size, ctrl_board, ram_size, encrypted;
};
RadioStatusTextsV3 radio_status_texts_v3(const RadioInfoBlock& info, const RadioStatusBlockV3& st);
const char* radio_type_text_v3(uint8_t letter);
int radio_status_show_v3();

// ---- tracking -----------------------------------------------------------------------------
// The record as read from the radio: its first 72 bytes are edited and written back; the
// bytes behind them (power rows 3 and on, when the radio's record has them) are kept
// only to show those rows and to bring the checksum up to date.
constexpr size_t TRACKING_ROW_COUNT_V3 = 8;  // record byte: power rows in the radio's record
constexpr size_t TRACKING_ROWS_V3 = 2;       // power rows inside the 72 bytes
struct TrackingValuesV3 {
  std::array<uint8_t, TRACKING_MAX_V3> record{};
  size_t record_length = 0;  // bytes of it read from TRACK.TMP
  uint8_t version = 0, length = 0;
  double tx_start = 0, tx_end = 0, rx_start = 0, rx_end = 0;
  uint8_t voice_deviation = 0, data_deviation = 0;  // record bytes 43 and 44
  std::array<uint8_t, 5> squelch{}, tx_deviation{}, ta_tx_deviation{};
  char radio_type[11] = {};
};
struct PowerRowV3 {
  uint16_t watts = 0;
  std::array<uint8_t, 5> tx_power{}, ta_tx_power{};
};
constexpr int POWER_ROWS_V3 = 20;
extern TrackingValuesV3 g_tracking_values_v3;
extern std::array<PowerRowV3, POWER_ROWS_V3> g_power_rows_v3;
inline TrackingValuesV3& tracking_values_v3() {
  return g_tracking_values_v3;
}
inline std::array<PowerRowV3, POWER_ROWS_V3>& power_rows_v3() {
  return g_power_rows_v3;
}

double packed_freq_to_double_v3(const uint8_t bytes[4]);
void double_to_packed_freq_v3(double hz, uint8_t out[4]);
void tracking_clear_v3();
int tracking_load_unpack_v3();
int tracking_pack_save_v3();
int tracking_read_radio_v3(std::string_view file);
int tracking_write_radio_v3(std::string_view file);
// Brings the record's checksum up to date over its head and every power row the radio's
// record declares (those behind the 72 bytes as read).
void tracking_checksum_update_v3();
// The Power Level pages (F1 "TX Pwr" on the tracking form, F1 " More " on page 1):
// 1 shown, 0 refused after the message.
int power_level_form_v3();
int power_level_more_v3();

constexpr std::string_view TRACK_FILE_V3 = "TRACK.TMP";
constexpr std::string_view ENCRYPT_FILE_V3 = "ENCRYPT.TMP";
// Writes a temporary file of the current directory afresh: the old one is removed, the
// new one created exclusively with mode 0600. 0 when it cannot be created or written.
int maint_temp_write_v3(std::string_view name, const uint8_t* data, size_t n);

// ---- encryption -----------------------------------------------------------------------------
constexpr int ENCRYPTION_BYTES_V3 = 90;
struct EncryptionDataV3 {
  std::array<uint8_t, ENCRYPTION_BYTES_V3> bytes{};
  size_t count = 0;
};
EncryptionDataV3& encryption_data_v3();
char hex_digit_char_v3(int value);
int hex_char_value_v3(char c);
int encryption_hex_check_v3(const char* text);  // 1 accepted
void encryption_bytes_to_fields_v3();
void encryption_fields_to_bytes_v3();
void encryption_fields_enable_v3();
int encryption_fetch_v3();
int encryption_send_v3();
int encryption_screen_v3();

// ---- program ---------------------------------------------------------------------------------
void maint_title_draw_v3(const char* left_text, const char* screen_code);
// The answer to a Y/N question: 1 for Y or y, 0 for N or n and at the end of the input.
int choice_yes_v3();
int maint_setup_paths_v3();
int maint_main_v3(int argc, char** argv);
int tracking_screen_v3();
