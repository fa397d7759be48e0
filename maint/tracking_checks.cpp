// The range checks of the tracking data fields and the conversion between the form
// values and the in-memory record.
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "maint/tracking_editor.h"
#include "maint/tracking_forms.h"
#include "shared/forms/engine.h"
#include "shared/forms/screen.h"

namespace {

constexpr int MESSAGE_ATTR = 14;
// In whole Hz. It fits the record's 32-bit frequency fields, so an accepted frequency is not
// clipped by whole_hz.
constexpr uint64_t FREQ_MAX = 999000000;
// Longer texts than the widest field (9) cannot be in range.
constexpr size_t DIGITS_MAX = 10;

// The type last loaded from the record or accepted in the field. It decides whether
// tracking_check_radio_type warns.
uint8_t g_remembered_type = 0;

// Returns 0, the checks' answer for a refused entry, so that a check can show the message and
// return in one statement.
int refuse(const char* line1, const char* line2 = "") {
  message_box_curses(MESSAGE_ATTR, line1, MSGBOX_WAIT, line2);
  return 0;
}

// The field's text as a number: digits only (blanks around them allowed), empty = 0.
// False for any other character.
bool parse(const char* text, uint64_t& value, bool& empty) {
  // A null text counts as blank.
  std::string_view t = text ? text : "";
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  empty = t.empty();
  value = 0;
  // The limit also keeps the sum below from overflowing 64 bits. Leading zeros count, so eleven
  // characters are refused even if their value is small.
  if (t.size() > DIGITS_MAX) return false;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return true;
}

// A blank field passes as 0, so fields that must not be blank need a check of their own.
bool in_range(const char* text, uint64_t high) {
  uint64_t v;
  bool empty;
  return parse(text, v, empty) && v <= high;
}

// Big-endian: 00 00 01 2C gives 300. The casts come before the shifts because a byte would
// otherwise be shifted as a signed int.
uint32_t be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}
void put_be32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
// A frequency as whole Hz: the fraction cut off, a value outside 32 bits held at its end.
uint32_t whole_hz(double hz) {
  // Written as a negation so that NaN ends here too, along with zero and negative values.
  if (!(hz > 0)) return 0;
  // The limit is tested before the cast, since converting a double that does not fit is undefined.
  if (hz >= 4294967295.0) return 4294967295u;
  return static_cast<uint32_t>(std::trunc(hz));
}

}  // namespace

uint8_t& tracking_remembered_radio_type() {
  return g_remembered_type;
}

// Overwrites the record from the form's values. Fractions of a hertz are lost here, so a later
// tracking_record_to_form shows whole Hz.
void tracking_form_to_record() {
  const TrackingFormValues& v = tracking_form_values();
  uint8_t* r = tracking_record().bytes;
  r[TRK_RADIO_TYPE] = v.radio_type;
  r[TRK_VERSION] = v.version;
  r[TRK_LENGTH] = v.length;
  put_be32(&r[TRK_TX_START], whole_hz(v.tx_start_hz));
  put_be32(&r[TRK_TX_END], whole_hz(v.tx_end_hz));
  put_be32(&r[TRK_RX_START], whole_hz(v.rx_start_hz));
  put_be32(&r[TRK_RX_END], whole_hz(v.rx_end_hz));
  r[TRK_DATA_DIVISOR_WIDE] = v.data_divisor_wide;
  r[TRK_DATA_DIVISOR_NARROW] = v.data_divisor_narrow;
  r[TRK_DATA_DEVIATION_WIDE] = v.data_deviation_wide;
  r[TRK_DATA_DEVIATION_NARROW] = v.data_deviation_narrow;
  std::memcpy(&r[TRK_SQUELCH_WIDE], v.squelch_wide, 5);
  std::memcpy(&r[TRK_SQUELCH_NARROW], v.squelch_narrow, 5);
  std::memcpy(&r[TRK_TX_DEVIATION], v.tx_deviation, 5);
  std::memcpy(&r[TRK_TA_TX_DEVIATION], v.ta_tx_deviation, 5);
  // The count runs to the last row with nonzero watts, not over the filled rows: watts of 5, 0, 10
  // and then zeros give 3, and the empty middle row is kept. Power values beyond that row are not
  // stored.
  size_t rows = 0;
  for (size_t i = 0; i < TRK_MAX_ROWS; ++i)
    if (v.watts[i] != 0) rows = i + 1;
  r[TRK_ROW_COUNT] = static_cast<uint8_t>(rows);
  // Cleared before the rows are written, so that no old row stays behind when the count shrinks.
  std::memset(&r[TRK_HEAD_SIZE], 0, TRK_MAX_ROWS * TRK_POWER_ROW_SIZE);
  for (size_t i = 0; i < rows; ++i) {
    uint8_t* row = &r[TRK_HEAD_SIZE + i * TRK_POWER_ROW_SIZE];
    // High byte first: 300 is stored as 01 2C.
    row[TRK_ROW_WATTS] = static_cast<uint8_t>(v.watts[i] >> 8);
    row[TRK_ROW_WATTS + 1] = static_cast<uint8_t>(v.watts[i]);
    std::memcpy(&row[TRK_ROW_TX_POWER], v.tx_power[i], 5);
    std::memcpy(&row[TRK_ROW_TA_TX_POWER], v.ta_tx_power[i], 5);
  }
}

// The form's values are cleared first, because only the counted rows are copied and earlier ones
// would otherwise remain.
void tracking_record_to_form() {
  tracking_form_clear();
  TrackingFormValues& v = tracking_form_values();
  const uint8_t* r = tracking_record().bytes;
  v.radio_type = r[TRK_RADIO_TYPE];
  // Remembering the loaded type keeps the warning away while the field still holds that type.
  g_remembered_type = v.radio_type;
  v.version = r[TRK_VERSION];
  v.length = r[TRK_LENGTH];
  v.tx_start_hz = be32(&r[TRK_TX_START]);
  v.tx_end_hz = be32(&r[TRK_TX_END]);
  v.rx_start_hz = be32(&r[TRK_RX_START]);
  v.rx_end_hz = be32(&r[TRK_RX_END]);
  v.data_divisor_wide = r[TRK_DATA_DIVISOR_WIDE];
  v.data_divisor_narrow = r[TRK_DATA_DIVISOR_NARROW];
  v.data_deviation_wide = r[TRK_DATA_DEVIATION_WIDE];
  v.data_deviation_narrow = r[TRK_DATA_DEVIATION_NARROW];
  std::memcpy(v.squelch_wide, &r[TRK_SQUELCH_WIDE], 5);
  std::memcpy(v.squelch_narrow, &r[TRK_SQUELCH_NARROW], 5);
  std::memcpy(v.tx_deviation, &r[TRK_TX_DEVIATION], 5);
  std::memcpy(v.ta_tx_deviation, &r[TRK_TA_TX_DEVIATION], 5);
  // The count comes from the record and is held at TRK_MAX_ROWS, which keeps the loop within the
  // form's arrays.
  const size_t rows = r[TRK_ROW_COUNT] < TRK_MAX_ROWS ? r[TRK_ROW_COUNT] : TRK_MAX_ROWS;
  for (size_t i = 0; i < rows; ++i) {
    const uint8_t* row = &r[TRK_HEAD_SIZE + i * TRK_POWER_ROW_SIZE];
    v.watts[i] = static_cast<uint16_t>(row[TRK_ROW_WATTS] << 8 | row[TRK_ROW_WATTS + 1]);
    std::memcpy(v.tx_power[i], &row[TRK_ROW_TX_POWER], 5);
    std::memcpy(v.ta_tx_power[i], &row[TRK_ROW_TA_TX_POWER], 5);
  }
  FormDescriptor* form = tracking_form();
  // With no window open only the values are prepared; the lines below work on the open form.
  if (form->window == nullptr) return;
  form_clear_values(form);
  form_load_values(form);
  // The version decides whether the narrow fields are shown, so this is set before drawing.
  tracking_form_narrow_show(tracking_is_new_form(v.version));
  form_draw(form);
}

int tracking_check_1_255(Window*, void*, char* text, int, int) {
  uint64_t v;
  bool empty;
  const bool digits = parse(text, v, empty);
  // Blank gets the second line of explanation; a typed 0 falls to the next test and gets the range
  // alone.
  if (digits && empty) return refuse("Valid range is 1 to 255", "0 or blank is not valid");
  if (!digits || v < 1 || v > 255) return refuse("Valid range is 1 to 255");
  return 1;
}

int tracking_check_version(Window* window, void* cell, char* text, int key, int index) {
  if (!tracking_check_0_255(window, cell, text, key, index)) return 0;
  // On the Tracking Data form the record follows at once, and the form with it (the
  // version decides which fields it shows). The Power Level pages only check.
  if (tracking_form_taking_input()) {
    // The form goes into the record first; in the other order the old record would overwrite what
    // was just typed.
    tracking_form_to_record();
    tracking_record_to_form();
  }
  return 1;
}

int tracking_check_0_255(Window*, void*, char* text, int, int) {
  return in_range(text, 255) ? 1 : refuse("Valid range is 0 to 255");
}

int tracking_check_0_63(Window*, void*, char* text, int, int) {
  return in_range(text, 63) ? 1 : refuse("Valid range is 0 to 63");
}

int tracking_check_freq(Window*, void*, char* text, int, int) {
  // The whole Hz decide; a fraction of digits after a point is allowed (and cut off when
  // the record is made).
  std::string whole = text ? text : "";
  const size_t point = whole.find('.');
  if (point != std::string::npos) {
    // Blanks may follow the fraction. A second point is refused here, since the search starts
    // after the first one.
    if (whole.find_first_not_of("0123456789 ", point + 1) != std::string::npos)
      return refuse("Valid range is 0 to 999000000");
    // "150000000.75" is checked as 150000000. ".5" leaves an empty text, which passes as 0, and
    // "999000000.9" is still accepted.
    whole.erase(point);
  }
  return in_range(whole.c_str(), FREQ_MAX) ? 1 : refuse("Valid range is 0 to 999000000");
}

int tracking_check_watts(Window*, void*, char* text, int, int) {
  // The highest value that fits the two watts bytes of a power row.
  return in_range(text, 65535) ? 1 : refuse("Valid range is 0 to 65535");
}

int tracking_check_radio_type(Window*, void*, char* text, int, int) {
  uint64_t v;
  bool empty;
  // A blank field parses as 0, which is not in the list, so it is refused without a separate test.
  // The numbers are the character codes of D, E, F and P, the letters in the status screen's type
  // table.
  if (!parse(text, v, empty) || (v != 68 && v != 69 && v != 70 && v != 80))
    return refuse("Error: Invalid Radio Type. Valid entries are:",
                  "68 = QVR-1, 69 = QVR-II, 70 = QVR-Scan, 80 = TAVEN");
  // The change is accepted after the warning. As the new type is then remembered, checking the
  // same entry again does not repeat it.
  if (v != g_remembered_type) {
    message_box_curses(MESSAGE_ATTR, "Warning: Changing the Radio Type byte", MSGBOX_WAIT,
                       "will cause improper radio operation. ");
    g_remembered_type = static_cast<uint8_t>(v);
  }
  return 1;
}
