// The "Text Window" of the personality being edited: the header's dates and revision,
// and the six notes lines of the radio options.
#include <iterator>

#include "programmer/utility_screens.h"
#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/form.h"
#include "shared/personality/options.h"
#include "shared/personality/personality.h"

namespace {

constexpr int NOTE_LINES = 6;
// Positions in text_fields: five labels, then three dates and the revision from 5, then the six
// notes from 9. text_window_screen attaches the cells by these numbers, so the table must keep
// this order.
constexpr int FIRST_DATE = 5, FIRST_NOTE = 9;

// The cell stays null here, since the personality is known only when the screen opens.
constexpr FieldDescriptor shown(uint8_t row, uint8_t width, char format) {
  return {.flags = FIELD_DISPLAY_ONLY,
          .row = row,
          .col = 25,
          .width = width,
          .format = format,
          .attr1 = 2};
}
// The width is 35, one less than the 36 bytes a line has in the options, which leaves room for the
// terminating zero.
constexpr FieldDescriptor note(uint8_t row) {
  return {.row = row,
          .col = 2,
          .width = 35,
          .format = 'c',
          .attr1 = 6,
          .attr2 = 8,
          .help_file = "text.hlp",
          .text = "Enter notes or comments"};
}

FieldDescriptor text_fields[] = {
    {.flags = FIELD_LABEL, .row = 3, .col = 11, .attr1 = 2, .text = "Date Created:"},
    {.flags = FIELD_LABEL, .row = 4, .col = 9, .attr1 = 2, .text = "Date Last Edit:"},
    {.flags = FIELD_LABEL, .row = 5, .col = 3, .attr1 = 2, .text = "Last Date Programmed:"},
    {.flags = FIELD_LABEL, .row = 6, .col = 6, .attr1 = 2, .text = "Software Revision:"},
    {.flags = FIELD_LABEL, .row = 7, .col = 2, .attr1 = 2, .text = "User Defined Text:"},
    shown(3, 10, 'c'),
    shown(4, 10, 'c'),
    shown(5, 10, 'c'),
    shown(6, 3, 'b'),
    note(8),
    note(9),
    note(10),
    note(11),
    note(12),
    note(13),
};
// Catches a field added or removed without changing the constants, but not two fields that swapped
// places.
static_assert(std::size(text_fields) == FIRST_NOTE + NOTE_LINES);

const char* const TEXT_LABELS[10] = {nullptr, nullptr, nullptr, nullptr,  nullptr,
                                     nullptr, nullptr, nullptr, " Help ", " Back "};

FormDescriptor text_form{.top = 5,
                         .left = 20,
                         .bottom = 20,
                         .right = 58,
                         .fields = text_fields,
                         .field_count = std::size(text_fields),
                         .key_labels = TEXT_LABELS,
                         .help_file = "textm.hlp"};

}  // namespace

// The cells point straight into `p`, so notes are edited in place and there is no separate store
// step or undo here. `p` must stay alive until the form has closed.
int text_window_screen(Personality& p) {
  uint8_t* header = p.header.b.data();
  text_fields[FIRST_DATE].cell = header + hdr::CREATED.off;
  text_fields[FIRST_DATE + 1].cell = header + hdr::WRITTEN.off;
  text_fields[FIRST_DATE + 2].cell = header + hdr::LAST_PROGRAMMED.off;
  text_fields[FIRST_DATE + 3].cell = header + hdr::VERSION.off;
  for (int k = 0; k < NOTE_LINES; ++k)
    text_fields[FIRST_NOTE + k].cell =
        p.options.b.data() + opt::RADIO_TEXT.at(static_cast<size_t>(k)).off;
  form_run_modal(&text_form);
  // Each line is stored in the first 35 bytes of its 36: the last stays its end.
  for (int k = 0; k < NOTE_LINES; ++k) {
    const TextField line = opt::RADIO_TEXT.at(static_cast<size_t>(k));
    // Ends the line at its last byte even if the personality arrived with something else there.
    p.options.b[line.off + line.width - 1] = 0;
  }
  // The table outlives this call but `p` belongs to the caller, so the pointers are dropped to
  // keep none to a personality that may be gone. The loop covers entries 5 to 14; the labels
  // before them never get a cell.
  for (int i = FIRST_DATE; i < FIRST_NOTE + NOTE_LINES; ++i) text_fields[i].cell = nullptr;
  return 1;
}
