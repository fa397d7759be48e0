// The two file dialogs of QVRMAINT's editors: Save File, shown each time an editor's form
// is left, and Change/Edit File, which chooses the file an editor loads.
#pragma once
#include <string>
#include <string_view>

// What maint_save_dispatch saves.
constexpr int SAVE_KIND_TRACKING = 9;
constexpr int SAVE_KIND_ENCRYPTION = 10;

// Saves the editor's data to a DOS path: tracking data (kind 9) or encryption data (kind
// 10). 1 saved, 0 not (after the writer's message).
int maint_save_dispatch(int kind, std::string_view path);

// Save File: F1 saves under the name typed (asking before an existing file is replaced),
// F2 leaves without saving, F10 goes back. name is the editor's file name, offered in the
// field and updated to the name saved. 1: leave the editor; 0: return to it.
int file_save_dialog(std::string& name, std::string_view dir, std::string_view ext, int kind);

// Loads the file at a DOS path into an editor; 1 when loaded.
using FileReader = int (*)(std::string_view path);

// Change/Edit File: offers the menu's selected name; F1 builds the path in the current
// mode's directory and extension, remembers the name in file_name and calls the reader,
// ending with 1 when it succeeds (staying open when not); F2 and F10 end with 0.
int file_edit_dialog(std::string_view selected, std::string& file_name, FileReader reader);

// The question shown before an existing file is replaced.
inline constexpr const char* FILE_EXISTS_QUESTION =
    "File exists. Press 'Y' to overwrite, 'N' to quit.";
