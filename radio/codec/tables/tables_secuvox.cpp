// WJ options (51) and the Secuvox register block (52).
#include "radio/codec/tables/tables_secuvox.h"

#include <string>

#include "radio/codec/image/image_read.h"
#include "radio/codec/tables/option_tables_util.h"
#include "shared/personality/personality.h"

// The order matters as well as the values: records are written in this order, and the reader finds
// the cue data by position, not by register number. Register 0xF1 stands at index 23, which is
// CUE_RECORD, so a register added or removed before it would make the reader take the wrong
// records.
const std::array<SecuvoxRegister, SECUVOX_REGISTERS> SECUVOX_REGISTER_TEMPLATE = {{
    {0x00, 0x4000}, {0x01, 0x6572}, {0x02, 0x8000}, {0x03, 0xD5ED}, {0x04, 0x4000}, {0x0C, 0x000A},
    {0x0D, 0x0008}, {0x0E, 0x0003}, {0x0F, 0x5862}, {0x10, 0x4000}, {0x11, 0x5F7A}, {0x12, 0x8000},
    {0x13, 0xD9CB}, {0x14, 0x4000}, {0x1F, 0x2ABD}, {0x20, 0x0001}, {0x21, 0x0005}, {0x22, 0x0002},
    {0x23, 0x0001}, {0x24, 0x0005}, {0x25, 0x0002}, {0xEF, 0x0000}, {0xF0, 0x0009}, {0xF1, 0x0000},
    {0xF2, 0x0000}, {0xF3, 0x0000}, {0xF4, 0x0000}, {0xF5, 0x0000}, {0xF6, 0x0000}, {0xF7, 0x0000},
    {0xF8, 0x0000}, {0xF9, 0x0060}, {0xFA, 0xD000}, {0xFB, 0x0000}, {0xFC, 0x000A}, {0xFD, 0x0001},
}};

namespace {

// Shares a byte with SECUVOX_BITS, so the two masks must not overlap: flags 0x03 with a 16-bit key
// size give 0x0B.
constexpr uint8_t KEY_SIZE_16_BIT = 0x08;
constexpr uint8_t SECUVOX_BITS = 0x07;
constexpr int KEY_SIZE_LONG = 16, KEY_SIZE_SHORT = 8;

using Patch = SecuvoxRegister;
constexpr Patch TAVEN_PATCHES[] = {{0x0F, 0x564E}, {0x1F, 0x1296}, {0xF0, 0x0005}, {0xFB, 0x0001}};
constexpr Patch RSD_PATCHES[] = {{0x11, 0x439F}, {0x13, 0xE7EB}, {0x1F, 0x28D7}};
// These registers are in neither of the two lists above, so it makes no difference that this list
// is applied after them. The two lists above do both hold 0x1F, and the writer applies at most one
// of them.
constexpr Patch SP_PATCHES[] = {{0x0C, 0x0006}, {0x0D, 0x0005}, {0x0E, 0x0002}};
constexpr uint8_t FIRST_CUE_REGISTER = 0xF1;
constexpr int CUE_VALUES = 8;
// Where the cue data records begin in a register block of 34 or more records, and in a
// shorter (older) one.
constexpr int CUE_RECORD = 23, CUE_RECORD_SHORT = 20, SHORT_BLOCK = 34;

template <size_t N>
void apply(std::array<SecuvoxRegister, SECUVOX_REGISTERS>& regs, const Patch (&patches)[N]) {
  // Registers are matched by number. A patch for a register that the template lacks changes
  // nothing and adds no record, so the block keeps its 36 records.
  for (const Patch& p : patches)
    for (SecuvoxRegister& r : regs)
      if (r.reg == p.reg) r.value = p.value;
}

}  // namespace

int table_write_secuvox_options(CodecRun& run) {
  ImageState& im = run.image;
  const RadioOptionsBlock& o = run.personality.options;
  if (!table_begin(im, TableId::secuvox_options) ||
      !subblock_begin(im, TableId::secuvox_options, 0))
    return 0;
  TableOut out(im, TableId::secuvox_options);
  out.u16(uint16_t(get(o, opt::TX_ATTACK_DELAY)));
  // Flag bits above the low three are dropped: 0xF3 goes out as 0x03. Any key size other than 16
  // leaves bit 3 clear and therefore reads back as 8.
  out.u8((get(o, opt::SECUVOX_FLAGS) & SECUVOX_BITS) |
         (get(o, opt::KEY_SIZE) == KEY_SIZE_LONG ? KEY_SIZE_16_BIT : 0));
  out.u8(get(o, opt::MAX_KEY_BANK));
  return 1;
}

int table_read_secuvox_options(CodecRun& run) {
  int at;
  if (!table_read_open(run, TableId::secuvox_options, TableNeed::optional, at)) return 0;
  // A negative position means that the table is absent, which is no error for an optional table;
  // the options keep their values.
  if (at < 0) return 1;
  SubBlockView sb;
  if (!table_subblock_first(run, TableId::secuvox_options, at, sb)) return 0;
  const SubBlockFields f{run.image, table_store(run.image, TableId::secuvox_options), sb};
  RadioOptionsBlock& o = run.personality.options;
  // Testing the second byte is enough to know that the whole word is held, so a fixed part that
  // ends after one byte leaves the delay alone. Bytes 0x63 0x88 give 0x6388, and the upper half of
  // the option becomes 0.
  if (f.fixed(1) >= 0) set(o, opt::TX_ATTACK_DELAY, uint32_t(f.fixed(0) * 256 + f.fixed(1)));
  const int f2 = f.fixed(2);
  // The flag bits are merged into those already set, so a 0 in the table does not clear one, while
  // the key size is replaced outright.
  if (f2 >= 0) {
    set(o, opt::SECUVOX_FLAGS, uint8_t(get(o, opt::SECUVOX_FLAGS) | (f2 & SECUVOX_BITS)));
    set(o, opt::KEY_SIZE, uint8_t((f2 & KEY_SIZE_16_BIT) ? KEY_SIZE_LONG : KEY_SIZE_SHORT));
  }
  if (f.fixed(3) >= 0) set(o, opt::MAX_KEY_BANK, uint8_t(f.fixed(3)));
  return 1;
}

int table_write_secuvox_registers(CodecRun& run) {
  ImageState& im = run.image;
  const int type = run.ctx.radio_type;
  if (type == 0x60 || type == 0x61)
    return descriptor_entry_set_absent(im, TableId::secuvox_registers);
  std::array<SecuvoxRegister, SECUVOX_REGISTERS> regs = SECUVOX_REGISTER_TEMPLATE;
  // The type is tested first, so for 'P' the rsd_filter option has no effect, whereas sp_option is
  // applied on top of either choice.
  if (type == 'P')
    apply(regs, TAVEN_PATCHES);
  else if (run.ctx.options.rsd_filter)
    apply(regs, RSD_PATCHES);
  if (run.ctx.options.sp_option) apply(regs, SP_PATCHES);
  const RadioOptionsBlock& o = run.personality.options;
  // Cue values replace the template's zeros in registers 0xF1 to 0xF8. The text is parsed as hex,
  // so "7f" becomes 0x007F.
  for (int i = 0; i < CUE_VALUES; ++i) {
    const Patch cue{uint8_t(FIRST_CUE_REGISTER + i),
                    hex_parse(get(o, opt::CUE_DATA.at(size_t(i))))};
    for (SecuvoxRegister& r : regs)
      if (r.reg == cue.reg) r.value = cue.value;
  }
  if (!table_begin(im, TableId::secuvox_registers) ||
      !subblock_begin(im, TableId::secuvox_registers, SECUVOX_REGISTERS))
    return 0;
  TableOut out(im, TableId::secuvox_registers);
  for (const SecuvoxRegister& r : regs) {
    // Four bytes per record: zero, register number, then the value with its high byte first. The
    // reader depends on the low byte being last.
    out.u8(0);
    out.u8(r.reg);
    out.u16(r.value);
  }
  return 1;
}

int table_read_secuvox_registers(CodecRun& run) {
  int at;
  if (!table_read_open(run, TableId::secuvox_registers, TableNeed::optional, at)) return 0;
  if (at < 0) return 1;
  SubBlockView sb;
  if (!table_subblock_first(run, TableId::secuvox_registers, at, sb)) return 0;
  const SubBlockFields f{run.image, table_store(run.image, TableId::secuvox_registers), sb};
  RadioOptionsBlock& o = run.personality.options;
  // A block of 24 records counts as short, so its cue data are taken from records 20 to 23.
  const int first = sb.count >= SHORT_BLOCK ? CUE_RECORD : CUE_RECORD_SHORT;
  // A block too short for all eight values leaves the rest as they are.
  for (int i = 0; i < CUE_VALUES; ++i) {
    // The last byte of a record is the low byte of the value; the high byte is not looked at, so a
    // cue value comes back as two digits.
    const int v = f.record(first + i, sb.record_size - 1);
    if (v < 0) break;
    const char text[] = {hex_digit_char(v / 16), hex_digit_char(v % 16), 0};
    set(o, opt::CUE_DATA.at(size_t(i)), std::string_view(text, 2));
  }
  return 1;
}
