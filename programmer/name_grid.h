// A grid of 70 name cells on a form showing the files of one kind in a directory, a page
// at a time: the main form's personalities, and the set lists' set files. PgDn and PgUp
// move by 70 names; exactly the cells that hold a name can be chosen (the first always).
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct FormDescriptor;

constexpr int NAME_GRID_CELLS = 70;

class NameGrid {
 public:
  NameGrid(FormDescriptor& form, int first_cell) : form_(form), first_cell_(first_cell) {}
  // Lists the directory and fills the cells with the page at the top (PgDn: the next
  // page, PgUp: the previous one, any other key: the same one, kept inside the list).
  // 1 when the page was filled, 0 when PgUp or PgDn could not move (nothing changes).
  int show(std::string_view dir, std::string_view ext, int key = 0);
  int top() const { return top_; }
  void reset() { top_ = 0; }
  // The names the last show found (base names, in listing order).
  const std::vector<std::string>& names() const { return names_; }

 private:
  FormDescriptor& form_;
  int first_cell_;
  int top_ = 0;
  std::vector<std::string> names_;
};
