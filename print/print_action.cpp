// The print action (F1) and the delivery of the listing.
#include <cstring>
#include <string>

#include "platform/dosfs.h"
#include "print/print_listing.h"
#include "print/print_options.h"
#include "print/printout.h"
#include "shared/forms/form.h"
#include "shared/forms/screen.h"
#include "shared/personality/utils.h"

namespace {

// Turns the choices held in the print program into a listing and delivers it. print_do_print
// checks the names, builds both paths, reads the personality, generates the text and hands it on;
// the first step that fails ends the run with 0.
constexpr int MESSAGE_ATTR = 14;
constexpr const char* LISTING_EXT = "LST";

int refuse(std::string_view line1, std::string_view line2 = {}) {
  message_box_curses(MESSAGE_ATTR, line1, MSGBOX_WAIT, line2);
  return 0;
}

std::string personality_dir() {
  return print_program().settings.text(settings_field::PERSONALITY_DIR, settings_field::DIR_WIDTH);
}

}  // namespace

std::string print_personality_path() {
  const PrintProgram& g = print_program();
  std::string path;
  path_build(path, personality_dir(), fixed_cell_text(g.personality_name, PRINT_NAME_MAX),
             g.settings.text(settings_field::PERSONALITY_EXT, settings_field::EXT_WIDTH));
  return path;
}

// Only file output uses the typed listing name; other outputs borrow the personality name. Both
// land in the personality directory with the LST extension.
std::string print_listing_path() {
  const PrintProgram& g = print_program();
  const char* name = g.options.output == PRINT_TO_FILE ? g.listing_name : g.personality_name;
  std::string path;
  path_build(path, personality_dir(), fixed_cell_text(name, PRINT_NAME_MAX), LISTING_EXT);
  return path;
}

int print_do_print() {
  PrintProgram& g = print_program();
  // An empty name skips the check below and goes on to print_request_check.
  const std::string name = fixed_cell_text(g.personality_name, PRINT_NAME_MAX);
  // Both names become part of a path: bare base names only.
  if (!name.empty() && !file_base_name_check(name)) return 0;
  const auto name_check = [](std::string_view text) { return file_base_name_check(text); };
  const PrintRequest request{print_personality_path(), print_listing_path(),
                             fixed_cell_text(g.listing_name, PRINT_NAME_MAX), g.options,
                             name_check};
  if (!print_request_check(request)) return 0;

  // Allocated on the first print, then kept and read into again by later ones.
  if (!g.personality) g.personality = std::make_unique<Personality>();
  if (!personality_read(*g.personality, request.personality_path, name, g.settings))
    return refuse("Could not read personality file");
  PrintListing out;
  // Opened only after the personality was read, so a failed read does not touch the listing.
  if (!out.open(request.listing_path, g.options.output == PRINT_TO_FILE)) return 0;
  // Only bit 0 of the format counts: 3 acts as 1.
  if (!printout_generate(out.path(), *g.personality, g.options.format & 1)) return 0;
  // The path comes from out, which stays alive until the delivery returns.
  return print_output_dispatch(out.path(), g.options.output);
}

int print_output_dispatch(std::string_view listing_path, uint8_t output) {
  return print_listing_deliver(listing_path, output, print_program().options.printer_number);
}
