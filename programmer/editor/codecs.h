// Where an editor field's value lives (Binding) and how its edit text is converted to and
// from the stored value (Codec).
//
//   .bind = row(sys::NAME)                     the page row's record (or the set edited)
//   .bind = options(opt::MIN_VOLUME)           the radio options block
//   .bind = options(opt::CUE_DATA)             element k of an options array
//   .bind = settings(settings_field::BAND_RX_LOW, ValueType::f64)
//   .bind = header(hdr::CREATED)
//
//   .codec = {}                                the number or text by the format letter
//   .codec = list_index(TX_POWER_LIST, 3)      stored index <-> item; domain 3 values
//   .codec = list_code(SIREN_LIST)             stored code <-> item (the list's codes)
//   .codec = list_bit(ENABLE_DISABLE, 5)       bit 5 clear -> item 0, set -> item 1
//   .codec = scaled(2, "INF", 255)             stored = shown x 2, "INF" for 255
//   .codec = scaled_unit(25)                   shown = stored x 25 (stored = shown / 25)
//   .codec = list_field(BAUD_RATES, 0, 3)      bits 0..2 hold the item's index
//   .codec = list_text(KNOB_CALL_TYPES)        the item's text is stored; TAB steps it
//   .codec = stored_by_check()                 the field's check routine stores the value
//   .codec = toggle_of(7, true)                toggles: the field's bit is NOT bit 7
//
// A stored value the codec has no text for (an index beyond its list) shows an empty
// text; a text the operator did not change is never stored back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "programmer/editor/choice_lists.h"
#include "shared/personality/fields.h"

namespace ed {

class Screen;

enum class ValueType : uint8_t { none, u8, u16, s16, u32, f32, f64, text };

// Where the value is: the record of the field's page row, the radio options block, the
// settings record, the personality header, or a place the screen resolves itself.
enum class Src : uint8_t { none, row, options, settings, header, custom };

struct Binding {
  Src src = Src::none;
  ValueType type = ValueType::none;
  uint16_t off = 0;
  uint8_t size = 0;     // bytes; a text's field width (its NUL included)
  uint16_t stride = 0;  // bytes from one element of an array to the next
  // Src::custom: the record bytes of a slot (empty: the field has no value there).
  std::span<uint8_t> (*resolve)(Screen& screen, int slot) = nullptr;
};

constexpr Binding bind_of(Src s, U8Field f) {
  return {s, ValueType::u8, uint16_t(f.off), 1};
}
constexpr Binding bind_of(Src s, U16Field f) {
  return {s, ValueType::u16, uint16_t(f.off), 2};
}
constexpr Binding bind_of(Src s, S16Field f) {
  return {s, ValueType::s16, uint16_t(f.off), 2};
}
constexpr Binding bind_of(Src s, U32Field f) {
  return {s, ValueType::u32, uint16_t(f.off), 4};
}
constexpr Binding bind_of(Src s, F32Field f) {
  return {s, ValueType::f32, uint16_t(f.off), 4};
}
constexpr Binding bind_of(Src s, F64Field f) {
  return {s, ValueType::f64, uint16_t(f.off), 8};
}
constexpr Binding bind_of(Src s, TextField f) {
  return {s, ValueType::text, uint16_t(f.off), uint8_t(f.width)};
}
template <class F>
constexpr Binding bind_of(Src s, ArrayField<F> a) {
  Binding b = bind_of(s, a.first);
  b.stride = uint16_t(a.stride);
  return b;
}
template <class F>
constexpr Binding row(F f) {
  return bind_of(Src::row, f);
}
template <class F>
constexpr Binding options(F f) {
  return bind_of(Src::options, f);
}
template <class F>
constexpr Binding header(F f) {
  return bind_of(Src::header, f);
}
// A settings field by its offset (settings_field::) and type; texts give their width.
constexpr Binding settings(size_t off, ValueType t, size_t size = 0) {
  const uint8_t n = t == ValueType::u8                           ? 1
                    : t == ValueType::u16 || t == ValueType::s16 ? 2
                    : t == ValueType::u32 || t == ValueType::f32 ? 4
                    : t == ValueType::f64                        ? 8
                                                                 : uint8_t(size);
  return {Src::settings, t, uint16_t(off), n};
}
constexpr Binding custom(ValueType t, uint16_t off, uint8_t size,
                         std::span<uint8_t> (*resolve)(Screen&, int)) {
  return {Src::custom, t, off, size, 0, resolve};
}

// A resolved value: the bytes of its record and the binding inside them.
struct Cell {
  std::span<uint8_t> bytes;
  ValueType type = ValueType::none;
  size_t off = 0;
  size_t size = 0;

  bool valid() const {
    return type != ValueType::none && off <= bytes.size() && size <= bytes.size() - off;
  }
  // Integers (u8, u16, s16 and u32; a real value truncated).
  int64_t integer() const;
  void set_integer(int64_t v);
  double real() const;
  void set_real(double v);
  std::string text() const;
  void set_text(std::string_view v);
};

// The field as the codec sees it.
struct FieldShape {
  char format = 'C';
  int width = 0;
};

struct Codec;
using ShowFn = std::string (*)(const Codec& c, const Cell& cell, const FieldShape& f);
// False when the text has no stored value (nothing is written).
using StoreFn = bool (*)(const Codec& c, Cell& cell, std::string_view text, const FieldShape& f);

struct Codec {
  ShowFn show = nullptr;  // null: the number or text by the format letter
  StoreFn store = nullptr;
  const ChoiceList* list = nullptr;
  int domain = 0;                 // list codecs: how many stored values the field can hold
  int scale = 1;                  // scaled: stored = shown x scale
  const char* special = nullptr;  // scaled: the text of special_value ("INF", "OFF")
  uint8_t special_value = 255;
  uint8_t decimals = 0;        // scaled: decimals shown
  int unit = 1;                // scaled: shown = stored x unit / scale
  uint8_t shift = 0;           // list_field: the lowest bit of the index ...
  uint8_t bits = 0;            // ... and how many bits it has
  uint8_t bit = 0;             // list_bit and toggle_of: the stored bit
  bool invert = false;         // list_bit and toggle_of: the shown value is NOT the bit
  bool toggle_source = false;  // toggle_of was given (else the field's own bit, plain)
};

// The shared codecs.
std::string number_show(const Codec&, const Cell& cell, const FieldShape& f);
bool number_store(const Codec&, Cell& cell, std::string_view text, const FieldShape& f);
std::string list_show(const Codec& c, const Cell& cell, const FieldShape& f);
bool list_store(const Codec& c, Cell& cell, std::string_view text, const FieldShape& f);
std::string list_bit_show(const Codec& c, const Cell& cell, const FieldShape& f);
bool list_bit_store(const Codec& c, Cell& cell, std::string_view text, const FieldShape& f);
std::string scaled_show(const Codec& c, const Cell& cell, const FieldShape& f);
bool scaled_store(const Codec& c, Cell& cell, std::string_view text, const FieldShape& f);
std::string list_field_show(const Codec& c, const Cell& cell, const FieldShape& f);
bool list_field_store(const Codec& c, Cell& cell, std::string_view text, const FieldShape& f);
bool store_nothing(const Codec& c, Cell& cell, std::string_view text, const FieldShape& f);

// The item of a list whose text equals `text` (both with blanks around them cut); -1.
int list_item_of_text(const ChoiceList& list, std::string_view text);
// The item of a list for a stored value: by code when the list has codes, else by index;
// -1 when it has none.
int list_item_of(const ChoiceList& list, int64_t value);

constexpr Codec list_index(const ChoiceList& list, int domain) {
  return {.show = list_show, .store = list_store, .list = &list, .domain = domain};
}
// The domain of a coded list is its codes.
constexpr Codec list_code(const ChoiceList& list) {
  return {.show = list_show, .store = list_store, .list = &list, .domain = -1};
}
constexpr Codec list_bit(const ChoiceList& list, uint8_t bit, bool invert = false) {
  return {.show = list_bit_show,
          .store = list_bit_store,
          .list = &list,
          .domain = 2,
          .bit = bit,
          .invert = invert};
}
constexpr Codec scaled(int scale, const char* special = nullptr, uint8_t special_value = 255,
                       uint8_t decimals = 0) {
  return {.show = scaled_show,
          .store = scaled_store,
          .scale = scale,
          .special = special,
          .special_value = special_value,
          .decimals = decimals};
}
constexpr Codec scaled_unit(int unit) {
  return {.show = scaled_show, .store = scaled_store, .unit = unit};
}
constexpr Codec list_field(const ChoiceList& list, uint8_t shift, uint8_t bits) {
  return {.show = list_field_show,
          .store = list_field_store,
          .list = &list,
          .domain = -1,
          .shift = shift,
          .bits = bits};
}
// A text cell that holds the item itself; the list only steps it (domain: any text).
constexpr Codec list_text(const ChoiceList& list) {
  return {.list = &list};
}
// The field's check routine converts and stores the text itself (a name kept as a
// position); the codec writes nothing.
constexpr Codec stored_by_check() {
  return {.store = store_nothing};
}
constexpr Codec toggle_of(uint8_t stored_bit, bool invert) {
  return {.bit = stored_bit, .invert = invert, .toggle_source = true};
}

// The text of a cell through a codec (the number codec when it has none), and back.
std::string codec_show(const Codec& c, const Cell& cell, const FieldShape& f);
bool codec_store(const Codec& c, Cell& cell, std::string_view text, const FieldShape& f);
// Toggles: the staging byte the engine flips (bit `field_bit`) from the stored value, and
// the stored value from it.
uint8_t toggle_load(const Codec& c, const Cell& cell, int field_bit);
void toggle_store(const Codec& c, Cell& cell, uint8_t staging, int field_bit);

}  // namespace ed
