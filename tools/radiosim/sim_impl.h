// The simulated radio's state: line, link, receiver, sender, memory. Internal to the
// simulator; radiosim.cpp holds the line and link, sim_commands.cpp the commands.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "tools/radiosim/radiosim.h"
#include "tools/radiosim/sim_frames.h"
#include "tools/radiosim/sim_kxtr.h"
#include "tools/radiosim/sim_memory.h"

namespace sim {
constexpr uint64_t NEVER = UINT64_MAX;
// Profile values brought into range (packet size, rates, sizes).
SimProfile profile_normalized(const SimProfile& p);
}  // namespace sim

struct RadioSim::Impl {
  Impl(const SimProfile& p, const SimFaults& f, const std::string& dir);

  SimProfile profile;
  SimFaults faults;
  std::string state_dir;
  sim::Memory mem;
  bool state_good = true;
  bool load_failed = false;
  std::string state_err;
  SimTraceSink trace;
  SimCounters counters;
  std::vector<SimCommandRecord> commands;

  // Line.
  int rate = 9600;       // the radio's rate
  int pc_rate = 0;       // the PC's, when the line reports it (0: not known)
  int pc_stop_bits = 0;  // the same for its stop bits
  uint64_t last_now = 0;
  std::deque<std::pair<uint64_t, uint8_t>> out;  // bytes with the time they have arrived
  uint64_t wire_free = 0;
  bool hung = false;
  bool silenced = false;
  uint64_t rng = 0;
  long long line_bytes = 0;
  long long radio_bytes = 0;  // bytes the radio has put on the line (for drop/garble-byte)
  long enq_e_left = 0;
  bool losing = false;  // the last byte was lost to a rate mismatch

  // Link.
  bool connected = false;
  bool loader = false;        // flavour of the last handshake
  bool awaiting_can = false;  // application handshake answered, DLE CAN not yet seen
  bool ram_loader_loaded = false, ram_loader_running = false;
  uint32_t ram_loader_address = 0;
  sim::KxtrAsic asic;  // a KXTR radio's ASIC (sim_kxtr.cpp)

  // Receiver.
  sim::FrameParser parser{254};
  uint64_t rx_gap_at = sim::NEVER;
  bool have_last = false;
  uint8_t last_start = 0, last_control = 0;
  bool in_active = false, in_cancelled = false;
  uint8_t in_control_high = 0;
  std::vector<uint8_t> in_msg;
  long good_frames = 0, nak_left = 0, syn_left = 0, late_left = 0;

  // Sender.
  struct OutMessage {
    std::vector<uint8_t> data;
    uint64_t not_before = 0;
  };
  std::deque<OutMessage> outbox;
  enum TxPhase { TX_IDLE, TX_WAIT, TX_PAUSE } tx_phase = TX_IDLE;
  OutMessage tx_msg;
  size_t tx_pos = 0, tx_next = 0;
  bool tx_first = true;
  int tx_attempts = 0;
  uint8_t tx_control = 0;
  std::vector<uint8_t> tx_frame;
  uint64_t tx_frame_end = 0, tx_timer = sim::NEVER;

  // radiosim.cpp: time, line and link.
  uint64_t fix_time(uint64_t now);
  void advance(uint64_t t);
  uint64_t next_timer() const;
  uint64_t byte_ns() const;
  uint64_t emit(const uint8_t* p, size_t n, uint64_t t);
  uint64_t answer(uint8_t code, uint64_t t, bool ack_of_frame = false);
  bool noise(uint8_t& b);
  bool link_idle() const;
  bool rate_answers(int r) const;
  void hang_up_check();
  void receive_byte(uint8_t b, uint64_t t);
  void on_control(uint8_t code, uint64_t t);
  void on_frame(sim::RxEvent& ev, uint64_t t);
  void reset_link();
  void tx_start(uint64_t t);
  void tx_send(uint64_t t);
  void tx_fail(uint64_t t);
  void tx_abort();
  void on_reply(uint8_t code, uint64_t t);
  void note(const std::string& text, uint64_t t);
  void bytes_note(const char* what, const uint8_t* p, size_t n, uint64_t t);
  void save_state(int parts = sim::SAVE_ALL);

  // sim_commands.cpp: one complete command message, acknowledged at time t.
  void command_run(const std::vector<uint8_t>& m, uint64_t t);
  void reply_data(std::vector<uint8_t> data, uint64_t at);
  void reply_status(int key, uint8_t status, std::vector<uint8_t> payload, uint64_t at);
  std::vector<uint8_t> info_payload() const;
  std::vector<uint8_t> status_payload(int length) const;
  std::vector<uint8_t> directory_payload(const uint8_t pattern[4]) const;
  // sim_kxtr.cpp: the ASIC takes the line until its loader runs.
  bool asic_pending() const { return profile.mode == SimMode::KXTR && !asic.running; }
  void asic_receive(uint8_t b, uint64_t t);
  bool ram_boot_pending() const { return profile.mode == SimMode::RAM_BOOT && !ram_loader_running; }
};
