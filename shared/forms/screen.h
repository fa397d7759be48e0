// The screen layer: the 80x25 text screen, its windows, attributes, frames, the title
// window and key bar that every interactive program shows, and the message box.
//
// Coordinates are rows 0..24 and columns 0..79 of the screen; inside a window they count
// from the window's top-left cell. Every write is clipped to its window and nothing wraps
// or scrolls. Texts are written literally: code page 437 bytes, '%' shown as '%'.
//
// Windows are drawn off screen; window_copy_to_screen puts one onto the standard screen
// and window_refresh also shows the standard screen on the terminal.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class ScreenBackend;
struct Window;
struct FormDescriptor;

constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLS = 80;

// ---- start and end ----------------------------------------------------------------------
constexpr int SCREEN_MODE_COLOUR = 3;  // 80x25 colour
constexpr int SCREEN_MODE_MONO = 7;    // monochrome (/MONO)

// Starts the screen on the terminal of standard input and output. 0 with a message on
// standard error when there is no terminal, it cannot be started, or it is smaller than
// 80x25 (the program then ends with exit status 1). A terminal without colours, or
// SCREEN_MODE_MONO, gives the monochrome rule.
int screen_start(int mode = SCREEN_MODE_COLOUR);
// Starts the screen on a given back-end (tests, the fake screen). 0 when it is smaller
// than 80x25; screen_last_error() says why.
int screen_start_on(std::unique_ptr<ScreenBackend> backend, int mode = SCREEN_MODE_COLOUR);
// Deletes every window of the layer, restores the terminal and the direct-video page.
void screen_end();
// screen_start (unless a screen is active) and the title and key-bar windows; 0 when
// any of it fails, and the program ends.
int screen_windows_create(int mode = SCREEN_MODE_COLOUR);
int screen_active();
int screen_is_monochrome();
const std::string& screen_last_error();

// The standard screen (what the terminal shows), the spare screen (the message box's
// save area), and the two fixed windows (null until screen_windows_create).
Window* standard_screen();
Window* spare_screen();
Window* title_window();
Window* key_bar_window();

// ---- keys, beep, cursor -----------------------------------------------------------------
// One BIOS keyboard word from the terminal; -1 when the input has ended.
int screen_read_key();
// True when the last key read found the input ended.
int screen_input_ended();
void screen_beep();
// 1 the block cursor, 0 the normal one.
void screen_cursor_shape(int shape);
// Shows the standard screen on the terminal.
void screen_update();
// Leaves the screen while a child program runs (the terminal in its normal modes), and
// comes back to it, drawing the whole standard screen again.
void screen_suspend();
void screen_resume();

// ---- windows ----------------------------------------------------------------------------
// A window of bottom - top + 1 rows and right - left + 1 columns at (top, left), blank in
// attribute 0, cursor at its home; null when it does not fit the 80x25 screen.
Window* window_from_corners(int top, int bottom, int left, int right);
void window_delete(Window* w);
int window_rows(const Window* w);
int window_cols(const Window* w);
int window_top(const Window* w);
int window_left(const Window* w);
// The scroll hook: windows never scroll. Returns 1.
int screen_no_scroll(Window* w);
// Sets the window's current attribute; in monochrome an attribute with any background
// bit (0x70) becomes 0x70.
void window_set_attr(Window* w, int attr);
void window_move(Window* w, int row, int col);
// Blanks the whole window in attribute 0.
void window_erase(Window* w);
// Writes one character or a text at the cursor / at (row, col) in the current attribute;
// the cursor ends after the text.
void window_put_char(Window* w, uint8_t ch);
void window_put_text(Window* w, std::string_view text);
// The plain text writer: sets attr, writes text literally at (row, col), sets attribute 0.
// Returns 1 when (row, col) lies in the window, else 0 (nothing written).
int window_write_at(Window* w, int attr, int row, int col, std::string_view text);
// As window_write_at with printf formatting (at most 161 characters). The format must be
// a constant: text from files or the operator goes through window_write_at.
int window_printf_at(Window* w, int attr, int row, int col, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
// Copies the cells of one window onto another where they overlap on the screen.
void window_copy(const Window* from, Window* to);
void window_copy_to_screen(const Window* w);
// window_copy_to_screen, then the terminal shows it with the cursor at w's cursor.
void window_refresh(Window* w);
// The character and attribute of a cell (tests, and code that saves parts of a window).
uint8_t window_char_at(const Window* w, int row, int col);
uint8_t window_attr_at(const Window* w, int row, int col);

// ---- frames -------------------------------------------------------------------------------
constexpr int FRAME_SINGLE = 0;
constexpr int FRAME_DOUBLE = 1;
// Code page 437 box characters.
struct FrameGlyphs {
  uint8_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};
constexpr FrameGlyphs FRAME_GLYPHS_SINGLE{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr FrameGlyphs FRAME_GLYPHS_DOUBLE{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};

// A frame on rows top..bottom and columns left..right of the window; style FRAME_DOUBLE
// or any other value for single. The right side is drawn only when right is at least 1
// and inside the window. Attribute reset to 0 afterwards.
void draw_frame(Window* w, int attr, int style, int top, int bottom, int left, int right);
void frame_top_edge(Window* w, const FrameGlyphs& g, int row, int left, int right);
void frame_sides(Window* w, const FrameGlyphs& g, int top, int bottom, int left, int right);
void frame_bottom_edge(Window* w, const FrameGlyphs& g, int row, int left, int right);
// A divider on one row: left_end at column left, then for columns left + 1 .. right the
// tee at each column of the ascending tee_columns and fill elsewhere, then right_end
// (at column right + 1). Attribute reset to 0.
void frame_divider(Window* w, int attr, uint8_t fill, uint8_t left_end, uint8_t right_end,
                   uint8_t tee, int row, int left, int right, std::span<const int> tee_columns);

// ---- title, key bar, message box -----------------------------------------------------------
// Erases the title window and draws its frames, the maker text (row 0, column 2), the
// title centred on row 2, the left text (row 2, column 5) and the part number ending at
// column 74; copies it onto the standard screen.
void title_window_draw(Window* w, std::string_view maker, std::string_view title,
                       std::string_view left_text, std::string_view part_number);
// One F-key cell (codes KEY_F1 .. -61) with its 6-character label; null or empty shows
// 6 blanks in attribute 0.
void key_label_draw(Window* w, int key_code, const char* label);
// The ten cells with the form's labels and the help hint; copies the window onto the
// standard screen.
void key_bar_draw(Window* w, const FormDescriptor* form);
inline constexpr const char* KEY_BAR_HINT = "Press F9 for field help, Shift F9 for window help";

constexpr int MSGBOX_WAIT = 0;      // beep, "Press enter to continue.", waits for a key
constexpr int MSGBOX_STAND_BY = 1;  // any type other than 0, 2, 3: no beep, no wait
constexpr int MSGBOX_CHOICE = 2;    // beep, "Please enter choice."; the caller reads keys
constexpr int MSGBOX_YES_NO = 3;    // beep, the Y/N prompt; the caller reads keys
// The box on rows 10..16 (10..17 with a second line), columns 10..70. An empty line2 is
// no second line. Returns 1, or 0 when the box could not be shown. Without an active
// screen the lines go to standard error and nothing waits.
int message_box_curses(int attr, std::string_view line1, int type, std::string_view line2 = {});
// The same box with a question of the caller's own on the prompt row (centred, with a
// beep); the caller reads the answer. Without an active screen the lines and the
// question go to standard error.
int message_box_question(int attr, std::string_view line1, std::string_view line2,
                         const char* question);
