// The Read and Write dialogs of QVRMAINT's radio transfers (tracking and encryption
// data): the selected file name, the question, the reminder about the radio's cable and
// power; F1 runs the transfer, the dialog stays open until F10.
#pragma once
#include <string>
#include <string_view>

struct TransferDialogText {
  const char* title;   // "Read Tracking Data", ...
  const char* prompt;  // the name field's prompt
  const char* help_file;
};

// The transfer behind F1, given the typed name (a bare base name); 1 success, 0 failure.
using TransferAction = int (*)(const std::string& name);

// Runs the dialog modally (function-key codes saved and restored) with the name field
// starting at selected. Returns 1.
int transfer_dialog_run(const TransferDialogText& text, std::string_view selected,
                        TransferAction action);

// The question before an existing file is replaced: 1 after Y or y, 0 after N or n (or
// the end of the input).
int transfer_overwrite_confirmed();
