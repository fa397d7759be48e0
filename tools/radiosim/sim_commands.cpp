// The simulated radio's command set: one complete command message in, its reply
// messages out. Every reply message begins with a status byte, except the EEPROM read's
// and the data messages of the reads into files, which are followed by a status message.
#include <algorithm>
#include <cstdio>

#include "platform/clock.h"
#include "tools/radiosim/sim_impl.h"

using namespace sim;

namespace {

const int BAUD_TABLE[8] = {600, 1200, 2400, 4800, 9600, 19200, 38400, 76800};
const uint64_t BAUD_REPLY_NS = 100000000;  // the reply at the new rate, after the switch

uint16_t be16(const std::vector<uint8_t>& m, size_t at) {
  return static_cast<uint16_t>(m[at] << 8 | m[at + 1]);
}

uint32_t be32(const std::vector<uint8_t>& m, size_t at) {
  return static_cast<uint32_t>(m[at]) << 24 | static_cast<uint32_t>(m[at + 1]) << 16 |
         static_cast<uint32_t>(m[at + 2]) << 8 | m[at + 3];
}

void put16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  v[at] = static_cast<uint8_t>(x >> 8);
  v[at + 1] = static_cast<uint8_t>(x);
}

void put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(x >> (24 - 8 * i));
}

int message_key(const std::vector<uint8_t>& m) {
  if (m.empty()) return -1;
  if (m[0] == 0x02 && m.size() >= 2) return 0x200 + m[1];
  return m[0];
}

}  // namespace

void RadioSim::Impl::reply_data(std::vector<uint8_t> data, uint64_t at) {
  outbox.push_back(OutMessage{std::move(data), at + faults.reply_delay_ns});
}

void RadioSim::Impl::reply_status(int key, uint8_t status, std::vector<uint8_t> payload,
                                  uint64_t at) {
  auto len = faults.reply_length.find(key);
  if (len != faults.reply_length.end()) payload.resize(static_cast<size_t>(len->second), 0);
  payload.insert(payload.begin(), status);
  if (!commands.empty() && commands.back().status < 0) commands.back().status = status;
  reply_data(std::move(payload), at);
}

std::vector<uint8_t> RadioSim::Impl::info_payload() const {
  std::vector<uint8_t> d(18, 0);
  bool boot = ram_boot_pending();
  put16(d, 0, boot ? 0x9090 : profile.flash_id);
  put16(d, 2, profile.rom_group);
  uint8_t* id = &d[4];
  id[0] = boot ? 0 : profile.rom_version;
  id[1] = loader ? 6 : (boot ? 7 : profile.rom_generation);
  id[2] = profile.icp_group;
  id[3] = profile.icp_version;
  id[4] = mem.code.empty() ? 0 : profile.icp_revision;
  id[5] = profile.family;
  id[6] = profile.band_split;
  id[7] = profile.ram_size_code;
  id[8] = profile.flash_size_code;
  id[9] = profile.control_board;
  id[10] = static_cast<uint8_t>(mem.eeprom.size() / 1024);
  return d;
}

std::vector<uint8_t> RadioSim::Impl::status_payload(int length) const {
  std::vector<uint8_t> d(58, 0);
  d[0] = mem.code.empty() ? 3 : 0;
  // Bytes 1 and 3 not 0xFF: the EEPROM personality follows the table chain.
  uint32_t sized_end = profile.flash_size_code * 65536u;
  if (length >= 58) {
    put32(d, 16, mem.base);  // the long form: offsets in the flash
    put32(d, 33, sized_end);
    put32(d, 37, static_cast<uint32_t>(mem.code.size()));
    put32(d, 41, static_cast<uint32_t>(mem.eeprom.size()));
  } else {
    // The short form gives the base as the processor sees it: flash mapped at 0x40000,
    // a flash larger than 256 KiB at 0x80000.
    put32(d, 16, mem.base + 0x40000u + (profile.flash_size_code > 4 ? 0x40000u : 0u));
  }
  std::copy(profile.serial.begin(), profile.serial.end(), d.begin() + 20);
  if (mem.code.size() >= 8) {
    d[26] = mem.code[4];
    d[27] = mem.code[5];
    d[28] = mem.code[6];
    d[29] = mem.code[7];
  } else {
    d[27] = 153;  // no code: the interrupted-download mark
  }
  d[31] = profile.radio_type;
  d.resize(static_cast<size_t>(std::max(length, 0)), 0);
  return d;
}

std::vector<uint8_t> RadioSim::Impl::directory_payload(const uint8_t pattern[4]) const {
  bool all = pattern[0] == 0 || pattern[0] == '*';
  std::vector<uint8_t> d;
  for (const SimFlashBlock& b : mem.blocks) {
    if (!(b.live || all) || !name_matches(pattern, b.name)) continue;
    uint8_t e[12] = {};
    uint32_t pages = std::min<uint32_t>((b.reserved + 255) / 256, 0xFFFF);
    e[0] = static_cast<uint8_t>(pages >> 8);
    e[1] = static_cast<uint8_t>(pages);
    std::copy(b.name.begin(), b.name.end(), e + 2);
    for (size_t i = 0; i < 6 && 4 + i < b.data.size(); ++i) e[6 + i] = b.data[4 + i];
    d.insert(d.end(), e, e + 12);
  }
  return d;
}

namespace {

// One command message as its handler sees it.
struct Command {
  const std::vector<uint8_t>& m;
  size_t n;     // its length
  int key;      // message_key
  uint64_t t;   // when it came
  uint64_t at;  // when its reply is due
};
using Sim = RadioSim::Impl;
using Handler = void (*)(Sim& r, const Command& c);

void refuse(Sim& r, const Command& c, uint8_t status = 19) {
  r.reply_status(c.key, status, {}, c.at);
}

void set_baud(Sim& r, const Command& c) {  // answered at the new rate
  const std::vector<uint8_t>& m = c.m;
  if (c.n != 2 || m[1] > 7 || m[1] > r.profile.max_rate_index) return refuse(r, c);
  r.rate = BAUD_TABLE[m[1]];
  r.note("rate " + std::to_string(r.rate), c.t);
  r.reply_status(c.key, 23, {}, c.at + BAUD_REPLY_NS);
}

void identify(Sim& r, const Command& c) {
  const std::vector<uint8_t>& m = c.m;
  const uint8_t absent = r.mem.code.empty() ? 1 : 0;
  if (c.n != 2 || m[1] > 2)
    refuse(r, c);
  else if (m[1] == 0)
    r.reply_status(c.key, 0, {r.profile.max_rate_index, 0, 0, uint8_t(1 - absent)}, c.at);
  else if (m[1] == 1)
    r.reply_status(c.key, 0, r.info_payload(), c.at);
  else
    r.reply_status(c.key, 0, {absent, absent}, c.at);
}

void code_read(Sim& r, const Command& c) {
  if (r.mem.code.empty()) return refuse(r, c, 20);
  r.reply_data(r.mem.code, c.at);
  r.reply_status(-1, 0, {}, c.at);
}

void code_write(Sim& r, const Command& c) {  // the flash was erased when its first frame came
  std::vector<uint8_t> image(c.m.begin() + 1, c.m.end());
  if (image.size() < 16 || image.size() > r.mem.capacity) {
    r.reply_status(c.key, 21, {}, c.at + r.profile.program_delay_ns);
    return;
  }
  r.mem.code_set(image);
  r.save_state(SAVE_CODE | SAVE_FLASH);
  r.reply_status(c.key, 10, {}, c.at + r.profile.program_delay_ns);
}

void loader_download(Sim& r, const Command& c) {  // 0x07 reaches only below 0x40000
  if (c.n < 6 || (c.m[0] == 0x07 && be32(c.m, 1) >= 0x40000)) return refuse(r, c);
  r.ram_loader_loaded = true;
  r.ram_loader_address = be32(c.m, 1);
  r.reply_status(c.key, 10, {}, c.at);
}

void execute(Sim& r, const Command& c) {  // starts a downloaded loader at its address
  if (c.n == 5 && r.ram_loader_loaded && be32(c.m, 1) == r.ram_loader_address) {
    r.ram_loader_running = true;
    r.note("RAM loader running", c.t);
  }
}

void flash_block_read(Sim& r, const Command& c) {  // flash personality, or a named block
  const bool named = c.m[0] == 0x1D;
  if (named && c.n != 5) return refuse(r, c);
  const SimFlashBlock* b = named ? r.mem.block_find(&c.m[1]) : r.mem.block_named(PERSONALITY_NAME);
  if (!b) return refuse(r, c, 21);
  r.reply_data(b->data, c.at);
  r.reply_status(-1, 0, {}, c.at);
}

void eeprom_personality_read(Sim& r, const Command& c) {  // the block behind the table chain
  const std::vector<uint8_t>& ee = r.mem.eeprom;
  const uint32_t a = r.mem.personality_address();
  const uint32_t w = be16(ee, a);
  if (w == 0 || w == 0xFFFF || a + 2 + w > ee.size()) return refuse(r, c, 21);
  r.commands.back().status = 0;
  r.reply_data(std::vector<uint8_t>(ee.begin() + a + 2, ee.begin() + a + 2 + w), c.at);
}

void flash_write(Sim& r, const Command& c) {  // data, or (length alone) skip to the next sector
  const std::vector<uint8_t>& m = c.m;
  if (c.n < 3 || (c.n > 3 && c.n - 3 > be16(m, 1))) return refuse(r, c);
  const int s = c.n == 3
                    ? r.mem.flash_skip(be16(m, 1))
                    : r.mem.flash_write(std::vector<uint8_t>(m.begin() + 3, m.end()), be16(m, 1));
  r.save_state(SAVE_FLASH);
  r.reply_status(c.key, static_cast<uint8_t>(s), {}, c.at);
}

// Stores bytes from..end of the message at EEPROM address a (unless the EEPROM is read-only).
void eeprom_store(Sim& r, const Command& c, size_t from, uint32_t a) {
  if (!r.faults.eeprom_read_only)
    std::copy(c.m.begin() + long(from), c.m.end(), r.mem.eeprom.begin() + a);
  r.save_state(SAVE_EEPROM);
  r.reply_status(c.key, 10, {}, c.at);
}

void eeprom_personality_write(Sim& r, const Command& c) {
  const uint32_t a = r.mem.personality_address();
  if (c.n < 3 || c.n - 3 != be16(c.m, 1)) return refuse(r, c);
  if (a + 2 + (c.n - 3) > r.mem.eeprom.size()) return refuse(r, c, 22);
  eeprom_store(r, c, 1, a);
}

void eeprom_read(Sim& r, const Command& c) {  // the data itself, or one status byte
  const uint32_t a = c.n == 5 ? be16(c.m, 1) : 0, len = c.n == 5 ? be16(c.m, 3) : 0;
  if (len == 0 || !r.mem.eeprom_range(a, len)) return refuse(r, c, 22);
  r.commands.back().status = 0;
  const std::vector<uint8_t>& ee = r.mem.eeprom;
  r.reply_data(std::vector<uint8_t>(ee.begin() + a, ee.begin() + a + len), c.at);
}

void eeprom_write(Sim& r, const Command& c) {
  const uint32_t a = c.n >= 5 ? be16(c.m, 1) : 0, len = c.n >= 5 ? be16(c.m, 3) : 0;
  if (c.n < 5 || c.n - 5 != len) return refuse(r, c);
  if (!r.mem.eeprom_range(a, len)) return refuse(r, c, 22);
  eeprom_store(r, c, 5, a);
}

void run_code(Sim& r, const Command& c) {  // the radio leaves programming until the next handshake
  ++r.counters.run_code;
  r.connected = false;
  r.note("running its code", c.t);
}

void status_read(Sim& r, const Command& c) {
  auto len = r.faults.reply_length.find(c.key);
  const int length = len != r.faults.reply_length.end() ? len->second : r.profile.status_length;
  r.reply_status(-1, 0, r.status_payload(length), c.at);
}

void directory(Sim& r, const Command& c) {
  if (c.n != 5) return refuse(r, c);
  std::vector<uint8_t> d = r.directory_payload(&c.m[1]);
  if (d.empty()) return refuse(r, c, 21);
  r.reply_status(c.key, 0, std::move(d), c.at);
}

void table_descriptor(Sim& r, const Command& c) {  // FF FF 00 00 for a table not in the chain
  if (c.n != 3) return refuse(r, c);
  uint16_t address = 0xFFFF, length = 0;
  r.mem.table_find(be16(c.m, 1), address, length);
  std::vector<uint8_t> d(4);
  put16(d, 0, address);
  put16(d, 2, length);
  r.reply_status(c.key, 0, std::move(d), c.at);
}

struct CommandEntry {
  uint8_t code;
  Handler run;
  bool before_loader;  // answered while a RAM loader is still to be run
};
constexpr CommandEntry COMMANDS[] = {
    {0x00, set_baud, true},          {0x02, identify, true},
    {0x03, code_read, false},        {0x04, code_write, false},
    {0x07, loader_download, true},   {0x08, execute, true},
    {0x11, flash_block_read, false}, {0x12, eeprom_personality_read, false},
    {0x15, flash_write, false},      {0x16, eeprom_personality_write, false},
    {0x17, eeprom_read, false},      {0x18, eeprom_write, false},
    {0x19, loader_download, true},   {0x1A, run_code, false},
    {0x1B, status_read, false},      {0x1C, directory, false},
    {0x1D, flash_block_read, false}, {0x30, table_descriptor, false},
};

const CommandEntry* command_entry(uint8_t code) {
  for (const CommandEntry& e : COMMANDS)
    if (e.code == code) return &e;
  return nullptr;
}

}  // namespace

void RadioSim::Impl::command_run(const std::vector<uint8_t>& m, uint64_t t) {
  const int key = message_key(m);
  commands.push_back(SimCommandRecord{key, m.size(), -1});
  const uint64_t at = t + profile.turnaround_ns;
  char text[48];
  std::snprintf(text, sizeof text, "command %02X, %zu bytes", m.empty() ? 0 : m[0], m.size());
  note(text, t);
  auto forced = faults.forced_status.find(key);
  if (forced != faults.forced_status.end()) {
    reply_status(-1, static_cast<uint8_t>(forced->second), {}, at);
    return;
  }
  if (m.empty()) {
    reply_status(-1, 19, {}, at);
    return;
  }
  const CommandEntry* e = command_entry(m[0]);
  const bool early = e && e->before_loader;
  if (ram_boot_pending() && !early) {  // nothing else works before the RAM loader runs
    reply_status(key, 20, {}, at);
    return;
  }
  const Command c{m, m.size(), key, t, at};
  if (e)
    e->run(*this, c);
  else
    refuse(*this, c);
}
