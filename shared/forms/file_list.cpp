// The file-list menu: the sorted list of one directory's files of one kind, and the page
// of it that the menu form's name cells show.
#include "shared/forms/file_list.h"

#include <cstring>
#include <new>
#include <vector>

#include "platform/dosfs.h"
#include "shared/forms/engine.h"

namespace {

constexpr const char* HEAD_NAME = "__NULL__";

struct ListState {
  FileListEntry* head = nullptr;
  FileListEntry* tail = nullptr;
  long node_limit = -1;
};

struct MenuState {
  FormDescriptor* form = nullptr;
  int first_cell = 0;
  int top = 0;
  std::string pattern;
};

ListState g_list;
MenuState g_menu;

FileListEntry* new_node(std::string_view name) {
  if (g_list.node_limit == 0) return nullptr;
  FileListEntry* node = new (std::nothrow) FileListEntry;
  if (node == nullptr) return nullptr;
  if (g_list.node_limit > 0) --g_list.node_limit;
  const size_t n = name.size() < FILE_LIST_NAME_MAX ? name.size() : FILE_LIST_NAME_MAX;
  std::memcpy(node->name, name.data(), n);
  node->name[n] = '\0';
  return node;
}

// Links a node in ascending byte order of the names; an equal name goes after the ones
// already listed. The search starts at the tail, so names that arrive in order cost one
// comparison each.
void insert_sorted(FileListEntry* node) {
  FileListEntry* after = g_list.tail;
  while (after != g_list.head && std::strcmp(after->name, node->name) > 0) after = after->prev;
  node->prev = after;
  node->next = after->next;
  if (after->next) after->next->prev = node;
  after->next = node;
  if (g_list.tail == after) g_list.tail = node;
}

// The directory and extension of a pattern made by file_list_pattern.
void split_pattern(std::string_view pattern, std::string& dir, std::string& ext) {
  const size_t slash = pattern.rfind('\\');
  std::string_view file = pattern;
  if (slash == std::string_view::npos) {
    dir = ".";
  } else {
    dir = pattern.substr(0, slash);
    if (dir.empty() || dir.back() == ':') dir.push_back('\\');  // a drive root
    file = pattern.substr(slash + 1);
  }
  const size_t dot = file.find('.');
  ext = dot == std::string_view::npos ? std::string(file) : std::string(file.substr(dot + 1));
}

FieldDescriptor& name_field(int i) {
  return g_menu.form->fields[g_menu.first_cell + i];
}

// Every name cell emptied, then the page's names put in.
int fill_cells() {
  for (int i = 0; i < FILE_LIST_PAGE; ++i) {
    FieldDescriptor& f = name_field(i);
    if (f.cell) std::memset(f.cell, 0, f.width);
  }
  int skipped = 0, k = 0;
  for (const FileListEntry* e = g_list.head ? g_list.head->next : nullptr; e && k < FILE_LIST_PAGE;
       e = e->next) {
    if (skipped < g_menu.top) {
      ++skipped;
      continue;
    }
    FieldDescriptor& f = name_field(k++);
    if (f.cell) {
      const size_t n = strnlen(e->name, f.width);
      std::memcpy(f.cell, e->name, n);
    }
  }
  return k;
}

}  // namespace

std::string file_list_pattern(std::string_view dir, std::string_view ext) {
  std::string pattern(dir);
  pattern += !dir.empty() && dir.back() == '\\' ? "*." : "\\*.";
  pattern += ext;
  return pattern;
}

int file_list_build(std::string_view pattern) {
  file_list_free();
  g_list.head = g_list.tail = new_node(HEAD_NAME);
  if (g_list.head == nullptr) return 0;
  std::string dir, ext;
  split_pattern(pattern, dir, ext);
  std::vector<std::string> names;
  if (!dosfs_list(dir, ext, names)) return 0;
  for (const std::string& name : names) {
    FileListEntry* node = new_node(std::string_view(name).substr(0, name.find('.')));
    if (node == nullptr) break;  // out of memory: the list keeps what was built
    insert_sorted(node);
  }
  return 1;
}

const FileListEntry* file_list_head() {
  return g_list.head;
}

int file_list_count() {
  int n = 0;
  for (const FileListEntry* e = g_list.head ? g_list.head->next : nullptr; e; e = e->next) ++n;
  return n;
}

void file_list_free() {
  FileListEntry* e = g_list.head;
  while (e) {
    FileListEntry* next = e->next;
    delete e;
    e = next;
  }
  g_list.head = g_list.tail = nullptr;
}

int file_list_show(char*, int key, FormDescriptor*, int) {
  if (g_menu.form == nullptr) return 0;
  file_list_build(g_menu.pattern);
  const int n = file_list_count();
  if (key == KEY_PGDN) {
    if (g_menu.top + FILE_LIST_PAGE >= n) {
      file_list_free();
      return 0;
    }
    g_menu.top += FILE_LIST_PAGE;
  } else if (key == KEY_PGUP) {
    if (g_menu.top < FILE_LIST_PAGE) {
      file_list_free();
      return 0;
    }
    g_menu.top -= FILE_LIST_PAGE;
  }
  FormDescriptor* form = g_menu.form;
  form_clear_values(form);
  int k = fill_cells();
  file_list_free();
  if (k == 0) k = 1;  // one empty cell stays selectable
  for (int i = 1; i < FILE_LIST_PAGE; ++i) {
    FieldDescriptor& f = name_field(i);
    if (i < k)
      f.flags = static_cast<uint8_t>(f.flags & ~FIELD_DISPLAY_ONLY);
    else
      f.flags = static_cast<uint8_t>(f.flags | FIELD_DISPLAY_ONLY);
  }
  form_load_values(form);
  form_draw(form);
  return 1;
}

int file_list_refresh(FormDescriptor* form, int first_cell, std::string_view dir,
                      std::string_view ext) {
  if (form == nullptr || form->fields == nullptr || first_cell < 0 ||
      first_cell + FILE_LIST_PAGE > form->field_count) {
    g_menu = MenuState{};
    return 0;
  }
  g_menu.form = form;
  g_menu.first_cell = first_cell;
  g_menu.top = 0;
  g_menu.pattern = file_list_pattern(dir, ext);
  return file_list_show(nullptr, 0, form, 0);
}

int file_list_top() {
  return g_menu.top;
}

void file_list_limit_nodes(long nodes) {
  g_list.node_limit = nodes;
}
