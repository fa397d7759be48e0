// The "Personality Size" screen: QVRIO measures the image sizes of the personality being
// edited (/RSIZE) or asks the connected radio what it is (/RINFO); the screen shows what
// QVRIO left in the settings file.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "platform/dosfs.h"
#include "programmer/child.h"
#include "programmer/radio_dialogs.h"
#include "programmer/state.h"
#include "programmer/utility_screens.h"
#include "programmer/utility_support.h"
#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/form.h"
#include "shared/personality/personality.h"

namespace f = settings_field;

namespace {

// The longest lead used here has 32 characters and "COM1" adds 4, so 36 of the 42 columns are
// filled; snprintf cuts anything longer.
constexpr int STATUS_WIDTH = 42;
char status_cell[STATUS_WIDTH + 1] = {};
// The F-key handlers get no personality argument, so they reach it through this pointer. It is
// borrowed from the caller and set only while personality_size_screen runs.
Personality* measured = nullptr;

// The radio types by the settings' radio_model (the second Kolib type shows as the first),
// and the hardware versions by the choice kept in radio_hardware.
constexpr int RADIO_TYPE_COUNT = 6;
// The position in this table is the value stored in radio_model, so reordering the names would
// change what a stored setting means.
const char* const RADIO_TYPES[RADIO_TYPE_COUNT] = {"NONE ", "QVR1 ",     "QVR2 ",
                                                   "TAVEN", "QVR2 SCAN", "KOLIB HP"};
constexpr int HARDWARE_COUNT = 3;
const char* const HARDWARE_VERSIONS[HARDWARE_COUNT] = {"HW3 ", "HW2 ", "HW1 "};

// Positions in size_fields: a field inserted ahead of them shifts both, and size_form_refresh
// would then write its names into the wrong fields.
constexpr int TYPE_FIELD = 2, HARDWARE_FIELD = 4;

// Declared early because the field table points to the steps, while the steps need size_form,
// which is built on that table.
int radio_type_step(Window*, void*, char*, int key, int index);
int hardware_step(Window*, void*, char*, int key, int index);

constexpr uint8_t CHOICE_FLAGS = FIELD_NOT_TYPED | FIELD_CHECK_ON_FKEY;

// The two choice fields have no cell: size_form_refresh writes their names straight into their
// buffers. The status and the two sizes are display-only and get their text through cells.
FieldDescriptor size_fields[] = {
    {.flags = FIELD_LABEL, .row = 1, .col = 27, .attr1 = 4, .text = "Personality Size"},
    {.flags = FIELD_DISPLAY_ONLY,
     .row = 3,
     .col = 14,
     .width = STATUS_WIDTH,
     .format = 'C',
     .attr1 = 2,
     .cell = status_cell},
    {.flags = CHOICE_FLAGS,
     .row = 5,
     .col = 23,
     .width = 10,
     .format = 'C',
     .attr1 = 6,
     .attr2 = 8,
     .help_file = "persrt.hlp",
     .text = "Press TAB to toggle, F9 for help",
     .check = radio_type_step},
    {.flags = FIELD_LABEL, .row = 5, .col = 11, .attr1 = 2, .text = "Radio Type:"},
    {.flags = CHOICE_FLAGS,
     .row = 5,
     .col = 55,
     .width = 4,
     .format = 'C',
     .attr1 = 6,
     .attr2 = 8,
     .help_file = "pershw.hlp",
     .text = "Press TAB to toggle, F9 for help",
     .check = hardware_step},
    {.flags = FIELD_LABEL, .row = 5, .col = 37, .attr1 = 2, .text = "Hardware Version:"},
    {.flags = FIELD_LABEL, .row = 7, .col = 28, .attr1 = 2, .text = "Flash"},
    {.flags = FIELD_LABEL, .row = 7, .col = 41, .attr1 = 2, .text = "Eprom"},
    {.flags = FIELD_LABEL, .row = 8, .col = 14, .attr1 = 2, .text = "Personality:"},
    {.flags = FIELD_DISPLAY_ONLY,
     .row = 8,
     .col = 28,
     .width = 6,
     .format = 'L',
     .attr1 = 2,
     .cell = utility_settings_cell(f::FLASH_IMAGE_SIZE)},
    {.flags = FIELD_DISPLAY_ONLY,
     .row = 8,
     .col = 41,
     .width = 6,
     .format = 'L',
     .attr1 = 2,
     .cell = utility_settings_cell(f::EEPROM_IMAGE_SIZE)},
};

int check_size(char*, int, FormDescriptor*, int);
int check_radio(char*, int, FormDescriptor*, int);

const char* const SIZE_LABELS[10] = {"ChkSiz", "ChkRad", nullptr, nullptr,  nullptr,
                                     nullptr,  nullptr,  nullptr, " Help ", " Back "};
// Slots match SIZE_LABELS, so F1 runs check_size and F2 check_radio. The other eight are null,
// including those labelled Help and Back.
const FKeyHandler SIZE_HANDLERS[10] = {check_size, check_radio};

FormDescriptor size_form{.top = 5,
                         .left = 6,
                         .bottom = 20,
                         .right = 73,
                         .fields = size_fields,
                         .field_count = std::size(size_fields),
                         .key_labels = SIZE_LABELS,
                         .key_handlers = SIZE_HANDLERS,
                         .help_file = "persize.hlp"};

// Keeps the table lookup in range: a stored model of 6 gives index 5, the last name. The setting
// itself is not changed here.
int radio_type_index() {
  const uint8_t model = programmer.settings.u8(f::RADIO_MODEL);
  return model < RADIO_TYPE_COUNT ? model : RADIO_TYPE_COUNT - 1;
}
// A value outside 0..2 falls back to 0, shown as HW3, unlike the radio type, which falls back to
// its last entry.
int hardware_index() {
  const uint8_t hw = programmer.settings.u8(f::RADIO_HARDWARE);
  return hw < HARDWARE_COUNT ? hw : 0;
}

// com_port holds the digit as a character, not a number, hence %c: '1' gives "COM1". The text
// appears at the next form refresh.
void status_set(const char* lead) {
  std::snprintf(status_cell, sizeof status_cell, "%sCOM%c", lead,
                static_cast<char>(programmer.settings.u8(f::COM_PORT)));
}

// The names go in after the reload because their fields have no cell to load from, and the draw
// comes last so that it shows both. Each handler ends here after changing a setting or running
// QVRIO.
void size_form_refresh() {
  utility_form_reload(&size_form);
  std::snprintf(size_fields[TYPE_FIELD].buffer, sizeof size_fields[TYPE_FIELD].buffer, "%s",
                RADIO_TYPES[radio_type_index()]);
  std::snprintf(size_fields[HARDWARE_FIELD].buffer, sizeof size_fields[HARDWARE_FIELD].buffer, "%s",
                HARDWARE_VERSIONS[hardware_index()]);
  form_draw(&size_form);
}

bool is_tab(int key) {
  return key == KEY_TAB || key == KEY_SHIFT_TAB;
}

// A key other than the TAB keys is answered with 1 and changes nothing; a TAB is answered with 0
// once the new choice is stored and drawn. Stepping starts from the bounded index, so an
// out-of-range model is replaced by a listed one.
int radio_type_step(Window*, void*, char*, int key, int index) {
  if (!is_tab(key)) return 1;
  auto choice = static_cast<uint8_t>(radio_type_index());
  toggle_count_step(&size_form, index, &choice, RADIO_TYPES, key, RADIO_TYPE_COUNT);
  programmer.settings.set_u8(f::RADIO_MODEL, choice);
  size_form_refresh();
  return 0;
}

// Works as radio_type_step does, over the three hardware names and radio_hardware.
int hardware_step(Window*, void*, char*, int key, int index) {
  if (!is_tab(key)) return 1;
  auto choice = static_cast<uint8_t>(hardware_index());
  toggle_count_step(&size_form, index, &choice, HARDWARE_VERSIONS, key, HARDWARE_COUNT);
  programmer.settings.set_u8(f::RADIO_HARDWARE, choice);
  size_form_refresh();
  return 0;
}

// Writes the measured personality as PCTMP001, runs QVRIO on it and removes it again (the
// personality keeps its own header name).
int run_on_temporary(int operation) {
  if (measured == nullptr) return 0;
  Personality& p = *measured;
  // Taken before the write, which is given PCTMP001 as the name, and put back whether or not the
  // write succeeds.
  const std::string header_name = get(p.header.b, hdr::NAME);
  const std::string path = temp_personality_path();
  int ran = 0;
  // If the write fails, QVRIO is not started and the result stays 0, which the callers take as
  // nothing to report.
  if (personality_write(p, path, TEMP_PERSONALITY)) {
    ran = run_radio_io(TEMP_PERSONALITY, operation);
    // Removed whatever the run returned, so a failed start does not leave PCTMP001 behind.
    dosfs_remove(path);
  }
  set(p.header.b, hdr::NAME, header_name);
  return ran;
}

int check_size(char*, int, FormDescriptor*, int) {
  // A build that fails leaves the settings file as it was: starting from zero sizes shows
  // which one could not be computed.
  programmer.settings.set_u32(f::FLASH_IMAGE_SIZE, 0);
  programmer.settings.set_u32(f::EEPROM_IMAGE_SIZE, 0);
  if (run_on_temporary(RADIO_IO_READ_SIZE)) {
    // Each size is tested by itself, so one warning or both can appear. An old flash size of 1234,
    // for example, is zeroed above and is still 0 after a failed build. If the run returned 0,
    // neither warning is shown.
    if (programmer.settings.u32(f::FLASH_IMAGE_SIZE) == 0)
      utility_refuse("Warning -  error calculating Flash size");
    if (programmer.settings.u32(f::EEPROM_IMAGE_SIZE) == 0)
      utility_refuse("Warning -  error calculating Eprom size");
  }
  size_form_refresh();
  return 0;
}

// The status line changes only after a run that returned nonzero. The refresh is done either way,
// because QVRIO may also have handed back another radio model: a stored 2 that comes back as 0
// changes the shown type from QVR2 to NONE.
int check_radio(char*, int, FormDescriptor*, int) {
  if (run_on_temporary(RADIO_IO_READ_INFO))
    status_set(programmer.settings.u8(f::RADIO_ANSWERED) ? "*** Checking radio connected to "
                                                         : "*** No radio connected to ");
  size_form_refresh();
  return 0;
}

}  // namespace

// The F-key codes are saved before the form opens and restored on every path, as the form brings
// its own keys. The pointer and status are set first because the handlers and the first draw use
// them. The result is 1 even if the form can't open.
int personality_size_screen(Personality& p) {
  FKeyRow saved;
  fkey_codes_save(saved);
  measured = &p;
  status_set("*** Checking radio connected to ");
  if (form_open(&size_form)) {
    size_form_refresh();
    // Input starts at the radio type, since the two fields before it are a label and a
    // display-only cell.
    form_get(&size_form, TYPE_FIELD);
    form_close(&size_form);
  }
  measured = nullptr;
  fkey_codes_restore(saved);
  return 1;
}
