// MAINT30's feature encryption screen: ENCRYPT.TMP read from the radio, its bytes as hex
// cells on a form, and after the operator's consent the edited bytes written back.
#include <array>
#include <cstring>
#include <vector>

#include "maint/maint_v3.h"
#include "radio/link/tracking_records.h"
#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/form.h"
#include "shared/forms/screen.h"

namespace {

constexpr int MESSAGE_ATTR = 14;
constexpr int BYTES = ENCRYPTION_BYTES_V3;
constexpr int FIELDS = BYTES + 1;           // the title, then one field per byte
// A record of 21 bytes carries 16 here.
constexpr size_t ENCRYPTION_LENGTH_AT = 2;  // the byte that gives the record's length - 5

// Two digits and a NUL for each byte. The form edits these cells in place and both conversions
// work on them, up to the count; cells past it may hold text of an earlier read.
char g_cells[BYTES][3];

// A result of 1 lets the operator leave the field; 0 refuses it after the message has been
// answered.
int hex_check_field(Window*, void*, char* buffer, int, int) {
  if (encryption_hex_check_v3(buffer)) return 1;
  message_box_curses(MESSAGE_ATTR, "Invalid hex characters entered.", MSGBOX_WAIT,
                     "Valid characters are: 0123456789ABCDEF");
  return 0;
}

std::array<FieldDescriptor, FIELDS> make_fields() {
  std::array<FieldDescriptor, FIELDS> f{};
  f[0] = {
      .flags = FIELD_LABEL, .row = 1, .col = 28, .attr1 = 4, .attr2 = 8, .text = "Encryption Data"};
  // Byte 20 lands on row 4 + 1 = 5, column 9 + 4 x 5 = 29. The field number is one higher than the
  // byte index because of the title.
  for (int i = 0; i < BYTES; ++i)
    f[1 + i] = {.flags = FIELD_UPPER,
                .row = static_cast<uint8_t>(4 + i / 15),
                .col = static_cast<uint8_t>(9 + 4 * (i % 15)),
                .width = 2,
                .format = 'C',
                .attr1 = 6,
                .attr2 = 8,
                .cell = g_cells[i],
                .help_file = "encrypt.hlp",
                .text = "Enter Encryption Data (0-FF)",
                .check = hex_check_field};
  return f;
}
std::array<FieldDescriptor, FIELDS> g_fields = make_fields();
const char* const LABELS[10] = {nullptr, nullptr, nullptr, nullptr,  nullptr,
                                nullptr, nullptr, nullptr, " Help ", " Back "};
FormDescriptor g_form{.top = 5,
                      .left = 0,
                      .bottom = 20,
                      .right = 79,
                      .fields = g_fields.data(),
                      .field_count = FIELDS,
                      .key_labels = LABELS,
                      .help_file = "encrypt.hlp"};

}  // namespace

// One set for the whole process, built on the first call. Fetch, form and send all work on it, so
// its count stays that of the last successful read.
EncryptionDataV3& encryption_data_v3() {
  static EncryptionDataV3 data;
  return data;
}

// A value outside 0 to 15 gives '0' instead of reading past the digit string.
char hex_digit_char_v3(int v) {
  return v >= 0 && v < 16 ? "0123456789ABCDEF"[v] : '0';
}

// Lower-case letters and spaces give 0. The form's fields carry FIELD_UPPER, and a leading space
// makes " 5" the byte 0x05, whereas "5" alone is 0x50.
int hex_char_value_v3(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

int encryption_hex_check_v3(const char* text) {
  auto ok = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == ' '; };
  // At most two characters are looked at, so the text needs no NUL within that width. An empty
  // text passes and later becomes the byte 0.
  const size_t n = strnlen(text, 2);
  for (size_t i = 0; i < n; ++i)
    if (!ok(text[i])) return 0;
  return 1;
}

void encryption_bytes_to_fields_v3() {
  const EncryptionDataV3& d = encryption_data_v3();
  for (size_t i = 0; i < d.count; ++i) {
    g_cells[i][0] = hex_digit_char_v3(d.bytes[i] >> 4);
    g_cells[i][1] = hex_digit_char_v3(d.bytes[i] & 0x0F);
    g_cells[i][2] = 0;
  }
}

// The count is not recomputed from the text: the record keeps the length it was read with, and an
// emptied cell becomes 0 instead of shortening the data.
void encryption_fields_to_bytes_v3() {
  EncryptionDataV3& d = encryption_data_v3();
  for (size_t i = 0; i < d.count; ++i) {
    const char* c = g_cells[i];
    if (c[0] == 0) {
      d.bytes[i] = 0;
      continue;
    }
    uint8_t v = static_cast<uint8_t>(hex_char_value_v3(c[0]) << 4);
    if (c[1] != 0) v = static_cast<uint8_t>(v + hex_char_value_v3(c[1]));
    d.bytes[i] = v;
  }
}

void encryption_fields_enable_v3() {
  const EncryptionDataV3& d = encryption_data_v3();
  // The last byte stays hidden and is written back as read. With fewer than two bytes
  // that would leave no field to stop on, so then every byte there is can be edited.
  const size_t open = d.count >= 2 ? d.count - 1 : d.count;
  // Field k shows byte k - 1. With 21 bytes open is 20, so fields 1 to 20 can be edited, and field
  // 21 with the last byte is closed, as are the unused ones behind it. With a single byte, field 1
  // stays open.
  for (int k = 1; k <= BYTES; ++k) field_set_editable(&g_form, static_cast<size_t>(k) <= open, k);
}

int encryption_fetch_v3() {
  LinkV3 l;
  if (!radio_session_open_v3(l, maint_program_v3().port_index, 256, 0)) {
    // The link is closed after a failed open too, so each path out of this function releases it.
    link_close_v3(l);
    return 0;
  }
  message_box_curses(MESSAGE_ATTR, "Reading Encryption Data from radio.", MSGBOX_STAND_BY);
  std::vector<uint8_t> bytes;
  LinkStatus s = eeprom_feature_read(l.link, {}, &bytes);
  // Closing comes before the status is examined, so the port is not held while a message waits for
  // the operator.
  link_close_v3(l);
  if (!link_status_ok(s)) {
    link_status_message_show_v3(s);
    message_box_curses(MESSAGE_ATTR, "Error: Reading Radio Encryption", MSGBOX_WAIT);
    return 0;
  }
  // The file receives all bytes read, before the count is cut to what the form can show.
  if (!maint_temp_write_v3(ENCRYPT_FILE_V3, bytes.data(), bytes.size())) {
    message_box_curses(MESSAGE_ATTR, "Error - Could not open Encryption file", MSGBOX_WAIT);
    return 0;
  }
  EncryptionDataV3& d = encryption_data_v3();
  d.count = bytes.size() < static_cast<size_t>(BYTES) ? bytes.size() : BYTES;
  std::copy(bytes.begin(), bytes.begin() + static_cast<long>(d.count), d.bytes.begin());
  encryption_bytes_to_fields_v3();
  return 1;
}

// The order matters: text to bytes, length check, work file, and the radio last. A failure in the
// earlier steps returns before the link is opened.
int encryption_send_v3() {
  encryption_fields_to_bytes_v3();
  const EncryptionDataV3& d = encryption_data_v3();
  // The radio's record write sends byte 2 + 5 bytes: unless that is what was read, the
  // object would change its size in the radio and the objects behind it would be lost.
  if (d.count < ENCRYPTION_LENGTH_AT + 1 || size_t{d.bytes[ENCRYPTION_LENGTH_AT]} + 5 != d.count) {
    message_box_curses(MESSAGE_ATTR, "Error: Writing Radio Encryption", MSGBOX_WAIT);
    return 0;
  }
  // The record write below is given this file's name and no buffer, so the edited bytes must
  // already be in the file.
  if (!maint_temp_write_v3(ENCRYPT_FILE_V3, d.bytes.data(), d.count)) {
    message_box_curses(MESSAGE_ATTR, "Error - Could not open Encryption file", MSGBOX_WAIT);
    return 0;
  }
  LinkV3 l;
  if (!radio_session_open_v3(l, maint_program_v3().port_index, 256, 0)) {
    link_close_v3(l);
    return 0;
  }
  message_box_curses(MESSAGE_ATTR, "Writing Encryption Data to the Radio", MSGBOX_STAND_BY);
  LinkStatus s = eeprom_record_write_v3(l, ENCRYPT_FILE_V3, nullptr);
  link_close_v3(l);
  if (!link_status_ok(s)) {
    link_status_message_show_v3(s);
    message_box_curses(MESSAGE_ATTR, "Error: Writing Radio Encryption", MSGBOX_WAIT);
    return 0;
  }
  return 1;
}

// Returns 0 when there was nothing to edit. After that the result is 1 whether the data was
// written, declined or the form could not be opened.
int encryption_screen_v3() {
  if (!encryption_fetch_v3()) return 0;
  // An empty object leaves no field that could be edited.
  if (encryption_data_v3().count == 0) {
    message_box_curses(MESSAGE_ATTR, "Error: Reading Radio Encryption", MSGBOX_WAIT);
    return 0;
  }
  maint_title_draw_v3("Encryption", "A-2");
  if (form_open(&g_form)) {
    for (;;) {
      // Repeated on each pass and placed before drawing, so that the form opens with the fields
      // that match the count.
      encryption_fields_enable_v3();
      form_clear_values(&g_form);
      form_load_values(&g_form);
      form_draw(&g_form);
      // The check for ended input keeps a script that has run dry from looping here for ever.
      while (form_get(&g_form, 0) != KEY_F10 && !screen_input_ended()) {
      }
      message_box_curses(MESSAGE_ATTR, "Press 'Y' to overwrite Encryption Data, 'N' to quit.",
                         MSGBOX_CHOICE);
      // Sending is tried only after 'Y'. A failed send returns to the form for another attempt;
      // 'N' or a successful send ends the loop.
      if (!choice_yes_v3() || encryption_send_v3()) break;
    }
    form_close(&g_form);
  }
  maint_title_draw_v3("Maintenance", "A-1");
  return 1;
}
