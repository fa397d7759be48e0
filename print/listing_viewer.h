// The listing viewer: a listing file shown 14 rows of 78 columns at a time, paged with
// PgUp and PgDn and scrolled with Up and Down until F10 or Esc. The file is read again
// from its start for every redraw; only the rows on screen are kept.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/forms/form.h"

constexpr int VIEWER_ROWS = 14;
constexpr int VIEWER_COLS = 78;
constexpr int VIEWER_PAGE_STEP = 13;
constexpr size_t VIEWER_HINT_MAX = 60;

struct ListingViewerState {
  std::string path;     // the listing (a DOS path)
  long line_count = 0;  // line feeds in the file, counted when the viewer opened
  long top_line = 0;    // the listing line in the first row, 0..line_count
  // The rows as read: up to 78 bytes each, NUL-filled. Carriage returns, form feeds and
  // tabs are kept here and shown as blanks.
  char rows[VIEWER_ROWS][VIEWER_COLS + 1] = {};
  char hint[VIEWER_HINT_MAX + 1] = {};
};
const ListingViewerState& listing_viewer_state();

// Shows the listing until F10 or Esc. 1 shown; 0 after "Could not open file.".
int listing_viewer(std::string_view listing_path);
// Reads the rows from top_line and draws them with the hint. 1, or 0 after "Could not
// open file." (the rows stay as they were).
int listing_viewer_redraw();
// The form callback: PgUp and PgDn (handled or refused) give 0, any other key 1.
int listing_viewer_page_keys(char* buffer, int key, FormDescriptor* form, int index);
// The key field's check: Up and Down (handled or refused) give 0, any other key 1.
int listing_viewer_scroll_keys(Window* window, void* cell, char* buffer, int key, int index);

// The hint for a position.
const char* listing_viewer_hint(long top_line, long line_count);
