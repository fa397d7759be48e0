// The keystroke keyword table and its two look-ups.
#include "radio/codec/tables/keystroke_keywords.h"

// Order matters where two keywords share a code, because the look-up by code takes the first. EMER
// (entry 8) and QZ* (entry 11) both have 0x8C, and MODE (30) and SYS (83) both have 0x98, so QZ*
// comes back as EMER and SYS as MODE. Moving an entry also changes the index the look-up returns.
constexpr KeystrokeKeyword KEYSTROKE_KEYWORDS[KEYSTROKE_KEYWORD_COUNT] = {
    {"", 0x00},      {"ALM", 0xAA},   {"ALM2", 0x9D},  {"BCKLT", 0xA5}, {"CLR", 0x94},
    {"DISP", 0xA0},  {"DSKEY", 0xB3}, {"XQP1S", 0x97}, {"EMER", 0x8C},  {"ENC1", 0x1A},
    {"ENC2", 0x1C},  {"QZ*", 0x8C},   {"GRP", 0x99},   {"GRPUP", 0xD8}, {"GRPDN", 0xD9},
    {"HKSW", 0xAC},  {"IND", 0x95},   {"MAC1", 0xDC},  {"MAC2", 0xDD},  {"MAC3", 0xDE},
    {"MAC4", 0xDF},  {"MAC5", 0xE0},  {"MAC6", 0xE1},  {"MAC7", 0xE2},  {"MAC8", 0xE3},
    {"MAC9", 0xE4},  {"MAC10", 0xE5}, {"MACDY", 0xFF}, {"MCRST", 0x1F}, {"MENU", 0x93},
    {"MODE", 0x98},  {"MNCLR", 0x90}, {"MUTE", 0xD1},  {"MUTE1", 0xD2}, {"MUTE2", 0xD3},
    {"MSG", 0xA2},   {"NODAT", 0xBB}, {"OPT1", 0xB6},  {"OPT2", 0xB7},  {"PA", 0xAF},
    {"PAUSE", 0x5F}, {"PHN", 0x96},   {"PRI", 0xB4},   {"PTT", 0x8A},   {"PVT", 0xB2},
    {"RAD", 0xCE},   {"RAD1", 0xCF},  {"RAD2", 0xD0},  {"SCAN", 0x92},  {"SCANA", 0x9B},
    {"SCAND", 0x9C}, {"SCNAD", 0xB8}, {"SEL", 0x91},   {"SG1", 0x61},   {"SG2", 0x62},
    {"SG3", 0x63},   {"SG4", 0x64},   {"SG5", 0x65},   {"SL1", 0xC4},   {"SL2", 0xC5},
    {"SL3", 0xC6},   {"SL4", 0xC7},   {"SL5", 0xC8},   {"SL6", 0xC9},   {"SL7", 0xCA},
    {"SL8", 0xCB},   {"SLHRN", 0xCD}, {"SLRST", 0xCC}, {"SPKR", 0xAB},  {"SQLCH", 0xC1},
    {"STAT", 0xA1},  {"ST0", 0x71},   {"ST1", 0x72},   {"ST2", 0x73},   {"ST3", 0x74},
    {"ST4", 0x75},   {"ST5", 0x76},   {"ST6", 0x77},   {"ST7", 0x78},   {"ST8", 0x79},
    {"ST9", 0x7A},   {"STPUP", 0xD4}, {"STPDN", 0xD5}, {"SYS", 0x98},   {"SYSGR", 0x9A},
    {"TALK", 0xBC},  {"TXPWR", 0xA9}, {"YELP", 0xC3},  {"WAIL", 0xC2},  {"1", 0x31},
    {"2", 0x32},     {"3", 0x33},     {"4", 0x34},     {"5", 0x35},     {"6", 0x36},
    {"7", 0x37},     {"8", 0x38},     {"9", 0x39},     {"0", 0x30},     {"*", 0x2A},
    {"#", 0x23},     {"", 0x00},
};
// Every entry is written out: the ends are the empty keyword, the last key "#".
static_assert(KEYSTROKE_KEYWORDS[KEYSTROKE_KEYWORD_COUNT - 1].keyword[0] == '\0' &&
              KEYSTROKE_KEYWORDS[KEYSTROKE_KEYWORD_COUNT - 2].code == 0x23 &&
              KEYSTROKE_KEYWORDS[8].code == 0x8C && KEYSTROKE_KEYWORDS[83].code == 0x98);

// Compares the whole keyword, case included: "ALM" does not match ALM2, and "alm" matches nothing.
// An unknown keyword gives 0, the same as the empty one, so the result alone does not tell them
// apart.
uint8_t option_keyword_code(std::string_view keyword) {
  for (const KeystrokeKeyword& k : KEYSTROKE_KEYWORDS)
    if (keyword == k.keyword) return k.code;
  return 0;
}

// Code 0 gives entry 0, not the empty entry at the end. A code no entry has, such as 0x01, gives
// -1, which must be ruled out before the result is used as an index.
int keystroke_keyword_index(uint8_t code) {
  for (int i = 0; i < KEYSTROKE_KEYWORD_COUNT; ++i)
    if (KEYSTROKE_KEYWORDS[i].code == code) return i;
  return -1;
}
