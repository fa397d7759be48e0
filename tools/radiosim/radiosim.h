// The simulated radio: the radio's side of the serial link as a state machine, bytes in
// and bytes out on a time line given by the caller (a FakeClock in tests, the monotonic
// clock in the radiosim program). It answers the handshake, the baud change, the
// information and status blocks, flash and EEPROM storage, the EEPROM table chain, radio
// code and the loaders, keeps its memory in a state directory when given one, and can be
// told to misbehave (SimFaults).
//
// It writes its own framing and protocol state from the radio's point of view and shares
// nothing with the PC side of the link but the CRC routine, so that a fault in the PC's
// frame code cannot hide itself.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial_line.h"

// What the radio runs when it is switched on.
enum class SimMode {
  APPLICATION,  // its application code (a ROM-6 radio speaks the loader protocol even so)
  LOADER,       // its resident loader alone: starts without application code
  RAM_BOOT,     // needs a RAM boot loader downloaded and started before it can be programmed
  KXTR,         // a KXTR radio: its ASIC answers until a loader is loaded into it and started
                // (see sim_kxtr.h); then it runs its application code
};

// The radio: identity, hardware and link behaviour.
struct SimProfile {
  std::string name = "qvr2";
  SimMode mode = SimMode::APPLICATION;
  uint8_t radio_type = 'E';     // status byte 31: 'D', 'E', 'F', 'P', 0x60, 0x61
  uint8_t rom_generation = 8;   // 6 or 8; 6 answers the handshake as the loader does
  uint8_t family = 1;           // board family: 1 QVR, 2 Taven
  uint8_t band_split = 14;      // identity byte 6
  uint8_t flash_size_code = 4;  // identity byte 8, units of 64 KiB (0 = invalid size)
  uint32_t eeprom_size = 2048;  // bytes
  uint8_t ram_size_code = 1;    // identity byte 7
  std::array<uint8_t, 6> serial = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB};
  uint16_t flash_id = 0x00B4;  // information word 0
  uint16_t rom_group = 3;      // information word 1
  uint8_t rom_version = 4;     // identity byte 0 (0 would ask for a RAM boot loader)
  uint8_t icp_group = 1;       // identity byte 2
  uint8_t icp_version = 2;     // identity byte 3
  uint8_t icp_revision = 3;    // identity byte 4 while application code is present
  uint8_t control_board = 1;   // identity byte 9
  // The radio code the factory memory holds (a synthetic image of code_size bytes).
  uint8_t code_type = 'E';
  uint8_t code_group = 13;
  uint8_t code_version = 3;
  uint8_t code_revision = 50;
  uint32_t code_size = 0x8000;
  bool adi_block = false;     // the factory flash holds an ADI/DSP code block
  bool dsp_block = false;     // the factory flash holds a "DSP1" block (Kolib line)
  bool blank_eeprom = false;  // factory EEPROM all 0xFF instead of a tracking record
  int64_t free_flash = -1;    // factory flash: a gap behind the code and blocks leaves
                              // exactly this many bytes free (-1: no gap)
  // Link.
  uint8_t max_rate_index = 6;  // capability reply: highest baud-table index
  std::vector<int> answer_rates = {9600, 19200, 38400};  // rates the handshake is answered at
  int packet_size = 256;                  // the frames the radio sends are at most this long
  int status_length = 58;                 // data bytes of the status reply (33, 40, 58, ...)
  bool pace = true;                       // output paced at the wire rate (10 bit times a byte)
  uint64_t turnaround_ns = 1000000;       // between a frame's end and the radio's answer
  uint64_t program_delay_ns = 200000000;  // flash programming time before a code write's status
  // The 3.0 link, as the radios MAINT30 serves speak it: the radio waits 4 ticks (not 8)
  // for the PC's answer to each of its frames, a gap inside a PC frame ends the frame
  // without an answer (no SYN), and the status reply is the short form (set with it).
  bool link30 = false;
};

// Misbehaviour on request. Counts are 1-based; 0 (or -1 where noted) means off.
struct SimFaults {
  bool silent = false;                  // never sends anything
  long silent_after_frames = -1;        // answers this many frames, then nothing more
  long corrupt_crc_frame = 0;           // the Nth frame the radio sends goes out with a bad CRC
  double drop_rate = 0.0;               // each byte on the line, either way, lost with this chance
  double garble_rate = 0.0;             // each byte on the line changed with this chance
  uint64_t seed = 1;                    // for drop and garble
  std::vector<long long> drop_bytes;    // these bytes the radio sends (1-based, repeats
  std::vector<long long> garble_bytes;  // counted) are lost / changed (XOR 0x5A) on the line
  long enq_e_count = 0;                 // the first N enquiries are answered 'e' alone
  uint64_t late_ack_ns = 0;             // frame acknowledgements held back this long
  long late_ack_count = 0;              // ... for this many of them (0 = all)
  uint64_t reply_delay_ns = 0;          // extra wait before every reply message
  long nak_count = 0;                   // the first N good frames are answered NAK
  long syn_count = 0;                   // the first N good frames are answered SYN
  long can_frame = 0;                   // the Nth good frame is answered CAN
  long long hangup_after_bytes = -1;    // hangs up once this many bytes crossed the line
  std::map<int, int> reply_length;      // command key -> data bytes after the status byte
  std::map<int, int> forced_status;     // command key -> answer this status, do nothing
  bool eeprom_read_only = false;        // EEPROM writes are answered 10 but change nothing
};

// Command keys name a command in SimFaults and in the command record: the command byte,
// and for the information command 0x02 its sub-command.
constexpr int SIM_KEY_CAPABILITY = 0x200;
constexpr int SIM_KEY_INFO = 0x201;
constexpr int SIM_KEY_FLAGS = 0x202;
constexpr int SIM_KEY_STATUS = 0x1B;
constexpr int SIM_KEY_DIRECTORY = 0x1C;
constexpr int SIM_KEY_DESCRIPTOR = 0x30;
// "info", "capability", "flags", "status", "directory", "descriptor", "eeprom-read", ...
// or a hexadecimal command byte ("1b", "0x1b", "0201"). -1 when unknown.
int sim_command_key_parse(std::string_view text);

// Named profiles: qvr2, qvr1, qvrs, taven, kolib, rom6. False for an unknown name.
bool sim_profile_named(std::string_view name, SimProfile& out);

struct SimCodeIdentity {
  bool present = false;
  uint8_t type = 0, group = 0, version = 0, revision = 0;  // code bytes 4..7
};

struct SimFlashBlock {
  uint32_t offset = 0;            // in the flash
  uint32_t reserved = 0;          // bytes it takes
  std::array<uint8_t, 4> name{};  // FF FF FF FF for a gap
  bool live = false;              // false: a gap (skipped, or a block replaced by a newer one)
  std::vector<uint8_t> data;
};

struct SimCounters {
  long frames_received = 0;  // complete frames, good or bad
  long frames_sent = 0;      // transmissions, repeats included
  long crc_errors = 0;       // frames received with a bad CRC
  long acks_sent = 0, naks_sent = 0, syns_sent = 0, cans_sent = 0;
  long repeats_received = 0;  // frames that repeated the last one accepted
  long retransmissions = 0;   // frames the radio sent again
  long messages_received = 0, messages_sent = 0, messages_abandoned = 0;
  long handshakes = 0;
  long protocol_errors = 0;  // frames and sequences against the protocol (see README)
  long line_errors = 0;      // bytes lost because the PC's rate differed from the radio's
  long long bytes_received = 0, bytes_sent = 0;
  long run_code = 0;  // run-code commands received
};

// One command message the radio acted on, in order.
struct SimCommandRecord {
  int key = 0;        // see the command keys
  size_t length = 0;  // message bytes
  int status = -1;    // first byte of the first reply message, -1 when none was sent
};

using SimTraceSink = std::function<void(const std::string& line)>;

class RadioSim : public LinePeer {
 public:
  // state_dir empty: the memory lives only in this object. Otherwise it is loaded from
  // the directory (created with factory contents when it holds none) and written back
  // after every change.
  explicit RadioSim(const SimProfile& profile, const SimFaults& faults = {},
                    const std::string& state_dir = {});
  ~RadioSim() override;
  RadioSim(const RadioSim&) = delete;
  RadioSim& operator=(const RadioSim&) = delete;

  // LinePeer.
  void receive(const uint8_t* data, size_t n, uint64_t now_ns) override;
  void transmit(uint64_t now_ns, std::vector<uint8_t>& out) override;
  uint64_t next_output_ns(uint64_t now_ns) override;
  void line_changed(int baud, int stop_bits, bool dtr, bool rts) override;
  bool hung_up() override;

  void set_trace(SimTraceSink sink);

  // The state directory: false when it could not be read or written (see state_error).
  bool state_ok() const;
  const std::string& state_error() const;
  bool save();

  // Memory.
  const std::vector<uint8_t>& eeprom() const;
  std::vector<uint8_t> flash_personality() const;  // the live personality block, or empty
  std::vector<uint8_t> flash_block(std::string_view name) const;  // latest live block
  std::vector<SimFlashBlock> flash_blocks() const;
  const std::vector<uint8_t>& code() const;  // empty: no application code
  SimCodeIdentity code_identity() const;
  uint32_t flash_base() const;  // next free flash offset
  uint32_t flash_capacity() const;
  // Test set-up: change memory directly (saved like any other change).
  void eeprom_store(uint16_t address, const std::vector<uint8_t>& bytes);
  void flash_block_store(const std::vector<uint8_t>& bytes);
  void code_store(const std::vector<uint8_t>& bytes);

  // Link.
  int rate() const;              // the radio's current line rate
  bool loader_protocol() const;  // the flavour of the last handshake
  bool connected() const;        // a handshake was answered and not ended since
  bool asic_running() const;     // KXTR: the loader was loaded into the ASIC and started
  const SimCounters& counters() const;
  const std::vector<SimCommandRecord>& commands() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};
