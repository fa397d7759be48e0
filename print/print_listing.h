// The listing file of one print, the same for both editions' print actions.
//
// File output writes the listing under the name the operator gave, in the personality
// directory; it is refused when that name is the personality file itself, and asked about
// before an existing listing is overwritten. Screen and Printer output write a fresh
// temporary file beside the listing they are named after (created exclusively, mode
// 0600, never a file an operator keeps) and remove it afterwards.
#pragma once
#include <string>
#include <string_view>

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
