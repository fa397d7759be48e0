// Small routines every program of the current edition links: the direct-video message
// box, screen and cursor primitives, the DOS file-name check, path building, the CRC-16,
// hexadecimal text, the beep and delay, string helpers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// ---- screen and messages ---------------------------------------------------------------
// Message box types.
constexpr int MSG_STANDBY = 0;  // "Please Stand By."; returns at once
constexpr int MSG_WAIT = 1;     // "Press Enter to Continue."; waits for one key
constexpr int MSG_CHOICE = 2;   // "Please Enter Choice."; returns at once

// Draws the box over the screen (rows 10..17, columns 10..70) through the video page.
// Type 1 waits for one key and returns it (a BIOS key word; Enter when nobody can answer);
// other types return 0 at once. Lines longer than 60 characters are clipped in the box.
// When the video page is not interactive the lines go to standard error instead.
int message_box(int type, std::string_view line1, std::string_view line2 = {});
// Where message boxes go: a sink lets a caller (the image codec, a test) take them.
using MessageSink = int (*)(int type, std::string_view line1, std::string_view line2);
// The direct-video box itself, usable as a MessageSink.
int message_box_sink(int type, std::string_view line1, std::string_view line2);
// Reads one key for a Y/N question after a type-2 box: returns 'Y' or 'N' (N at end of
// input and when nobody can answer).
int message_yes_no();

void screen_segment_detect();
void screen_write_string(std::string_view text, uint8_t attr, int row, int col);
void screen_clear();
void cursor_shape_set(int shape);
void speaker_beep();
// Waits at least n hundredths of a second (n below 12 is raised to 12); returns the
// hundredths actually waited.
uint32_t delay_centiseconds(uint32_t n);

// ---- files and paths --------------------------------------------------------------------
// 1 valid; 0 after a waiting message box naming the fault.
int file_name_check(std::string_view text);
// The same check with the message given to a sink instead of the direct-video box.
int file_name_check_to(std::string_view text, MessageSink sink);
// A file-name check for names that come from outside and become part of a path: the
// name must pass file_name_check and be a bare base name (no '\', '/' or ':').
int file_base_name_check(std::string_view text, MessageSink sink = message_box_sink);
// out := directory + '\' (unless it ends in one) + name + '.' + extension. A directory
// shorter than 2 characters leaves out unchanged.
void path_build(std::string& out, std::string_view dir, std::string_view name,
                std::string_view ext);
// The program directory in DOS form, from /proc/self/exe (argv[0] is not used on this
// system). 1, or 0 when it cannot be expressed (with a message box).
int program_dir_from_argv0(const char* const* argv, std::string& out);

// ---- checks and codes --------------------------------------------------------------------
// CRC-16/X.25 (reflected 0x8408, complemented in and out). crc 0 starts; passing a
// previous result continues over the next block.
uint16_t crc16_update(const uint8_t* data, size_t count, uint16_t crc);

// Signalling ID word (4 bytes).
uint8_t id_word_build(uint8_t word[4], unsigned id, int flag, int call_type);
uint8_t id_word_check_bits(const uint8_t word[4]);
unsigned id_word_parse(const uint8_t word[4], int call_type);

char hex_digit_char(int n);
int hex_char_value(char c);
uint16_t hex_parse(std::string_view text);
int power_of_two_log2(unsigned n);

// The partner of a digital Tonelock code when band_plan_flag is set; 1 when clear;
// 0 for an unknown code.
unsigned digital_code_partner(unsigned code, int band_plan_flag);
// The pair table (315 pairs then the 0 terminator).
constexpr int DIGITAL_PARTNER_COUNT = 316;
extern const uint16_t DIGITAL_CODES[DIGITAL_PARTNER_COUNT];
extern const uint16_t DIGITAL_PARTNERS[DIGITAL_PARTNER_COUNT];

// ---- strings -------------------------------------------------------------------------------
int trim_trailing_blanks(std::string& text);
void trim_leading_blanks(std::string& text);
int is_all_digits(std::string_view text);
int string_equal(std::string_view a, std::string_view b);
int string_index_in_table(std::string_view text, int n, const char* const* table);
int mem_zero(void* buffer, size_t n);
// Text of a fixed-width field: the bytes up to the first NUL or the width, whichever
// comes first.
std::string fixed_text(const uint8_t* field, size_t width);
// Writes text into a fixed-width field: cut to width - 1 bytes, NUL-terminated, the rest
// zero-filled.
void fixed_text_set(uint8_t* field, size_t width, std::string_view text);
// A form's text cell of `size` bytes: text cut to size - 1 characters, the rest NUL.
void fixed_cell_set(char* cell, size_t size, std::string_view text);
template <size_t N>
void fixed_cell_set(char (&cell)[N], std::string_view text) {
  fixed_cell_set(cell, N, text);
}
// The text of a cell: its characters up to the first NUL, at most `width` of them.
std::string fixed_cell_text(const char* cell, size_t width);
// Locale-independent number formatting ("%.4f" and the like always with a period).
std::string format_fixed(double value, int decimals);

// ---- bands ---------------------------------------------------------------------------------
struct BandLimits {
  int kind = 0;   // 0 800/900 MHz, 1 VHF/UHF, 2 low band
  int index = 0;  // band index
  double tx_low = 0, tx_high = 0, rx_low = 0, rx_high = 0;
};
// Fills out from the band table; a code without an entry leaves out unchanged and
// returns 0.
int band_limits(int code, BandLimits& out);
constexpr int BAND_LIST_COUNT = 15;
extern const int BAND_LIST[BAND_LIST_COUNT];
int band_list_index(int code);
int frequency_band_index(double mhz, int band_plan_flag);
int frequency_is_step_multiple(double frequency, double step);
