// The encryption data editor: the form of 90 hexadecimal byte fields and the passes of
// the editor between the data and the Save File dialog.
#include "maint/encryption_editor.h"

#include <array>

#include "maint/encryption_file.h"
#include "maint/file_dialogs.h"
#include "maint/maint.h"
#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/form.h"
#include "shared/forms/screen.h"
#include "shared/personality/utils.h"

namespace {

constexpr int BYTES_PER_ROW = 15;
// One title label plus 90 byte fields gives 91, so the number of a byte's field is its index plus
// 1.
constexpr int FIELD_COUNT = 1 + static_cast<int>(ENCRYPTION_MAX_BYTES);
constexpr int FIRST_BYTE_FIELD = 1;

// Runs during static initialisation. It takes addresses from encryption_hex_fields() and reads no
// text, and that array has static storage, so the initialisation order of the two source files
// does not matter.
std::array<FieldDescriptor, FIELD_COUNT> make_fields() {
  std::array<FieldDescriptor, FIELD_COUNT> f{};
  f[0] = {.flags = FIELD_LABEL, .row = 1, .col = 28, .attr2 = 14, .text = "Encryption Data"};
  EncryptionHexFields& cells = encryption_hex_fields();
  // Fifteen fields fill a row, four columns apart. Byte 17 lands on row 4 + 1 = 5, column 9 + 4 x
  // 2 = 17; the last, byte 89, on row 9, column 65.
  for (int i = 0; i < static_cast<int>(ENCRYPTION_MAX_BYTES); ++i)
    f[FIRST_BYTE_FIELD + i] = {.flags = FIELD_UPPER | FIELD_TRIM,
                               .row = static_cast<uint8_t>(4 + i / BYTES_PER_ROW),
                               .col = static_cast<uint8_t>(9 + 4 * (i % BYTES_PER_ROW)),
                               .width = ENCRYPTION_HEX_WIDTH,
                               .format = 'C',
                               .attr1 = 6,
                               .attr2 = 8,
                               .cell = cells[i],
                               .help_file = "encrypt.hlp",
                               .text = "Enter Encryption Data (0-FF)",
                               .check = hex_pair_check};
  return f;
}
// g_form keeps a bare pointer into this array, so it must live as long as the form.
std::array<FieldDescriptor, FIELD_COUNT> g_fields = make_fields();

const char* const LABELS[10] = {nullptr, nullptr, nullptr, nullptr,  nullptr,
                                nullptr, nullptr, nullptr, " Help ", " Back "};

FormDescriptor g_form{.top = 5,
                      .left = 0,
                      .bottom = 20,
                      .right = 79,
                      .fields = g_fields.data(),
                      .field_count = FIELD_COUNT,
                      .key_labels = LABELS,
                      .help_file = "encrypt.hlp"};

}  // namespace

FormDescriptor* encryption_form() {
  return &g_form;
}

void encryption_bytes_to_fields() {
  EncryptionData& d = encryption_data();
  EncryptionHexFields& cells = encryption_hex_fields();
  // Clearing whole cells first leaves the fields past count empty and puts the closing NUL in
  // place for the two digits written below.
  for (auto& cell : cells) cell[0] = cell[1] = cell[2] = '\0';
  const size_t n = d.count < ENCRYPTION_MAX_BYTES ? d.count : ENCRYPTION_MAX_BYTES;
  for (size_t i = 0; i < n; ++i) {
    cells[i][0] = hex_digit_char(d.bytes[i] >> 4);
    cells[i][1] = hex_digit_char(d.bytes[i] & 0x0F);
  }
}

void encryption_fields_to_bytes() {
  EncryptionData& d = encryption_data();
  const EncryptionHexFields& cells = encryption_hex_fields();
  // Starting from a fresh set zeroes the bytes past the new count as well as those under empty
  // fields.
  d = EncryptionData{};
  // The scan does not stop at a gap: "12", "", "A" ends with count 3 and gives 12 00 A0.
  for (size_t i = 0; i < ENCRYPTION_MAX_BYTES; ++i)
    if (cells[i][0] != '\0') d.count = static_cast<uint16_t>(i + 1);
  for (size_t i = 0; i < d.count; ++i) {
    const char* c = cells[i];
    if (c[0] == '\0') continue;
    int v = hex_char_value(c[0]) * 16;
    if (c[1] != '\0') v += hex_char_value(c[1]);
    d.bytes[i] = static_cast<uint8_t>(v);
  }
}

int encryption_editor() {
  MaintProgram& p = maint_program();
  maint_title_draw("Encryption");
  if (!form_open(&g_form)) {
    maint_title_draw("Maintenance");
    return 1;
  }
  // Each pass rebuilds the text from the bytes, so a lone "A" shows as "A0" when the form returns
  // after the dialog gave 0.
  do {
    form_clear_values(&g_form);
    encryption_bytes_to_fields();
    form_load_values(&g_form);
    form_draw(&g_form);
    while (form_get(&g_form, FIRST_BYTE_FIELD) != KEY_F10) {
    }
    // The conversion must come before the dialog, because encryption_file_save writes the bytes
    // and not the text.
    encryption_fields_to_bytes();
    // Without input (a script run dry) the dialog cannot say leave.
  } while (!file_save_dialog(p.encryption_name, p.encryption_dir, "ENC", SAVE_KIND_ENCRYPTION) &&
           !screen_input_ended());
  form_close(&g_form);
  maint_title_draw("Maintenance");
  return 1;
}

int encryption_load_dialog(std::string_view selected) {
  // Only the count is dropped here; the bytes and the text go when encryption_file_load clears the
  // set.
  encryption_data().count = 0;
  return file_edit_dialog(selected, maint_program().encryption_name, encryption_file_load);
}

int encryption_edit(std::string_view selected) {
  // Leaving the dialog without a loaded file skips the editor, and the menu still gets 1.
  if (encryption_load_dialog(selected) == 1) encryption_editor();
  return 1;
}

int encryption_new(std::string_view) {
  encryption_clear();
  encryption_editor();
  return 1;
}
