// The form "TQZ Tracking Data" and the two Power Level pages, built from tables of their
// labels and fields.
#include "maint/tracking_forms.h"

#include <cstring>
#include <vector>

#include "maint/power_pages.h"
#include "maint/tracking_editor.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/form.h"

namespace {

// The fields of the form and of both pages hold pointers into this object, so it has to stay where
// it is for the whole run.
TrackingFormValues g_values;
bool g_taking_input = false;

struct LabelText {
  uint8_t row, col;
  const char* text;
};
const LabelText TRACKING_LABELS[] = {
    {1, 29, "TQZ Tracking Data"},       {2, 2, "Radio Type:"},
    {2, 49, "Tracking Data Version.:"}, {5, 2, "TX Data Filter Divisor:"},
    {6, 2, "TX Data Deviation.....:"},  {8, 2, "Squelch Levels.....:"},
    {10, 2, "TX deviation levels...:"}, {11, 2, "TA TX Deviation Levels:"},
    {13, 2, "TX Start Freq.:"},         {13, 28, "Hz"},
    {13, 41, "RX Start Freq.:"},        {13, 68, "Hz"},
    {14, 2, "TX End Freq...:"},         {14, 28, "Hz"},
    {14, 41, "RX End Freq...:"},        {14, 68, "Hz"},
};
// The two labels shown only in the version 7 form, and their blank stand-ins.
const char* const WIDE_LABEL = "Wide Bandwidth";
const char* const NARROW_LABEL = "Narrow Bandwidth";
// As wide as the label it replaces, 14 characters, and 16 for the narrow one, so drawing it covers
// every letter.
const char* const WIDE_BLANK = "              ";
const char* const NARROW_BLANK = "                ";

struct Prompt {
  const char* help;
  const char* text;
};
const Prompt RADIO_TYPE{"radtype.hlp", "Enter the Radio Type byte"};
const Prompt VERSION{"trk_ver.hlp", "Enter the Version of the Tracking Data"};
const Prompt DIVISOR{"trkvoice.hlp", "Enter the Transmit Voice Deviation Level"};
const Prompt DEVIATION{"trk_data.hlp", "Enter the Transmit Data Deviation Scale Factor (1-255)"};
const Prompt SQUELCH{"trksquel.hlp", "Enter the Squelch Tracking Data (0-255)"};
const Prompt TX_DEV{"trktxdev.hlp", "Enter the Transmit High Power Data (0-63)"};
const Prompt TA_TX_DEV{"trktatxd.hlp", "Enter the Talk Around Transmit Data (0-63)"};
const Prompt TX_START{"trktxstr.hlp", "Enter the Transmit Starting Frequency"};
const Prompt RX_START{"trkrxstr.hlp", "Enter the Receive Starting Frequency"};
const Prompt TX_END{"trktxstr.hlp", "Enter the Transmit Ending Frequency"};
const Prompt RX_END{"trkrxstr.hlp", "Enter the Receive Ending Frequency"};

// Columns are 4 apart for fields 3 wide, which leaves one blank column between neighbours.
const uint8_t LEVEL_COLS_WIDE[5] = {26, 30, 34, 38, 42};
const uint8_t LEVEL_COLS_NARROW[5] = {52, 56, 60, 64, 68};

FieldDescriptor label(uint8_t row, uint8_t col, const char* text) {
  return {.flags = FIELD_LABEL, .row = row, .col = col, .attr2 = 7, .text = text};
}
// The cell is an untyped pointer, so the format letter has to suit what it points at: in
// build_tracking 'D' goes with the four frequencies and 'B' with the rest. A mismatch would still
// compile.
FieldDescriptor value(uint8_t row, uint8_t col, uint8_t width, char format, void* cell,
                      const Prompt& p, FieldCheck check) {
  return {.flags = FIELD_TRIM,
          .row = row,
          .col = col,
          .width = width,
          .format = format,
          .attr1 = 6,
          .attr2 = 8,
          .cell = cell,
          .help_file = p.help,
          .text = p.text,
          .check = check};
}

// ---- Tracking Data ----
std::vector<FieldDescriptor> g_track;
int g_first_field = 0;
int g_wide_label = 0, g_narrow_label = 0;
std::vector<int> g_narrow_fields;

// Takes the index before the push, when the size equals the position the new field will get. The
// list ends up as 21, 23 and 29 to 33, the fields that tracking_form_narrow_show opens or locks.
void add_narrow(const FieldDescriptor& f) {
  g_narrow_fields.push_back(static_cast<int>(g_track.size()));
  g_track.push_back(f);
}

// Fills g_track in a fixed order, labels first and then the input fields, and records the indexes
// used later. Runs once; a second run would append every field again.
void build_tracking() {
  TrackingFormValues& v = g_values;
  for (const LabelText& l : TRACKING_LABELS) g_track.push_back(label(l.row, l.col, l.text));
  g_wide_label = static_cast<int>(g_track.size());
  g_track.push_back(label(4, 25, WIDE_LABEL));
  g_narrow_label = static_cast<int>(g_track.size());
  g_track.push_back(label(4, 52, NARROW_LABEL));
  // 16 table labels and the two bandwidth labels come before, so the first field, the radio type,
  // has index 18. A label added to the table moves it along with no other change.
  g_first_field = static_cast<int>(g_track.size());
  g_track.push_back(value(2, 14, 2, 'B', &v.radio_type, RADIO_TYPE, tracking_check_radio_type));
  g_track.push_back(value(2, 73, 3, 'B', &v.version, VERSION, tracking_check_version));
  g_track.push_back(value(5, 30, 3, 'B', &v.data_divisor_wide, DIVISOR, tracking_check_version));
  add_narrow(value(5, 56, 3, 'B', &v.data_divisor_narrow, DIVISOR, tracking_check_version));
  g_track.push_back(value(6, 30, 3, 'B', &v.data_deviation_wide, DEVIATION, tracking_check_1_255));
  add_narrow(value(6, 56, 3, 'B', &v.data_deviation_narrow, DEVIATION, tracking_check_1_255));
  for (int i = 0; i < 5; ++i)
    g_track.push_back(
        value(8, LEVEL_COLS_WIDE[i], 3, 'B', &v.squelch_wide[i], SQUELCH, tracking_check_version));
  for (int i = 0; i < 5; ++i)
    add_narrow(value(8, LEVEL_COLS_NARROW[i], 3, 'B', &v.squelch_narrow[i], SQUELCH,
                     tracking_check_version));
  for (int i = 0; i < 5; ++i)
    g_track.push_back(
        value(10, LEVEL_COLS_WIDE[i], 3, 'B', &v.tx_deviation[i], TX_DEV, tracking_check_0_63));
  for (int i = 0; i < 5; ++i)
    g_track.push_back(value(11, LEVEL_COLS_WIDE[i], 3, 'B', &v.ta_tx_deviation[i], TA_TX_DEV,
                            tracking_check_0_63));
  g_track.push_back(value(13, 18, 9, 'D', &v.tx_start_hz, TX_START, tracking_check_freq));
  g_track.push_back(value(13, 58, 9, 'D', &v.rx_start_hz, RX_START, tracking_check_freq));
  g_track.push_back(value(14, 18, 9, 'D', &v.tx_end_hz, TX_END, tracking_check_freq));
  g_track.push_back(value(14, 58, 9, 'D', &v.rx_end_hz, RX_END, tracking_check_freq));
}

const char* const TRACK_KEYS[10] = {"TX Pwr", nullptr, nullptr, nullptr,  nullptr,
                                    nullptr,  nullptr, nullptr, " Help ", " Back "};
// Slots match TRACK_KEYS by position. Only the first has a handler; the Help and Back labels have
// null ones here.
const FKeyHandler TRACK_HANDLERS[10] = {power_level_form};

// ---- Power Level pages ----
constexpr PowerRowCells power_cells(int row) {
  // Only addresses inside g_values are taken, never its contents, which lets the pages below be
  // built at compile time.
  PowerRowCells c{.watts = &g_values.watts[row]};
  for (int i = 0; i < POWER_LEVELS; ++i) {
    c.tx_power[i] = &g_values.tx_power[row][i];
    c.ta_tx_power[i] = &g_values.ta_tx_power[row][i];
  }
  return c;
}
// On the pages the level check only checks (the Tracking Data form is not taking input).
constexpr PowerPageRules PAGE_RULES{.watts = tracking_check_watts, .level = tracking_check_version};
// Constant initialization finishes before any run-time initialization, so these arrays are ready
// when build() takes their addresses.
constinit std::array<FieldDescriptor, POWER_PAGE_FIELDS> g_pages[2] = {
    power_page_fields(1, power_cells, PAGE_RULES), power_page_fields(2, power_cells, PAGE_RULES)};
const FKeyHandler PAGE1_HANDLERS[10] = {power_level_more};

FormDescriptor g_track_form, g_page_forms[2];

bool build() {
  // Must come before g_track_form is set, which keeps g_track's data pointer and size. A later
  // push_back could move the vector's storage and leave the form pointing at freed memory.
  build_tracking();
  g_track_form = {.top = 5,
                  .left = 0,
                  .bottom = 20,
                  .right = 79,
                  .fields = g_track.data(),
                  .field_count = static_cast<uint16_t>(g_track.size()),
                  .key_labels = TRACK_KEYS,
                  .key_handlers = TRACK_HANDLERS,
                  .help_file = "track.hlp"};
  for (int p = 0; p < 2; ++p)
    g_page_forms[p] = {.top = 5,
                       .left = 0,
                       .bottom = 20,
                       .right = 79,
                       .fields = g_pages[p].data(),
                       .field_count = POWER_PAGE_FIELDS,
                       .key_labels = p == 0 ? POWER_PAGE1_KEYS : POWER_PAGE2_KEYS,
                       .key_handlers = p == 0 ? PAGE1_HANDLERS : nullptr,
                       .help_file = POWER_PAGE_HELP};
  return true;
}
// Objects in one source file that are initialized at run time are set up in order of definition.
// This line therefore has to stay below the vectors and forms that build() fills.
const bool g_built = build();

}  // namespace

TrackingFormValues& tracking_form_values() {
  return g_values;
}
void tracking_form_clear() {
  // Assigns in place, so the field pointers into g_values stay valid.
  g_values = TrackingFormValues{};
}

FormDescriptor* tracking_form() {
  return &g_track_form;
}
FormDescriptor* power_level_page(int page) {
  return page == 2 ? &g_page_forms[1] : &g_page_forms[0];
}

int tracking_form_first_field() {
  return g_first_field;
}
bool tracking_form_taking_input() {
  return g_taking_input;
}
void tracking_form_taking_input_set(bool on) {
  g_taking_input = on;
}

void tracking_form_narrow_show(bool shown) {
  (void)g_built;
  g_track[g_wide_label].text = shown ? WIDE_LABEL : WIDE_BLANK;
  g_track[g_narrow_label].text = shown ? NARROW_LABEL : NARROW_BLANK;
  for (int i : g_narrow_fields) {
    // The index counts within g_track_form's fields, which are g_track's own elements, so it
    // serves both here and for the buffer below.
    field_set_editable(&g_track_form, shown, i);
    // This line empties only the text, not the cell in g_values; when showing, it leaves the
    // buffer as it is.
    if (!shown) std::memset(g_track[i].buffer, 0, sizeof g_track[i].buffer);
  }
}
