/*
 * Moves a tone sequence between its packed record in the personality and the one working copy that
 * the sequence screen edits, and checks both sequences. A load copies the record of the current
 * letter into the working cells, the row rules tidy the tones in view, and a store writes the
 * cells back. The letter must be set before a load or a store, since both pick the record by it.
 * Validation reads the records and not the working cells, so edits have to be stored before it
 * runs; it also sets the tone counts of K83 and Generic sequences.
 */
#include "programmer/editor/tone_edit.h"

#include <algorithm>
#include <cmath>

#include "programmer/editor/checks.h"
#include "programmer/editor/choice_lists.h"
#include "programmer/editor/tone_screens.h"

namespace ed {
namespace tone {

namespace {

Edit fresh() {
  Edit e;
  for (int r = 0; r < ROWS; ++r) set(e.cells, ROW_NUMBER.at(size_t(r)), int16_t(r + 1));
  return e;
}

Edit g_edit = fresh();

std::span<uint8_t> cells() {
  return edit().cells;
}

// Tone slot k of a record: its value, length and delay cleared.
void slot_clear(std::span<uint8_t> rec, int k) {
  set(rec, tseq::TONE_FREQUENCY.at(size_t(k)), 0.0f);
  set(rec, tseq::TONE_LENGTH.at(size_t(k)), uint16_t(0));
  set(rec, tseq::TONE_DELAY.at(size_t(k)), uint8_t(0));
}

// Tone slot k of a record from the working length and delay of tone k.
void slot_timing(std::span<uint8_t> rec, int k) {
  set(rec, tseq::TONE_LENGTH.at(size_t(k)), get(cells(), LENGTH.at(size_t(k))));
  set(rec, tseq::TONE_DELAY.at(size_t(k)), get(cells(), DELAY.at(size_t(k))));
}

// A 16-bit 5/1 value in slot k (the slot's other two bytes cleared).
void slot_word(std::span<uint8_t> rec, int k, uint16_t v) {
  set(rec, tseq::TONE_FREQUENCY.at(size_t(k)), 0.0f);
  set(rec, tseq::TONE_NUMBER.at(size_t(k)), v);
}

void bit_copy(std::span<uint8_t> to, std::span<const uint8_t> from, U8Field f, int bit) {
  // Only this bit is merged and the target's other bits stay: for bit 6 the mask is 0x40.
  const auto mask = uint8_t(1u << bit);
  set(to, f, uint8_t((get(to, f) & ~mask) | (get(from, f) & mask)));
}

// Tests the raw four bytes, so one test serves both a frequency and a 16-bit 5/1 value.
bool first_slot_used(std::span<const uint8_t> seq) {
  const size_t at = tseq::TONE_FREQUENCY.first.off;
  return std::any_of(seq.begin() + long(at), seq.begin() + long(at + 4),
                     [](uint8_t b) { return b != 0; });
}

// The tones of a K83 Encode or Generic sequence from the tenth down: an empty tone before
// a tone in use is refused, so is an empty tone with a length or delay; the others are
// unused and not counted.
bool walk_tones(Personality& p, char letter) {
  const auto s = sequence(p, letter);
  if (type_of(s) == FIVE_ONE) return true;
  const char* where = letter == 'A' ? "Error found in Sequence A" : "Error found in Sequence B";
  set(s, tseq::TONE_COUNT, uint8_t(TONES));
  // The count starts at 10 and drops by one for each empty tone: with tones 1 to 3 in use, slots
  // 10 down to 4 take off seven and leave 3. Once seen is set, an empty slot further down is a
  // gap.
  bool seen = false;
  for (int k = TONES - 1; k >= 0; --k) {
    if (std::trunc(get(s, tseq::TONE_FREQUENCY.at(size_t(k)))) != 0) {
      seen = true;
      continue;
    }
    if (seen) return refuse_with("Empty tone set found within valid sets.", where);
    if (get(s, tseq::TONE_LENGTH.at(size_t(k))) != 0 || get(s, tseq::TONE_DELAY.at(size_t(k))) != 0)
      return refuse_with("Tone data with no frequency present", where);
    set(s, tseq::TONE_COUNT, uint8_t(get(s, tseq::TONE_COUNT) - 1));
  }
  return true;
}

}  // namespace

Edit& edit() {
  return g_edit;
}

std::span<uint8_t> sequence(Personality& p, char letter) {
  return bytes(p.options, letter == 'B' ? opt::TONE_SEQUENCE_B : opt::TONE_SEQUENCE_A);
}

int type_of(std::span<const uint8_t> seq) {
  return std::min<int>(get(seq, tseq::ENCODING_TYPE), FIVE_ONE);
}

const ChoiceList& triggers_of(int type) {
  return type == K83 ? K83_TRIGGERS : type == GENERIC ? GENERIC_TRIGGERS : FIVE_ONE_TRIGGERS;
}

std::string trigger_text(std::span<const uint8_t> seq) {
  const ChoiceList& list = triggers_of(type_of(seq));
  const int i = get(seq, tseq::TRIGGER_CODE);
  return i < list.count ? list.items[i] : "";
}

void page_to(int first) {
  // The page and the row numbers must change together, because to_fields works the page out from
  // the first row number.
  edit().first = first;
  for (int r = 0; r < ROWS; ++r) set(cells(), ROW_NUMBER.at(size_t(r)), int16_t(first + r + 1));
}

void to_fields(Personality& p) {
  Edit& e = edit();
  const auto rec = sequence(p, e.letter);
  // The row-number cells hold 1..5 or 6..10.
  e.first = get(cells(), ROW_NUMBER.at(0)) == 6 ? 5 : 0;
  std::copy(rec.begin(), rec.end(), e.shown.begin());
  // Clears only the cells below the row numbers. The row numbers carry the page over to the next
  // load, and the encode screen's polarity behind them must survive too.
  std::fill(e.cells.begin(), e.cells.begin() + long(ROW_NUMBER.first.off), uint8_t(0));
  const bool five_one = type_of(rec) == FIVE_ONE;
  for (int k = 0; k < TONES; ++k) {
    const auto i = size_t(k);
    if (five_one && k < ROWS)
      set(cells(), FIVE_ONE_VALUE.at(i), get(rec, tseq::TONE_NUMBER.at(i)));
    else
      set(cells(), VALUE.at(i), get(rec, tseq::TONE_FREQUENCY.at(i)));
    set(cells(), LENGTH.at(i), get(rec, tseq::TONE_LENGTH.at(i)));
    set(cells(), DELAY.at(i), get(rec, tseq::TONE_DELAY.at(i)));
  }
}

void from_fields(Personality& p) {
  Edit& e = edit();
  const auto rec = sequence(p, e.letter);
  const std::span<const uint8_t> shown = e.shown;
  bit_copy(rec, shown, tseq::TRIGGER_FLAGS, POLARITY_BIT);
  bit_copy(rec, shown, tseq::AUDIBLE_FLAGS, 0);
  set(rec, tseq::ENCODING_TYPE, get(shown, tseq::ENCODING_TYPE));
  set(rec, tseq::TRIGGER_CODE, get(shown, tseq::TRIGGER_CODE));
  set(rec, tseq::START_DELAY, get(shown, tseq::START_DELAY));
  set(rec, tseq::END_DELAY, get(shown, tseq::END_DELAY));
  const int type = type_of(shown);
  if (type == FIVE_ONE) {
    // A first value of 1050 keeps one slot and clears the other nine, and the record's repeat tone
    // stays as it was.
    const bool one = get(cells(), FIVE_ONE_VALUE.at(0)) == ONE_TONE;
    const int used = one ? 1 : ROWS;
    if (!one) {
      const uint16_t repeat = get(shown, tseq::REPEAT_TONE);
      set(rec, tseq::REPEAT_TONE, repeat ? repeat : REPEAT_DEFAULT);
    }
    set(rec, tseq::TONE_COUNT, uint8_t(used));
    for (int k = 0; k < TONES; ++k) {
      if (k >= used) {
        slot_clear(rec, k);
        continue;
      }
      slot_word(rec, k, get(cells(), FIVE_ONE_VALUE.at(size_t(k))));
      slot_timing(rec, k);
    }
    return;
  }
  for (int k = 0; k < TONES; ++k) {
    set(rec, tseq::TONE_FREQUENCY.at(size_t(k)), get(cells(), VALUE.at(size_t(k))));
    slot_timing(rec, k);
    // K83 has two tones, so what the cells still hold for slots 3 to 10, say after a change from
    // Generic, is not stored.
    if (type == K83 && k >= 2) slot_clear(rec, k);
  }
}

void rows_from_fields() {
  const Edit& e = edit();
  const bool five_one = type_of(e.shown) == FIVE_ONE;
  for (int r = 0; r < ROWS; ++r) {
    const auto k = size_t(five_one ? r : e.first + r);
    const bool no_length = get(cells(), LENGTH.at(k)) == 0;
    if (five_one) {
      if (no_length) set(cells(), LENGTH.at(k), uint16_t(10));
      continue;
    }
    const float v = get(cells(), VALUE.at(k));
    if (v != 0.0f && no_length) set(cells(), LENGTH.at(k), uint16_t(10));
    // The negated comparison makes a NaN count as an empty tone too. It comes after the default
    // length: a value of 100 first gets length 10 and then loses it again.
    if (!(v >= LOWEST_TONE)) {
      set(cells(), LENGTH.at(k), uint16_t(0));
      set(cells(), DELAY.at(k), uint8_t(0));
    }
  }
}

}  // namespace tone

bool tone_sequence_validate(Personality& p) {
  using namespace tone;
  if (!walk_tones(p, 'A') || !walk_tones(p, 'B')) return false;
  const auto a = sequence(p, 'A'), b = sequence(p, 'B');
  // The texts are compared and not the codes, because each encoding type has its own trigger list.
  // A system-based tone skips the test, and so do two sequences whose first slots are both empty.
  if (get(p.options, opt::TONE_TRIGGER) == 0 && (first_slot_used(a) || first_slot_used(b)) &&
      trigger_text(a) == trigger_text(b))
    return refuse_with("Identical triggers in Seq A and Seq B,",
                       "Change trigger in Seq A or Seq B to continue.");
  return true;
}

bool tone_delay_valid(const std::string& text) {
  double typed = 0;
  if (!text_number(text, typed)) return false;
  const auto v = float(typed);
  if (!(v >= 0.0f && v <= 2.55)) return false;
  // A multiple of 0.05: v x 100 x 0.2 in single precision with a fraction below 0.1 (the
  // rule as it stands), and within a thousandth of a whole number (so .051 to .054 and
  // the like are not taken for .05).
  const auto twenty = float(double(v) * 100.0 * 0.2);
  // The rounding to single precision matters: 2.55 is held as slightly less, so twenty times it
  // falls just under 51, and the conversion to float brings it back to 51. A typed 0.07 gives 1.4
  // and fails here; 0.051 gives 1.02 and fails on the next line.
  if (twenty - std::floor(twenty) >= 0.1f) return false;
  return std::fabs(twenty - std::round(twenty)) <= 0.001f;
}

void tone_editor_start() {
  tone::g_edit = tone::fresh();
}

}  // namespace ed
