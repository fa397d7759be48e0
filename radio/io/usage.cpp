// The two-page usage screen.
#include <string>

#include "platform/console.h"
#include "radio/io/qvrio.h"

namespace {

// Lines carry no line end; usage_screen adds it. The prompt must stay last, because the wait for a
// key follows directly after this page.
constexpr const char* PAGE_ONE[] = {
    "   /MONO       - Use monochrome monitor.",
    "   /ND         - Do Not delete the FL, EE or Encrypt. Data.",
    "   /RSD        - Use RSD-like NIMBR Filter Parameters.",
    "   /DTRC       - Automatically sets DTR Line off.",
    "   /D          - Use current directory as Personality Directory.",
    "   /U FILENAME - Specifies Overlay file to use, can have multiple OVR files.",
    "                 (8 char filename only. No extension)",
    "   /NJ         - No jump to radio code.",
    "   /NE         - No user inputs after read or write.",
    "   /SC FILENAME- Special Personality Configuration File",
    "   /SK FILENAME- Special Keypad Configuration File",
    "   /RC         - (Read Code) Reads from radio into a radio software file.",
    " ....... More ....... press any key !",
};

// Shown after the key press, without the banner. An empty string here gives a blank line.
constexpr const char* PAGE_TWO[] = {
    "   The following options are used to create FL and EE files only.",
    "   /QVR1         - Create a FL, EE & Encrypt file for a QVR-1 radio.",
    "   /QVR2         - Create a FL, EE & Encrypt file for a QVR-2 radio.",
    "   /QVRS         - Create a FL, EE & Encrypt file for a QVR-2 Scan radio.",
    "   /TAVEN        - Create a FL, EE & Encrypt file for a TAVEN radio.",
    "   /KOLIB        - Create a FL, EE & Encrypt file for a KOLIB radio.",
    "   /HW1          - Version 1 ROM-6 radios with 128K size Flash.",
    "   /HW2          - Version 2 ROM-6 radios with 128K size Flash.",
    "   /HW3          - Version 3 ROM-8 radios with 256K size Flash. (DEFAULT)",
    "   /HW4          - Version 4 ROM-8 radios with 512K size Flash.",
    "   /WSC FILENAME - (Write Same Code) Specifies the personality file to use.",
    "   /R FILENAME   - (Read)  Reads personality from radio into a personality file.",
    "   /RHEX HEXFILE PERSFILE - Converts Radio hex files to personality file.",
    "",
    "    FILENAME = Personality Filename (8 chars. only-no extension)",
    "    Example:  QVRIO /QVR2  /WSC FILENAME   -or-   QVRIO /R FILENAME",
};

// The banner box in its Unicode glyphs: double frame, a single rule inside.
std::string banner() {
  // Width in columns between the two frame sides. The rules and the text rows both use it, so the
  // right edge stays aligned when it changes.
  const int inner = 44;
  // Takes the glyph as a string because a box-drawing character is several bytes in UTF-8 (three
  // for these), which the fill constructor of std::string cannot repeat.
  auto repeat = [](const char* glyph, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += glyph;
    return s;
  };
  auto row = [&](const std::string& text) {
    std::string line = "\u2551" + text;
    // Pads by byte count, so row text must be plain ASCII, one byte to a column, and at most 44
    // long. The title row has 42 characters and gets 2 blanks. A longer text would wrap the
    // unsigned subtraction to a huge length, and the string constructor would throw.
    line += std::string(static_cast<size_t>(inner) - text.size(), ' ');
    return line + "\u2551\n";
  };
  std::string b = "\u2554" + repeat("\u2550", inner) + "\u2557\n";
  b += row("  QVRIO.EXE   Radio I/O Program   Ver 12.0");
  // The end pieces join the double sides to the single rule, so they differ from the corners above
  // and below.
  b += "\u255F" + repeat("\u2500", inner) + "\u2562\n";
  b += row("  rx-link library Version 2.37");
  b += "\u255A" + repeat("\u2550", inner) + "\u255D\n";
  return b;
}

}  // namespace

// Writes the banner and page one, waits for a key, then writes page two and returns without a
// second wait. The screen is cleared only at the start, so page two follows below page one.
void usage_screen() {
  console_clear();
  std::string out = banner();
  for (const char* line : PAGE_ONE) out += std::string(line) + "\n";
  console_write(out);
  console_wait_key();
  // Emptied so that the second write does not repeat the banner and page one.
  out.clear();
  for (const char* line : PAGE_TWO) out += std::string(line) + "\n";
  console_write(out);
}
