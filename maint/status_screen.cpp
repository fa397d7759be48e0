// The radio status screen's form and its road: session, refusal of Kolib radios, the
// values filled in, the form run until F10.
#include "maint/status_screen.h"

#include <cstring>
#include <iterator>

#include "maint/maint.h"
#include "maint/maint_session.h"
#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/form.h"
#include "shared/forms/screen.h"
#include "shared/personality/utils.h"

namespace {

constexpr int MESSAGE_ATTR = 14;
constexpr uint8_t LABEL_ATTR = 7;
constexpr uint8_t VALUE_ATTR1 = 6;
constexpr uint8_t VALUE_ATTR2 = 8;

// One cell per value, each a field's width and its terminator.
struct StatusCells {
  // Each array length sets both the field width and the room for text: radio_type[11] shows ten
  // characters, and serial_number[13] takes the twelve hex digits of a six-byte number.
  char radio_type[11], serial_number[13], flash_id[9], rom_group[5], icp_group[6], flash_size[9],
      rom_version[6], icp_version[6], ram_size[5], rom_revision[7], icp_revision[7], code_group[3],
      board[11], code_version[3], rf_board[21], code_revision[3], control_board[3];
};
// The field table below keeps pointers into this object, so it has to stay at one address while
// the form exists.
StatusCells g_cells;

constexpr FieldDescriptor label(uint8_t row, uint8_t col, const char* text) {
  return {.flags = FIELD_LABEL, .row = row, .col = col, .attr2 = LABEL_ATTR, .text = text};
}
// The cell's size N is deduced from the array, so width and storage cannot drift apart: char[6]
// gives width 5. The width is kept in a uint8_t, which limits a cell to 256 bytes.
template <size_t N>
constexpr FieldDescriptor value(uint8_t row, uint8_t col, char (&cell)[N],
                                uint8_t flags = FIELD_DISPLAY_ONLY) {
  return {.flags = flags,
          .row = row,
          .col = col,
          .width = static_cast<uint8_t>(N - 1),
          .format = 'C',
          .attr1 = VALUE_ATTR1,
          .attr2 = VALUE_ATTR2,
          .cell = cell};
}

// A 13-character label at column 5 ends at column 17, and its value starts at 19 after one blank.
// The ICP values and the flash software values start one column further from their labels. A
// longer label needs its value moved too.
FieldDescriptor g_fields[] = {
    label(1, 27, "Radio Status Information"),
    label(4, 5, "Radio Type..:"),
    value(4, 19, g_cells.radio_type, FIELD_NOT_TYPED),
    label(4, 41, "Serial Number:"),
    value(4, 56, g_cells.serial_number),
    label(6, 5, "Flash ID....:"),
    value(6, 19, g_cells.flash_id),
    label(6, 30, "Rom Group...:"),
    value(6, 44, g_cells.rom_group),
    label(6, 54, "ICP Group...:"),
    value(6, 69, g_cells.icp_group),
    label(7, 5, "Flash Size..:"),
    value(7, 19, g_cells.flash_size),
    label(7, 30, "Rom Version.:"),
    value(7, 44, g_cells.rom_version),
    label(7, 54, "ICP Version.:"),
    value(7, 69, g_cells.icp_version),
    label(8, 5, "Ram Size....:"),
    value(8, 19, g_cells.ram_size),
    label(8, 30, "Rom Revision:"),
    value(8, 44, g_cells.rom_revision),
    label(8, 54, "ICP Revision:"),
    value(8, 69, g_cells.icp_revision),
    label(10, 5, "Flash Software Group...:"),
    value(10, 31, g_cells.code_group),
    label(10, 41, "HW Board....:"),
    value(10, 55, g_cells.board),
    label(11, 5, "Flash Software Version.:"),
    value(11, 31, g_cells.code_version),
    label(11, 41, "HW RF Board.:"),
    value(11, 55, g_cells.rf_board),
    label(12, 5, "Flash Software Revision:"),
    value(12, 31, g_cells.code_revision),
    label(12, 41, "Ctrl Board..:"),
    value(12, 55, g_cells.control_board),
};

const char* const LABELS[10] = {nullptr, nullptr, nullptr, nullptr,  nullptr,
                                nullptr, nullptr, nullptr, " Help ", " Back "};

// The field count is taken from the array, so a row added to g_fields is picked up without another
// change.
FormDescriptor g_form{.top = 5,
                      .left = 0,
                      .bottom = 20,
                      .right = 79,
                      .fields = g_fields,
                      .field_count = std::size(g_fields),
                      .key_labels = LABELS,
                      .help_file = "status.hlp"};

// Has to run before the form's values are loaded, as the cells keep the previous radio's texts
// until they are overwritten. A new value needs a line here as well as a cell and a field.
void cells_fill(const RadioStatusTexts& t) {
  fixed_cell_set(g_cells.radio_type, t.radio_type);
  fixed_cell_set(g_cells.serial_number, t.serial_number);
  fixed_cell_set(g_cells.flash_id, t.flash_id);
  fixed_cell_set(g_cells.rom_group, t.rom_group);
  fixed_cell_set(g_cells.icp_group, t.icp_group);
  fixed_cell_set(g_cells.flash_size, t.flash_size);
  fixed_cell_set(g_cells.rom_version, t.rom_version);
  fixed_cell_set(g_cells.icp_version, t.icp_version);
  fixed_cell_set(g_cells.ram_size, t.ram_size);
  fixed_cell_set(g_cells.rom_revision, t.rom_revision);
  fixed_cell_set(g_cells.icp_revision, t.icp_revision);
  fixed_cell_set(g_cells.code_group, t.code_group);
  fixed_cell_set(g_cells.board, t.board);
  fixed_cell_set(g_cells.code_version, t.code_version);
  fixed_cell_set(g_cells.rf_board, t.rf_board);
  fixed_cell_set(g_cells.code_revision, t.code_revision);
  fixed_cell_set(g_cells.control_board, t.control_board);
}

}  // namespace

int radio_status_show() {
  Link link;
  if (!maint_session_open(link)) return 0;
  // Only the blocks read while connecting are needed: the link is closed at once.
  const RadioBlocks blocks = link.radio;
  // blocks was copied before this call, so nothing below depends on the link.
  maint_session_close(link);
  const uint8_t type = radio_type(blocks);
  // The refusal comes before the function keys are saved and the title is changed, so this return
  // has nothing to restore.
  if (type == 0x60 || type == 0x61) {
    message_box_curses(MESSAGE_ATTR, "Kolib radios are not supported", MSGBOX_WAIT,
                       "in maintenance functions");
    return 0;
  }
  // From here to fkey_codes_restore there is no return, which keeps the menu's key row intact on
  // both outcomes of form_open.
  FKeyRow saved;
  fkey_codes_save(saved);
  maint_title_draw("Radio Status");
  cells_fill(radio_status_texts(blocks));
  // If the form does not open, the screen is skipped, but keys and title are still put back and
  // the result is still 1.
  if (form_open(&g_form)) {
    form_clear_values(&g_form);
    form_load_values(&g_form);
    form_draw(&g_form);
    // Any other key that ends form_get starts the input again at field 0; F10 alone leaves.
    while (form_get(&g_form, 0) != KEY_F10) {
    }
    form_close(&g_form);
  }
  fkey_codes_restore(saved);
  maint_title_draw("Maintenance");
  return 1;
}
