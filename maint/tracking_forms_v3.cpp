// MAINT30's tracking data screen: the form "TQZ Tracking Data" over the unpacked record,
// its two Power Level pages, and the write back after the operator's consent. The forms
// are static tables, made once from the field groups below.
#include <array>

#include "maint/maint_v3.h"
#include "maint/power_pages.h"
#include "maint/tracking_editor.h"
#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/form.h"
#include "shared/forms/screen.h"

namespace {

constexpr int MESSAGE_ATTR = 14;

// ---- the Tracking Data form ----------------------------------------------------------------

// One label and the value fields that follow it across the screen row (count of them,
// step columns apart), in input order. Byte fields ('S') take the count cells from
// bytes on; the others their one cell.
struct FieldGroup {
  uint8_t label_row, label_col;
  const char* label;
  const char* unit;  // "Hz" at unit_col, or null
  uint8_t unit_col;
  uint8_t row, col, count, step, width;
  char format;
  uint8_t flags;
  uint8_t* bytes;
  void* cell;
  FieldCheck check;
  const char* help;
  const char* prompt;
};

constexpr FieldGroup byte_group(uint8_t row, const char* label, uint8_t* cell, FieldCheck check,
                                const char* help, const char* prompt, uint8_t count = 1) {
  return {row, 5,   label,      nullptr, 0,       row,   29,   count, 5,
          3,   'S', FIELD_TRIM, cell,    nullptr, check, help, prompt};
}
constexpr FieldGroup freq_group(uint8_t row, const char* label, double* cell, const char* help,
                                const char* prompt) {
  return {row,  45,         label,   "Hz", 71,
          row,  61,         1,       0,    9,
          'D',  FIELD_TRIM, nullptr, cell, tracking_check_freq,
          help, prompt};
}

constexpr FieldGroup GROUPS[] = {
    // The radio type comes from the radio's status: shown, never edited.
    {3, 5, "Radio Type............:", nullptr, 0, 3, 29, 1, 0, 10, 'C', FIELD_DISPLAY_ONLY, nullptr,
     g_tracking_values_v3.radio_type, nullptr, nullptr, nullptr},
    byte_group(5, "Tracking Data Version.:", &g_tracking_values_v3.version, tracking_check_0_255,
               "trk_ver.hlp", "Enter the Version of the Tracking Data"),
    byte_group(6, "Tracking Data Length..:", &g_tracking_values_v3.length, tracking_check_0_255,
               "trk_len.hlp", "Enter the Length of the Tracking Data"),
    byte_group(7, "TX voice deviation....:", &g_tracking_values_v3.voice_deviation,
               tracking_check_0_255, "trkvoice.hlp", "Enter the Transmit Voice Deviation Level"),
    byte_group(8, "TX Data Deviation.....:", &g_tracking_values_v3.data_deviation,
               tracking_check_1_255, "trk_data.hlp",
               "Enter the Transmit Data Deviation Scale Factor (1-255)"),
    byte_group(10, "Squelch Levels........:", g_tracking_values_v3.squelch.data(),
               tracking_check_0_255, "trksquel.hlp", "Enter the Squelch Tracking Data (0-255)", 5),
    byte_group(11, "TX deviation levels...:", g_tracking_values_v3.tx_deviation.data(),
               tracking_check_0_63, "trktxdev.hlp", "Enter the Transmit High Power Data (0-63)", 5),
    byte_group(12, "TA TX Deviation Levels:", g_tracking_values_v3.ta_tx_deviation.data(),
               tracking_check_0_63, "trktatxd.hlp", "Enter the Talk Around Transmit Data (0-63)",
               5),
    freq_group(5, "TX Start Freq.:", &g_tracking_values_v3.tx_start, "trktxstr.hlp",
               "Enter the Transmit Starting Frequency"),
    freq_group(6, "TX End Freq...:", &g_tracking_values_v3.tx_end, "trktxend.hlp",
               "Enter the Transmit Ending Frequency"),
    freq_group(7, "RX Start Freq.:", &g_tracking_values_v3.rx_start, "trkrxstr.hlp",
               "Enter the Receive Starting Frequency"),
    freq_group(8, "RX End Freq...:", &g_tracking_values_v3.rx_end, "trkrxend.hlp",
               "Enter the Receive Ending Frequency"),
};

constexpr size_t tracking_field_count() {
  size_t n = 1;  // the title
  for (const FieldGroup& g : GROUPS) n += 1 + (g.unit ? 1 : 0) + g.count;
  return n;
}
constexpr size_t TRACKING_FIELDS = tracking_field_count();

constexpr FieldDescriptor label(uint8_t row, uint8_t col, const char* text) {
  return {.flags = FIELD_LABEL, .row = row, .col = col, .attr2 = 7, .text = text};
}

// The title and labels first, then the values in the groups' order.
constexpr std::array<FieldDescriptor, TRACKING_FIELDS> tracking_fields() {
  std::array<FieldDescriptor, TRACKING_FIELDS> f{};
  size_t n = 0;
  f[n++] = {.flags = FIELD_LABEL,
            .row = 1,
            .col = 29,
            .attr1 = 4,
            .attr2 = 8,
            .text = "TQZ Tracking Data"};
  for (const FieldGroup& g : GROUPS) {
    f[n++] = label(g.label_row, g.label_col, g.label);
    if (g.unit) f[n++] = label(g.label_row, g.unit_col, g.unit);
  }
  for (const FieldGroup& g : GROUPS)
    for (uint8_t i = 0; i < g.count; ++i)
      f[n++] = {.flags = g.flags,
                .row = g.row,
                .col = static_cast<uint8_t>(g.col + g.step * i),
                .width = g.width,
                .format = g.format,
                .attr1 = 6,
                .attr2 = 8,
                .cell = g.format == 'S' ? static_cast<void*>(g.bytes + i) : g.cell,
                .help_file = g.help,
                .text = g.prompt,
                .check = g.check};
  return f;
}

constinit std::array<FieldDescriptor, TRACKING_FIELDS> g_fields = tracking_fields();

int tx_power_key(char*, int, FormDescriptor* form, int);
const char* const LABELS[10] = {"TX Pwr", nullptr, nullptr, nullptr,  nullptr,
                                nullptr,  nullptr, nullptr, " Help ", " Back "};
const FKeyHandler HANDLERS[10] = {tx_power_key};
FormDescriptor g_form{.top = 5,
                      .left = 0,
                      .bottom = 20,
                      .right = 79,
                      .fields = g_fields.data(),
                      .field_count = TRACKING_FIELDS,
                      .key_labels = LABELS,
                      .key_handlers = HANDLERS,
                      .help_file = "track.hlp"};

// ---- the Power Level pages ------------------------------------------------------------------

constexpr PowerRowCells power_cells(int row) {
  PowerRowV3& r = g_power_rows_v3[static_cast<size_t>(row)];
  PowerRowCells c{.watts = &r.watts};
  for (int i = 0; i < POWER_LEVELS; ++i) {
    c.tx_power[static_cast<size_t>(i)] = &r.tx_power[static_cast<size_t>(i)];
    c.ta_tx_power[static_cast<size_t>(i)] = &r.ta_tx_power[static_cast<size_t>(i)];
  }
  return c;
}
// The record carries rows 1 and 2: rows behind them are shown as the radio holds them
// but cannot be changed, since nothing of them is written back.
constexpr PowerPageRules PAGE_RULES{.watts = tracking_check_watts,
                                    .level = tracking_check_0_255,
                                    .fixed_from_row = TRACKING_ROWS_V3,
                                    .number_attr1 = 2,
                                    .number_attr2 = 0};
constinit std::array<FieldDescriptor, POWER_PAGE_FIELDS> g_page_fields[2] = {
    power_page_fields(1, power_cells, PAGE_RULES), power_page_fields(2, power_cells, PAGE_RULES)};

int more_key(char*, int, FormDescriptor* form, int);
const FKeyHandler PAGE1_HANDLERS[10] = {more_key};
FormDescriptor g_pages[2] = {
    {.top = 5,
     .left = 0,
     .bottom = 20,
     .right = 79,
     .fields = g_page_fields[0].data(),
     .field_count = POWER_PAGE_FIELDS,
     .key_labels = POWER_PAGE1_KEYS,
     .key_handlers = PAGE1_HANDLERS,
     .help_file = POWER_PAGE_HELP},
    {.top = 5,
     .left = 0,
     .bottom = 20,
     .right = 79,
     .fields = g_page_fields[1].data(),
     .field_count = POWER_PAGE_FIELDS,
     .key_labels = POWER_PAGE2_KEYS,
     .help_file = POWER_PAGE_HELP},
};

// Runs a page with the fields below limit open and the rest hidden. A row's number label
// is shown or hidden; any other field made editable or display-only and invisible.
void page_run(FormDescriptor* page, int limit) {
  if (!form_open(page)) return;
  for (int f = POWER_PAGE_HEAD + 1; f < POWER_PAGE_FIELDS; ++f) {
    if ((f - POWER_PAGE_HEAD) % POWER_ROW_FIELDS == 0)
      field_set_enabled(page, f < limit, f);
    else
      field_set_editable(page, f < limit, f);
  }
  form_clear_values(page);
  form_load_values(page);
  form_draw(page);
  while (form_get(page, 0) != KEY_F10 && !screen_input_ended()) {
  }
  form_close(page);
}

int row_count() {
  return g_tracking_values_v3.record[TRACKING_ROW_COUNT_V3];
}

// F1 on a form: the page, then the form that called it drawn again over it.
int tx_power_key(char*, int, FormDescriptor* form, int) {
  power_level_form_v3();
  form_draw(form);
  return 0;
}
int more_key(char*, int, FormDescriptor* form, int) {
  power_level_more_v3();
  form_draw(form);
  return 0;
}

}  // namespace

TrackingValuesV3 g_tracking_values_v3;
std::array<PowerRowV3, POWER_ROWS_V3> g_power_rows_v3;

int power_level_form_v3() {
  maint_title_draw_v3("Power Level", "A-3");
  if (row_count() == 0) {
    message_box_curses(MESSAGE_ATTR, "Error - No Power Level Data in Tracking Data", MSGBOX_WAIT);
    maint_title_draw_v3("Tracking Data", "A-2");
    return 0;
  }
  page_run(&g_pages[0], POWER_ROW_FIELDS * row_count() + POWER_PAGE_HEAD);
  maint_title_draw_v3("Tracking Data", "A-2");
  return 1;
}

int power_level_more_v3() {
  maint_title_draw_v3("Power Level", "A-4");
  if (row_count() <= POWER_PAGE_ROWS) {
    message_box_curses(MESSAGE_ATTR, "No More Power Level Data", MSGBOX_WAIT);
    maint_title_draw_v3("Power Level", "A-3");
    return 0;
  }
  // 12 x row_count - 116: the rows from 11 on.
  page_run(&g_pages[1], POWER_ROW_FIELDS * (row_count() - POWER_PAGE_ROWS) + POWER_PAGE_HEAD);
  maint_title_draw_v3("Power Level", "A-3");
  return 1;
}

int tracking_screen_v3() {
  maint_title_draw_v3("Tracking Data", "A-2");
  if (!tracking_read_radio_v3(TRACK_FILE_V3)) {
    maint_title_draw_v3("Maintenance", "A-1");
    return 0;
  }
  if (form_open(&g_form)) {
    for (;;) {
      form_clear_values(&g_form);
      form_load_values(&g_form);
      form_draw(&g_form);
      while (form_get(&g_form, 0) != KEY_F10 && !screen_input_ended()) {
      }
      message_box_curses(MESSAGE_ATTR, "Press 'Y' to overwrite Tracking Data, 'N' to quit.",
                         MSGBOX_CHOICE);
      if (!choice_yes_v3() || tracking_write_radio_v3(TRACK_FILE_V3)) break;
    }
    form_close(&g_form);
  }
  maint_title_draw_v3("Maintenance", "A-1");
  return 1;
}
