// The tone sequence screen's editing state (one sequence screen at a time): the sequence
// shown, the first tone shown, the working copies it edits, and the steps between them
// and the sequence records of the personality.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "shared/personality/personality.h"

namespace ed {

struct ChoiceList;

namespace tone {

enum Type : uint8_t { K83 = 0, GENERIC = 1, FIVE_ONE = 2 };
constexpr int TONES = 10;            // a sequence's tone slots
constexpr int ROWS = 5;              // the tone rows shown at a time
constexpr uint16_t ONE_TONE = 1050;  // a 5/1 first value that makes a one-tone sequence
constexpr uint16_t REPEAT_DEFAULT = 2110;
constexpr uint8_t POLARITY_BIT = 6;  // of trigger_flags
constexpr float LOWEST_TONE = 288.5f;

// The working cells (little-endian, as the fields read them).
constexpr ArrayField<F32Field> VALUE{{0}, TONES, 4};
constexpr ArrayField<U16Field> LENGTH{{40}, TONES, 2};
constexpr ArrayField<U8Field> DELAY{{60}, TONES, 1};
constexpr ArrayField<U16Field> FIVE_ONE_VALUE{{70}, ROWS, 4};  // the 5/1 values, 16 bits
constexpr ArrayField<S16Field> ROW_NUMBER{{90}, ROWS, 2};      // the numbers left of the rows
constexpr U8Field ENCODE_FLAGS{100};  // the encode screen's polarity, as trigger_flags holds it
constexpr size_t CELLS = 101;

struct Edit {
  char letter = 'A';
  bool open = false;  // the sequence screen is open
  int first = 0;      // the first tone shown: 0 (tones 1 to 5) or 5 (tones 6 to 10)
  std::array<uint8_t, tseq::SIZE> shown{};  // the shown sequence as the screen edits it
  std::array<uint8_t, CELLS> cells{};
};
Edit& edit();

// The sequence record of a letter.
std::span<uint8_t> sequence(Personality& p, char letter);
// The encoding type as the screens and the radio take it (a type beyond the list is 5/1).
int type_of(std::span<const uint8_t> seq);
const ChoiceList& triggers_of(int type);
// The trigger item of a sequence (empty beyond its type's list).
std::string trigger_text(std::span<const uint8_t> seq);

// The row numbers and the first tone shown for tones 1 to 5 (0) or 6 to 10 (5).
void page_to(int first);
// The shown sequence and its tones from the record of edit().letter, and back.
void to_fields(Personality& p);
void from_fields(Personality& p);
// The rows shown into the working tones (the rules of an empty tone and of a length 0).
void rows_from_fields();

}  // namespace tone
}  // namespace ed
