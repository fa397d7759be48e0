// The two Power Level pages of the tracking data screens (QVRMAINT's editor and MAINT30's
// tracking screen share them): page 1 holds power rows 1 to 10, page 2 rows 11 to 20, on
// screen rows 4 to 13. Each page's fields, counted from 0, are the title and the three
// column heads (0 to 3), then per row its number label, the watts and the ten levels, so
// that row r of a page (1..10) occupies fields 4 + 12 (r - 1) to 4 + 12 r - 1 and the
// cursor moves across a row before it goes down to the next.
#pragma once
#include <array>
#include <cstdint>

#include "shared/forms/form.h"

constexpr int POWER_PAGE_ROWS = 10;
constexpr int POWER_PAGE_HEAD = 4;
constexpr int POWER_ROW_FIELDS = 12;
constexpr int POWER_PAGE_FIELDS = POWER_PAGE_HEAD + POWER_PAGE_ROWS * POWER_ROW_FIELDS;  // 124
constexpr int POWER_LEVELS = 5;

// Where one power row's values live.
struct PowerRowCells {
  void* watts = nullptr;                                      // uint16_t
  std::array<void*, POWER_LEVELS> tx_power{}, ta_tx_power{};  // uint8_t each
};

// What differs between the editions' pages.
struct PowerPageRules {
  FieldCheck watts = nullptr;
  FieldCheck level = nullptr;
  // Rows from this one on (0-based over 0..19) are shown but cannot be typed into (and so
  // need no check); 20 for none.
  int fixed_from_row = 20;
  // The row numbers' colours: a page that hides rows by field_set_enabled gives them
  // attr2 0, so that attr1 alone (2 shown, 0 hidden) decides.
  uint8_t number_attr1 = 0, number_attr2 = 7;
};

namespace power_page {

inline constexpr const char* ROW_NUMBERS[20] = {"1.",  "2.",  "3.",  "4.",  "5.",  "6.",  "7.",
                                                "8.",  "9.",  "10.", "11.", "12.", "13.", "14.",
                                                "15.", "16.", "17.", "18.", "19.", "20."};
inline constexpr uint8_t TX_POWER_COLS[POWER_LEVELS] = {22, 26, 30, 34, 38};
inline constexpr uint8_t TA_POWER_COLS[POWER_LEVELS] = {45, 49, 53, 57, 61};
inline constexpr uint8_t VALUE_ATTR1 = 6, VALUE_ATTR2 = 8, LABEL_ATTR = 7;

constexpr FieldDescriptor label(uint8_t row, uint8_t col, const char* text, uint8_t attr1 = 0,
                                uint8_t attr2 = LABEL_ATTR) {
  return {
      .flags = FIELD_LABEL, .row = row, .col = col, .attr1 = attr1, .attr2 = attr2, .text = text};
}
constexpr FieldDescriptor value(uint8_t row, uint8_t col, uint8_t width, char format, void* cell,
                                const char* help, const char* prompt, FieldCheck check,
                                bool fixed) {
  return {.flags = static_cast<uint8_t>(FIELD_TRIM | (fixed ? FIELD_NOT_TYPED : 0)),
          .row = row,
          .col = col,
          .width = width,
          .format = format,
          .attr1 = VALUE_ATTR1,
          .attr2 = VALUE_ATTR2,
          .cell = cell,
          .help_file = help,
          .text = prompt,
          .check = fixed ? nullptr : check};
}

}  // namespace power_page

// The fields of page 1 or 2; cells_of(row) gives the cells of power row 0..19.
template <class CellsOf>
constexpr std::array<FieldDescriptor, POWER_PAGE_FIELDS> power_page_fields(int page,
                                                                           CellsOf cells_of,
                                                                           PowerPageRules rules) {
  namespace pp = power_page;
  std::array<FieldDescriptor, POWER_PAGE_FIELDS> f{};
  f[0] = pp::label(1, 31, "Power Level");
  f[1] = pp::label(3, 9, "TX Power");
  f[2] = pp::label(3, 24, "TX Power Levels");
  f[3] = pp::label(3, 46, "TA TX Power Levels");
  for (int r = 0; r < POWER_PAGE_ROWS; ++r) {
    const int row = (page - 1) * POWER_PAGE_ROWS + r;
    const bool fixed = row >= rules.fixed_from_row;
    const PowerRowCells cells = cells_of(row);
    const uint8_t y = static_cast<uint8_t>(4 + r);
    const int at = POWER_PAGE_HEAD + POWER_ROW_FIELDS * r;
    f[at] = pp::label(y, row + 1 < 10 ? 7 : 6, pp::ROW_NUMBERS[row], rules.number_attr1,
                      rules.number_attr2);
    // The first row's watts are unsigned, the others signed (as the radio's tables have it).
    f[at + 1] = pp::value(y, 10, 5, row == 0 ? 'U' : 'I', cells.watts, "trcwatts.hlp",
                          "Enter TX Power Level (5 - 2000)", rules.watts, fixed);
    for (int i = 0; i < POWER_LEVELS; ++i) {
      f[at + 2 + i] = pp::value(y, pp::TX_POWER_COLS[i], 3, 'B', cells.tx_power[i], "trctxpwr.hlp",
                                "Enter the Transmit Power level (0-255)", rules.level, fixed);
      f[at + 7 + i] =
          pp::value(y, pp::TA_POWER_COLS[i], 3, 'B', cells.ta_tx_power[i], "trctxta.hlp",
                    "Enter the Transmit Power for Talk Around (0-255)", rules.level, fixed);
    }
  }
  return f;
}

// The pages' keys: page 1 has F1 " More " (page 2), page 2 none of its own.
inline constexpr const char* POWER_PAGE1_KEYS[10] = {
    " More ", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, " Help ", " Back "};
inline constexpr const char* POWER_PAGE2_KEYS[10] = {nullptr, nullptr, nullptr, nullptr,  nullptr,
                                                     nullptr, nullptr, nullptr, " Help ", " Back "};
inline constexpr const char* POWER_PAGE_HELP = "pwr_lev.hlp";
