// The listing viewer's form, its row filling and its page and scroll keys.
#include "print/listing_viewer.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "platform/dosfs.h"
#include "shared/forms/engine.h"
#include "shared/forms/screen.h"

namespace {

// Shows a listing file in a form by reading it afresh for each position. Opening counts the line
// feeds, the first redraw fills the rows, and the form then calls the page and scroll handlers,
// which move top_line and redraw. All of them share one static state, because the form's callbacks
// carry no viewer data; only one viewer can therefore run at a time.
constexpr int MESSAGE_ATTR = 14;
constexpr size_t PATH_MAX_CHARS = 80;

ListingViewerState g_state;

// Bytes of a file read through a buffer; -1 at the end or on an error.
class ByteReader {
 public:
  explicit ByteReader(DosFile& f) : file_(f) {}
  int next() {
    if (pos_ == len_) {
      const long n = file_.read(buf_, sizeof buf_);
      if (n <= 0) return -1;
      len_ = static_cast<size_t>(n);
      pos_ = 0;
    }
    // The buffer is unsigned, so byte 0xFF comes back as 255 and cannot be taken for the end mark
    // -1.
    return buf_[pos_++];
  }

 private:
  DosFile& file_;
  uint8_t buf_[4096];
  size_t len_ = 0, pos_ = 0;
};

constexpr FieldDescriptor row_field(uint8_t row) {
  return {.flags = FIELD_DISPLAY_ONLY | FIELD_NOT_TYPED,
          .row = row,
          .col = 1,
          .width = VIEWER_COLS,
          .format = 'C',
          .attr1 = 6,
          .attr2 = 8};
}

// The rows must come first and in order, since the redraw writes row r into the buffer of
// g_fields[r]. The hint is bound to the state through its cell instead, and the last field exists
// to receive the scroll keys.
FieldDescriptor g_fields[] = {
    row_field(1),
    row_field(2),
    row_field(3),
    row_field(4),
    row_field(5),
    row_field(6),
    row_field(7),
    row_field(8),
    row_field(9),
    row_field(10),
    row_field(11),
    row_field(12),
    row_field(13),
    row_field(14),
    {.flags = FIELD_DISPLAY_ONLY,
     .row = 15,
     .col = 1,
     .width = VIEWER_HINT_MAX,
     .format = 'C',
     .attr1 = 1,
     .attr2 = 8,
     .cell = g_state.hint},
    {.flags = FIELD_NOT_TYPED | FIELD_CHECK_ON_FKEY,
     .row = 15,
     .col = 78,
     .width = 1,
     .format = 'C',
     .check = listing_viewer_scroll_keys},
};
static_assert(std::size(g_fields) == VIEWER_ROWS + 2);

const char* const LABELS[10] = {nullptr, nullptr, nullptr, nullptr,  nullptr,
                                nullptr, nullptr, nullptr, " Help ", " Back "};

// Field rows count from the form's top: field row 1 is screen row 6, and the hint in field row 15
// is screen row 20.
FormDescriptor g_form{.top = 5,
                      .left = 0,
                      .bottom = 20,
                      .right = 79,
                      .fields = g_fields,
                      .field_count = std::size(g_fields),
                      .key_labels = LABELS,
                      .help_file = "dspfile.hlp",
                      .form_callback = listing_viewer_page_keys};

// Returns 0 so that a handler can show its refusal and report the key as handled in one statement.
int say(const char* text) {
  message_box_curses(MESSAGE_ATTR, text, MSGBOX_WAIT);
  return 0;
}

// A row as it is shown: control bytes of the listing (CR, form feed, tab) as blanks.
void load_row(const char* cell, char* buffer) {
  size_t i = 0;
  for (; i < VIEWER_COLS && cell[i]; ++i) {
    // Without the unsigned conversion, bytes from 128 up could be negative where char is signed,
    // and line-drawing characters would turn into blanks.
    const unsigned char c = static_cast<unsigned char>(cell[i]);
    buffer[i] = c < 32 || c == 127 ? ' ' : cell[i];
  }
  buffer[i] = '\0';
}

// Rows from the reader's position, as the viewer lays them out.
void fill_rows(ByteReader& in, char rows[VIEWER_ROWS][VIEWER_COLS + 1]) {
  // The zero fill also supplies each row's terminator, as at most 78 of its 79 bytes are written.
  std::memset(rows, 0, sizeof(char) * VIEWER_ROWS * (VIEWER_COLS + 1));
  int r = 0, c = 0;
  for (int b; r < VIEWER_ROWS && (b = in.next()) >= 0;) {
    if (b == '\n') {
      ++r;
      // A full row wraps only when another byte arrives, so 77 characters and a CR fill a row and
      // the line feed ends it without an empty row after it. The inner check stops a wrap out of
      // the last row from writing past the array.
      c = 0;
    } else if (c == VIEWER_COLS) {
      if (++r < VIEWER_ROWS) {
        rows[r][0] = static_cast<char>(b);
        c = 1;
      }
    } else {
      rows[r][c++] = static_cast<char>(b);
    }
  }
}

}  // namespace

const ListingViewerState& listing_viewer_state() {
  return g_state;
}

const char* listing_viewer_hint(long top_line, long line_count) {
  // Tested first, so a listing without line feeds, where both positions are 0, gets this hint.
  if (top_line == 0) return "Active: [F10-Exit] [PG-DN] [SCROLL-DN]";
  if (top_line == line_count) return "Active: [F10-Exit] [PG-UP] [SCROLL-UP]";
  return "Active: [F10-Exit] [PG-UP] [PG-DN] [SCROLL-UP] [SCROLL-DN]";
}

int listing_viewer_redraw() {
  DosFile file;
  // Opening comes before any clearing, so a file that has vanished leaves the rows and hint
  // untouched.
  if (!file.open_read(g_state.path)) return say("Could not open file.");
  form_clear_values(&g_form);
  ByteReader in(file);
  // Positions count line feeds, not screen rows: a 100-character line takes two rows but is passed
  // in one step.
  for (long seen = 0; seen < g_state.top_line;) {
    const int b = in.next();
    if (b < 0) break;
    if (b == '\n') ++seen;
  }
  fill_rows(in, g_state.rows);
  std::snprintf(g_state.hint, sizeof g_state.hint, "%s",
                listing_viewer_hint(g_state.top_line, g_state.line_count));
  for (int r = 0; r < VIEWER_ROWS; ++r) load_row(g_state.rows[r], g_fields[r].buffer);
  form_load_values(&g_form);
  form_draw(&g_form);
  return 1;
}

int listing_viewer_page_keys(char*, int key, FormDescriptor*, int) {
  long& top = g_state.top_line;
  if (key == KEY_PGUP) {
    if (top < 1) return say("Can not Page Up.");
    // A page moves 13 of the 14 rows, keeping one in view. From 20 it goes to 7; from 13 or less
    // it goes to 0.
    top = top < VIEWER_ROWS ? 0 : top - VIEWER_PAGE_STEP;
    listing_viewer_redraw();
    return 0;
  }
  if (key == KEY_PGDN) {
    if (top == g_state.line_count) return say("Can not Page Down.");
    // Held at the end: with 30 lines, 26 + 13 gives 30.
    top = top + VIEWER_PAGE_STEP > g_state.line_count ? g_state.line_count : top + VIEWER_PAGE_STEP;
    listing_viewer_redraw();
    return 0;
  }
  return 1;
}

int listing_viewer_scroll_keys(Window*, void*, char*, int key, int) {
  long& top = g_state.top_line;
  if (key == KEY_UP) {
    if (top > 0) {
      --top;
      listing_viewer_redraw();
    } else {
      say("Can not scroll Up.");
    }
    return 0;
  }
  if (key == KEY_DOWN) {
    if (top == g_state.line_count) {
      say("Can not scroll Down.");
    } else {
      ++top;
      listing_viewer_redraw();
    }
    return 0;
  }
  return 1;
}

int listing_viewer(std::string_view listing_path) {
  // Copied because every redraw opens the file again by this path.
  g_state.path.assign(listing_path.substr(0, PATH_MAX_CHARS));
  g_state.top_line = 0;
  g_state.line_count = 0;
  std::memset(g_state.rows, 0, sizeof g_state.rows);
  g_state.hint[0] = '\0';
  {
    // This block ends the file object's life before the form opens; each redraw uses its own.
    DosFile file;
    if (!file.open_read(g_state.path)) return say("Could not open file.");
    ByteReader in(file);
    for (int b; (b = in.next()) >= 0;)
      if (b == '\n') ++g_state.line_count;
  }
  if (form_open(&g_form)) {
    listing_viewer_redraw();
    form_get(&g_form, 0);
    form_close(&g_form);
  }
  return 1;
}
