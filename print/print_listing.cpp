// The listing file of one print: the File output's checks, and the temporary file of
// Screen and Printer output.
#include "print/print_listing.h"

#include "platform/dosfs.h"
#include "shared/forms/form.h"
#include "shared/forms/screen.h"

namespace {

constexpr int MESSAGE_ATTR = 14;

// Y or y: true; N or n: false (and at the end of the input).
bool overwrite_answer() {
  message_box_curses(MESSAGE_ATTR, "The file already exists,  Overwrite ?  (Y/N)", MSGBOX_CHOICE);
  for (;;) {
    const int k = read_key();
    if (k == 'Y' || k == 'y') return true;
    if (k == 'N' || k == 'n' || screen_input_ended()) return false;
  }
}

}  // namespace

int print_file_listing_check(std::string_view listing, std::string_view personality,
                             std::string_view listing_name) {
  // A listing named like the personality file (a personality extension of LST) would
  // replace the personality: refused before anything is opened.
  if (dosfs_same_file(listing, personality)) {
    message_box_curses(MESSAGE_ATTR, "Error: Print output filename is invalid", MSGBOX_WAIT, listing_name);
    return 0;
  }
  if (dosfs_exists(listing) && !overwrite_answer()) return 0;
  return 1;
}

PrintListing::~PrintListing() {
  if (temporary_) dosfs_remove(path_);
}

int PrintListing::open(std::string_view listing, bool to_file) {
  if (to_file) {
    path_ = listing;
    return 1;
  }
  if (!dosfs_temp_create(listing, path_)) {
    message_box_curses(MESSAGE_ATTR, "Cannot open temporary file for write.", MSGBOX_WAIT);
    return 0;
  }
  temporary_ = true;
  return 1;
}
