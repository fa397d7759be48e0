// Reads arbitrary image bytes back into a personality: the descriptor checks, the read
// order, the reader openings and sub-block walks (a reader for every table that walks
// all its sub-blocks), the count settling, and one special configuration command. Each
// input is read three times: as it is with the built-in readers, then with its object
// header identifiers and descriptor CRC mended, with the built-in and the walking readers. A
// successful read must leave every count within its capacity and each member section's count equal
// to its sets' member counts.
//
// Input: two bytes of EEPROM length (taken modulo 2051), the EEPROM bytes, seven bytes of
// a special configuration command, then the flash bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "radio/codec/image/image_read.h"
#include "radio/codec/image/sc_file.h"
#include "radio/codec/tables/table_codecs.h"
#include "shared/personality/personality.h"

namespace {

// Opens the table, walks every sub-block and stores what it finds in the personality the
// way readers do (counts from the first sub-block of table 17, bytes into the options).
// Only table 17 fails the read; the others give up quietly, so that the read goes on.
template <int T>
int walking_reader(CodecRun& run) {
  constexpr bool required = T == 17;
  int at;
  if (!table_read_open(run, T, required ? TableNeed::required : TableNeed::optional, at))
    return required ? 0 : 1;
  if (at < 0 || run.image.catalogue[T - 1].kind == KIND_PLAIN) return 1;
  const Store s = table_store(run.image, T);
  SubBlockView sb;
  if (!table_subblock_first(run, T, at, sb)) return required ? 0 : 1;
  if (required)
    for (int i = 0; i < 11 && 2 * i + 1 < sb.fixed_size; ++i)
      set(run.personality.header, S16Field{size_t(48 + 4 * i + (i >= 9 ? 2 : 0))},
          int16_t(image_get_u16(run.image, s, sb.fixed + 2 * i)));
  for (int k = 0; k < 300; ++k) {
    for (int i = sb.fixed; i < sb.end; ++i)
      run.personality.options.b[size_t(i) % run.personality.options.b.size()] ^=
          image_get_u8(run.image, s, i);
    if (run.image.catalogue[T - 1].kind != KIND_MULTI) break;
    if (!table_subblock_next(run, T, sb, sb)) break;  // a multi table ends where it ends
  }
  return 1;
}

template <size_t... I>
TableCodecs walking_codecs(std::index_sequence<I...>) {
  return TableCodecs{{TableCodec{uint8_t(I + 1), nullptr, &walking_reader<int(I + 1)>}...}};
}

bool counts_consistent(const Personality& p) {
  for (int s = 0; s <= int(Section::alt_tonelocks); ++s) {
    const SectionInfo& info = section_info(Section(s));
    const int n = get(p.header, info.count);
    if (n < 0 || n > info.capacity) return false;
  }
  for (SetKind k :
       {SetKind::group, SetKind::icall, SetKind::trunked, SetKind::conventional, SetKind::phone}) {
    int sum = 0;
    for (int i = 0; i < section_count(p, set_section(k)); ++i)
      sum += get(section_record(p, set_section(k), i), setrec::MEMBER_COUNT);
    if (sum != section_count(p, member_section(k))) return false;
  }
  return true;
}

// Gives the tables behind a descriptor a chance: every present entry's object header gets
// its table's identifier, and the descriptor its CRC.
void mend(ImageState& image) {
  const int n = image.eeprom[2];
  if (n > TABLE_COUNT || 3 * n + DESCRIPTOR_ENTRY_START > image.eeprom_loaded) return;
  for (int t = 1; t <= TABLE_COUNT; ++t) {
    const int slot = TABLE_CATALOGUE[size_t(t - 1)].slot;
    if (slot >= n) continue;
    const size_t e = size_t(DESCRIPTOR_ENTRY_START + DESCRIPTOR_ENTRY_SIZE * slot);
    const int address = image.eeprom[e + 1] << 8 | image.eeprom[e + 2];
    const Store s = image.eeprom[e] >> 7 ? Store::eeprom : Store::flash;
    const int loaded = s == Store::eeprom ? image.eeprom_loaded : image.flash_loaded;
    if (address + OBJECT_HEADER_SIZE <= loaded && address >= DESCRIPTOR_CRC_START)
      image_bytes(image, s)[size_t(address) + 5] = uint8_t(t);
  }
  image.descriptor_slots = n;
  descriptor_crc_store(image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TableCodecs codecs = walking_codecs(std::make_index_sequence<TABLE_COUNT>{});
  static std::unique_ptr<ImageState> image(new ImageState());
  static std::unique_ptr<Personality> p(new Personality());
  static SettingsRecord settings;
  static const bool ready = (settings_defaults(settings), true);
  (void)ready;
  if (size < 2) return 0;
  size_t ee = size_t(data[0] << 8 | data[1]) % (EEPROM_FILE_LIMIT + 1);
  data += 2;
  size -= 2;
  if (ee > size) ee = size;
  const uint8_t* command = data + ee;
  size_t rest = size - ee;
  uint8_t cmd_bytes[7] = {};
  const size_t cmd_len = rest < 7 ? rest : 7;
  std::memcpy(cmd_bytes, command, cmd_len);
  const uint8_t* flash = command + cmd_len;
  size_t fl = rest - cmd_len;
  if (fl > size_t(FLASH_FILE_LIMIT)) fl = FLASH_FILE_LIMIT;

  for (int pass = 0; pass < 3; ++pass) {
    image_init(*image);
    if (ee) std::memcpy(image->eeprom.data(), data, ee);
    if (fl) std::memcpy(image->flash.data(), flash, fl);
    image->eeprom_loaded = int(ee);
    image->flash_loaded = int(fl);
    if (pass > 0) mend(*image);
    CodecContext ctx;
    ctx.radio_type = "DEFP\x60\x61"[cmd_bytes[0] % 6];
    ctx.band_split_code = cmd_bytes[1] % 16;
    ctx.codecs = pass < 2 ? nullptr : &codecs;
    if (image_to_personality(ctx, *image, *p, settings) && !counts_consistent(*p)) __builtin_trap();
    if (pass == 2 && descriptor_read(*image)) {
      SpecialConfigCommand cmd;
      cmd.line = 1;
      cmd.table = uint16_t(cmd_bytes[0] % 70);
      cmd.mode = cmd_bytes[1] & 1 ? ScMode::record : ScMode::fixed;
      cmd.offset = uint16_t(cmd_bytes[2] << 8 | cmd_bytes[3]);
      cmd.write_value = cmd_bytes[4];
      cmd.match_value = cmd_bytes[5] & 0x80 ? SC_ABSENT : cmd_bytes[5];
      cmd.read_value = cmd_bytes[6] & 0x80 ? SC_ABSENT : cmd_bytes[6];
      if (special_config_command_valid(cmd))
        special_config_command_apply(*image, cmd,
                                     cmd_bytes[1] & 2 ? SC_DIRECTION_WRITE : SC_DIRECTION_READ);
    }
  }
  return 0;
}
