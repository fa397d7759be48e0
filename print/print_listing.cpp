// The listing file of one print: the File output's checks, and the temporary file of
// Screen and Printer output.
#include "print/print_listing.h"

#include "platform/dosfs.h"
#include "print/listing_viewer.h"
#include "print/print_options.h"
#include "print/printer_output.h"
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
    message_box_curses(MESSAGE_ATTR, "Error: Print output filename is invalid", MSGBOX_WAIT,
                       listing_name);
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

namespace {

int refuse(std::string_view line1, std::string_view line2 = {}) {
  message_box_curses(MESSAGE_ATTR, line1, MSGBOX_WAIT, line2);
  return 0;
}

}  // namespace

int print_request_check(const PrintRequest& r) {
  if (!dosfs_is_file(r.personality_path))
    return refuse("Error: Cannot access personality file.", r.personality_path);
  const bool to_file = r.options.output == PRINT_TO_FILE;
  if (to_file) {
    if (r.listing_name.empty())
      return refuse("Error: Print output filename is invalid", r.listing_name);
    if (!r.name_check(r.listing_name)) return 0;
  }
  if (to_file && !print_file_listing_check(r.listing_path, r.personality_path, r.listing_name))
    return 0;
  if (r.options.output == PRINT_TO_PRINTER && r.options.printer_number == 0)
    return refuse("Error: Enter a printer number.", "1-LPT1, 2-LPT2, 3-COM1 or 4-COM2");
  return 1;
}

int print_listing_deliver(std::string_view listing_path, uint8_t output, int printer_number,
                          int (*printer_ready)(int printer_number)) {
  switch (output) {
    case PRINT_TO_PRINTER:
      message_box_curses(MESSAGE_ATTR, "Sending printout to printer", MSGBOX_STAND_BY);
      if (!printer_ready || printer_ready(printer_number))
        printer_copy_listing(listing_path, printer_number);
      dosfs_remove(listing_path);
      break;
    case PRINT_TO_FILE:
      break;
    default:
      listing_viewer(listing_path);
      dosfs_remove(listing_path);
      break;
  }
  return 1;
}
