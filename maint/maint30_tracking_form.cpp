// MAINT30's tracking data screen: the form over the unpacked record, run until F10, and
// the write back after the operator's consent.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "maint/maint30.h"
#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/form.h"
#include "shared/forms/screen.h"

namespace {

constexpr int MESSAGE_ATTR = 14;

// A plain range check on the typed text: empty is accepted.
template <long LO, long HI>
int range_check(Window*, void*, char* buffer, int, int) {
  const char* p = buffer;
  while (*p == ' ') ++p;
  if (*p == 0) return 1;
  char* end = nullptr;
  const long v = std::strtol(p, &end, 10);
  while (end && *end == ' ') ++end;
  // The whole text must be used up apart from trailing blanks, so "12x" and a lone "-" are
  // refused. A number too large for long is clamped by strtol to its limit and fails the range as
  // well.
  if (end && *end == 0 && v >= LO && v <= HI) return 1;
  char line[40];
  std::snprintf(line, sizeof line, "Valid range is %ld to %ld", LO, HI);
  message_box_curses(MESSAGE_ATTR, line, MSGBOX_WAIT);
  return 0;
}
constexpr FieldCheck CHECK_0_255 = range_check<0, 255>;
constexpr FieldCheck CHECK_1_255 = range_check<1, 255>;
constexpr FieldCheck CHECK_0_63 = range_check<0, 63>;
// The upper limit has nine digits, the width of the frequency fields.
constexpr FieldCheck CHECK_FREQ = range_check<0, 999000000>;

constexpr FieldDescriptor label(uint8_t row, uint8_t col, const char* text) {
  return {.flags = FIELD_LABEL, .row = row, .col = col, .attr2 = 7, .text = text};
}
// The form gets the address of the value, not a copy, so cell must stay valid as long as the field
// list is used. Three columns are enough for 255.
FieldDescriptor byte_field(uint8_t row, uint8_t col, uint8_t* cell, FieldCheck check,
                           const char* help, const char* prompt) {
  return {.flags = FIELD_TRIM, .row = row, .col = col, .width = 3, .format = 'S', .attr1 = 6,
          .attr2 = 8, .cell = cell, .help_file = help, .text = prompt, .check = check};
}
FieldDescriptor freq_field(uint8_t row, double* cell, const char* help, const char* prompt) {
  return {.flags = FIELD_TRIM, .row = row, .col = 61, .width = 9, .format = 'D', .attr1 = 6,
          .attr2 = 8, .cell = cell, .help_file = help, .text = prompt, .check = CHECK_FREQ};
}

// Runs while the program's globals are being set up. Only addresses of the shared tracking values
// are taken here, so what a later read from the radio puts there is what the form loads.
std::vector<FieldDescriptor> make_fields() {
  TrackingValuesV3& v = tracking_values_v3();
  std::vector<FieldDescriptor> f = {
      label(1, 29, "TQZ Tracking Data"),
      label(3, 5, "Radio Type............:"),
      {.flags = FIELD_NOT_TYPED, .row = 3, .col = 29, .width = 10, .format = 'C', .attr1 = 6,
       .attr2 = 8, .cell = v.radio_type},
      label(5, 5, "Tracking Data Version.:"),
      byte_field(5, 29, &v.version, CHECK_0_255, "trk_ver.hlp", "Enter the Version of the Tracking Data"),
      label(6, 5, "Tracking Data Length..:"),
      byte_field(6, 29, &v.length, CHECK_0_255, "trk_len.hlp", "Enter the Length of the Tracking Data"),
      label(7, 5, "TX voice deviation....:"),
      byte_field(7, 29, &v.voice_deviation, CHECK_0_255, "trkvoice.hlp",
                 "Enter the Transmit Voice Deviation Level"),
      label(8, 5, "TX Data Deviation.....:"),
      byte_field(8, 29, &v.data_deviation, CHECK_1_255, "trk_data.hlp",
                 "Enter the Transmit Data Deviation Scale Factor (1-255)"),
      label(5, 45, "TX Start Freq.:"), label(5, 71, "Hz"),
      freq_field(5, &v.tx_start, "trktxstr.hlp", "Enter the Transmit Starting Frequency"),
      label(6, 45, "TX End Freq...:"), label(6, 71, "Hz"),
      freq_field(6, &v.tx_end, "trktxend.hlp", "Enter the Transmit Ending Frequency"),
      label(7, 45, "RX Start Freq.:"), label(7, 71, "Hz"),
      freq_field(7, &v.rx_start, "trkrxstr.hlp", "Enter the Receive Starting Frequency"),
      label(8, 45, "RX End Freq...:"), label(8, 71, "Hz"),
      freq_field(8, &v.rx_end, "trkrxend.hlp", "Enter the Receive Ending Frequency"),
      label(10, 5, "Squelch Levels........:"),
      label(11, 5, "TX deviation levels...:"),
      label(12, 5, "TA TX Deviation Levels:"),
  };
  // Five columns, at 29, 34, 39, 44 and 49, each with one cell in rows 10 to 12. The index is
  // shared, so a column shows the same position of all three arrays.
  for (uint8_t i = 0; i < 5; ++i) {
    const uint8_t col = static_cast<uint8_t>(29 + 5 * i);
    f.push_back(byte_field(10, col, &v.squelch[i], CHECK_0_255, "trksquel.hlp",
                           "Enter the Squelch Tracking Data (0-255)"));
    f.push_back(byte_field(11, col, &v.tx_deviation[i], CHECK_0_63, "trktxdev.hlp",
                           "Enter the Transmit High Power Data (0-63)"));
    f.push_back(byte_field(12, col, &v.ta_tx_deviation[i], CHECK_0_63, "trktatxd.hlp",
                           "Enter the Talk Around Transmit Data (0-63)"));
  }
  return f;
}

// Must stay above g_form: globals of one source file are set up in order, and g_form takes this
// vector's address and size. Adding fields later could move the storage and leave the form with a
// stale pointer and count.
std::vector<FieldDescriptor> g_fields = make_fields();
const char* const LABELS[10] = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, " Help ", " Back "};
FormDescriptor g_form{.top = 5, .left = 0, .bottom = 20, .right = 79, .fields = g_fields.data(),
                      .field_count = static_cast<uint16_t>(g_fields.size()),
                      .key_labels = LABELS, .help_file = "track.hlp"};

// Other keys are ignored. The end of the input counts as No, which keeps the loop from running
// forever and prevents a write nobody confirmed.
int choice_yes() {
  for (;;) {
    const int k = read_key();
    if (k == 'Y' || k == 'y') return 1;
    if (k == 'N' || k == 'n' || screen_input_ended()) return 0;
  }
}

}  // namespace

// Reads the radio, lets the operator edit, then asks before writing. It returns 0 only when the
// read fails; declining, or a form that cannot be opened, also gives 1, so the result does not say
// whether anything was written.
int tracking_screen_v3() {
  maint30_title_draw("Tracking Data", "A-2");
  // The read must come first, since the form loads its fields from the shared values. On failure
  // the main title is put back before leaving.
  if (!tracking_read_radio_v3(TRACK_FILE_V3)) {
    maint30_title_draw("Maintenance", "A-1");
    return 0;
  }
  if (form_open(&g_form)) {
    // Each round loads the fields again from the shared values, so after a failed write the
    // operator is back in the form and can try again or decline.
    for (;;) {
      form_clear_values(&g_form);
      form_load_values(&g_form);
      form_draw(&g_form);
      // form_get is called again until F10; the test for ended input stops the loop when no more
      // keys can come.
      while (form_get(&g_form, 0) != KEY_F10 && !screen_input_ended()) {
      }
      message_box_curses(MESSAGE_ATTR, "Press 'Y' to overwrite Tracking Data, 'N' to quit.",
                         MSGBOX_CHOICE);
      // A No ends the loop before the write is even tried. After a Yes, only a write that reports
      // success ends it.
      if (!choice_yes() || tracking_write_radio_v3(TRACK_FILE_V3)) break;
    }
    form_close(&g_form);
  }
  maint30_title_draw("Maintenance", "A-1");
  return 1;
}
