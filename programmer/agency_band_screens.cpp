// The "Agency Partition Data" and "Band Split Information" screens of the utility menu.
// Both edit a work copy that goes into the settings (and the settings file) when the
// screen is left with valid values. The agency screen also edits the agency partition of
// a personality's radio options (from the editor's "Radio Options").
#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <span>

#include "programmer/state.h"
#include "programmer/utility_screens.h"
#include "programmer/utility_support.h"
#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/form.h"
#include "shared/forms/screen.h"
#include "shared/personality/personality.h"
#include "shared/personality/utils.h"

namespace f = settings_field;

namespace {

constexpr uint8_t EDIT_ATTR1 = 6, EDIT_ATTR2 = 8;

// ---- Agency Partition Data ------------------------------------------------------------------
constexpr int AGENCIES = 32;
constexpr int AGENCY_ROW_FIRST = 7;
// At five to a row the 32 agencies fill rows 7 to 13, the last holding only agencies 30 and 31.
constexpr int AGENCIES_PER_ROW = 5;

struct AgencyWork {
  int16_t count = 0;
  std::array<int16_t, AGENCIES> fleets{};
};
// The field descriptors keep the addresses of these members, so the object must outlive the form
// and stay in place. Both agency screens share it, and each edit fills it again before opening the
// form.
AgencyWork agency_work;

int agency_count_check(Window*, void*, char*, int key, int) {
  // F10 is let through even with a bad count, because agency_work_valid tests the whole copy once
  // the form returns.
  if (key == KEY_F10 || agency_count_valid(agency_work.count)) return 1;
  return utility_refuse("Invalid number of agencies");
}

int fleets_check(Window*, void* cell, char*, int key, int) {
  // One check serves all 32 fleet fields, so it takes the number from the cell it is passed, not
  // from a fixed agency.
  if (key == KEY_F10 || agency_fleets_valid(*static_cast<const int16_t*>(cell))) return 1;
  return utility_refuse("Invalid number of fleets");
}

// Labels " 0-" .. "31-", then the 32 fleet fields in agency order, then the count.
constexpr int AGENCY_TEXTS = 4;
// That is 4 + 64 + 1 = 69 fields, which puts the count at index 68, the index
// agency_partition_edit hands to form_get.
constexpr int AGENCY_FIELDS = AGENCY_TEXTS + 2 * AGENCIES + 1;
// The labels need static storage because the descriptors keep pointers to them. Four bytes hold
// two digits, the dash and the terminator.
char agency_labels[AGENCIES][4];

std::array<FieldDescriptor, AGENCY_FIELDS> make_agency_fields() {
  std::array<FieldDescriptor, AGENCY_FIELDS> a{};
  a[0] = {.flags = FIELD_LABEL, .row = 1, .col = 10, .attr1 = 4, .text = "Agency Partition Data"};
  a[1] = {.flags = FIELD_LABEL, .row = 3, .col = 9, .attr1 = 2, .text = "Number of Agencies:"};
  a[2] = {.flags = FIELD_LABEL, .row = 5, .col = 6, .attr1 = 2, .text = "Agency No -"};
  a[3] = {.flags = FIELD_LABEL, .row = 5, .col = 18, .attr1 = 2, .text = "Fleets per Agency"};
  // Agency j has its label at index 4 + 2j and its field right after it. Agency 7, for example,
  // uses 18 and 19; 7 / 5 = 1 puts it in row 8, and 7 % 5 = 2 puts the field at column 20 and the
  // label at column 17.
  for (int j = 0; j < AGENCIES; ++j) {
    std::snprintf(agency_labels[j], sizeof agency_labels[j], "%2d-", j);
    const auto row = static_cast<uint8_t>(AGENCY_ROW_FIRST + j / AGENCIES_PER_ROW);
    const auto col = static_cast<uint8_t>(6 + 7 * (j % AGENCIES_PER_ROW));
    a[AGENCY_TEXTS + 2 * j] = {.flags = FIELD_LABEL,
                               .row = row,
                               .col = static_cast<uint8_t>(col - 3),
                               .attr1 = 2,
                               .text = agency_labels[j]};
    // Three characters are enough for the largest valid number, 512.
    a[AGENCY_TEXTS + 2 * j + 1] = {.row = row,
                                   .col = col,
                                   .width = 3,
                                   .format = 'i',
                                   .attr1 = EDIT_ATTR1,
                                   .attr2 = EDIT_ATTR2,
                                   .cell = &agency_work.fleets[static_cast<size_t>(j)],
                                   .help_file = "fleet.hlp",
                                   .text = "Enter number fleets for the agency",
                                   .check = fleets_check};
  }
  // The count is last in the array although it is drawn above the grid, in row 3.
  a[AGENCY_FIELDS - 1] = {.row = 3,
                          .col = 29,
                          .width = 2,
                          .format = 'i',
                          .attr1 = EDIT_ATTR1,
                          .attr2 = EDIT_ATTR2,
                          .cell = &agency_work.count,
                          .help_file = "agency.hlp",
                          .text = "Enter number of agencies",
                          .check = agency_count_check};
  return a;
}
std::array<FieldDescriptor, AGENCY_FIELDS> agency_fields = make_agency_fields();

const char* const HELP_BACK_LABELS[10] = {nullptr, nullptr, nullptr, nullptr,  nullptr,
                                          nullptr, nullptr, nullptr, " Help ", " Back "};

// The help file given here is only a starting value; agency_partition_edit replaces it before each
// opening.
FormDescriptor agency_form{.top = 5,
                           .left = 20,
                           .bottom = 20,
                           .right = 60,
                           .fields = agency_fields.data(),
                           .field_count = AGENCY_FIELDS,
                           .key_labels = HELP_BACK_LABELS,
                           .help_file = "model2w.hlp"};

bool agency_work_valid() {
  if (!agency_count_valid(agency_work.count)) return utility_refuse("Invalid number of agencies");
  // All 32 agencies are tested, including those beyond the count: with a count of 2, a bad number
  // for agency 10 still keeps the screen open. The first bad value ends the test, so one message
  // is shown at a time.
  for (int16_t fleets : agency_work.fleets)
    if (!agency_fleets_valid(fleets)) return utility_refuse("Invalid number of fleets");
  return true;
}

// ---- Band Split Information ---------------------------------------------------------------
// The short texts of BAND_LIST's codes, in its order.
const char* const BAND_SPLITS[BAND_LIST_COUNT] = {
    "806 - 870", "896 - 941", "136 - 160", "150 - 174", "403 - 440",
    "440 - 470", "470 - 512", " SPECIAL ", " 29 - 42 ", " 35 - 50 ",
    "136 - 174", "403 - 470", "450 - 512", "KOLIB 900", "378 - 403"};
// The long texts, by band index.
constexpr int BAND_NAME_COUNT = 13;
// Each text is padded to exactly 22 characters, the width of the Split Type field.
const char* const BAND_NAMES[BAND_NAME_COUNT] = {
    "800   Band (806 - 870)", "900   Band (896 - 941)", "UHF L Band (403 - 440)",
    "UHF M Band (440 - 470)", "UHF H Band (470 - 512)", "VHF L Band (136 - 153)",
    "VHF H Band (150 - 174)", "Low Band Split        ", "HE V BAND  (136 - 174)",
    "HE UL BAND (403 - 470)", "HE UH BAND (450 - 512)", "HE 900     (896 - 941)",
    "ULL BAND   (378 - 403)"};

struct BandWork {
  uint8_t code = 0, kind = 0, index = 0;
  double rx_low = 0, rx_high = 0, tx_low = 0, tx_high = 0;
};
// The form edits the limits and the kind directly in this object through stored addresses. The
// code and the index change only through the two choice fields.
BandWork band_work;

// These are positions in band_fields and have to follow any field inserted before them. The
// static_assert below the table only proves that index 14 exists, not that it is the Split Type
// field.
constexpr int SPLIT_FIELD = 2, TYPE_FIELD = 14;

// The work copy takes a band code's kind, index and limits (a code without an entry, the
// special split, keeps the limits typed).
void band_work_take(int code) {
  // The code is stored before the lookup, so a code without limits is still selected. In that case
  // the kind and index of the previous band stay, as well as its limits.
  band_work.code = static_cast<uint8_t>(code);
  BandLimits limits;
  if (!band_limits(code, limits)) return;
  band_work.kind = static_cast<uint8_t>(limits.kind);
  band_work.index = static_cast<uint8_t>(limits.index);
  band_work.tx_low = limits.tx_low;
  band_work.tx_high = limits.tx_high;
  band_work.rx_low = limits.rx_low;
  band_work.rx_high = limits.rx_high;
}

// The first band code of the list order whose band index is `index`.
int band_code_of_index(int index) {
  for (int code : BAND_LIST) {
    BandLimits limits;
    if (band_limits(code, limits) && limits.index == index) return code;
  }
  // An index that no listed code has selects the first code of the list, so a caller gets a usable
  // code in every case.
  return BAND_LIST[0];
}

int band_split_step(Window*, void*, char*, int key, int);
int band_type_step(Window*, void*, char*, int key, int);
int limit_check(Window*, void*, char* text, int key, int);

constexpr uint8_t CHOICE_FLAGS = FIELD_NOT_TYPED | FIELD_CHECK_ON_FKEY;
constexpr uint8_t LIMIT_FLAGS = FIELD_CHECK_ON_FKEY;
constexpr const char* TAB_PROMPT = "Press TAB to toggle, F9 for Help";

// The descriptor keeps the cell's address, so it must point to something that lasts as long as the
// form, here a member of band_work.
FieldDescriptor limit_field(uint8_t row, double* cell, const char* prompt) {
  return {.flags = LIMIT_FLAGS,
          .row = row,
          .col = 24,
          .width = 8,
          .format = 'D',
          .attr1 = EDIT_ATTR1,
          .attr2 = EDIT_ATTR2,
          .cell = cell,
          .text = prompt,
          .check = limit_check};
}
constexpr FieldDescriptor band_label(uint8_t row, uint8_t col, const char* text) {
  return {.flags = FIELD_LABEL, .row = row, .col = col, .attr1 = 2, .text = text};
}

// The two choice fields have no cell; band_form_refresh writes their texts into the field buffers.
// The Offset toggle works on band_work.kind itself, so an offset set by hand holds until a band
// with known limits is chosen, which sets the kind again.
FieldDescriptor band_fields[] = {
    {.flags = FIELD_LABEL, .row = 1, .col = 14, .attr1 = 4, .text = "Band Split Information"},
    band_label(4, 12, "Band Split:"),
    {.flags = CHOICE_FLAGS,
     .row = 4,
     .col = 24,
     .width = 10,
     .format = 'C',
     .attr1 = EDIT_ATTR1,
     .attr2 = EDIT_ATTR2,
     .text = TAB_PROMPT,
     .check = band_split_step},
    band_label(4, 35, "Mhz"),
    band_label(6, 12, "RX Base:"),
    limit_field(6, &band_work.rx_low, "Enter the RX Base Frequency"),
    band_label(7, 12, "RX Max:"),
    limit_field(7, &band_work.rx_high, "Enter the RX Max. Frequency"),
    band_label(9, 12, "TX Base:"),
    limit_field(9, &band_work.tx_low, "Enter the TX Base Frequency"),
    band_label(10, 12, "TX Max:"),
    limit_field(10, &band_work.tx_high, "Enter the TX Max. Frequency"),
    band_label(12, 12, "Offset:"),
    {.flags = FIELD_TOGGLE,
     .row = 12,
     .col = 24,
     .width = 13,
     .bit_or_len = 0,
     .attr1 = EDIT_ATTR1,
     .attr2 = EDIT_ATTR2,
     .cell = &band_work.kind,
     .text = "5 or 6.25 Khz/  12.5 Khz   "},
    {.flags = CHOICE_FLAGS,
     .row = 13,
     .col = 24,
     .width = 22,
     .format = 'C',
     .attr1 = EDIT_ATTR1,
     .attr2 = EDIT_ATTR2,
     .text = TAB_PROMPT,
     .check = band_type_step},
    band_label(13, 12, "Split Type:"),
};
static_assert(std::size(band_fields) > TYPE_FIELD);

FormDescriptor band_form{.top = 5,
                         .left = 15,
                         .bottom = 20,
                         .right = 64,
                         .fields = band_fields,
                         .field_count = std::size(band_fields),
                         .key_labels = HELP_BACK_LABELS,
                         .help_file = "split.hlp"};

void band_form_refresh() {
  // The reload comes before the two texts because the choice fields have no cell to be loaded
  // from, and the drawing comes last so that it shows both.
  utility_form_reload(&band_form);
  const int split = band_list_index(band_work.code);
  std::snprintf(band_fields[SPLIT_FIELD].buffer, sizeof band_fields[SPLIT_FIELD].buffer, "%s",
                BAND_SPLITS[split]);
  // A stored index of 13 or more shows the first name instead of reading past the table. Only the
  // display falls back; band_work.index keeps its value.
  std::snprintf(band_fields[TYPE_FIELD].buffer, sizeof band_fields[TYPE_FIELD].buffer, "%s",
                BAND_NAMES[band_work.index < BAND_NAME_COUNT ? band_work.index : 0]);
  form_draw(&band_form);
}

bool is_tab(int key) {
  return key == KEY_TAB || key == KEY_SHIFT_TAB;
}

int band_split_step(Window*, void*, char*, int key, int index) {
  if (!is_tab(key)) return 1;
  // The current position is worked out from the code at each key press, so no separate list
  // position has to be kept in step with the band.
  uint8_t choice = static_cast<uint8_t>(band_list_index(band_work.code));
  toggle_count_step(&band_form, index, &choice, BAND_SPLITS, key, BAND_LIST_COUNT);
  // Taking the new band replaces limits the user has typed, unless the band has none of its own.
  band_work_take(BAND_LIST[choice]);
  // The full refresh is needed because one key press here can also change the four limits, the
  // offset and the split type.
  band_form_refresh();
  return 0;
}

int band_type_step(Window*, void*, char*, int key, int index) {
  if (!is_tab(key)) return 1;
  uint8_t choice = band_work.index < BAND_NAME_COUNT ? band_work.index : 0;
  toggle_count_step(&band_form, index, &choice, BAND_NAMES, key, BAND_NAME_COUNT);
  // The step moves through band indexes, but the work copy is set by code, so the index is first
  // turned back into a code. Taking that code also moves the Band Split field to the matching
  // entry.
  band_work_take(band_code_of_index(choice));
  band_form_refresh();
  return 0;
}

bool frequency_in_range(double mhz) {
  // Both ends are included, so 20.0 and 941.0 pass. A NaN fails both comparisons and is refused.
  return mhz >= 20.0 && mhz <= 941.0;
}

int limit_check(Window*, void* cell, char*, int key, int) {
  // As on the agency screen, F10 passes here and band_work_valid does the full test afterwards.
  if (key == KEY_F10) return 1;
  if (!frequency_in_range(*static_cast<const double*>(cell)))
    return utility_refuse("Error: Invalid frequency range entered",
                          "Valid frequency ranges are 20 to 941");
  return 1;
}

bool band_work_valid() {
  for (double mhz : {band_work.rx_low, band_work.rx_high, band_work.tx_low, band_work.tx_high})
    if (!frequency_in_range(mhz))
      return utility_refuse("Error: Invalid frequency range entered",
                            "Valid frequency ranges are 20 to 941");
  // Equal values are refused too: a base of 806 with a maximum of 806 is no range. Receive and
  // transmit are compared separately, and nothing requires the limits to match the chosen band.
  if (!(band_work.rx_low < band_work.rx_high) || !(band_work.tx_low < band_work.tx_high))
    return utility_refuse("Base values must be less than Max values");
  return true;
}

}  // namespace

bool agency_count_valid(int count) {
  // These are the powers of two up to 32 without 1, plus 0.
  return count == 0 || count == 2 || count == 4 || count == 8 || count == 16 || count == 32;
}

bool agency_fleets_valid(int fleets) {
  // A power of two has a single bit set, so and-ing it with the number below it gives 0: 8 & 7 is
  // 0 and passes, 12 & 11 is 8 and is refused. The lower bound keeps out 1, which the bit test
  // would accept.
  return fleets == 0 || (fleets >= 2 && fleets <= 512 && (fleets & (fleets - 1)) == 0);
}

namespace {
// The agency partition of a block of bytes (the settings record or the radio options):
// the count at `base`, the fleets of agency j at base + 2 + 2 j, little-endian words.
// The form edits a work copy; it goes back only when the screen is left with valid values.
bool agency_partition_edit(std::span<uint8_t> block, size_t base, const char* help) {
  DialogKeys keys(KEY_F1, KEY_F2, KEY_F10);
  // The partition takes 66 bytes, one count and 32 fleet words, and all of them must lie in the
  // block before anything is read.
  if (base + 2 + 2 * AGENCIES > block.size()) return false;
  // A stored word of 32768 or more turns negative here and then fails the validity checks.
  agency_work.count = static_cast<int16_t>(le16_get(block.data() + base));
  for (int j = 0; j < AGENCIES; ++j)
    agency_work.fleets[static_cast<size_t>(j)] =
        static_cast<int16_t>(le16_get(block.data() + base + 2 + 2 * j));
  agency_form.help_file = help;
  if (!form_open(&agency_form)) return false;
  bool valid = false;
  // Refused values stay in the work copy, so the form comes back with them for correction. The
  // test for ended input stops the loop when no more keys can come, which would otherwise repeat
  // forever on a bad value.
  while (!valid && !screen_input_ended()) {
    utility_form_reload(&agency_form);
    form_get(&agency_form, AGENCY_FIELDS - 1);
    valid = agency_work_valid();
  }
  form_close(&agency_form);
  // Up to this point the block is unchanged, so giving up leaves the old partition whole.
  if (!valid) return false;
  le16_put(block.data() + base, static_cast<uint16_t>(agency_work.count));
  for (int j = 0; j < AGENCIES; ++j)
    le16_put(block.data() + base + 2 + 2 * j,
             static_cast<uint16_t>(agency_work.fleets[static_cast<size_t>(j)]));
  return true;
}
}  // namespace

int agency_partition_screen() {
  static_assert(f::AGENCY_WORDS == f::AGENCY_COUNT + 2);
  // A 0 means that nothing was changed; otherwise the result is that of saving the settings.
  if (!agency_partition_edit(programmer.settings.raw, f::AGENCY_COUNT, "model2w.hlp")) return 0;
  return programmer_settings_save();
}

int agency_partition_screen(Personality& p) {
  static_assert(opt::AGENCY_FLEETS.first.off == opt::AGENCY_COUNT.off + 2);
  // Only the options in memory change here; unlike the settings version, this one saves nothing.
  return agency_partition_edit(p.options.b, opt::AGENCY_COUNT.off, "agncyper.hlp") ? 1 : 0;
}

int band_split_screen() {
  DialogKeys keys(KEY_F1, KEY_F2, KEY_F10);
  const SettingsRecord& s = programmer.settings;
  // The assignment replaces the values but not the object, so the cell addresses in band_fields
  // remain valid.
  band_work = {.code = s.u8(f::BAND_CODE),
               .kind = s.u8(f::BAND_KIND),
               .index = s.u8(f::BAND_INDEX),
               .rx_low = s.f64(f::BAND_RX_LOW),
               .rx_high = s.f64(f::BAND_RX_HIGH),
               .tx_low = s.f64(f::BAND_TX_LOW),
               .tx_high = s.f64(f::BAND_TX_HIGH)};
  if (!form_open(&band_form)) return 0;
  bool valid = false;
  while (!valid && !screen_input_ended()) {
    band_form_refresh();
    form_get(&band_form, SPLIT_FIELD);
    valid = band_work_valid();
  }
  form_close(&band_form);
  if (!valid) return 0;
  {
    SettingsRecord& w = programmer.settings;
    // All seven values are written together, because the kind and the limits may have been edited
    // by hand and cannot be derived again from the code.
    w.set_u8(f::BAND_CODE, band_work.code);
    w.set_u8(f::BAND_KIND, band_work.kind);
    w.set_u8(f::BAND_INDEX, band_work.index);
    w.set_f64(f::BAND_RX_LOW, band_work.rx_low);
    w.set_f64(f::BAND_RX_HIGH, band_work.rx_high);
    w.set_f64(f::BAND_TX_LOW, band_work.tx_low);
    w.set_f64(f::BAND_TX_HIGH, band_work.tx_high);
  }
  return programmer_settings_save();
}
