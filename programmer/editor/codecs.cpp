/*
 * Turns the bytes of a stored value into edit text and edit text back into bytes. codec_show and
 * codec_store pass the work to the function pointers of the Codec, or to the number codec when a
 * pointer is null; the chosen function reads or writes through the Cell accessors, which handle
 * width, sign and byte order. Those accessors test valid() first, so a cell outside its record
 * reads as zero or empty and ignores writes. The bit and bit field codecs and the toggles read the
 * whole integer, change their own bits and write it back, which keeps the neighbouring bits.
 */
#include "programmer/editor/codecs.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"
#include "shared/personality/utils.h"

namespace ed {

namespace {

// Callers must have checked valid() first: subspan has undefined behaviour when the offset or size
// runs past the record.
std::span<uint8_t> at(const Cell& c) {
  return c.bytes.subspan(c.off, c.size);
}

std::string trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return std::string(s);
}

// A scratch FieldDescriptor over a native variable, so that texts are made and read with
// exactly the engine's rules for the format letter.
FieldDescriptor scratch(void* var, const FieldShape& f) {
  // The descriptor keeps only a pointer to the variable, so the variable must outlive it.
  FieldDescriptor d{};
  d.cell = var;
  d.format = f.format;
  d.width = static_cast<uint8_t>(f.width);
  return d;
}

char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

}  // namespace

// The type decides the sign: bytes FF FF give 65535 as u16 and -1 as s16. Text cells give 0.
int64_t Cell::integer() const {
  if (!valid()) return 0;
  const auto b = at(*this);
  switch (type) {
    case ValueType::u8:
      return b[0];
    case ValueType::u16:
      return le16_get(b.data());
    case ValueType::s16:
      return int16_t(le16_get(b.data()));
    case ValueType::u32:
      return le32_get(b.data());
    case ValueType::f32:
    case ValueType::f64:
      return static_cast<int64_t>(real());
    default:
      return 0;
  }
}

// Nothing is range checked; the low bits are kept, so 256 written to a u8 cell stores 0.
void Cell::set_integer(int64_t v) {
  if (!valid()) return;
  auto b = at(*this);
  switch (type) {
    case ValueType::u8:
      b[0] = uint8_t(v);
      break;
    case ValueType::u16:
    case ValueType::s16:
      le16_put(b.data(), uint16_t(v));
      break;
    case ValueType::u32:
      le32_put(b.data(), uint32_t(v));
      break;
    case ValueType::f32:
    case ValueType::f64:
      set_real(double(v));
      break;
    default:
      break;
  }
}

double Cell::real() const {
  if (!valid()) return 0.0;
  const auto b = at(*this);
  if (type == ValueType::f64) return get(b, F64Field{0});
  if (type == ValueType::f32) return get(b, F32Field{0});
  // Only integer types get here, so real() and integer() can call each other without looping.
  return double(integer());
}

void Cell::set_real(double v) {
  if (!valid()) return;
  auto b = at(*this);
  if (type == ValueType::f64)
    set(b, F64Field{0}, v);
  else if (type == ValueType::f32)
    set(b, F32Field{0}, float(v));
  else
    set_integer(static_cast<int64_t>(v));
}

std::string Cell::text() const {
  if (!valid() || type != ValueType::text) return {};
  return get(at(*this), TextField{0, size});
}

void Cell::set_text(std::string_view v) {
  if (valid() && type == ValueType::text) set(at(*this), TextField{0, size}, v);
}

// ---- numbers and texts by the format letter ------------------------------------------------
std::string number_show(const Codec&, const Cell& cell, const FieldShape& f) {
  if (!cell.valid()) return {};
  char out[FIELD_WIDTH_MAX + 1] = {};
  std::string text;
  switch (cell.type) {
    case ValueType::text: {
      text = cell.text();
      break;
    }
    case ValueType::f64:
    case ValueType::f32: {
      double d = cell.real();
      float fl = float(d);
      // The variable must have the size the format letter implies: a float for F, a double for
      // other letters, whichever of the two types the cell stores.
      FieldDescriptor s = upper(f.format) == 'F' ? scratch(&fl, f) : scratch(&d, f);
      field_format_value(s, out);
      text = out;
      break;
    }
    default: {
      // Integers through a variable of the format letter's own size.
      const int64_t v = cell.integer();
      // All three copies are made, but only the one matching the letter is shown. A stored 300
      // under B shows as 44, its low byte.
      uint8_t u8 = uint8_t(v);
      uint16_t u16 = uint16_t(v);
      uint32_t u32 = uint32_t(v);
      const char l = upper(f.format);
      void* var = (l == 'B' || l == 'S') ? static_cast<void*>(&u8)
                  : (l == 'L')           ? static_cast<void*>(&u32)
                                         : static_cast<void*>(&u16);
      FieldDescriptor s = scratch(var, f);
      field_format_value(s, out);
      text = out;
      break;
    }
  }
  if (text.size() > size_t(f.width)) text.resize(size_t(f.width));
  return text;
}

bool number_store(const Codec&, Cell& cell, std::string_view text, const FieldShape& f) {
  if (!cell.valid()) return false;
  const std::string t(text);
  switch (cell.type) {
    case ValueType::text:
      cell.set_text(t.substr(0, size_t(f.width)));
      return true;
    case ValueType::f64: {
      double d = 0;
      field_convert_typed(&d, t.c_str(), 'D', f.width);
      cell.set_real(d);
      return true;
    }
    case ValueType::f32: {
      float fl = 0;
      field_convert_typed(&fl, t.c_str(), 'F', f.width);
      cell.set_real(fl);
      return true;
    }
    default: {
      // Text cells have returned above, so this is a character in a numeric cell: "Y" stores 89,
      // an empty text 0.
      if (upper(f.format) == 'C') {  // a one-character code kept in a byte
        cell.set_integer(t.empty() ? 0 : uint8_t(t[0]));
        return true;
      }
      // Converted at full 32 bits whatever the cell's size; set_integer then narrows it.
      uint32_t v = 0;
      field_convert_typed(&v, t.c_str(), 'L', f.width);
      cell.set_integer(v);
      return true;
    }
  }
}

// ---- lists ----------------------------------------------------------------------------------
int list_item_of(const ChoiceList& list, int64_t value) {
  // Without codes the value is itself the index, so it must be bounded before a caller uses it on
  // items.
  if (list.codes == nullptr) return value >= 0 && value < list.count ? int(value) : -1;
  for (int i = 0; i < list.count; ++i)
    if (list.codes[i] == value) return i;
  return -1;
}

namespace {
// Both sides are trimmed, so "25" finds the padded item " 25 ". Case matters and the first match
// wins. An empty text finds a counted blank item, but not the end item, which lies beyond count.
int list_find(const ChoiceList& list, std::string_view text) {
  const std::string t = trimmed(text);
  for (int i = 0; i < list.count; ++i)
    if (trimmed(list.items[i]) == t) return i;
  return -1;
}
}  // namespace

int list_item_of_text(const ChoiceList& list, std::string_view text) {
  return list_find(list, text);
}

std::string list_show(const Codec& c, const Cell& cell, const FieldShape&) {
  if (c.list == nullptr || !cell.valid()) return {};
  const int i = list_item_of(*c.list, cell.integer());
  return i < 0 ? std::string() : std::string(c.list->items[i]);
}

bool list_store(const Codec& c, Cell& cell, std::string_view text, const FieldShape&) {
  if (c.list == nullptr) return false;
  const int i = list_find(*c.list, text);
  if (i < 0) return false;
  cell.set_integer(c.list->codes ? c.list->codes[i] : i);
  return true;
}

std::string list_bit_show(const Codec& c, const Cell& cell, const FieldShape&) {
  if (c.list == nullptr || c.list->count < 2 || !cell.valid()) return {};
  // Comparing with invert works as an exclusive or: with bit 5, a stored 32 picks item 1, or item
  // 0 when inverted.
  const bool on = ((cell.integer() >> c.bit) & 1) != c.invert;
  return c.list->items[on ? 1 : 0];
}

bool list_bit_store(const Codec& c, Cell& cell, std::string_view text, const FieldShape&) {
  if (c.list == nullptr) return false;
  const int i = list_find(*c.list, text);
  // A single bit can hold only items 0 and 1; a later match is refused before anything is written.
  if (i < 0 || i > 1) return false;
  const bool on = (i == 1) != c.invert;
  const int64_t v = cell.integer();
  cell.set_integer(on ? (v | (int64_t(1) << c.bit)) : (v & ~(int64_t(1) << c.bit)));
  return true;
}

// ---- scaled units ---------------------------------------------------------------------------
std::string scaled_show(const Codec& c, const Cell& cell, const FieldShape& f) {
  if (!cell.valid()) return {};
  const int64_t v = cell.integer();
  // Tested before scaling: with scale 2, a special 255 shows its text and not 127.
  if (c.special && v == c.special_value) return c.special;
  const int scale = c.scale > 0 ? c.scale : 1;
  const int64_t u = v * (c.unit > 0 ? c.unit : 1);
  // Without decimals the division truncates: a stored 7 at scale 2 shows 3, with one decimal 3.5.
  // With unit 25, a stored 4 shows 100.
  std::string text =
      c.decimals ? format_fixed(double(u) / scale, c.decimals) : std::to_string(u / scale);
  if (text.size() > size_t(f.width)) text.resize(size_t(f.width));
  return text;
}

bool scaled_store(const Codec& c, Cell& cell, std::string_view text, const FieldShape&) {
  const std::string t = trimmed(text);
  if (c.special && t == c.special) {
    cell.set_integer(c.special_value);
    return true;
  }
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  // The whole text must be a number; "12x" and an empty text are refused and the cell stays as it
  // was.
  if (t.empty() || end == t.c_str() || *end != '\0') return false;
  const int scale = c.scale > 0 ? c.scale : 1;
  const int unit = c.unit > 0 ? c.unit : 1;
  // The small addend makes up for binary rounding: 0.29 x 100 comes out just under 29 and would
  // floor to 28. Values between steps go down: 60 at unit 25 stores 2, which shows as 50.
  cell.set_integer(static_cast<int64_t>(std::floor(v * scale / unit + 1e-9)));
  return true;
}

// ---- a list index in a bit field ------------------------------------------------------------
namespace {
// Shift 4 with 2 bits gives 3 << 4 = 48, so a stored 37 holds index 2.
int64_t field_mask(const Codec& c) {
  return ((int64_t(1) << c.bits) - 1) << c.shift;
}
}  // namespace

std::string list_field_show(const Codec& c, const Cell& cell, const FieldShape&) {
  if (c.list == nullptr || !cell.valid()) return {};
  const int i = list_item_of(*c.list, (cell.integer() & field_mask(c)) >> c.shift);
  return i < 0 ? std::string() : std::string(c.list->items[i]);
}

bool list_field_store(const Codec& c, Cell& cell, std::string_view text, const FieldShape&) {
  if (c.list == nullptr) return false;
  const int i = list_find(*c.list, text);
  if (i < 0) return false;
  const int64_t index = c.list->codes ? c.list->codes[i] : i;
  // The old index is cleared before the new one is merged; index 1 turns 37 into 5 + 16 = 21. The
  // second mask stops an index too large for the field from spilling into higher bits.
  cell.set_integer((cell.integer() & ~field_mask(c)) | ((index << c.shift) & field_mask(c)));
  return true;
}

// Returning true reports the text as accepted although the cell is untouched; false would mean it
// has no stored value.
bool store_nothing(const Codec&, Cell&, std::string_view, const FieldShape&) {
  return true;
}

// ---- dispatch -------------------------------------------------------------------------------
std::string codec_show(const Codec& c, const Cell& cell, const FieldShape& f) {
  // Show and store fall back separately, so a codec that sets only store still shows through
  // number_show.
  return (c.show ? c.show : number_show)(c, cell, f);
}

bool codec_store(const Codec& c, Cell& cell, std::string_view text, const FieldShape& f) {
  return (c.store ? c.store : number_store)(c, cell, text, f);
}

// The stored bit and the staging bit may differ. For toggle_of(7, true) on field bit 2, a stored 0
// gives staging 4. The staging is a single byte, so field bit 10 of a wider cell is held in
// staging bit 2.
uint8_t toggle_load(const Codec& c, const Cell& cell, int field_bit) {
  const int stored_bit = c.toggle_source ? c.bit : field_bit;
  const bool on = ((cell.integer() >> stored_bit) & 1) != c.invert;
  return on ? uint8_t(1u << (field_bit & 7)) : 0;
}

// Reverses toggle_load: only the field's own staging bit is looked at. In the same example staging
// 4 clears stored bit 7 and staging 0 sets it.
void toggle_store(const Codec& c, Cell& cell, uint8_t staging, int field_bit) {
  const int stored_bit = c.toggle_source ? c.bit : field_bit;
  const bool on = ((staging >> (field_bit & 7)) & 1) != c.invert;
  const int64_t v = cell.integer();
  cell.set_integer(on ? (v | (int64_t(1) << stored_bit)) : (v & ~(int64_t(1) << stored_bit)));
}

}  // namespace ed
