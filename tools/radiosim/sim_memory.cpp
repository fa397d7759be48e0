// The radio's memory: factory contents, flash blocks and the EEPROM table chain.
#include "tools/radiosim/sim_memory.h"

#include <algorithm>

namespace sim {
namespace {

void put_be32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

// Band edges in MHz (TX low, TX high, RX low, RX high) by band split code, for the Taven
// family and for the other radios; codes not listed are zero.
struct BandEdges {
  uint8_t code;
  uint16_t taven[4];
  uint16_t other[4];
};
// The codes have holes, so the table is searched and not indexed. The two columns differ only at
// codes 4, 10 and 13.
const BandEdges BAND_EDGES[] = {
    {1, {350, 500, 350, 500}, {350, 500, 350, 500}},
    {2, {660, 800, 660, 800}, {660, 800, 660, 800}},
    {4, {136, 153, 136, 153}, {136, 160, 136, 160}},
    {6, {150, 174, 150, 174}, {150, 174, 150, 174}},
    {8, {385, 410, 385, 410}, {385, 410, 385, 410}},
    {10, {403, 440, 403, 440}, {403, 430, 403, 430}},
    {12, {440, 470, 440, 470}, {440, 470, 440, 470}},
    {13, {470, 512, 470, 512}, {470, 500, 470, 500}},
    {14, {806, 824, 851, 869}, {806, 824, 851, 869}},
    {15, {895, 902, 935, 941}, {895, 902, 935, 941}},
};

// The older-form tracking record the factory data starts from.
const uint8_t TRACKING_TEMPLATE_HEAD[12] = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x0D,
                                            0x04, 0x2A, 0x02, 0x0C, 0x04, 0x3E};

// The fill comes first and the header is laid over it: the name at bytes 0 to 3, without a
// terminator, and the ident at 4 to 9. The name needs at least 4 characters and size must be at
// least 10.
std::vector<uint8_t> code_block(const char* name, const uint8_t ident[6], size_t size) {
  std::vector<uint8_t> b(size);
  for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(i * 53 + 7);
  std::copy(name, name + 4, b.begin());
  std::copy(ident, ident + 6, b.begin() + 4);
  return b;
}

}  // namespace

// Rounds up to a multiple of 256: 0 stays 0, 1 and 256 give 256, 257 gives 512.
uint32_t code_reserve(size_t code_length) {
  return static_cast<uint32_t>((code_length + 0xFF) & ~static_cast<size_t>(0xFF));
}

// Bytes that short data lacks stay FF, so 41 42 is named 41 42 FF FF. Clearing the flag byte gives
// 80 00 FF FF and 00 00 FF FF one name, so a newer personality replaces an older one whatever
// their flags.
Name block_name(const std::vector<uint8_t>& data) {
  Name n = GAP_NAME;
  for (size_t i = 0; i < 4 && i < data.size(); ++i) n[i] = data[i];
  if (n[1] == 0x00 && n[2] == 0xFF && n[3] == 0xFF) n[0] = 0x00;
  return n;
}

// A zero ends the pattern, so no pattern can ask for a zero byte: 00 00 FF FF would match
// everything. Names like that need block_named.
bool name_matches(const uint8_t pattern[4], const Name& name) {
  for (int i = 0; i < 4; ++i) {
    if (pattern[i] == '*' || pattern[i] == 0) return true;
    if (pattern[i] != name[i]) return false;
  }
  return true;
}

std::vector<uint8_t> factory_code(const SimProfile& p) {
  // At least 64 bytes, so that the 16 header bytes written below exist even for a code size of 0.
  size_t size = std::max<size_t>(p.code_size, 64);
  std::vector<uint8_t> c(size);
  for (size_t i = 16; i < size; ++i) c[i] = static_cast<uint8_t>(i * 37 + 11);
  bool kolib = p.code_type == 0x60 || p.code_type == 0x61;
  c[0] = kolib ? 0x5A : 0x13;
  c[1] = 'S';
  c[2] = 'I';
  c[3] = 'M';
  c[4] = p.code_type;
  c[5] = p.code_group;
  c[6] = p.code_version;
  c[7] = p.code_revision;
  // The end address of the code: flash is mapped at 0x40000 for code types up to 'P',
  // at 0x200 for the others.
  uint32_t mapped = p.code_type <= 'P' ? 0x40000u : 0x200u;
  // For type 'E' (0x45) and size 0x10000 the end address is 0x50000; for type 0x60 it is 0x10200.
  put_be32(&c[8], mapped + static_cast<uint32_t>(size));
  std::fill(c.begin() + 12, c.begin() + 16, 0);
  return c;
}

std::vector<uint8_t> factory_tracking(const SimProfile& p) {
  std::vector<uint8_t> t(TRACKING_TEMPLATE_HEAD, TRACKING_TEMPLATE_HEAD + 12);
  const uint16_t* edges = nullptr;
  for (const BandEdges& e : BAND_EDGES) {
    // A band split missing from the table leaves edges null, and all four frequencies are then
    // written as 0.
    if (e.code == p.band_split) edges = p.family == 2 ? e.taven : e.other;
  }
  for (int i = 0; i < 4; ++i) {
    uint8_t be[4];
    // The edges are stored in Hz: 403 MHz becomes 403000000, the bytes 18 05 4A C0.
    put_be32(be, edges ? static_cast<uint32_t>(edges[i]) * 1000000u : 0u);
    t.insert(t.end(), be, be + 4);
  }
  t.insert(t.end(), 5, 0xB0);
  t.insert(t.end(), 10, 0x80);
  const uint8_t mid[] = {0x00, 0x55, p.radio_type, 0x00, 0x00, 0x00, 0x0A};
  t.insert(t.end(), mid, mid + sizeof mid);
  t.insert(t.end(), 10, 0x60);
  t.push_back(0x00);
  t.push_back(0x1E);
  t.insert(t.end(), 10, 0x9F);
  // Offset 47 makes offsets 10 to 71 sum to 0 modulo 256.
  unsigned sum = 0;
  // Offset 47 is the fifth byte of mid and still 0 here, so it does not disturb the sum. A low sum
  // byte of 0x30 stores 0xD0; a low byte of 0 stores 0, since the cast drops 0x100.
  for (size_t i = 10; i < t.size(); ++i) sum += t[i];
  t[47] = static_cast<uint8_t>(0x100 - (sum & 0xFF));
  return t;
}

// The order matters: capacity and code give base, and the blocks are then written from base
// upward. The free space is trimmed last, when the blocks have taken their room.
void Memory::factory(const SimProfile& p) {
  capacity = p.flash_size_code ? p.flash_size_code * 65536u : 262144u;
  eeprom.assign(p.eeprom_size, 0xFF);
  // 74 is the 2-byte end word plus the 72-byte record. A smaller or blank EEPROM stays FF
  // throughout, which end_word reports as 0xFFFF, no data.
  if (!p.blank_eeprom && eeprom.size() >= 74) {
    std::vector<uint8_t> t = factory_tracking(p);
    eeprom[0] = 0x00;
    eeprom[1] = 74;  // end of data: behind the tracking record
    std::copy(t.begin(), t.end(), eeprom.begin() + 2);
  }
  blocks.clear();
  if (p.mode == SimMode::LOADER) {
    code.clear();
  } else {
    code = factory_code(p);
  }
  // The clamp keeps base from passing capacity, so the subtraction for free_flash below cannot
  // wrap.
  base = std::min(code_reserve(code.size()), capacity);
  if (p.dsp_block) {
    const uint8_t ident[6] = {0x00, 0x02, 0x00, 0x05, 0x00, 0x01};
    std::vector<uint8_t> b = code_block("DSP1", ident, 4096);
    // The status is not looked at: where the flash has no room, the radio simply starts without
    // this block.
    flash_write(b, static_cast<uint32_t>(b.size()));
  }
  if (p.adi_block) {
    const uint8_t ident[6] = {0x00, 0x03, 0x00, 0x0C, 0x00, 0x01};
    std::vector<uint8_t> b = code_block("ADI1", ident, 4096);
    flash_write(b, static_cast<uint32_t>(b.size()));
  }
  // A negative free_flash leaves the space as it is. With capacity 262144, base 65536 and
  // free_flash 1000, 195608 bytes are skipped and base ends at 261144.
  if (p.free_flash >= 0 && capacity - base > p.free_flash)
    flash_skip(static_cast<uint32_t>(capacity - base - p.free_flash));
}

// Returns 10 when written, 19 for nothing to write and 13 for no room. Both failures come before
// any change. A reserve below the data size is raised to it and the room is made even: 5 bytes
// with reserve 0 take 6.
int Memory::flash_write(const std::vector<uint8_t>& data, uint32_t reserve) {
  uint64_t need = std::max<uint64_t>(reserve, data.size());
  need = (need + 1) & ~1ull;
  if (need == 0) return 19;
  if (base + need > capacity) return 13;
  Name name = block_name(data);
  for (SimFlashBlock& b : blocks) {
    if (b.live && b.name == name) {  // the newer block replaces it; its room stays used
      b.live = false;
      b.name = GAP_NAME;
      b.data.clear();
    }
  }
  SimFlashBlock nb;
  nb.offset = base;
  nb.reserved = static_cast<uint32_t>(need);
  nb.name = name;
  nb.live = true;
  nb.data = data;
  blocks.push_back(std::move(nb));
  base += static_cast<uint32_t>(need);
  return 10;
}

// Returns 0 or, for no room, 12. Unlike flash_write it does not round, so an odd count leaves base
// odd.
int Memory::flash_skip(uint32_t count) {
  if (count == 0) return 0;
  if (static_cast<uint64_t>(base) + count > capacity) return 12;
  SimFlashBlock gap;
  gap.offset = base;
  gap.reserved = count;
  gap.name = GAP_NAME;
  blocks.push_back(std::move(gap));
  base += count;
  return 0;
}

void Memory::flash_erase() {
  code.clear();
  blocks.clear();
  base = 0;
}

// The data blocks go too, since their offsets were counted from the end of the old code.
void Memory::code_set(const std::vector<uint8_t>& image) {
  flash_erase();
  code = image;
  base = std::min(code_reserve(code.size()), capacity);
}

// Searches from the newest block back. The pointer leads into blocks and holds only until that
// vector is next changed.
const SimFlashBlock* Memory::block_find(const uint8_t pattern[4]) const {
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
    if (it->live && name_matches(pattern, it->name)) return &*it;
  }
  return nullptr;
}

const SimFlashBlock* Memory::block_named(const Name& name) const {
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
    if (it->live && it->name == name) return &*it;
  }
  return nullptr;
}

uint16_t Memory::end_word() const {
  if (eeprom.size() < 2) return 0xFFFF;
  return static_cast<uint16_t>(eeprom[0] << 8 | eeprom[1]);
}

bool Memory::table_find(uint16_t id, uint16_t& address, uint16_t& length) const {
  uint32_t end = end_word();
  if (end == 0 || end == 0xFFFF) return false;
  end = std::min<uint32_t>(end, static_cast<uint32_t>(eeprom.size()));
  uint32_t pos = 2;
  // A header of 10 bytes must fit before the end, or the reads of o[0] to o[9] would run past the
  // data.
  while (pos + 10 <= end) {
    const uint8_t* o = &eeprom[pos];
    if (o[2] != 0xFF || o[3] != 0xFF) break;  // not a table object: the chain ends
    // The factory record has o[7] = 42, o[8] = 2 and o[9] = 12: 2 * 12 - 4 + 42 + 10 = 72 bytes,
    // of which 62 are reported as length.
    int object = o[8] * o[9] - 4 + o[7] + 10;
    // A size below the header's own 10 bytes cannot be an object; stopping here also ensures that
    // pos moves forward on each pass.
    if (object < 10) break;
    if (static_cast<uint16_t>(o[4] << 8 | o[5]) == id) {
      address = static_cast<uint16_t>(pos);
      length = static_cast<uint16_t>(object - 10);
      return true;
    }
    // Objects begin at even addresses: from 2, an object of 72 bytes leads to 74 and one of 73 to
    // 76.
    pos = (pos + static_cast<uint32_t>(object) + 1) & ~1u;
  }
  return false;
}

uint32_t Memory::personality_address() const {
  uint32_t end = end_word();
  // Without a usable end word, or with no room for the 2-byte length behind it, the block stands
  // at 2, directly after the end word itself.
  if (end == 0 || end == 0xFFFF || end + 2 > eeprom.size()) return 2;
  return end;
}

}  // namespace sim
