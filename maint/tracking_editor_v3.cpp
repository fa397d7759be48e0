// MAINT30's tracking record: TRACK.TMP read from the radio, unpacked into the form
// values, packed back and written into the radio.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "maint/maint_v3.h"
#include "maint/tracking_file.h"
#include "platform/dosfs.h"
#include "shared/forms/screen.h"

namespace {

constexpr int MESSAGE_ATTR = 14;
// In the order TX start, TX end, RX start, RX end; freq() lists its fields in the same order, and
// the two are paired by index.
constexpr size_t FREQ_OFFSETS[4] = {12, 16, 20, 24};
// Three runs of five bytes lie back to back, 28 to 42, with the two single deviations following at
// 43 and 44.
constexpr size_t SQUELCH = 28, TX_DEV = 33, TA_TX_DEV = 38, LEVELS = 5;
// A row is two bytes of watts, five TX levels and five talk-around levels. Row index 1 starts at
// 60 and ends at 71, so two rows fill a record of 72 bytes.
constexpr size_t POWER_ROW = 48, POWER_ROW_SIZE = 12;

TrackingValuesV3& g_values = g_tracking_values_v3;
std::array<PowerRowV3, POWER_ROWS_V3>& g_rows = g_power_rows_v3;

void open_failed() {
  message_box_curses(MESSAGE_ATTR, "Error - Could not open Tracking Data file", MSGBOX_WAIT);
}

double* freq(TrackingValuesV3& v, int i) {
  double* f[4] = {&v.tx_start, &v.tx_end, &v.rx_start, &v.rx_end};
  return f[i];
}

}  // namespace

int maint_temp_write_v3(std::string_view name, const uint8_t* data, size_t n) {
  // A file left by an earlier run is replaced; the new one never follows a planted link.
  if (dosfs_exists(name)) dosfs_remove(name);
  DosFile file;
  // The data goes to a work file that takes the name only on commit; a failed write abandons it
  // and returns 0.
  if (!file.create_work(name)) return 0;
  if (!file.write(data, n)) {
    file.abandon();
    return 0;
  }
  return file.commit() ? 1 : 0;
}

// Computed in double, so a high first byte cannot overflow an int. 08 F0 D1 80 gives 134217728 +
// 15728640 + 53504 + 128 = 150000000.
double packed_freq_to_double_v3(const uint8_t b[4]) {
  return b[0] * 16777216.0 + b[1] * 65536.0 + b[2] * 256.0 + b[3];
}

void double_to_packed_freq_v3(double hz, uint8_t out[4]) {
  // Truncated toward zero; values outside 32 bits are held at its ends.
  double t = std::trunc(hz);
  // The bounds are tested before the cast, because converting a double outside the range of
  // uint32_t is undefined.
  uint32_t v = t <= 0 ? 0 : t >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(t);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// Leaves the power rows alone; a successful load overwrites or empties each of them.
void tracking_clear_v3() {
  g_values = TrackingValuesV3{};
}

// Needs the radio's status read beforehand, since the type shown comes from there. When the file
// cannot be opened, the values stay cleared.
int tracking_load_unpack_v3() {
  tracking_clear_v3();
  TrackingValuesV3& v = g_values;
  {
    DosFile file;
    if (!file.open_read(TRACK_FILE_V3)) {
      open_failed();
      return 0;
    }
    size_t done = 0;
    // A read may return fewer bytes than asked, so it repeats until the record is full or nothing
    // more comes. A short file is no failure; record_length tells how much is real.
    while (done < v.record.size()) {
      long got = file.read(v.record.data() + done, v.record.size() - done);
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
    v.record_length = done;
  }
  const auto& r = v.record;
  const char* type = radio_type_text_v3(maint_program_v3().status.bytes[RADIO_ST_RADIO_TYPE_V3]);
  // The last byte is not copied into and stays zero from the clearing, which ends a text cut to
  // fit.
  std::strncpy(v.radio_type, type, sizeof v.radio_type - 1);
  v.version = r[10];
  v.length = r[11];
  for (int i = 0; i < 4; ++i) *freq(v, i) = packed_freq_to_double_v3(&r[FREQ_OFFSETS[i]]);
  v.voice_deviation = r[43];
  v.data_deviation = r[44];
  for (size_t i = 0; i < LEVELS; ++i) {
    v.squelch[i] = r[SQUELCH + i];
    v.tx_deviation[i] = r[TX_DEV + i];
    v.ta_tx_deviation[i] = r[TA_TX_DEV + i];
  }
  // Rows 1 and 2 for editing; the rows behind them as far as the radio's record holds
  // them, to be shown (the others are emptied).
  const size_t declared = r[TRACKING_ROW_COUNT_V3];
  for (size_t row = 0; row < POWER_ROWS_V3; ++row) {
    const size_t at = POWER_ROW + POWER_ROW_SIZE * row;
    PowerRowV3& pr = g_rows[row];
    if (row >= TRACKING_ROWS_V3) {
      pr = PowerRowV3{};
      // A row behind the editable ones has to be declared and to lie wholly within the bytes read.
      // Row index 2 starts at 72, so it needs 84 bytes.
      if (row >= declared || at + POWER_ROW_SIZE > v.record_length) continue;
    }
    const uint8_t* p = &r[at];
    pr.watts = static_cast<uint16_t>(p[0] << 8 | p[1]);
    for (size_t i = 0; i < LEVELS; ++i) {
      pr.tx_power[i] = p[2 + i];
      pr.ta_tx_power[i] = p[7 + i];
    }
  }
  return 1;
}

// Writes the edited fields over the loaded record, so a load has to come first: the remaining
// bytes, such as the row count, go back as they were read.
int tracking_pack_save_v3() {
  TrackingValuesV3& v = g_values;
  auto& r = v.record;
  auto b = [](int x) { return static_cast<uint8_t>(x); };
  r[10] = b(v.version);
  r[11] = b(v.length);
  for (int i = 0; i < 4; ++i) double_to_packed_freq_v3(*freq(v, i), &r[FREQ_OFFSETS[i]]);
  r[43] = b(v.voice_deviation);
  r[44] = b(v.data_deviation);
  for (size_t i = 0; i < LEVELS; ++i) {
    r[SQUELCH + i] = b(v.squelch[i]);
    r[TX_DEV + i] = b(v.tx_deviation[i]);
    r[TA_TX_DEV + i] = b(v.ta_tx_deviation[i]);
  }
  for (size_t row = 0; row < TRACKING_ROWS_V3; ++row) {
    uint8_t* p = &r[POWER_ROW + POWER_ROW_SIZE * row];
    const PowerRowV3& pr = g_rows[row];
    p[0] = static_cast<uint8_t>(pr.watts >> 8);
    p[1] = static_cast<uint8_t>(pr.watts);
    for (size_t i = 0; i < LEVELS; ++i) {
      p[2 + i] = b(pr.tx_power[i]);
      p[7 + i] = b(pr.ta_tx_power[i]);
    }
  }
  // Has to follow the last field stored, or the sum would not match the bytes written next.
  tracking_checksum_update_v3();
  if (!maint_temp_write_v3(TRACK_FILE_V3, r.data(), LINK_TRACKING_SIZE_V3)) {
    open_failed();
    return 0;
  }
  return 1;
}

void tracking_checksum_update_v3() {
  // The radio keeps the rows behind the 72 bytes as they are, so they count as read; a
  // record that declares more rows than were read counts the rows there are.
  TrackingValuesV3& v = g_values;
  // At least the size written, so both editable rows are covered even when a shorter file was
  // read.
  const size_t held = std::max(v.record_length, LINK_TRACKING_SIZE_V3);
  const std::span<uint8_t> image(v.record.data(), held);
  // If 3 rows are declared but only 72 bytes are held, the loop settles on 2.
  size_t rows = std::min<size_t>(v.record[TRACKING_ROW_COUNT_V3], POWER_ROWS_V3);
  while (!tracking_checksum_set(image, rows) && rows > 0) --rows;
}

int tracking_read_radio_v3(std::string_view file) {
  LinkV3 l;
  MaintProgramV3& p = maint_program_v3();
  if (!radio_session_open_v3(l, p.port_index, 256, 0)) {
    link_close_v3(l);
    return 0;
  }
  message_box_curses(MESSAGE_ATTR, "Reading Tracking Data from Radio", MSGBOX_STAND_BY);
  uint8_t rec[TRACKING_MAX_V3] = {};
  size_t n = 0;
  LinkStatus s = tracking_area_read_v3(l, {}, rec, sizeof rec, &n);
  // Closed before the result is looked at, so the link is not held open while a message waits for
  // a key.
  link_close_v3(l);
  if (s != LINK_OK || !maint_temp_write_v3(file, rec, n)) {
    message_box_curses(MESSAGE_ATTR, "Error reading Tracking Data from Radio.", MSGBOX_WAIT);
    return 0;
  }
  return tracking_load_unpack_v3();
}

// Packing stores to TRACK_FILE_V3 and the transfer takes its data from file, so both must name the
// same file. If packing fails, the radio is not opened.
int tracking_write_radio_v3(std::string_view file) {
  if (!tracking_pack_save_v3()) return 0;
  LinkV3 l;
  MaintProgramV3& p = maint_program_v3();
  if (!radio_session_open_v3(l, p.port_index, 256, 0)) {
    link_close_v3(l);
    return 0;
  }
  LinkStatus s = tracking_file_write_checked_v3(l, file, false);
  link_close_v3(l);
  if (!link_status_ok(s)) {
    message_box_curses(MESSAGE_ATTR, "Error writing Tracking Data to Radio.", MSGBOX_WAIT);
    return 0;
  }
  return 1;
}
