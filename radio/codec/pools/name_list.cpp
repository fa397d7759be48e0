// Name lists: distinct 8-character names in order of first appearance.
#include <new>

#include "radio/codec/pools/pools.h"

std::string name_pad(std::string_view name) {
  // The NUL cut comes before the width cut, so characters after the NUL cannot reach the padded
  // name.
  const size_t end = name.find('\0');
  if (end != std::string_view::npos) name = name.substr(0, end);
  std::string padded(name.substr(0, NAME_WIDTH));
  padded.resize(NAME_WIDTH, ' ');
  return padded;
}

namespace {

// A name of blanks only is not empty here: it is stored as eight blanks and gets an index.
bool name_empty(std::string_view name) {
  return name.empty() || name[0] == '\0';
}

int find_padded(const NameList& list, const std::string& padded) {
  for (size_t i = 0; i < list.names.size(); ++i)
    if (list.names[i] == padded) return int(i);
  return -1;
}

}  // namespace

int name_list_find_or_add(NameList& list, std::string_view name) {
  if (name_empty(name)) return INDEX_NONE;
  std::string padded = name_pad(name);
  const int found = find_padded(list, padded);
  if (found >= 0) return found;
  // Tested after the search, so names already present are still found when the budget is spent.
  if (list.node_budget == 0) return -1;
  try {
    list.names.push_back(std::move(padded));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  // SIZE_MAX stands for no limit and is not counted down.
  if (list.node_budget != SIZE_MAX) --list.node_budget;
  return int(list.names.size()) - 1;
}

int name_list_find(const NameList& list, std::string_view name) {
  if (name_empty(name)) return INDEX_NONE;
  const int found = find_padded(list, name_pad(name));
  return found >= 0 ? found : INDEX_NONE;
}

std::string name_list_nth(const NameList& list, int index) {
  if (index < 0 || size_t(index) >= list.names.size()) return {};
  return list.names[size_t(index)];
}

int name_list_count(const NameList& list) {
  return int(list.names.size());
}

// The node budget is left as it is, so freeing names does not give back nodes already counted.
void name_list_free(NameList& list) {
  list.names.clear();
  list.names.shrink_to_fit();
}
