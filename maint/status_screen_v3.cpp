// MAINT30's program state and its radio status screen.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "maint/maint_v3.h"
#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/form.h"
#include "shared/forms/screen.h"
#include "shared/personality/utils.h"

namespace {

// The one state object of the program; the screen takes the port from it and, after the session,
// the radio's info and status blocks.
MaintProgramV3 g_program;

// The code is an int so that a byte read as signed can be looked up too; a negative code simply
// finds no entry.
struct CodeText {
  int code;
  const char* text;
};
// The first match wins. A code without an entry yields the literal UNKNOWN, so the result is never
// null and needs no freeing.
const char* lookup(const CodeText* table, size_t n, int code) {
  for (size_t i = 0; i < n; ++i)
    if (table[i].code == code) return table[i].text;
  return "UNKNOWN";
}
// These tables are separate from the ones of the same names in status_texts.cpp, and the codes
// differ: board 1 is QVR II here but QVR there. Change each for its own program.
const CodeText RADIO_TYPES[] = {{'D', "QVR I"}, {'E', "QVR II"}, {'P', "TAVEN"}};
const CodeText BOARDS[] = {{0, "QVR I"}, {1, "QVR II"}, {2, "TAVEN"}};
const CodeText FLASH_SIZES[] = {{1, "64K"}, {2, "128K"}, {4, "256K"}};
const CodeText RAM_SIZES[] = {{0, "8K"}, {1, "32K"}};
// The codes are written out because they have gaps: 0 and 8 are missing and show as UNKNOWN.
const CodeText BANDS[] = {
    {1, "31-50 Mhz"},       {2, "66-68 Mhz"},        {3, "VL 12.5 Spacing"}, {4, "136-160 Mhz"},
    {5, "VH 12.5 Spacing"}, {6, "150-174 Mhz"},      {7, "200 Mhz"},         {9, "UL 12.5 Spacing"},
    {10, "403-440 Mhz"},    {11, "UM 12.5 Spacing"}, {12, "440-470 Mhz"},    {13, "470-512 Mhz"},
    {14, "800 Mhz"},        {15, "900 Mhz"},
};

// The format must take exactly one int. The longest decimal int, -2147483648, needs 12 bytes with
// its terminator, so 24 are enough; the text is copied into the string before buf goes away.
std::string format(const char* f, int v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}

// A field's width is its array length less one, so encrypted[4] has just the room for "Yes".
struct Cells {
  char radio_type[11], flash_id[9], icp_group[6], rom_group[5], icp_version[6], rom_version[6],
      icp_revision[7], rom_revision[7], board[11], rf_board[21], flash_size[9], ctrl_board[3],
      ram_size[5], encrypted[4];
};
Cells g_cells;

constexpr FieldDescriptor label(uint8_t row, uint8_t col, const char* text) {
  return {.flags = FIELD_LABEL, .row = row, .col = col, .attr2 = 7, .text = text};
}
template <size_t N>
constexpr FieldDescriptor value(uint8_t row, uint8_t col, char (&cell)[N],
                                uint8_t flags = FIELD_DISPLAY_ONLY) {
  return {.flags = flags,
          .row = row,
          .col = col,
          .width = static_cast<uint8_t>(N - 1),
          .format = 'C',
          .attr1 = 6,
          .attr2 = 8,
          .cell = cell};
}

// Labels of 13 characters start at columns 8 and 43 and the values at 23 and 58, which leaves two
// blanks between them. Each value field points into g_cells, which must outlive the form.
FieldDescriptor g_fields[] = {
    label(1, 25, "Radio Status Information"),
    label(4, 8, "Radio Type..:"),
    value(4, 23, g_cells.radio_type, FIELD_NOT_TYPED),
    label(6, 8, "Flash ID....:"),
    value(6, 23, g_cells.flash_id),
    label(6, 43, "ICP Group...:"),
    value(6, 58, g_cells.icp_group),
    label(7, 8, "Rom Group...:"),
    value(7, 23, g_cells.rom_group),
    label(7, 43, "ICP Version.:"),
    value(7, 58, g_cells.icp_version),
    label(8, 8, "Rom Version.:"),
    value(8, 23, g_cells.rom_version),
    label(8, 43, "ICP Revision:"),
    value(8, 58, g_cells.icp_revision),
    label(9, 8, "Rom Revision:"),
    value(9, 23, g_cells.rom_revision),
    label(9, 43, "HW Board....:"),
    value(9, 58, g_cells.board),
    label(10, 43, "HW RF Board.:"),
    value(10, 58, g_cells.rf_board),
    label(11, 8, "Flash Size..:"),
    value(11, 23, g_cells.flash_size),
    label(11, 43, "Ctrl Board..:"),
    value(11, 58, g_cells.ctrl_board),
    label(12, 8, "Ram Size....:"),
    value(12, 23, g_cells.ram_size),
    label(12, 43, "Encrypted...:"),
    value(12, 58, g_cells.encrypted),
};

const char* const LABELS[10] = {nullptr, nullptr, nullptr, nullptr,  nullptr,
                                nullptr, nullptr, nullptr, " Help ", " Back "};
FormDescriptor g_form{.top = 5,
                      .left = 0,
                      .bottom = 20,
                      .right = 79,
                      .fields = g_fields,
                      .field_count = std::size(g_fields),
                      .key_labels = LABELS,
                      .help_file = "status.hlp"};

}  // namespace

MaintProgramV3& maint_program_v3() {
  return g_program;
}
// Assigns in place, so references handed out by maint_program_v3 stay valid and see the default
// values.
void maint_program_reset_v3() {
  g_program = MaintProgramV3{};
}

const char* radio_type_text_v3(uint8_t letter) {
  return lookup(RADIO_TYPES, std::size(RADIO_TYPES), letter);
}

// Signedness is chosen per byte: 0xFE in id[2] shows as -2, but in id[4] as 254. Use the same
// reading if a value moves to another byte.
RadioStatusTextsV3 radio_status_texts_v3(const RadioInfoBlock& info, const RadioStatusBlockV3& st) {
  const auto& id = info.identity;
  RadioStatusTextsV3 t;
  t.radio_type = radio_type_text_v3(st.bytes[RADIO_ST_RADIO_TYPE_V3]);
  // Hex without leading zeros: 0x0ABC becomes "abc".
  t.flash_id = format("%x", info.word0);
  t.rom_group = format("%d", info.word1);
  t.icp_group = format("%d", static_cast<int8_t>(id[2]));
  t.icp_version = format("%d", static_cast<int8_t>(id[3]));
  t.rom_version = format("%d", static_cast<int8_t>(id[0]));
  t.icp_revision = format("%d", id[4]);
  t.rom_revision = format("%d", id[1]);
  t.board = lookup(BOARDS, std::size(BOARDS), id[5]);
  // The band byte is read as signed, so 0xFF becomes -1, matches no entry and shows UNKNOWN.
  t.rf_board = lookup(BANDS, std::size(BANDS), static_cast<int8_t>(id[6]));
  t.flash_size = lookup(FLASH_SIZES, std::size(FLASH_SIZES), id[8]);
  t.ctrl_board = format("%d", id[9]);
  t.ram_size = lookup(RAM_SIZES, std::size(RAM_SIZES), id[7]);
  // Only the lowest bit counts: 3 gives Yes, 2 gives No.
  t.encrypted = (st.bytes[RADIO_ST_FLAGS_V3] & 1) ? "Yes" : "No";
  return t;
}

int radio_status_show_v3() {
  LinkV3 l;
  const int ok = radio_session_open_v3(l, g_program.port_index, 256, 0);
  // The link is closed whether or not the session opened, hence before ok is tested. The texts
  // come from g_program, so the screen does not need the link.
  link_close_v3(l);
  if (!ok) return 0;
  FKeyRow saved;
  fkey_codes_save(saved);
  maint_title_draw_v3("Radio Status", "A-1");
  const RadioStatusTextsV3 t = radio_status_texts_v3(g_program.info, g_program.status);
  // The cells still hold the previous visit's texts, so each one is written again before the form
  // loads its values.
  fixed_cell_set(g_cells.radio_type, t.radio_type);
  fixed_cell_set(g_cells.flash_id, t.flash_id);
  fixed_cell_set(g_cells.icp_group, t.icp_group);
  fixed_cell_set(g_cells.rom_group, t.rom_group);
  fixed_cell_set(g_cells.icp_version, t.icp_version);
  fixed_cell_set(g_cells.rom_version, t.rom_version);
  fixed_cell_set(g_cells.icp_revision, t.icp_revision);
  fixed_cell_set(g_cells.rom_revision, t.rom_revision);
  fixed_cell_set(g_cells.board, t.board);
  fixed_cell_set(g_cells.rf_board, t.rf_board);
  fixed_cell_set(g_cells.flash_size, t.flash_size);
  fixed_cell_set(g_cells.ctrl_board, t.ctrl_board);
  fixed_cell_set(g_cells.ram_size, t.ram_size);
  fixed_cell_set(g_cells.encrypted, t.encrypted);
  // A form that does not open skips only the display; the key row and the title are restored and
  // the result is still 1.
  if (form_open(&g_form)) {
    form_clear_values(&g_form);
    form_load_values(&g_form);
    form_draw(&g_form);
    // The second condition ends the loop when the input has run out; without it, a script with no
    // F10 would keep the loop going forever.
    while (form_get(&g_form, 0) != KEY_F10 && !screen_input_ended()) {
    }
    form_close(&g_form);
  }
  fkey_codes_restore(saved);
  maint_title_draw_v3("Maintenance", "A-1");
  return 1;
}
