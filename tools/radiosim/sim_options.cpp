// The radiosim program's command line: a table of options and their setters.
#include "tools/radiosim/sim_options.h"

#include <charconv>
#include <cstdint>
#include <string_view>

namespace {

using Setter = bool (*)(SimOptions& o, std::string_view v);

// Accepts decimal or 0x hex up to and including max. A bare "0x" is too short for the prefix test
// and fails as decimal at the x. Signs are refused, as from_chars takes none for an unsigned type.
// A value above max is still written to out, so callers pass a local.
bool number(std::string_view t, uint64_t max, uint64_t& out) {
  int base = 10;
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    t.remove_prefix(2);
    base = 16;
  }
  auto r = std::from_chars(t.data(), t.data() + t.size(), out, base);
  // The whole text must be used up, so "12ms" fails although its first digits parse.
  return !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size() && out <= max;
}

template <typename T>
bool set_number(std::string_view v, T& field, uint64_t max) {
  // The field changes only on success. The cast cuts off high bits silently, so max must fit the
  // field's type, such as 255 for a uint8_t.
  uint64_t n = 0;
  if (!number(v, max, n)) return false;
  field = static_cast<T>(n);
  return true;
}

// The limit is one hour, 3.6e12 ns, so the multiplication cannot overflow. "50" gives 50000000.
bool set_ms(std::string_view v, uint64_t& ns) {
  uint64_t ms = 0;
  if (!number(v, 3600000, ms)) return false;
  ns = ms * 1000000;
  return true;
}

// Both comparisons fail for a parsed "nan", so it is refused along with values outside 0 to 1. The
// text is parsed straight into the field, which may hold a refused value afterwards.
bool set_rate(std::string_view v, double& rate) {
  auto r = std::from_chars(v.data(), v.data() + v.size(), rate);
  return !v.empty() && r.ec == std::errc() && r.ptr == v.data() + v.size() && rate >= 0 &&
         rate <= 1;
}

// A radio type: one printable character ('E') or a number (0x60).
bool set_type(std::string_view v, uint8_t& type) {
  // Digits are kept out of the character form, so "5" is the number 5 and not 0x35. "E" and "0x45"
  // give the same type.
  if (v.size() == 1 && v[0] > ' ' && v[0] < 0x7F && !(v[0] >= '0' && v[0] <= '9')) {
    type = static_cast<uint8_t>(v[0]);
    return true;
  }
  return set_number(v, type, 255);
}

// CMD=N for the per-command maps.
bool set_command_map(std::string_view v, std::map<int, int>& map, uint64_t max) {
  // Splits at the first '=' of the value. sim_options_parse also cuts only at the first one, so
  // --force-status=status=19 arrives here as "status=19".
  size_t eq = v.find('=');
  if (eq == std::string_view::npos) return false;
  int key = sim_command_key_parse(v.substr(0, eq));
  uint64_t n = 0;
  if (key < 0 || !number(v.substr(eq + 1), max, n)) return false;
  // Repeating the option adds further commands; for a command named twice the later number stands.
  map[key] = static_cast<int>(n);
  return true;
}

// The words must match exactly, in lower case; any other word leaves the mode untouched.
bool set_mode(std::string_view v, SimMode& mode) {
  if (v == "application")
    mode = SimMode::APPLICATION;
  else if (v == "loader")
    mode = SimMode::LOADER;
  else if (v == "ramboot")
    mode = SimMode::RAM_BOOT;
  else if (v == "kxtr")
    mode = SimMode::KXTR;
  else
    return false;
  return true;
}

bool set_serial(std::string_view v, std::array<uint8_t, 6>& serial) {
  // Exactly 12 hex digits without separators, two for each byte.
  if (v.size() != 12) return false;
  for (size_t i = 0; i < 6; ++i) {
    uint8_t b = 0;
    auto r = std::from_chars(v.data() + 2 * i, v.data() + 2 * i + 2, b, 16);
    // Both digits must be used: "1G" parses as 1 but stops before the G and is refused.
    if (r.ec != std::errc() || r.ptr != v.data() + 2 * i + 2) return false;
    serial[i] = b;
  }
  return true;
}

bool set_rates(std::string_view v, std::vector<int>& rates) {
  // The list replaces the profile's rates and does not add to them.
  rates.clear();
  while (!v.empty()) {
    size_t comma = v.find(',');
    uint64_t r = 0;
    // Rate 0 and empty items are refused, so "9600,,19200" fails. One trailing comma passes,
    // because the loop ends when nothing is left after it.
    if (!number(v.substr(0, comma), 115200, r) || r == 0) return false;
    rates.push_back(static_cast<int>(r));
    v = comma == std::string_view::npos ? std::string_view{} : v.substr(comma + 1);
  }
  return !rates.empty();
}

// N[,N...]: byte positions, 1-based.
bool set_positions(std::string_view v, std::vector<long long>& out) {
  out.clear();
  // The loop ends only after an item with no comma behind it, so unlike set_rates this refuses a
  // trailing comma, and also an empty text. Positions count from 1, hence no 0.
  for (;;) {
    size_t comma = v.find(',');
    uint64_t n = 0;
    if (!number(v.substr(0, comma), 1ull << 40, n) || n == 0) return false;
    out.push_back(static_cast<long long>(n));
    if (comma == std::string_view::npos) return true;
    v = v.substr(comma + 1);
  }
}

// "200,3" gives 200000000 ns and a count of 3; "200" alone gives a count of 0.
bool set_late_ack(std::string_view v, SimFaults& f) {
  size_t comma = v.find(',');
  if (!set_ms(v.substr(0, comma), f.late_ack_ns)) return false;
  // Cleared first, so a count from an earlier --late-ack does not carry over to one given without
  // a count.
  f.late_ack_count = 0;
  return comma == std::string_view::npos ||
         set_number(v.substr(comma + 1), f.late_ack_count, 1u << 30);
}

// When takes_value is false, the parser calls set with an empty text, which those setters ignore.
struct Option {
  const char* name;
  bool takes_value;
  Setter set;
};

// 1073741824, the upper limit for the fault counters; it fits a signed 32-bit int.
constexpr uint64_t BIG = 1u << 30;

// One row for each option; the lambdas capture nothing and so convert to the plain function
// pointer Setter. Rows for switches return the assignment itself, which stores true and reports
// success at once. A new option needs a row here and a mention in sim_options_usage.
const Option OPTIONS[] = {
    {"--profile", true, [](SimOptions&, std::string_view) { return true; }},  // applied first
    {"--state", true,
     [](SimOptions& o, std::string_view v) {
       // Stored before the test, so an empty directory name reaches the field but still ends the
       // parse as a bad value.
       o.state_dir = v;
       return !v.empty();
     }},
    {"--trace", true,
     [](SimOptions& o, std::string_view v) {
       o.trace_path = v;
       return !v.empty();
     }},
    {"--mode", true, [](SimOptions& o, std::string_view v) { return set_mode(v, o.profile.mode); }},
    {"--type", true,
     [](SimOptions& o, std::string_view v) { return set_type(v, o.profile.radio_type); }},
    {"--rom", true,
     [](SimOptions& o, std::string_view v) {
       return set_number(v, o.profile.rom_generation, 255);
     }},
    {"--family", true,
     [](SimOptions& o, std::string_view v) { return set_number(v, o.profile.family, 255); }},
    {"--band", true,
     [](SimOptions& o, std::string_view v) { return set_number(v, o.profile.band_split, 255); }},
    {"--flash-size-code", true,
     [](SimOptions& o, std::string_view v) {
       return set_number(v, o.profile.flash_size_code, 255);
     }},
    {"--eeprom-size", true,
     [](SimOptions& o, std::string_view v) { return set_number(v, o.profile.eeprom_size, 65536); }},
    {"--ram-size-code", true,
     [](SimOptions& o, std::string_view v) { return set_number(v, o.profile.ram_size_code, 255); }},
    {"--serial", true,
     [](SimOptions& o, std::string_view v) { return set_serial(v, o.profile.serial); }},
    {"--flash-id", true,
     [](SimOptions& o, std::string_view v) { return set_number(v, o.profile.flash_id, 0xFFFF); }},
    {"--rom-version", true,
     [](SimOptions& o, std::string_view v) { return set_number(v, o.profile.rom_version, 255); }},
    {"--code-type", true,
     [](SimOptions& o, std::string_view v) { return set_type(v, o.profile.code_type); }},
    {"--code-group", true,
     [](SimOptions& o, std::string_view v) { return set_number(v, o.profile.code_group, 255); }},
    {"--code-version", true,
     [](SimOptions& o, std::string_view v) { return set_number(v, o.profile.code_version, 255); }},
    {"--code-revision", true,
     [](SimOptions& o, std::string_view v) { return set_number(v, o.profile.code_revision, 255); }},
    {"--code-size", true,
     [](SimOptions& o, std::string_view v) {
       return set_number(v, o.profile.code_size, 1u << 24);
     }},
    {"--adi", false, [](SimOptions& o, std::string_view) { return o.profile.adi_block = true; }},
    {"--dsp", false, [](SimOptions& o, std::string_view) { return o.profile.dsp_block = true; }},
    {"--free-flash", true,
     [](SimOptions& o, std::string_view v) {
       // number takes no minus sign, so the "leave the space alone" meaning that Memory::factory
       // gives to a negative value cannot be asked for here. 0 is allowed and leaves no free
       // flash.
       return set_number(v, o.profile.free_flash, 1u << 24);
     }},
    {"--blank-eeprom", false,
     [](SimOptions& o, std::string_view) { return o.profile.blank_eeprom = true; }},
    {"--max-rate-index", true,
     [](SimOptions& o, std::string_view v) {
       return set_number(v, o.profile.max_rate_index, 255);
     }},
    {"--answer-rates", true,
     [](SimOptions& o, std::string_view v) { return set_rates(v, o.profile.answer_rates); }},
    {"--packet-size", true,
     [](SimOptions& o, std::string_view v) { return set_number(v, o.profile.packet_size, 256); }},
    {"--status-length", true,
     [](SimOptions& o, std::string_view v) { return set_number(v, o.profile.status_length, 255); }},
    {"--pace", false, [](SimOptions& o, std::string_view) { return o.profile.pace = true; }},
    {"--turnaround", true,
     [](SimOptions& o, std::string_view v) { return set_ms(v, o.profile.turnaround_ns); }},
    {"--link30", false,
     [](SimOptions& o, std::string_view) {
       // Options act from left to right, so this overwrites an earlier --status-length:
       // "--status-length 20 --link30" ends at 34, the other order at 20.
       o.profile.status_length = 34;
       return o.profile.link30 = true;
     }},
    {"--program-delay", true,
     [](SimOptions& o, std::string_view v) { return set_ms(v, o.profile.program_delay_ns); }},
    {"--silent", false, [](SimOptions& o, std::string_view) { return o.faults.silent = true; }},
    {"--silent-after", true,
     [](SimOptions& o, std::string_view v) {
       return set_number(v, o.faults.silent_after_frames, BIG);
     }},
    {"--corrupt-crc", true,
     [](SimOptions& o, std::string_view v) {
       return set_number(v, o.faults.corrupt_crc_frame, BIG);
     }},
    {"--drop-rate", true,
     [](SimOptions& o, std::string_view v) { return set_rate(v, o.faults.drop_rate); }},
    {"--garble-rate", true,
     [](SimOptions& o, std::string_view v) { return set_rate(v, o.faults.garble_rate); }},
    {"--drop-byte", true,
     [](SimOptions& o, std::string_view v) { return set_positions(v, o.faults.drop_bytes); }},
    {"--garble-byte", true,
     [](SimOptions& o, std::string_view v) { return set_positions(v, o.faults.garble_bytes); }},
    {"--enq-e", true,
     [](SimOptions& o, std::string_view v) { return set_number(v, o.faults.enq_e_count, BIG); }},
    {"--seed", true,
     [](SimOptions& o, std::string_view v) { return set_number(v, o.faults.seed, UINT64_MAX); }},
    {"--late-ack", true,
     [](SimOptions& o, std::string_view v) { return set_late_ack(v, o.faults); }},
    {"--reply-delay", true,
     [](SimOptions& o, std::string_view v) { return set_ms(v, o.faults.reply_delay_ns); }},
    {"--nak", true,
     [](SimOptions& o, std::string_view v) { return set_number(v, o.faults.nak_count, BIG); }},
    {"--syn", true,
     [](SimOptions& o, std::string_view v) { return set_number(v, o.faults.syn_count, BIG); }},
    {"--can", true,
     [](SimOptions& o, std::string_view v) { return set_number(v, o.faults.can_frame, BIG); }},
    {"--hangup-after", true,
     [](SimOptions& o, std::string_view v) {
       return set_number(v, o.faults.hangup_after_bytes, BIG);
     }},
    {"--short-reply", true,
     [](SimOptions& o, std::string_view v) {
       return set_command_map(v, o.faults.reply_length, 255);
     }},
    {"--eeprom-read-only", false,
     [](SimOptions& o, std::string_view) { return o.faults.eeprom_read_only = true; }},
    {"--force-status", true,
     [](SimOptions& o,
        std::string_view v) { return set_command_map(v, o.faults.forced_status, 255); }},
    {"--help", false, [](SimOptions& o, std::string_view) { return o.help = true; }},
};

// Names must match in full; abbreviations are not found. The result points into the static table
// and stays valid for the whole run.
const Option* option_find(std::string_view name) {
  for (const Option& o : OPTIONS) {
    if (name == o.name) return &o;
  }
  return nullptr;
}

}  // namespace

// Returns 1 on success, or 0 with error set at the first bad argument. On failure out keeps
// whatever was applied before it, so its contents should not be used. --help only sets a flag:
// parsing goes on, and a later bad option still fails.
int sim_options_parse(const std::vector<std::string>& args, SimOptions& out, std::string& error) {
  out = SimOptions{};
  // The profile first, so that the other options change it wherever they stand.
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view a = args[i];
    std::string_view name;
    // rfind with position 0 tests for a prefix, and 10 is the length of "--profile=". A
    // "--profile" standing last is passed over here; the second pass then reports that it needs a
    // value.
    if (a.rfind("--profile=", 0) == 0)
      name = a.substr(10);
    else if (a == "--profile" && i + 1 < args.size())
      name = args[i + 1];
    else
      continue;
    if (!sim_profile_named(name, out.profile)) {
      error = "unknown profile " + std::string(name);
      return 0;
    }
  }
  // Command-line runs are unpaced whatever the profile says, unless --pace is given. This must
  // stand between the passes: earlier the profile would overwrite it, later it would undo --pace.
  out.profile.pace = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view a = args[i];
    size_t eq = a.find('=');
    // Without an '=' the position is npos and substr gives the whole argument, so "--rom 4" and
    // "--rom=4" find the same row.
    std::string_view name = a.substr(0, eq);
    const Option* o = option_find(name);
    if (!o) {
      error = "unknown option " + std::string(a);
      return 0;
    }
    std::string_view value;
    if (eq != std::string_view::npos) {
      // A switch refuses any '=', even with nothing after it, so "--pace=" is an error.
      if (!o->takes_value) {
        error = std::string(name) + " takes no value";
        return 0;
      }
      value = a.substr(eq + 1);
    } else if (o->takes_value) {
      if (i + 1 >= args.size()) {
        error = std::string(name) + " needs a value";
        return 0;
      }
      // Moves i past the value so it is not read as an option. The next argument is taken as it
      // stands, even with leading dashes: "--state --pace" names a directory "--pace".
      value = args[++i];
    }
    if (!o->set(out, value)) {
      error = "bad value for " + std::string(name) + ": " + std::string(value);
      return 0;
    }
  }
  return 1;
}

// Returns a string literal, so the caller must not free it.
const char* sim_options_usage() {
  return "usage: radiosim [options]\n"
         "Opens a pseudo-terminal, prints its path and plays the radio's side of the link.\n"
         "  --profile NAME        qvr2 (default), qvr1, qvrs, taven, kolib, rom6\n"
         "  --state DIR           keep the radio's memory in DIR across runs\n"
         "  --trace FILE          write the traffic and the radio's decisions to FILE\n"
         "  --mode MODE           application (default), loader, ramboot, kxtr\n"
         "  --type T --rom N --family N --band N --flash-size-code N --eeprom-size BYTES\n"
         "  --ram-size-code N --serial HEX12 --flash-id N --rom-version N\n"
         "  --code-type T --code-group N --code-version N --code-revision N --code-size BYTES\n"
         "  --adi --dsp --blank-eeprom --free-flash BYTES    factory memory contents\n"
         "  --max-rate-index M --answer-rates R,R.. --packet-size P --status-length N\n"
         "  --pace --turnaround MS --program-delay MS\n"
         "  --link30              the 3.0 link (MAINT30's radios); --status-length after it\n"
         "faults:\n"
         "  --silent --silent-after N --corrupt-crc N --drop-rate P --garble-rate P --seed S\n"
         "  --drop-byte N[,N..] --garble-byte N[,N..] --enq-e N\n"
         "  --late-ack MS[,COUNT] --reply-delay MS --nak N --syn N --can N --hangup-after N\n"
         "  --short-reply CMD=LEN --force-status CMD=CODE --eeprom-read-only\n"
         "CMD: info, capability, flags, status, directory, descriptor, eeprom-read, ... or hex\n";
}
