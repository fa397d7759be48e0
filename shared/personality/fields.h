// Typed byte fields of the personality's raw records.
//
// Every personality record is kept as its raw little-endian bytes (the form it has in the
// personality file). A field is a constant that holds its offset (and, for text and byte
// runs, its width); `get(rec, field)` and `set(rec, field, value)` read and write it.
//
//   uint16_t lid = get(p.systems[i], sys::UNIT_ID);        // sys+48
//   set(p.systems[i], sys::NAME, "DISPATCH");              // cut to 8 chars, NUL-filled
//   double tx = get(p.conv_channels[k], vch::TX_FREQ);     // binary64 via uint64 bits
//   auto call = bytes(p.options, opt::PROGRAMMABLE_CALLS.at(2));   // a sub-record
//   std::string n = get(call, call::NAME);
//
// The accessors work on any record type with a `b` byte array, and on byte spans.
// They are bounds-safe: a field that does not lie inside the bytes reads as 0 (or the
// empty text) and is not written. Array fields give their element i with `.at(i)`; an
// element beyond the array lies nowhere (reads 0, writes nothing).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "shared/personality/utils.h"

// The offset of a field that lies nowhere (an array element beyond its array).
constexpr size_t FIELD_NOWHERE = SIZE_MAX / 4;

struct U8Field {
  size_t off;
  static constexpr size_t width = 1;
};
struct U16Field {
  size_t off;
  static constexpr size_t width = 2;
};
struct S16Field {
  size_t off;
  static constexpr size_t width = 2;
};
struct U32Field {
  size_t off;
  static constexpr size_t width = 4;
};
struct F32Field {
  size_t off;
  static constexpr size_t width = 4;
};
struct F64Field {
  size_t off;
  static constexpr size_t width = 8;
};
// Text of at most width - 1 characters, NUL-terminated within its width (read bounded
// by the width whether or not the NUL is there).
struct TextField {
  size_t off;
  size_t width;
};
// A run of raw bytes (a sub-record, a reserved area).
struct BytesField {
  size_t off;
  size_t width;
};

// count elements of one field type, stride bytes apart, the first at first.off.
template <class F>
struct ArrayField {
  F first;
  size_t count;
  size_t stride;
  constexpr F at(size_t i) const {
    F f = first;
    f.off = i < count ? first.off + i * stride : FIELD_NOWHERE;
    return f;
  }
  constexpr size_t end_offset() const { return first.off + count * stride; }
};
// count sub-records of width bytes laid end to end.
struct BlockArrayField {
  size_t off;
  size_t width;
  size_t count;
  constexpr BytesField at(size_t i) const {
    return BytesField{i < count ? off + i * width : FIELD_NOWHERE, width};
  }
  constexpr size_t end_offset() const { return off + count * width; }
};

// True when a field of width w at off lies inside size bytes.
constexpr bool field_fits(size_t size, size_t off, size_t w) {
  return off <= size && w <= size - off;
}
template <class F>
constexpr bool field_inside(size_t size, F f) {
  return field_fits(size, f.off, f.width);
}
template <class F>
constexpr bool field_inside(size_t size, ArrayField<F> a) {
  return a.count == 0 || (field_inside(size, a.at(a.count - 1)) && a.first.width <= a.stride);
}
constexpr bool field_inside(size_t size, BlockArrayField a) {
  return field_fits(size, a.off, a.width * a.count);
}

// ---- little-endian words over raw pointers ---------------------------------------------
inline uint16_t le16_get(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
inline void le16_put(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline uint32_t le32_get(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void le32_put(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
inline uint64_t le64_get(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}
inline void le64_put(uint8_t* p, uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = uint8_t(v >> (8 * i));
}

// ---- accessors over byte spans ----------------------------------------------------------
inline uint8_t get(std::span<const uint8_t> b, U8Field f) {
  return field_inside(b.size(), f) ? b[f.off] : 0;
}
inline void set(std::span<uint8_t> b, U8Field f, uint8_t v) {
  if (field_inside(b.size(), f)) b[f.off] = v;
}
inline uint16_t get(std::span<const uint8_t> b, U16Field f) {
  return field_inside(b.size(), f) ? le16_get(b.data() + f.off) : 0;
}
inline void set(std::span<uint8_t> b, U16Field f, uint16_t v) {
  if (field_inside(b.size(), f)) le16_put(b.data() + f.off, v);
}
inline int16_t get(std::span<const uint8_t> b, S16Field f) {
  return field_inside(b.size(), f) ? int16_t(le16_get(b.data() + f.off)) : 0;
}
inline void set(std::span<uint8_t> b, S16Field f, int16_t v) {
  if (field_inside(b.size(), f)) le16_put(b.data() + f.off, uint16_t(v));
}
inline uint32_t get(std::span<const uint8_t> b, U32Field f) {
  return field_inside(b.size(), f) ? le32_get(b.data() + f.off) : 0;
}
inline void set(std::span<uint8_t> b, U32Field f, uint32_t v) {
  if (field_inside(b.size(), f)) le32_put(b.data() + f.off, v);
}
inline float get(std::span<const uint8_t> b, F32Field f) {
  if (!field_inside(b.size(), f)) return 0.0f;
  uint32_t bits = le32_get(b.data() + f.off);
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}
inline void set(std::span<uint8_t> b, F32Field f, float v) {
  if (!field_inside(b.size(), f)) return;
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  le32_put(b.data() + f.off, bits);
}
inline double get(std::span<const uint8_t> b, F64Field f) {
  if (!field_inside(b.size(), f)) return 0.0;
  uint64_t bits = le64_get(b.data() + f.off);
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}
inline void set(std::span<uint8_t> b, F64Field f, double v) {
  if (!field_inside(b.size(), f)) return;
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  le64_put(b.data() + f.off, bits);
}
// The text up to its first NUL or its width, whichever comes first.
inline std::string get(std::span<const uint8_t> b, TextField f) {
  if (!field_inside(b.size(), f)) return {};
  return fixed_text(b.data() + f.off, f.width);
}
// Cut to width - 1 characters, NUL-terminated, the rest of the field zero-filled.
inline void set(std::span<uint8_t> b, TextField f, std::string_view v) {
  if (field_inside(b.size(), f)) fixed_text_set(b.data() + f.off, f.width, v);
}
inline std::span<const uint8_t> bytes(std::span<const uint8_t> b, BytesField f) {
  return field_inside(b.size(), f) ? b.subspan(f.off, f.width) : std::span<const uint8_t>{};
}
inline std::span<uint8_t> bytes(std::span<uint8_t> b, BytesField f) {
  return field_inside(b.size(), f) ? b.subspan(f.off, f.width) : std::span<uint8_t>{};
}
// True when the text field holds exactly name (case-sensitive, bounded by the width).
inline bool text_is(std::span<const uint8_t> b, TextField f, std::string_view name) {
  return get(b, f) == name;
}
inline bool text_empty(std::span<const uint8_t> b, TextField f) {
  return !field_inside(b.size(), f) || f.width == 0 || b[f.off] == 0;
}

// ---- the same on records (any type with a `b` byte array) -------------------------------
template <class R>
concept ByteRecord = requires(R& r) {
  r.b.data();
  r.b.size();
};

template <ByteRecord R>
std::span<const uint8_t> record_bytes(const R& r) {
  return std::span<const uint8_t>(r.b.data(), r.b.size());
}
template <ByteRecord R>
std::span<uint8_t> record_bytes(R& r) {
  return std::span<uint8_t>(r.b.data(), r.b.size());
}
template <ByteRecord R, class F>
auto get(const R& r, F f) {
  return get(record_bytes(r), f);
}
template <ByteRecord R, class F, class V>
void set(R& r, F f, V v) {
  set(record_bytes(r), f, v);
}
template <ByteRecord R>
std::span<const uint8_t> bytes(const R& r, BytesField f) {
  return bytes(record_bytes(r), f);
}
template <ByteRecord R>
std::span<uint8_t> bytes(R& r, BytesField f) {
  return bytes(record_bytes(r), f);
}
template <ByteRecord R>
bool text_is(const R& r, TextField f, std::string_view name) {
  return text_is(record_bytes(r), f, name);
}
template <ByteRecord R>
bool text_empty(const R& r, TextField f) {
  return text_empty(record_bytes(r), f);
}
// Bit helpers for flag bytes.
template <ByteRecord R>
bool bit_is_set(const R& r, U8Field f, int bit) {
  return (get(r, f) >> bit) & 1;
}
template <ByteRecord R>
void bit_put(R& r, U8Field f, int bit, bool on) {
  uint8_t v = get(r, f);
  v = on ? uint8_t(v | (1u << bit)) : uint8_t(v & ~(1u << bit));
  set(r, f, v);
}
