// The simulated radio: construction, its state directory, tracing and the public face
// of RadioSim. The line and receiver are in sim_link.cpp, the sender in sim_sender.cpp,
// the commands in sim_commands.cpp.
#include "tools/radiosim/radiosim.h"

#include <algorithm>
#include <cstdio>

#include "tools/radiosim/sim_impl.h"

using namespace sim;

// Sets up the simulated radio's memory and link state, and carries the public calls through to it.
// receive, transmit and next_output_ns share one pattern: they pass the caller's time through
// fix_time, bring the state machine up to it with advance, and only then handle bytes. Answers
// wait in a queue of due times and bytes until transmit hands them over. Direct changes to memory
// go through save_state, which writes them to the state directory if there is one.
RadioSim::Impl::Impl(const SimProfile& p, const SimFaults& f, const std::string& dir)
    : profile(profile_normalized(p)), faults(f), state_dir(dir) {
  rng = faults.seed;
  silenced = faults.silent;
  nak_left = faults.nak_count;
  syn_left = faults.syn_count;
  late_left = faults.late_ack_count;
  enq_e_left = faults.enq_e_count;
  // Starts at 9600 when the radio answers there, otherwise at the first listed rate: {19200,
  // 38400} starts at 19200.
  rate = rate_answers(9600) ? 9600 : profile.answer_rates.front();
  bool found = false;
  // An empty state_dir skips the load and leaves found false, which leads to factory memory below.
  if (!state_dir.empty() && !store_load(state_dir, mem, found, state_err)) {
    state_good = false;
    load_failed = true;  // a damaged directory is left as it is
    // The load may have set this before it failed. Clearing it gives the object factory memory to
    // run on, while load_failed keeps save_state from writing that over the directory.
    found = false;
  }
  if (!found) {
    mem.factory(profile);
  } else {
    // Capacity follows the profile, not the stored state: code 4 gives 4 * 65536 = 262144 bytes,
    // and code 0 falls back to the same size.
    mem.capacity = profile.flash_size_code ? profile.flash_size_code * 65536u : 262144u;
    // A stored EEPROM of another size is cut, or extended with 0xFF.
    mem.eeprom.resize(profile.eeprom_size, 0xFF);
    if (profile.mode == SimMode::LOADER && !mem.code.empty()) {
      mem.flash_erase();  // the loader runs alone: as after an interrupted code download
      save_state(SAVE_CODE | SAVE_FLASH);
    }
  }
  // Writes the factory contents at once when the directory held none; a loaded state is not
  // written back here.
  if (state_good && !found) save_state();
}

// parts is a mask of SAVE_ bits, so a change can write just what it touched. A failed write is
// recorded and traced, and the radio runs on from memory.
void RadioSim::Impl::save_state(int parts) {
  if (state_dir.empty() || load_failed) return;
  std::string err;
  if (!store_save(state_dir, mem, parts, err)) {
    state_good = false;
    state_err = err;
    note("state not saved: " + err, last_now);
  }
}

// ---- tracing ------------------------------------------------------------------------------

void RadioSim::Impl::note(const std::string& text, uint64_t t) {
  if (!trace) return;
  char stamp[40];
  // Nanoseconds become seconds and microseconds, the rest cut off: 1234567890 gives "1.234567".
  std::snprintf(stamp, sizeof stamp, "%llu.%06llu ",
                static_cast<unsigned long long>(t / 1000000000),
                static_cast<unsigned long long>(t % 1000000000 / 1000));
  trace(stamp + text);
}

void RadioSim::Impl::bytes_note(const char* what, const uint8_t* p, size_t n, uint64_t t) {
  if (!trace || n == 0) return;
  std::string s = what;
  // Room for a space, two digits and the NUL.
  char b[4];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(b, sizeof b, " %02X", p[i]);
    s += b;
  }
  note(s, t);
}

// ---- RadioSim ---------------------------------------------------------------------------------

RadioSim::RadioSim(const SimProfile& profile, const SimFaults& faults, const std::string& state_dir)
    : impl_(std::make_unique<Impl>(profile, faults, state_dir)) {}

// Defined here, where Impl is complete, because unique_ptr cannot delete the type the header only
// declares.
RadioSim::~RadioSim() = default;

void RadioSim::receive(const uint8_t* data, size_t n, uint64_t now_ns) {
  Impl& s = *impl_;
  uint64_t t = s.fix_time(now_ns);
  s.advance(t);
  s.hang_up_check();
  if (s.hung) return;
  // Traces the whole chunk, even if the radio hangs up partway through it.
  s.bytes_note("pc>   ", data, n, t);
  for (size_t i = 0; i < n && !s.hung; ++i) {
    s.receive_byte(data[i], t);
    // Checked after each byte, so a hang-up can fall inside a chunk and the rest is dropped.
    s.hang_up_check();
  }
}

void RadioSim::transmit(uint64_t now_ns, std::vector<uint8_t>& out) {
  Impl& s = *impl_;
  uint64_t t = s.fix_time(now_ns);
  s.advance(t);
  s.hang_up_check();
  // Stops at the first byte not yet due: with due times 10, 20 and 30, a call at 20 delivers two.
  // Bytes are appended to out, which the caller clears.
  while (!s.hung && !s.out.empty() && s.out.front().first <= t) {
    out.push_back(s.out.front().second);
    s.out.pop_front();
    ++s.counters.bytes_sent;
    ++s.line_bytes;
    s.hang_up_check();
  }
}

// Not a mere query: it advances the radio too. An overdue byte gives the present time rather than
// a past one, and UINT64_MAX means hung up. With no byte queued the answer is the next timer, so a
// wake-up may bring no output.
uint64_t RadioSim::next_output_ns(uint64_t now_ns) {
  Impl& s = *impl_;
  uint64_t t = s.fix_time(now_ns);
  s.advance(t);
  if (s.hung) return UINT64_MAX;
  if (!s.out.empty()) return std::max(t, s.out.front().first);
  return s.next_timer();
}

void RadioSim::line_changed(int baud, int stop_bits, bool dtr, bool rts) {
  Impl& s = *impl_;
  // Must compare before pc_rate is replaced below. A change of stop bits, DTR or RTS alone is not
  // traced.
  if (baud != s.pc_rate) {
    s.note("PC line " + std::to_string(baud) + " baud, " + std::to_string(stop_bits) +
               " stop bits, DTR " + (dtr ? "on" : "off") + ", RTS " + (rts ? "on" : "off"),
           s.last_now);
  }
  s.pc_rate = baud;
  s.pc_stop_bits = stop_bits;
}

bool RadioSim::hung_up() {
  return impl_->hung;
}
// Set after construction, so a save that fails in the constructor shows only through state_ok and
// state_error.
void RadioSim::set_trace(SimTraceSink sink) {
  impl_->trace = std::move(sink);
}
bool RadioSim::state_ok() const {
  return impl_->state_good;
}
const std::string& RadioSim::state_error() const {
  return impl_->state_err;
}

// Without a directory there is nothing to fail. After a failed load this returns false and writes
// nothing.
bool RadioSim::save() {
  if (impl_->state_dir.empty()) return true;
  impl_->save_state();
  return impl_->state_good;
}

const std::vector<uint8_t>& RadioSim::eeprom() const {
  return impl_->mem.eeprom;
}

std::vector<uint8_t> RadioSim::flash_personality() const {
  const SimFlashBlock* b = impl_->mem.block_named(PERSONALITY_NAME);
  return b ? b->data : std::vector<uint8_t>{};
}

std::vector<uint8_t> RadioSim::flash_block(std::string_view name) const {
  if (name == "PERS") return flash_personality();
  uint8_t pattern[4] = {0, 0, 0, 0};
  // Names longer than four characters are cut, shorter ones filled with zero bytes.
  for (size_t i = 0; i < 4 && i < name.size(); ++i) pattern[i] = static_cast<uint8_t>(name[i]);
  const SimFlashBlock* b = impl_->mem.block_find(pattern);
  return b ? b->data : std::vector<uint8_t>{};
}

std::vector<SimFlashBlock> RadioSim::flash_blocks() const {
  return impl_->mem.blocks;
}
const std::vector<uint8_t>& RadioSim::code() const {
  return impl_->mem.code;
}

SimCodeIdentity RadioSim::code_identity() const {
  SimCodeIdentity id;
  const std::vector<uint8_t>& c = impl_->mem.code;
  // Bytes 4 to 7 are read below, so shorter code counts as not present.
  if (c.size() < 8) return id;
  id.present = true;
  id.type = c[4];
  id.group = c[5];
  id.version = c[6];
  id.revision = c[7];
  return id;
}

uint32_t RadioSim::flash_base() const {
  return impl_->mem.base;
}
uint32_t RadioSim::flash_capacity() const {
  return impl_->mem.capacity;
}

void RadioSim::eeprom_store(uint16_t address, const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t>& e = impl_->mem.eeprom;
  // Bytes past the end are dropped: four bytes at 2046 in a 2048-byte EEPROM store two.
  for (size_t i = 0; i < bytes.size() && address + i < e.size(); ++i) e[address + i] = bytes[i];
  impl_->save_state(SAVE_EEPROM);
}

void RadioSim::flash_block_store(const std::vector<uint8_t>& bytes) {
  impl_->mem.flash_write(bytes, static_cast<uint32_t>(bytes.size()));
  impl_->save_state(SAVE_FLASH);
}

void RadioSim::code_store(const std::vector<uint8_t>& bytes) {
  impl_->mem.code_set(bytes);
  impl_->save_state(SAVE_CODE | SAVE_FLASH);
}

int RadioSim::rate() const {
  return impl_->rate;
}
bool RadioSim::loader_protocol() const {
  return impl_->loader;
}
bool RadioSim::connected() const {
  return impl_->connected;
}
bool RadioSim::asic_running() const {
  return impl_->asic.running;
}
// The reference follows the running counters; copy the struct to compare before and after.
const SimCounters& RadioSim::counters() const {
  return impl_->counters;
}
const std::vector<SimCommandRecord>& RadioSim::commands() const {
  return impl_->commands;
}
