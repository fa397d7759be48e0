// Macro directory and keystroke tables.
#include "radio/codec/tables/tables_macro.h"

#include <algorithm>

#include "radio/codec/image/image_errors.h"
#include "radio/codec/image/image_read.h"
#include "radio/codec/tables/keystroke_keywords.h"
#include "radio/codec/tables/option_tables_util.h"

namespace {

// Turns the macros of the options block into two tables and back. The directory gives each macro a
// mode and a one-byte start offset; the keystroke table is a single run of two-byte steps. Both
// writers take a macro to end at its first empty step, so the offsets in one table match the bytes
// in the other. The keystroke reader opens the directory itself and needs only its offsets, so it
// doesn't depend on the directory reader having run.
constexpr int MACROS = opt::MACRO_COUNT;
constexpr int STEPS = opt::MACRO_STEPS;
constexpr int STEP_BYTES = 2;
constexpr int DIRECTORY_RECORD = 2;  // R0 mode, R1 offset
constexpr uint8_t DIRECTORY_FIXED[] = {MACROS, STEPS};
constexpr uint8_t DELAY_CODE = 0xFF;  // MACDY: its second byte is always 0x0A
constexpr uint8_t DELAY_SECOND = 0x0A;

// The leading keystrokes of macro m that are not empty.
int macro_length(const RadioOptionsBlock& o, int m) {
  // Steps after a gap are not counted, just as the keystroke writer doesn't write them.
  int k = 0;
  while (k < STEPS && !text_empty(o, opt::macro_step(m, k))) ++k;
  return k;
}

// A mode other than 0 or 1 is written as 0xC0, so a stored 9 reads back as 2.
uint8_t mode_code(int mode) {
  return mode == 0 ? 0x80 : mode == 1 ? 0x40 : 0xC0;
}
uint8_t mode_of_code(int r0) {
  // Both bits have to be tested together first, because 0xC0 would also pass the test for 0x40.
  return (r0 & 0xC0) == 0xC0 ? 2 : (r0 & 0x40) ? 1 : 0;
}

uint8_t activation_code(int a) {
  switch (a) {
    case 0:
      return 0xC0;
    case 1:
      return 0x80;
    case 2:
      return 0x40;
    default:
      // Activations above 2 share this code and read back as 3.
      return 0x00;
  }
}
uint8_t activation_of_code(int b) {
  if ((b & 0xC0) == 0xC0) return 0;
  if (b & 0x80) return 1;
  if (b & 0x40) return 2;
  return 3;
}

// The byte offset, modulo 256, of macro m's keystrokes in table 34.
uint8_t macro_offset(const RadioOptionsBlock& o, int m) {
  int offset = 0;
  for (int j = 0; j < m; ++j) {
    const int k = macro_length(o, j);
    // A full macro has no terminator: 20 steps take 40 bytes, while 2 steps take 4 plus a 2-byte
    // terminator. This must agree with the loop in table_write_macro_keystrokes.
    offset += k == STEPS ? STEPS * STEP_BYTES : STEP_BYTES * (k + 1);
  }
  return uint8_t(offset);
}

// Table 33's first sub-block, when the table is there.
int directory_open(CodecRun& run, SubBlockView& sb, bool& present) {
  int at;
  present = false;
  if (!table_read_open(run, TableId::macro_directory, TableNeed::optional, at)) return 0;
  // An absent directory is a success with `present` left false; a return of 0 is kept for errors.
  if (at < 0) return 1;
  if (!table_subblock_first(run, TableId::macro_directory, at, sb)) return 0;
  if (sb.count > 0 && sb.record_size < DIRECTORY_RECORD)
    return image_error_set(run.image, IMAGE_ERROR_TABLE_READ);
  present = true;
  return 1;
}

// The first position at or after `pos` whose value modulo 256 is `offset`.
int realign(int pos, int offset) {
  // The inner remainder can be negative, hence the added 256. From 250 to offset 24: -226 + 256 =
  // 30, which gives position 280. One macro takes at most 40 bytes, so a skipped tail never spans
  // a whole 256.
  return pos + ((offset - pos) % 256 + 256) % 256;
}

}  // namespace

bool macro_tables_supported(const CodecContext& ctx) {
  if (ctx.rom_generation > 8) return true;
  if (ctx.rom_generation != 8) return false;
  return ctx.code_group > 12 || (ctx.code_group == 12 && ctx.code_revision != 0);
}

int table_write_macro_directory(CodecRun& run) {
  ImageState& im = run.image;
  const RadioOptionsBlock& o = run.personality.options;
  bool any = false;
  // A macro without a first step has length 0, so a mode alone doesn't cause a directory to be
  // written.
  for (int m = 0; m < MACROS; ++m) any = any || !text_empty(o, opt::macro_step(m, 0));
  if (!macro_tables_supported(run.ctx) || !any)
    return descriptor_entry_set_absent(im, TableId::macro_directory);
  if (!table_begin(im, TableId::macro_directory) ||
      !subblock_begin(im, TableId::macro_directory, MACROS))
    return 0;
  TableOut out(im, TableId::macro_directory);
  image_put_bytes(im, out.store, DIRECTORY_FIXED);
  for (int m = 0; m < MACROS; ++m) {
    out.u8(mode_code(get(o, opt::macro_mode(m))));
    // The offset counts step texts, not codes, so a keyword without a code still takes up its two
    // bytes here.
    out.u8(macro_offset(o, m));
  }
  return 1;
}

int table_read_macro_directory(CodecRun& run) {
  SubBlockView sb;
  bool present;
  if (!directory_open(run, sb, present)) return 0;
  if (!present) return 1;
  const SubBlockFields f{run.image, table_store(run.image, TableId::macro_directory), sb};
  // The count in the fixed bytes, the number of records and the room in the options each limit the
  // loop.
  const int n = std::min({f.fixed(0, 0), MACROS, sb.count});
  for (int m = 0; m < n; ++m)
    set(run.personality.options, opt::macro_mode(m), mode_of_code(f.record(m, 0)));
  return 1;
}

int table_write_macro_keystrokes(CodecRun& run) {
  ImageState& im = run.image;
  const RadioOptionsBlock& o = run.personality.options;
  if (!macro_tables_supported(run.ctx))
    return descriptor_entry_set_absent(im, TableId::macro_keystrokes);
  if (!table_begin(im, TableId::macro_keystrokes)) return 0;
  TableOut out(im, TableId::macro_keystrokes);
  for (int m = 0; m < MACROS; ++m) {
    for (int s = 0; s < STEPS; ++s) {
      const std::string text = get(o, opt::macro_step(m, s));
      if (text.empty()) {
        // The terminator is as wide as a step. A macro that uses all its steps leaves the loop
        // without one.
        out.u16(0);
        break;
      }
      const uint8_t code = option_keyword_code(text);
      out.u8(code);
      // A delay's stored activation is not written, so it does not survive a round trip.
      out.u8(code == DELAY_CODE ? DELAY_SECOND
                                : activation_code(get(o, opt::macro_activation(m, s))));
    }
  }
  return 1;
}

int table_read_macro_keystrokes(CodecRun& run) {
  SubBlockView dir;
  bool present;
  if (!directory_open(run, dir, present)) return 0;
  int at;
  if (!table_read_open(run, TableId::macro_keystrokes, TableNeed::optional, at)) return 0;
  // Without the directory the keystrokes can't be divided into macros, so the options stay as they
  // were.
  if (at < 0 || !present) return 1;
  const SubBlockFields d{run.image, table_store(run.image, TableId::macro_directory), dir};
  const int macros = std::min(dir.count, MACROS);

  ImageState& im = run.image;
  const Store s = table_store(im, TableId::macro_keystrokes);
  const int data = at + im.object_header_length;
  const int limit = image_loaded(im, s);
  RadioOptionsBlock& o = run.personality.options;
  int pos = 0;
  for (int j = 0; j < macros; ++j) {
    // Each macro starts where the directory says. A keystroke written as 00 (a keyword the
    // table does not know) ends its macro early; the rest of that macro is skipped here
    // instead of being read as the next macro.
    pos = realign(pos, d.record(j, 1, 0));
    for (int k = 0; k < STEPS; ++k, pos += STEP_BYTES) {
      // Both bytes of a step must lie in the loaded image before either is read.
      if (data + pos + STEP_BYTES > limit) return image_error_set(im, IMAGE_ERROR_TABLE_READ);
      const uint8_t a = image_get_u8(im, s, data + pos);
      if (a == 0) {
        // The break skips the loop's own step, so the zero pair is passed here.
        pos += STEP_BYTES;
        break;
      }
      // An unknown code gives -1: the keyword and text keep their old values, but the activation
      // is still taken from the image.
      const int l = keystroke_keyword_index(a);
      if (l >= 0) {
        set(o, opt::macro_keyword(j, k), uint8_t(l));
        set(o, opt::macro_step(j, k), KEYSTROKE_KEYWORDS[l].keyword);
      }
      set(o, opt::macro_activation(j, k), activation_of_code(image_get_u8(im, s, data + pos + 1)));
    }
  }
  return 1;
}
