// The simulator's state directory: its memory as plain files, so that what one run
// writes the next run reads back.
//
//   eeprom.bin               the EEPROM, byte for byte
//   code.bin                 the radio code image (empty: no application code)
//   flash.map                text: "base", then one "block" or "gap" line per flash block
//   block-OOOOOOOO.bin       the data of the live block at flash offset OOOOOOOO (hex)
//
// The directory is a host path given on the simulator's command line: the simulator is
// test equipment standing in for the radio's own memory, not a part of the DOS file
// world, so it reads and writes it directly. Every file is written beside its target
// and renamed over it.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tools/radiosim/sim_memory.h"

namespace fs = std::filesystem;

namespace sim {
namespace {

constexpr uintmax_t FILE_LIMIT = 16u << 20;  // no state file is larger than this

bool read_file(const fs::path& p, std::vector<uint8_t>& out, bool& exists, std::string& err) {
  std::error_code ec;
  exists = fs::is_regular_file(p, ec);
  out.clear();
  if (!exists) return true;
  uintmax_t size = fs::file_size(p, ec);
  if (ec || size > FILE_LIMIT) {
    err = "cannot use " + p.string();
    return false;
  }
  std::ifstream in(p, std::ios::binary);
  out.resize(static_cast<size_t>(size));
  if (size && !in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size))) {
    err = "cannot read " + p.string();
    return false;
  }
  return true;
}

bool write_file(const fs::path& p, const uint8_t* data, size_t n, std::string& err) {
  fs::path tmp = p;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (n) out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(n));
    out.flush();
    if (!out) {
      err = "cannot write " + tmp.string();
      std::error_code ec;
      fs::remove(tmp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, p, ec);
  if (ec) {
    err = "cannot rename " + tmp.string();
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

std::string hex(uint32_t v, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", width, static_cast<unsigned>(v));
  return buf;
}

bool parse_u32(const std::string& s, uint32_t& v, int base = 10) {
  std::string_view t = s;
  if (base == 16 && t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) t.remove_prefix(2);
  auto r = std::from_chars(t.data(), t.data() + t.size(), v, base);
  return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

std::string block_file(uint32_t offset) {
  return "block-" + hex(offset, 8) + ".bin";
}

// One line of flash.map into the memory; false when it is malformed.
bool map_line(const fs::path& dir, const std::string& line, Memory& mem, std::string& err) {
  std::istringstream in(line);
  in.imbue(std::locale::classic());
  std::string word, a, b, c, d;
  in >> word;
  if (word.empty() || word[0] == '#') return true;
  if (word == "base") {
    in >> a;
    return parse_u32(a, mem.base, 16);
  }
  SimFlashBlock blk;
  in >> a >> b;
  if (!parse_u32(a, blk.offset, 16) || !parse_u32(b, blk.reserved)) return false;
  if (word == "gap") {
    blk.name = GAP_NAME;
    mem.blocks.push_back(std::move(blk));
    return true;
  }
  if (word != "block") return false;
  in >> c >> d;
  uint32_t name = 0;
  if (c.size() != 8 || !parse_u32(c, name, 16) || d != block_file(blk.offset)) return false;
  for (int i = 0; i < 4; ++i) blk.name[i] = static_cast<uint8_t>(name >> (24 - 8 * i));
  bool exists = false;
  if (!read_file(dir / d, blk.data, exists, err)) return false;
  if (!exists || blk.data.size() > blk.reserved) {
    err = "flash block file " + d + " is missing or too long";
    return false;
  }
  blk.live = true;
  mem.blocks.push_back(std::move(blk));
  return true;
}

}  // namespace

bool store_load(const std::string& dir, Memory& mem, bool& found, std::string& err) {
  fs::path root(dir);
  bool exists = false;
  if (!read_file(root / "eeprom.bin", mem.eeprom, exists, err)) return false;
  found = exists;
  if (!found) return true;
  if (!read_file(root / "code.bin", mem.code, exists, err)) return false;
  mem.blocks.clear();
  mem.base = code_reserve(mem.code.size());
  std::ifstream map(root / "flash.map");
  std::string line;
  int number = 0;
  while (std::getline(map, line)) {
    ++number;
    if (!map_line(root, line, mem, err)) {
      if (err.empty()) err = (root / "flash.map").string() + ": bad line " + std::to_string(number);
      return false;
    }
  }
  return true;
}

bool store_save(const std::string& dir, const Memory& mem, int parts, std::string& err) {
  fs::path root(dir);
  std::error_code ec;
  fs::create_directories(root, ec);
  if (!fs::is_directory(root, ec)) {
    err = "cannot create " + root.string();
    return false;
  }
  if ((parts & SAVE_EEPROM) &&
      !write_file(root / "eeprom.bin", mem.eeprom.data(), mem.eeprom.size(), err)) {
    return false;
  }
  if ((parts & SAVE_CODE) &&
      !write_file(root / "code.bin", mem.code.data(), mem.code.size(), err)) {
    return false;
  }
  if (!(parts & SAVE_FLASH)) return true;
  std::string map =
      "# radiosim flash: base, then each block at its offset\nbase 0x" + hex(mem.base, 8) + "\n";
  std::set<std::string> live;
  for (const SimFlashBlock& b : mem.blocks) {
    if (!b.live) {
      map += "gap 0x" + hex(b.offset, 8) + " " + std::to_string(b.reserved) + "\n";
      continue;
    }
    uint32_t name = 0;
    for (uint8_t c : b.name) name = name << 8 | c;
    std::string file = block_file(b.offset);
    map += "block 0x" + hex(b.offset, 8) + " " + std::to_string(b.reserved) + " " + hex(name, 8) +
           " " + file + "\n";
    // Blocks rarely change: a file that already holds the block is left alone.
    std::vector<uint8_t> old;
    bool there = false;
    std::string ignored;
    if (!read_file(root / file, old, there, ignored) || !there || old != b.data) {
      if (!write_file(root / file, b.data.data(), b.data.size(), err)) return false;
    }
    live.insert(file);
  }
  if (!write_file(root / "flash.map", reinterpret_cast<const uint8_t*>(map.data()), map.size(),
                  err)) {
    return false;
  }
  // Block files of blocks that are gone.
  for (const fs::directory_entry& e : fs::directory_iterator(root, ec)) {
    std::string n = e.path().filename().string();
    if (n.rfind("block-", 0) == 0 && n.size() > 4 && n.substr(n.size() - 4) == ".bin" &&
        !live.count(n)) {
      fs::remove(e.path(), ec);
    }
  }
  return true;
}

}  // namespace sim
