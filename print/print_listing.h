// The listing file of one print, the same for both editions' print actions.
//
// File output writes the listing under the name the operator gave, in the personality
// directory; it is refused when that name is the personality file itself, and asked about
// before an existing listing is overwritten. Screen and Printer output write a fresh
// temporary file beside the listing they are named after (created exclusively, mode
// 0600, never a file an operator keeps) and remove it afterwards.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct PrintOptions;

// File output to `listing` for the personality file `personality`: 1 when it may be
// written; 0 after "Error: Print output filename is invalid" with the listing name as the
// second line (the listing is the personality file itself, by whatever name), or after N
// at the overwrite question.
int print_file_listing_check(std::string_view listing, std::string_view personality,
                             std::string_view listing_name);

// Where the printout goes: the named listing for File, a temporary file for Screen and
// Printer. A temporary file is removed when the object goes, whatever happened.
class PrintListing {
 public:
  PrintListing() = default;
  ~PrintListing();
  PrintListing(const PrintListing&) = delete;
  PrintListing& operator=(const PrintListing&) = delete;

  // File: takes `listing` as it is. Otherwise creates the temporary file beside it;
  // 0 after "Cannot open temporary file for write." when it cannot be created.
  int open(std::string_view listing, bool to_file);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool temporary_ = false;
};

// What one print action asks for, as both editions' F1 checks it.
struct PrintRequest {
  std::string personality_path;  // the personality file
  std::string listing_path;      // the listing (File), or where its temporary file goes
  std::string listing_name;      // the "Filename:" cell
  const PrintOptions& options;
  int (*name_check)(std::string_view name);  // the edition's file-name check (shows its refusal)
};
// The checks of a print request before the personality is read: the personality file
// exists; File output has a listing name that passes name_check and print_file_listing_check;
// Printer output has a printer number. 1 when the print may go ahead, else 0 after the
// refusal's message.
int print_request_check(const PrintRequest& r);

// Delivers a written listing: Printer copies it to printer_number and deletes it, Screen
// shows it in the listing viewer and deletes it, File keeps it. A printer_ready test, when
// given, may hold the copy back (its message shown); the listing is deleted all the same.
// Returns 1.
int print_listing_deliver(std::string_view listing_path, uint8_t output, int printer_number,
                          int (*printer_ready)(int printer_number) = nullptr);
