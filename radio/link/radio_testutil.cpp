// The simulated-radio rig, the line tap, the scratch drive and the enquiry peer.
#include "radio/link/radio_testutil.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/dosfs.h"
#include "radio/link/link_open.h"

void TapPeer::receive(const uint8_t* data, size_t n, uint64_t now_ns) {
  inner_.receive(data, n, now_ns);
}

void TapPeer::transmit(uint64_t now_ns, std::vector<uint8_t>& out) {
  // Bytes already in out belong to earlier output, so only what inner_ appends from here on is
  // scanned.
  size_t from = out.size();
  inner_.transmit(now_ns, out);
  for (size_t i = from; i < out.size(); ++i) {
    if (esc_after_ack && last_dle_ && out[i] == LINK_ACK) {
      keyboard_push_key(KEY_ESC_WORD);
      esc_after_ack = false;
    }
    // A DLE that follows a DLE clears the flag, so DLE DLE ACK is a doubled DLE and then data, not
    // an acknowledgement. The flag outlives the call, so a pair split over two calls still
    // matches.
    last_dle_ = !last_dle_ && out[i] == LINK_DLE;
  }
}

void TapPeer::line_changed(int baud, int stop_bits, bool dtr, bool rts) {
  if (dtr_log.empty() || dtr_log.back() != dtr) dtr_log.push_back(dtr);
  if (baud_log.empty() || baud_log.back() != baud) baud_log.push_back(baud);
  inner_.line_changed(baud, stop_bits, dtr, rts);
}

// The fake clock goes in first, so the port is opened on simulated time. The link talks to the tap
// and the tap to sim, each by reference, so both must outlive the link.
SimRig::SimRig(const SimProfile& profile, const SimFaults& faults, bool dtr) {
  clock_install(&clock);
  sim = std::make_unique<RadioSim>(profile, faults);
  tap = std::make_unique<TapPeer>(*sim);
  link_open_port(link, serial_line_open(*tap), 256, 0, dtr);
}

// The link closes while its peers and the fake clock still exist; the clock is then uninstalled
// before the member is destroyed.
SimRig::~SimRig() {
  link_close(link);
  clock_install(nullptr);
  while (keyboard_abort_pending()) keyboard_poll();  // keys a test left unused
}

LinkStatus SimRig::connect(uint32_t wanted) {
  return link_connect(link, wanted);
}

ScratchDrive::ScratchDrive() {
  char tmpl[] = "/tmp/link_cmds.XXXXXX";
  const char* made = mkdtemp(tmpl);
  host = made ? made : "/tmp";
  dosfs_map_drive('T', host);
}

ScratchDrive::~ScratchDrive() {
  std::error_code ec;
  std::filesystem::remove_all(host, ec);
}

bool ScratchDrive::write(const std::string& name, const ByteVec& bytes) const {
  return dosfs_write_file(dos(name), bytes);
}

ByteVec ScratchDrive::read(const std::string& name) const {
  ByteVec out;
  dosfs_read_file(dos(name), out);
  return out;
}

bool ScratchDrive::exists(const std::string& name) const {
  return dosfs_exists(dos(name));
}

// Equal seeds give equal bytes, and a shorter pattern is a prefix of a longer one. Bits 16 to 23
// are taken because the low bits of such a generator repeat quickly.
ByteVec pattern_bytes(size_t n, uint32_t seed) {
  ByteVec v(n);
  uint32_t x = seed * 2654435761u + 1;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    v[i] = static_cast<uint8_t>(x >> 16);
  }
  return v;
}

void EnquiryPeer::receive(const uint8_t* data, size_t n, uint64_t now_ns) {
  for (size_t i = 0; i < n; ++i) {
    if (last_dle_ && data[i] == LINK_ENQ) {
      ++enquiries;
      // Assigned, not appended: two enquiries before a transmit count as 2 but get one answer, 1
      // ms after the later one.
      pending_ = answer_;
      due_ = now_ns + 1000000;
    }
    last_dle_ = !last_dle_ && data[i] == LINK_DLE;
  }
}

void EnquiryPeer::transmit(uint64_t now_ns, std::vector<uint8_t>& out) {
  if (now_ns < due_) return;
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
  due_ = UINT64_MAX;
}

// An overdue answer is reported as now, never as a past time: due at 5 and asked at 8 gives 8.
uint64_t EnquiryPeer::next_output_ns(uint64_t now_ns) {
  return due_ == UINT64_MAX ? UINT64_MAX : std::max(now_ns, due_);
}
