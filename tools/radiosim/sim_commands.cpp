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
  const uint8_t cmd = m[0];
  const size_t n = m.size();
  const bool early = cmd == 0x00 || cmd == 0x02 || cmd == 0x07 || cmd == 0x08 || cmd == 0x19;
  if (ram_boot_pending() && !early) {  // nothing else works before the RAM loader runs
    reply_status(key, 20, {}, at);
    return;
  }
  std::vector<uint8_t>& ee = mem.eeprom;
  switch (cmd) {
    case 0x00:  // set baud: answered at the new rate
      if (n != 2 || m[1] > 7 || m[1] > profile.max_rate_index) {
        reply_status(key, 19, {}, at);
      } else {
        rate = BAUD_TABLE[m[1]];
        note("rate " + std::to_string(rate), t);
        reply_status(key, 23, {}, at + BAUD_REPLY_NS);
      }
      return;
    case 0x02:
      if (n != 2 || m[1] > 2) {
        reply_status(key, 19, {}, at);
      } else if (m[1] == 0) {
        reply_status(key, 0, {profile.max_rate_index, 0, 0, mem.code.empty() ? uint8_t{0} : uint8_t{1}},
                     at);
      } else if (m[1] == 1) {
        reply_status(key, 0, info_payload(), at);
      } else {
        uint8_t absent = mem.code.empty() ? 1 : 0;
        reply_status(key, 0, {absent, absent}, at);
      }
      return;
    case 0x03:  // code read
      if (mem.code.empty()) {
        reply_status(key, 20, {}, at);
      } else {
        reply_data(mem.code, at);
        reply_status(-1, 0, {}, at);
      }
      return;
    case 0x04: {  // code write (the flash was erased when its first frame came)
      std::vector<uint8_t> image(m.begin() + 1, m.end());
      if (image.size() < 16 || image.size() > mem.capacity) {
        reply_status(key, 21, {}, at + profile.program_delay_ns);
        return;
      }
      mem.code_set(image);
      save_state(SAVE_CODE | SAVE_FLASH);
      reply_status(key, 10, {}, at + profile.program_delay_ns);
      return;
    }
    case 0x07:
    case 0x19:  // RAM loader download; 0x07 reaches only below 0x40000
      if (n < 6 || (cmd == 0x07 && be32(m, 1) >= 0x40000)) {
        reply_status(key, 19, {}, at);
      } else {
        ram_loader_loaded = true;
        ram_loader_address = be32(m, 1);
        reply_status(key, 10, {}, at);
      }
      return;
    case 0x08:  // execute: starts a downloaded loader at its address
      if (n == 5 && ram_loader_loaded && be32(m, 1) == ram_loader_address) {
        ram_loader_running = true;
        note("RAM loader running", t);
      }
      return;
    case 0x11:
    case 0x1D: {  // flash personality, or a named block
      if (cmd == 0x1D && n != 5) {
        reply_status(key, 19, {}, at);
        return;
      }
      const SimFlashBlock* b =
          cmd == 0x11 ? mem.block_named(PERSONALITY_NAME) : mem.block_find(&m[1]);
      if (!b) {
        reply_status(key, 21, {}, at);
      } else {
        reply_data(b->data, at);
        reply_status(-1, 0, {}, at);
      }
      return;
    }
    case 0x12: {  // EEPROM personality: the block behind the table chain
      uint32_t a = mem.personality_address();
      uint32_t w = be16(ee, a);
      if (w == 0 || w == 0xFFFF || a + 2 + w > ee.size()) {
        reply_status(key, 21, {}, at);
      } else {
        commands.back().status = 0;
        reply_data(std::vector<uint8_t>(ee.begin() + a + 2, ee.begin() + a + 2 + w), at);
      }
      return;
    }
    case 0x15:  // flash data write, or (length alone) skip to the next sector
      if (n < 3 || (n > 3 && n - 3 > be16(m, 1))) {
        reply_status(key, 19, {}, at);
      } else {
        int s = n == 3 ? mem.flash_skip(be16(m, 1))
                       : mem.flash_write(std::vector<uint8_t>(m.begin() + 3, m.end()), be16(m, 1));
        save_state(SAVE_FLASH);
        reply_status(key, static_cast<uint8_t>(s), {}, at);
      }
      return;
    case 0x16: {  // EEPROM personality write
      uint32_t a = mem.personality_address();
      if (n < 3 || n - 3 != be16(m, 1)) {
        reply_status(key, 19, {}, at);
      } else if (a + 2 + (n - 3) > ee.size()) {
        reply_status(key, 22, {}, at);
      } else {
        if (!faults.eeprom_read_only) std::copy(m.begin() + 1, m.end(), ee.begin() + a);
        save_state(SAVE_EEPROM);
        reply_status(key, 10, {}, at);
      }
      return;
    }
    case 0x17: {  // EEPROM read: the data itself, or one status byte
      uint32_t a = n == 5 ? be16(m, 1) : 0, len = n == 5 ? be16(m, 3) : 0;
      if (len == 0 || !mem.eeprom_range(a, len)) {
        reply_status(key, 22, {}, at);
      } else {
        commands.back().status = 0;
        reply_data(std::vector<uint8_t>(ee.begin() + a, ee.begin() + a + len), at);
      }
      return;
    }
    case 0x18: {  // EEPROM write
      uint32_t a = n >= 5 ? be16(m, 1) : 0, len = n >= 5 ? be16(m, 3) : 0;
      if (n < 5 || n - 5 != len) {
        reply_status(key, 19, {}, at);
      } else if (!mem.eeprom_range(a, len)) {
        reply_status(key, 22, {}, at);
      } else {
        if (!faults.eeprom_read_only) std::copy(m.begin() + 5, m.end(), ee.begin() + a);
        save_state(SAVE_EEPROM);
        reply_status(key, 10, {}, at);
      }
      return;
    }
    case 0x1A:  // run code: the radio leaves programming until the next handshake
      ++counters.run_code;
      connected = false;
      note("running its code", t);
      return;
    case 0x1B: {
      auto len = faults.reply_length.find(key);
      int length = len != faults.reply_length.end() ? len->second : profile.status_length;
      reply_status(-1, 0, status_payload(length), at);
      return;
    }
    case 0x1C: {
      if (n != 5) {
        reply_status(key, 19, {}, at);
        return;
      }
      std::vector<uint8_t> d = directory_payload(&m[1]);
      if (d.empty()) {
        reply_status(key, 21, {}, at);
      } else {
        reply_status(key, 0, std::move(d), at);
      }
      return;
    }
    case 0x30: {  // table descriptor: FF FF 00 00 for a table not in the chain
      uint16_t address = 0xFFFF, length = 0;
      if (n != 3) {
        reply_status(key, 19, {}, at);
        return;
      }
      mem.table_find(be16(m, 1), address, length);
      std::vector<uint8_t> d(4);
      put16(d, 0, address);
      put16(d, 2, length);
      reply_status(key, 0, std::move(d), at);
      return;
    }
    default:
      reply_status(key, 19, {}, at);
      return;
  }
}
