// The encryption data editor of QVRMAINT (90 two-digit hexadecimal fields) and the
// transfers of encryption data files to and from the radio.
#pragma once
#include <string>
#include <string_view>

struct FormDescriptor;

// The menu's handlers in Encryption Data mode, each given the selected name; 1.
int encryption_edit(std::string_view selected);          // F2
int encryption_new(std::string_view selected);           // F3
int encryption_read_dialog(std::string_view selected);   // F4
int encryption_write_dialog(std::string_view selected);  // F5

// Change/Edit File with encryption_file_load as the reader; 1 when a file was loaded.
int encryption_load_dialog(std::string_view selected);
// The editor's passes over the data, each ended by the Save File dialog. Returns 1.
int encryption_editor();
// The text fields from the data: two upper-case digits for each byte below count.
void encryption_bytes_to_fields();
// The data from the text fields: count is one past the last non-empty field; a field of
// one digit d gives d x 16, an empty field inside the count 0.
void encryption_fields_to_bytes();

// Radio transfers at a DOS path: 1 success, 0 failure (after the messages).
int encryption_read_radio(const std::string& path);
int encryption_write_radio(const std::string& path);
// The dialogs' F1 actions, given the file's base name: 1 success, 0 failure.
int encryption_read_dialog_action(const std::string& name);
int encryption_write_dialog_action(const std::string& name);

// The editor's form (tests).
FormDescriptor* encryption_form();
