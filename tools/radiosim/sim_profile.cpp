// Named radio profiles, profile limits and command names.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

#include "tools/radiosim/sim_impl.h"

namespace {

// Turns names into simulator settings and keeps profile numbers within limits. A profile name is
// looked up in a fixed table and expanded into a full SimProfile; a command name, or failing that
// a hex code, becomes the integer key of that command. Normalizing is a separate step that neither
// lookup performs.
struct NamedProfile {
  const char* name;
  uint8_t radio_type;
  uint8_t rom_generation;
  uint8_t family;
  uint8_t band_split;
  uint8_t flash_size_code;
  uint32_t eeprom_size;
  uint8_t code_group, code_version, code_revision;
  bool dsp_block;
};

// The code type letter is the radio type throughout.
const NamedProfile PROFILES[] = {
    {"qvr2", 'E', 8, 1, 14, 4, 2048, 13, 3, 50, false},
    {"qvr1", 'D', 8, 1, 14, 4, 2048, 13, 3, 50, false},
    {"qvrs", 'F', 8, 1, 14, 4, 2048, 13, 3, 50, false},
    {"taven", 'P', 8, 2, 14, 4, 8192, 13, 3, 50, false},
    {"kolib", 0x60, 8, 1, 7, 8, 2048, 5, 2, 1, true},
    {"rom6", 'E', 6, 1, 14, 2, 2048, 7, 2, 10, false},
};

// The key is the command byte itself, or 0x200 plus the second byte for commands that start with
// 02.
struct CommandName {
  const char* name;
  int key;
};

const CommandName COMMANDS[] = {
    {"set-baud", 0x00},         {"capability", SIM_KEY_CAPABILITY},
    {"info", SIM_KEY_INFO},     {"flags", SIM_KEY_FLAGS},
    {"code-read", 0x03},        {"code-write", 0x04},
    {"loader-write", 0x07},     {"execute", 0x08},
    {"personality-read", 0x11}, {"eeprom-personality-read", 0x12},
    {"flash-write", 0x15},      {"eeprom-data-write", 0x16},
    {"eeprom-read", 0x17},      {"eeprom-write", 0x18},
    {"loader-write-far", 0x19}, {"run-code", 0x1A},
    {"status", SIM_KEY_STATUS}, {"directory", SIM_KEY_DIRECTORY},
    {"code-block-read", 0x1D},  {"descriptor", SIM_KEY_DESCRIPTOR},
};

}  // namespace

namespace sim {

// Works on a copy and pulls values into range instead of refusing them: a packet size of 1000
// becomes 256.
SimProfile profile_normalized(const SimProfile& p) {
  SimProfile q = p;
  q.packet_size = std::clamp(q.packet_size, 16, 256);
  q.eeprom_size = std::clamp<uint32_t>(q.eeprom_size, 256, 65536);
  q.status_length = std::clamp(q.status_length, 0, 255);
  std::vector<int> rates;
  // Rates of zero or below are dropped; if none remain, the three defaults stand in, so the result
  // is never empty.
  for (int r : q.answer_rates) {
    if (r > 0) rates.push_back(r);
  }
  q.answer_rates = rates.empty() ? std::vector<int>{9600, 19200, 38400} : rates;
  // The size code counts 64 KiB units: 2 gives 131072 bytes. Code 0 gives 262144, the same as 4.
  // This must come before the code size is clamped, as it is the upper limit there.
  uint32_t capacity = q.flash_size_code ? q.flash_size_code * 65536u : 262144u;
  q.code_size = std::clamp<uint32_t>(q.code_size, 64, capacity);
  return q;
}

}  // namespace sim

// Matches the exact name. On a hit, out is replaced whole, so overrides have to be applied
// afterwards; on a miss it is left untouched.
bool sim_profile_named(std::string_view name, SimProfile& out) {
  for (const NamedProfile& n : PROFILES) {
    if (name != n.name) continue;
    SimProfile p;
    p.name = n.name;
    p.radio_type = n.radio_type;
    p.code_type = n.radio_type;
    p.rom_generation = n.rom_generation;
    p.family = n.family;
    p.band_split = n.band_split;
    p.flash_size_code = n.flash_size_code;
    p.eeprom_size = n.eeprom_size;
    p.code_group = n.code_group;
    p.code_version = n.code_version;
    p.code_revision = n.code_revision;
    p.dsp_block = n.dsp_block;
    out = p;
    return true;
  }
  return false;
}

int sim_command_key_parse(std::string_view text) {
  for (const CommandName& c : COMMANDS) {
    if (text == c.name) return c.key;
  }
  // from_chars takes no 0x prefix in base 16, so it is cut off first. A bare "0x" is left as it is
  // and fails below at the x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    text.remove_prefix(2);
  if (text.empty() || text.size() > 4) return -1;
  unsigned v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v, 16);
  // from_chars stops at the first character that is not a hex digit, so the end pointer must be
  // checked to refuse text such as "1g".
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return -1;
  // The number of digits decides, not the value: "02" is key 2, but "0002" has a high byte of 0
  // and gives -1.
  if (text.size() <= 2) return static_cast<int>(v);
  if ((v >> 8) == 0x02) return static_cast<int>(0x200 + (v & 0xFF));  // 0200 .. 02FF
  return -1;
}
