// A table's fixed part (or one record's bytes) stated once: one row per image byte (or per
// bit group of a byte) with the field it carries and how it is encoded. The writer and the
// reader walk the same rows, so a byte's place, field and encoding are never written down
// twice.
//
//   constexpr FixedRow ROWS[] = {
//       half_seconds_row(0, opt::CCT_TIMEOUT),
//       bit_row(2, 0x04, opt::DATA_FLAGS, 0x08, BitRead::set_only),
//       raw_row(6, opt::QUEUED_TIMEOUT).from(8, 4),   // read from 8 fixed bytes, revision 4
//   };
//   fixed_rows_write(out, p.options, ROWS, 8);
//   fixed_rows_read(f, run.image.descriptor_revision, p.options, ROWS);
//
// A record's rows are walked the same way: fixed_rows_write over the record's bytes, and
// record_rows_read for record r of a sub-block.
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
  name_index,    // a text field as its index in the image's name list `list`
  word,          // a 16-bit field, high byte first (bytes `byte` and `byte` + 1)
  tenths_word,   // a value in tenths, 16 bits high byte first (bytes `byte`, `byte` + 1)
  steps,         // a 16-bit field counted in steps of `step`, as one byte
  signed_steps,  // the same for a field that holds a signed word (divided toward zero)
};
// How reading a `bits` row changes the field's bit.
enum class BitRead : uint8_t { assign, set_only };

struct FixedRow {
  uint8_t byte;
  FixedCoding coding;
  U8Field u8{FIELD_NOWHERE};
  F64Field f64{FIELD_NOWHERE};
  U16Field u16{FIELD_NOWHERE};
  TextField text{FIELD_NOWHERE, 0};
  NameListId list = NameListId::systems;
  uint8_t mask = 0;
  uint8_t bit = 0;
  BitRead bit_read = BitRead::assign;
  bool inverted = false;  // a `bits` row's image bits set when the field lacks `bit`
  uint8_t step = 1;
  uint8_t (*encode)(uint8_t) = nullptr;
  // The field's new byte from the image byte and the field's byte as it stands (so that a
  // byte may carry part of a field); none: the byte is written, never read.
  uint8_t (*decode)(uint8_t image, uint8_t field) = nullptr;
  // Read only from a fixed part of at least `min_fixed` bytes and an image of descriptor
  // revision `min_revision` or later; the writer always writes the byte.
  uint8_t min_fixed = 0;
  uint8_t min_revision = 0;
  // What a byte past the end of the part reads as.
  uint8_t absent = 0;

  constexpr FixedRow from(int fixed_size, int revision = 0) const {
    FixedRow r = *this;
    r.min_fixed = uint8_t(fixed_size);
    r.min_revision = uint8_t(revision);
    return r;
  }
  // Read only from a part that holds the row's bytes; a shorter one leaves the field as it is.
  constexpr FixedRow when_held() const { return from(byte + width()); }
  // A `bits` row whose image bits stand for the field's bit being clear.
  constexpr FixedRow inverted_bits() const {
    FixedRow r = *this;
    r.inverted = true;
    return r;
  }
  // The bytes the row's field takes.
  constexpr int width() const {
    return coding == FixedCoding::word || coding == FixedCoding::tenths_word ? 2 : 1;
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
                              uint8_t (*decode)(uint8_t, uint8_t)) {
  FixedRow r{uint8_t(byte), FixedCoding::mapped, f};
  r.encode = encode;
  r.decode = decode;
  return r;
}
constexpr FixedRow word_row(int byte, U16Field f) {
  FixedRow r{uint8_t(byte), FixedCoding::word};
  r.u16 = f;
  return r;
}
constexpr FixedRow tenths_word_row(int byte, F64Field f) {
  FixedRow r{uint8_t(byte), FixedCoding::tenths_word};
  r.f64 = f;
  return r;
}
constexpr FixedRow steps_row(int byte, U16Field f, uint8_t step,
                             FixedCoding coding = FixedCoding::steps) {
  FixedRow r{uint8_t(byte), coding};
  r.u16 = f;
  r.step = step;
  return r;
}
constexpr FixedRow signed_steps_row(int byte, U16Field f, uint8_t step) {
  return steps_row(byte, f, step, FixedCoding::signed_steps);
}
// A byte made from a field and never read back.
constexpr FixedRow written_row(int byte, U8Field f, uint8_t (*encode)(uint8_t)) {
  return mapped_row(byte, f, encode, nullptr);
}
// A name index: 0xFF (no name) for a name the list does not hold, and for a byte past the
// end of the part on reading.
constexpr FixedRow name_row(int byte, TextField f, NameListId list) {
  FixedRow r{uint8_t(byte), FixedCoding::name_index};
  r.text = f;
  r.list = list;
  r.absent = INDEX_BYTE_NONE;
  return r;
}

// Puts a word high byte first at bytes[at] and bytes[at + 1].
inline void word_put(std::span<uint8_t> bytes, size_t at, uint16_t w) {
  bytes[at] = uint8_t(w >> 8);
  bytes[at + 1] = uint8_t(w);
}

// Sets (on) or clears the bits `bits` of a byte field.
template <class Record>
void field_bits_put(Record& rec, U8Field f, uint8_t bits, bool on) {
  const uint8_t v = get(rec, f);
  set(rec, f, uint8_t(on ? v | bits : v & ~bits));
}

// The bytes the rows give `rec` (bytes no row names stay as they are); name indexes are
// looked up in `lists`.
template <class Record>
void fixed_rows_fill(std::span<uint8_t> bytes, const Record& rec, std::span<const FixedRow> rows,
                     const NameLists& lists) {
  for (const FixedRow& r : rows) {
    if (size_t(r.byte + r.width()) > bytes.size()) continue;
    uint8_t& b = bytes[r.byte];
    switch (r.coding) {
      case FixedCoding::raw:
        b = get(rec, r.u8);
        break;
      case FixedCoding::half_seconds:
        b = half_seconds_encode(get(rec, r.f64));
        break;
      case FixedCoding::constant:
        b |= r.mask;
        break;
      case FixedCoding::bits:
        if (((get(rec, r.u8) & r.bit) != 0) != r.inverted) b |= r.mask;
        break;
      case FixedCoding::mapped:
        b |= r.encode(get(rec, r.u8));
        break;
      case FixedCoding::name_index:
        b = name_index_encode(lists[r.list], get(rec, r.text));
        break;
      case FixedCoding::word:
        word_put(bytes, r.byte, get(rec, r.u16));
        break;
      case FixedCoding::tenths_word:
        word_put(bytes, r.byte, tenths_encode(get(rec, r.f64)));
        break;
      case FixedCoding::steps:
        b = uint8_t(get(rec, r.u16) / r.step);
        break;
      case FixedCoding::signed_steps:
        b = uint8_t(int(int16_t(get(rec, r.u16))) / r.step);
        break;
    }
  }
}

// Stores bytes in order in one store. 1, or 0 when the store is refused.
inline int fixed_bytes_write(TableOut& out, std::span<const uint8_t> bytes) {
  return image_put_bytes(out.image, out.store, bytes);
}

// The `size` bytes (at most 32) of the fixed part (or of one record) of `rec` by the rows,
// bytes no row names 0, stored in order. 1, or 0 when a store is refused.
template <class Record>
int fixed_rows_write(TableOut& out, const Record& rec, std::span<const FixedRow> rows, int size) {
  std::array<uint8_t, 32> bytes{};
  const std::span<uint8_t> fixed(bytes.data(), size_t(size));
  fixed_rows_fill(fixed, rec, rows, out.image.lists);
  return fixed_bytes_write(out, fixed);
}

// Reads the rows back into `rec` from one part of an opened sub-block: `byte_at(i, none)`
// gives its byte i (`none` past its end), `size` its length.
template <class Record, class ByteAt>
void rows_read(ByteAt byte_at, int size, int revision, const NameLists& lists, Record& rec,
               std::span<const FixedRow> rows) {
  for (const FixedRow& r : rows) {
    if (size < r.min_fixed || revision < r.min_revision) continue;
    const uint8_t b = uint8_t(byte_at(r.byte, r.absent));
    // The word a two-byte row reads, high byte first.
    auto word = [&] { return uint16_t(b << 8 | uint8_t(byte_at(r.byte + 1, r.absent))); };
    switch (r.coding) {
      case FixedCoding::raw:
        set(rec, r.u8, b);
        break;
      case FixedCoding::half_seconds:
        set(rec, r.f64, half_seconds_decode(b));
        break;
      case FixedCoding::constant:
        break;
      case FixedCoding::bits: {
        const bool on = ((b & r.mask) != 0) != r.inverted;
        if (r.bit_read == BitRead::assign || on) field_bits_put(rec, r.u8, r.bit, on);
        break;
      }
      case FixedCoding::mapped:
        if (r.decode) set(rec, r.u8, r.decode(b, get(rec, r.u8)));
        break;
      case FixedCoding::name_index:
        set(rec, r.text, name_index_decode(lists[r.list], b));
        break;
      case FixedCoding::word:
        set(rec, r.u16, word());
        break;
      case FixedCoding::tenths_word:
        set(rec, r.f64, tenths_decode(word()));
        break;
      case FixedCoding::steps:
      case FixedCoding::signed_steps:
        set(rec, r.u16, uint16_t(b * r.step));
        break;
    }
  }
}

// Reads the rows back into `rec` from an opened sub-block's fixed part (a byte past it
// reads as the row's `absent`), skipping the rows the fixed part's size or the image's
// revision leave out.
template <class Record>
void fixed_rows_read(const SubBlockFields& f, int revision, Record& rec,
                     std::span<const FixedRow> rows) {
  rows_read([&](int i, int none) { return f.fixed(i, none); }, f.sb.fixed_size, revision,
            f.image.lists, rec, rows);
}

// The same for record r of the sub-block (`min_fixed` there counts the record's bytes).
template <class Record>
void record_rows_read(const SubBlockFields& f, int r, Record& rec, std::span<const FixedRow> rows) {
  rows_read([&](int i, int none) { return f.record(r, i, none); }, f.sb.record_size,
            f.image.descriptor_revision, f.image.lists, rec, rows);
}
