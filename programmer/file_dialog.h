// The one file dialog of TRAXO3: "Change/Edit File", "Delete File", "Save  File" and
// "Store File" share its layout (F1 " Yes  ", F2 "  No  ", F9 " Help ", F10 " Back ", one
// file-name field of 8 characters) and differ only in the texts of their table rows.
#pragma once
#include <string>

struct FormDescriptor;

enum class FileDialogKind { change_edit, remove, save, store };

// The dialog's form (its window, texts and field), closed.
FormDescriptor* file_dialog_form(FileDialogKind kind);
// Runs the dialog with `name` in its field. 1: F1 " Yes  " with a valid file name, now in
// `name`; 0: F2 "  No  "; -1: F10 " Back " (or Esc).
int file_dialog_run(FileDialogKind kind, std::string& name);
