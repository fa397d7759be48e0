// The keystroke keywords of the radio's macros: each keyword a macro step may hold, with
// the radio code the macro tables carry for it.
//
// The table is searched in order, so where two keywords share a code ("EMER" and "QZ*",
// "MODE" and "SYS") a code always reads back as the earlier keyword. Entries 0 and the
// last are the empty keyword with code 00. The table depends on nothing else, so that the
// macro editor can use the same list.
#pragma once
#include <cstdint>
#include <string_view>

struct KeystrokeKeyword {
  const char* keyword;  // up to 6 characters
  uint8_t code;
};

constexpr int KEYSTROKE_KEYWORD_COUNT = 102;
extern const KeystrokeKeyword KEYSTROKE_KEYWORDS[KEYSTROKE_KEYWORD_COUNT];

// The code of the first entry whose keyword equals `keyword` (exactly); 0 when none does.
uint8_t option_keyword_code(std::string_view keyword);
// The position of the first entry whose code is `code`; -1 when none is. Code 0 (the
// end of a macro) is never looked up by the readers.
int keystroke_keyword_index(uint8_t code);
