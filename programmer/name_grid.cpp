/*
 * Lists the directory afresh on each call, moves top_ by whole pages, then rewrites the cells and
 * their display-only flags to match. A refused PgUp or PgDn returns before names_, the cells or
 * the flags are touched.
 */
#include "programmer/name_grid.h"

#include <cstring>

#include "platform/dosfs.h"
#include "shared/forms/engine.h"
#include "shared/forms/form.h"

int NameGrid::show(std::string_view dir, std::string_view ext, int key) {
  std::vector<std::string> files;
  dosfs_list(dir, ext, files);
  const int n = static_cast<int>(files.size());
  if (key == KEY_PGDN) {
    // With 140 files the page at 70 is the last, since 70 + 70 >= 140; with 141 one more step is
    // allowed.
    if (top_ + NAME_GRID_CELLS >= n) return 0;
    top_ += NAME_GRID_CELLS;
  } else if (key == KEY_PGUP) {
    if (top_ < NAME_GRID_CELLS) return 0;
    top_ -= NAME_GRID_CELLS;
  }
  while (top_ > 0 && top_ >= n) top_ -= NAME_GRID_CELLS;  // the list got shorter
  if (top_ < 0) top_ = 0;
  names_.clear();
  for (const std::string& f : files) names_.push_back(f.substr(0, f.find('.')));

  form_clear_values(&form_);
  form_load_values(&form_);
  int shown = 0;
  for (int i = 0; i < NAME_GRID_CELLS; ++i) {
    FieldDescriptor& cell = form_.fields[first_cell_ + i];
    const int k = top_ + i;
    if (k < n) {
      std::strncpy(cell.buffer, names_[size_t(k)].substr(0, 8).c_str(), FIELD_WIDTH_MAX);
      ++shown;
    }
    const bool choosable = i == 0 || k < n;
    cell.flags = static_cast<uint8_t>(choosable ? cell.flags & ~FIELD_DISPLAY_ONLY
                                                : cell.flags | FIELD_DISPLAY_ONLY);
  }
  return 1;
}
