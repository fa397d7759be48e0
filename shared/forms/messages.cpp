// The editor's message catalogue. One table of first lines and one of second lines; each
// entry says which editions hold it, so the few texts that differ in the 3.0 editions
// sit beside the current ones.
#include "shared/forms/messages.h"

#include "shared/forms/screen.h"

namespace {

// Turns a message code and an edition into text, and shows a pair of such texts in a waiting box.
// The two public show functions differ only in the edition they fix; both go through show, which
// fetches each line with the public line functions, and these scan their own table in look_up. The
// tables are constant, so lookups share no changing state and need no order of calls. An edition
// is one bit here, and a table entry carries a mask of them.
constexpr unsigned CURRENT = 1;
constexpr unsigned V3 = 2;
constexpr unsigned BOTH = CURRENT | V3;

// The editions field is a mask of the bits above, not a MessageEdition value. The text points to a
// string literal, so a pointer handed out by look_up stays valid for the whole run.
struct CatalogueEntry {
  int code;
  unsigned editions;
  const char* text;
};

// A code may stand twice if the masks do not overlap, as 254 does; with overlapping masks the
// earlier entry would win. Spaces inside a text count: the 39 characters of code 8 include three
// at the end, so the box starts it at column 30 - 19 = 11 instead of 12.
constexpr CatalogueEntry FIRST_LINES[] = {
    {.code = 1, .editions = BOTH, .text = "Error: File does not exist"},
    {.code = 2, .editions = BOTH, .text = "Error: Reading file header"},
    {.code = 3, .editions = BOTH, .text = "Error: Wrong file type"},
    {.code = 4, .editions = BOTH, .text = "Error: Reading file"},
    {.code = 5, .editions = BOTH, .text = "Error: File header checksum error"},
    {.code = 6, .editions = BOTH, .text = "Error: Writing file header"},
    {.code = 7, .editions = BOTH, .text = "Error: Writing file data"},
    {.code = 8, .editions = BOTH, .text = "Error:  This is an older file format   "},
    {.code = 10, .editions = BOTH, .text = "Error: Unable to open file"},
    {.code = 75, .editions = V3, .text = "Error: Invalid Comm Port"},
    {.code = 100, .editions = BOTH, .text = "Can not Page Up"},
    {.code = 101, .editions = BOTH, .text = "Can not Page Down"},
    {.code = 110, .editions = BOTH, .text = "Error: Must contain at least 1 entry to be valid"},
    {.code = 111, .editions = BOTH, .text = "Must be a valid entry in the set"},
    {.code = 199, .editions = CURRENT, .text = "Valid Hang Time range is 0 to 30, or INF"},
    {.code = 200, .editions = BOTH, .text = "Frequency out of range"},
    {.code = 201, .editions = BOTH, .text = "Home Channel is invalid"},
    {.code = 202, .editions = BOTH, .text = "Emergency Channel is invalid"},
    {.code = 203, .editions = BOTH, .text = "Priority Channel is invalid"},
    {.code = 204, .editions = BOTH, .text = "Priority 1 Channel is invalid"},
    {.code = 205, .editions = BOTH, .text = "Priority 2 Channel is invalid"},
    {.code = 206, .editions = BOTH, .text = "Invalid Site ID"},
    {.code = 207, .editions = BOTH, .text = "Invalid Tonelock entered"},
    {.code = 208, .editions = BOTH, .text = "Invalid Remote System"},
    {.code = 209, .editions = BOTH, .text = "Invalid Home System"},
    {.code = 210, .editions = BOTH, .text = "Invalid Emergency System"},
    {.code = 211, .editions = BOTH, .text = "Invalid Mobile Test Unit"},
    {.code = 212, .editions = BOTH, .text = "Invalid number of agencies"},
    {.code = 213, .editions = BOTH, .text = "Invalid number of fleets"},
    {.code = 214, .editions = BOTH, .text = "Invalid characers in name"},
    {.code = 215, .editions = BOTH, .text = "Valid range is 1 to 199, or MAX"},
    {.code = 216, .editions = BOTH, .text = "Valid range for Group ID is 1 to 2048"},
    {.code = 217, .editions = BOTH, .text = "Valid range is 0 to 31, or OFF"},
    {.code = 218, .editions = BOTH, .text = "Invalid Priority Group"},
    {.code = 219, .editions = BOTH, .text = "Invalid Emergency Group"},
    {.code = 250, .editions = BOTH, .text = "Valid Range is 0 to 7"},
    {.code = 251, .editions = BOTH, .text = "Valid Range is 0 to 15"},
    {.code = 252, .editions = BOTH, .text = "Valid Range is 0 to 31"},
    {.code = 253, .editions = BOTH, .text = "Valid Range is 0 to 128"},
    {.code = 254, .editions = CURRENT, .text = "Valid Range is 0 to 16383"},
    {.code = 254, .editions = V3, .text = "Valid Range is 0 to 16382"},
    {.code = 256, .editions = BOTH, .text = "Valid Range is 1 to 8"},
    {.code = 257, .editions = CURRENT, .text = "Valid Range is 0 to 16382"},
};

// Detail codes are looked up apart from message codes: 9 exists only here, and 111 stands in both
// tables. Detail 0 must stay without an entry, because callers pass it to get a box with one line.
constexpr CatalogueEntry SECOND_LINES[] = {
    {.code = 9, .editions = BOTH, .text = "This file format is no longer supported"},
    {.code = 111, .editions = BOTH, .text = "Must be a valid entry in the set"},
    {.code = 112, .editions = BOTH, .text = "Must be a valid system name in the personality"},
    {.code = 113, .editions = BOTH, .text = "Must be a valid group in the group set"},
    {.code = 220, .editions = CURRENT, .text = "This is a MS DOS reserved name"},
    {.code = 221, .editions = CURRENT, .text = "This name can not contain spaces"},
    {.code = 255, .editions = BOTH, .text = "Valid Range is 1 to 31"},
};

constexpr unsigned edition_bit(MessageEdition e) {
  return e == MessageEdition::V3 ? V3 : CURRENT;
}

// Taking the array by reference lets the compiler deduce N, so a table can grow without a separate
// length to keep in step.
template <size_t N>
const char* look_up(const CatalogueEntry (&table)[N], int code, MessageEdition edition) {
  // For code 254 in the 3.0 edition the first match has mask 1, and 1 & 2 is 0, so the scan goes
  // on to the entry with mask 2.
  for (const CatalogueEntry& e : table)
    if (e.code == code && (e.editions & edition_bit(edition)) != 0) return e.text;
  // The result is passed on as a string_view, which must not be built from a null pointer. An
  // empty second line also makes the box leave that row out.
  return "";
}

// Waits for a key only while the screen is active; otherwise the box code prints the lines to
// stderr and returns at once. The box's own result is dropped, so callers get 1 in either case.
int show(int code, int detail, MessageEdition edition) {
  message_box_curses(14, editor_message_line1(code, edition), MSGBOX_WAIT,
                     editor_message_line2(detail, edition));
  return 1;
}

}  // namespace

const char* editor_message_line1(int code, MessageEdition edition) {
  return look_up(FIRST_LINES, code, edition);
}

const char* editor_message_line2(int detail, MessageEdition edition) {
  return look_up(SECOND_LINES, detail, edition);
}

int editor_message_show(int code, int detail) {
  return show(code, detail, MessageEdition::CURRENT);
}

int editor_message_show_v3(int code, int detail) {
  return show(code, detail, MessageEdition::V3);
}
