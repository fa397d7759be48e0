// A table's fixed part stated once: one row per image byte (or per bit group of a byte)
// with the field it carries and how it is encoded. The writer and the reader walk the same
// rows, so a byte's place, field and encoding are never written down twice.
//
//   constexpr FixedRow ROWS[] = {
//       half_seconds_row(0, opt::CCT_TIMEOUT),
//       bit_row(2, 0x04, opt::DATA_FLAGS, 0x08, BitRead::set_only),
//       raw_row(6, opt::QUEUED_TIMEOUT).from(8, 4),   // read from 8 fixed bytes, revision 4
//   };
//   fixed_rows_write(out, p.options, ROWS, 8);
//   fixed_rows_read(f, run.image.descriptor_revision, p.options, ROWS);
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "radio/codec/tables/option_tables_util.h"
#include "radio/codec/tables/table_encodings.h"
#include "shared/personality/fields.h"

enum class FixedCoding : uint8_t {
  raw,           // the field's byte as it is
  half_seconds,  // a time in seconds, as half seconds
  constant,      // `mask` bits always written, never read
  bits,          // image bits `mask` set when the field has `bit`
  mapped,        // the field's byte through an encode / decode pair (OR-ed into the byte)
};
// How reading a `bits` row changes the field's bit.
enum class BitRead : uint8_t { assign, set_only };

struct FixedRow {
  uint8_t byte;
  FixedCoding coding;
  U8Field u8{FIELD_NOWHERE};
  F64Field f64{FIELD_NOWHERE};
  uint8_t mask = 0;
  uint8_t bit = 0;
  BitRead bit_read = BitRead::assign;
  uint8_t (*encode)(uint8_t) = nullptr;
  uint8_t (*decode)(uint8_t) = nullptr;
  // Read only from a fixed part of at least `min_fixed` bytes and an image of descriptor
  // revision `min_revision` or later; the writer always writes the byte.
  uint8_t min_fixed = 0;
  uint8_t min_revision = 0;

  constexpr FixedRow from(int fixed_size, int revision = 0) const {
    FixedRow r = *this;
    r.min_fixed = uint8_t(fixed_size);
    r.min_revision = uint8_t(revision);
    return r;
  }
};

constexpr FixedRow raw_row(int byte, U8Field f) {
  return FixedRow{uint8_t(byte), FixedCoding::raw, f};
}
constexpr FixedRow half_seconds_row(int byte, F64Field f) {
  return FixedRow{uint8_t(byte), FixedCoding::half_seconds, U8Field{FIELD_NOWHERE}, f};
}
constexpr FixedRow constant_row(int byte, uint8_t value) {
  FixedRow r{uint8_t(byte), FixedCoding::constant};
  r.mask = value;
  return r;
}
constexpr FixedRow bit_row(int byte, uint8_t mask, U8Field f, uint8_t bit,
                           BitRead read = BitRead::assign) {
  FixedRow r{uint8_t(byte), FixedCoding::bits, f};
  r.mask = mask;
  r.bit = bit;
  r.bit_read = read;
  return r;
}
constexpr FixedRow mapped_row(int byte, U8Field f, uint8_t (*encode)(uint8_t),
                              uint8_t (*decode)(uint8_t)) {
  FixedRow r{uint8_t(byte), FixedCoding::mapped, f};
  r.encode = encode;
  r.decode = decode;
  return r;
}

// Sets (on) or clears the bits `bits` of a byte field.
template <class Record>
void field_bits_put(Record& rec, U8Field f, uint8_t bits, bool on) {
  const uint8_t v = get(rec, f);
  set(rec, f, uint8_t(on ? v | bits : v & ~bits));
}

// The bytes the rows give `rec` (bytes no row names stay as they are).
template <class Record>
void fixed_rows_fill(std::span<uint8_t> bytes, const Record& rec, std::span<const FixedRow> rows) {
  for (const FixedRow& r : rows) {
    if (r.byte >= bytes.size()) continue;
    uint8_t& b = bytes[r.byte];
    switch (r.coding) {
      case FixedCoding::raw: b = get(rec, r.u8); break;
      case FixedCoding::half_seconds: b = half_seconds_encode(get(rec, r.f64)); break;
      case FixedCoding::constant: b |= r.mask; break;
      case FixedCoding::bits:
        if (get(rec, r.u8) & r.bit) b |= r.mask;
        break;
      case FixedCoding::mapped: b |= r.encode(get(rec, r.u8)); break;
    }
  }
}

// Stores bytes in order. 1, or 0 when a store is refused.
inline int fixed_bytes_write(TableOut& out, std::span<const uint8_t> bytes) {
  for (uint8_t b : bytes)
    if (!out.u8(b)) return 0;
  return 1;
}

// The `size` bytes (at most 32) of the fixed part of `rec` by the rows, bytes no row names
// 0, stored in order. 1, or 0 when a store is refused.
template <class Record>
int fixed_rows_write(TableOut& out, const Record& rec, std::span<const FixedRow> rows, int size) {
  std::array<uint8_t, 32> bytes{};
  const std::span<uint8_t> fixed(bytes.data(), size_t(size));
  fixed_rows_fill(fixed, rec, rows);
  return fixed_bytes_write(out, fixed);
}

// Reads the rows back into `rec` from an opened sub-block (a byte past its fixed part
// reads as 0), skipping the rows the fixed part's size or the image's revision leave out.
template <class Record>
void fixed_rows_read(const SubBlockFields& f, int revision, Record& rec,
                     std::span<const FixedRow> rows) {
  for (const FixedRow& r : rows) {
    if (f.sb.fixed_size < r.min_fixed || revision < r.min_revision) continue;
    const uint8_t b = uint8_t(f.fixed(r.byte, 0));
    switch (r.coding) {
      case FixedCoding::raw: set(rec, r.u8, b); break;
      case FixedCoding::half_seconds: set(rec, r.f64, half_seconds_decode(b)); break;
      case FixedCoding::constant: break;
      case FixedCoding::bits:
        if (r.bit_read == BitRead::assign || (b & r.mask))
          field_bits_put(rec, r.u8, r.bit, (b & r.mask) != 0);
        break;
      case FixedCoding::mapped: set(rec, r.u8, r.decode(b)); break;
    }
  }
}
