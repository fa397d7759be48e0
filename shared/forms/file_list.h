// The file-list menu: a grid of 70 name cells on a menu form that shows the files of one
// kind in a directory, sorted by name, a page at a time. The list holds files only:
// valid 8.3 names of regular files as the DOS file layer lists them, upper-cased, each
// shown without its extension; no subdirectories and no drive entries.
//
// A program's menu form has 70 consecutive name fields from field index first_cell on,
// each FIELD_NOT_TYPED, 'C' and 8 wide, bound to a cell of 9 bytes. file_list_refresh
// points the module at the form, directory and extension and shows the first page;
// file_list_show is the form's form_callback, so PgUp and PgDn page through the list.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "shared/forms/form.h"

constexpr int FILE_LIST_PAGE = 70;         // name cells on a page
constexpr size_t FILE_LIST_NAME_MAX = 13;  // a node's name without its terminator

// One listed file: its name cut at the first '.'. The list starts with a head node named
// "__NULL__", which is not a file.
struct FileListEntry {
  char name[FILE_LIST_NAME_MAX + 1] = {};
  FileListEntry* next = nullptr;
  FileListEntry* prev = nullptr;
};

// The pattern of a directory and extension: the directory, "*." when it ends in '\' and
// "\*." otherwise, the extension (C:\ and TRK give C:\*.TRK, C:\DATA gives C:\DATA\*.TRK).
std::string file_list_pattern(std::string_view dir, std::string_view ext);

// Builds the sorted list of the files that match a pattern (any earlier list is freed
// first). 0 when the directory cannot be read (the list is then the head alone) or the
// head cannot be allocated. When a node cannot be allocated, listing stops there and the
// list keeps the names built so far.
int file_list_build(std::string_view pattern);
// The list built last (the head node), or null.
const FileListEntry* file_list_head();
// The names in the list (the head not counted).
int file_list_count();
// Frees every node, the head included.
void file_list_free();

// Fills the menu's name cells with the page at the current top (PgDn: the next page,
// PgUp: the previous one, any other key: the same one), from a fresh list. Exactly the
// cells that hold a name are editable; the first cell always is. Returns 1 when the page
// was filled, 0 when PgUp or PgDn could not move (or no menu was set up). The form and
// index arguments are those of a form callback; the menu is the one of file_list_refresh.
int file_list_show(char* buffer, int key, FormDescriptor* form, int index);
// Sets the menu (its form, the field index of its first name cell, the directory and
// extension), goes back to the first page and shows it. 0 when the form lacks the 70
// name fields from first_cell on.
int file_list_refresh(FormDescriptor* form, int first_cell, std::string_view dir,
                      std::string_view ext);
// The index of the first name shown (0 after a refresh).
int file_list_top();

// For tests of running out of memory: at most this many more nodes can be allocated
// (the head included); negative, the default, means no limit.
void file_list_limit_nodes(long nodes);
