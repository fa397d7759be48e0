// The KXTR radio's ASIC: before its radio answers the link's handshake, the ASIC takes
// a loader over a plain byte exchange at 8 data bits, no parity, 2 stop bits.
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dosfs.h"
#include "radio/link/boot_loader.h"
#include "radio/link/link_loaders.h"
#include "radio/link/link_open.h"

namespace {

constexpr int KXTR_STOP_BITS = 2;
constexpr uint8_t ASIC_PROBE = 0x40;
constexpr int ASIC_HELLO = 'e';
// Bytes from here up are skipped as noise while waiting for the ASIC's first answer.
constexpr int ASIC_NOISE_FROM = 0x80;
constexpr uint32_t EXTRA_BYTE_TICKS = 5;
constexpr uint32_t SETTLE_TICKS = 10;
constexpr uint32_t CLOCK_STEP_TICKS = 1;
constexpr uint32_t DRAIN_TICKS = 40;
constexpr size_t LOAD_CHUNK = 100;
constexpr uint64_t CHUNK_PACE_NS = 36000000;  // at least 36 ms between chunks
constexpr int BOX_WIDTH = 65;

std::string box_line(char left, char right) {
  return "\n  " + std::string(1, left) + std::string(BOX_WIDTH, '\xC4') + right;
}

void send_bytes(Link& link, const uint8_t* data, size_t n) {
  link_write_timed(link, data, n);
}

void send_byte(Link& link, uint8_t b) {
  send_bytes(link, &b, 1);
}

// Sends the low 24 bits, high byte first: 0xFF8000 goes out as FF 80 00.
void send_address(Link& link, uint32_t v) {
  const uint8_t a[3] = {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                        static_cast<uint8_t>(v)};
  send_bytes(link, a, sizeof a);
}

void drain(Link& link) {
  link.port->wait_tx_empty(link_deadline(DRAIN_TICKS));
}

// The ASIC's one-byte answer, or SERIAL_TIMEOUT.
int answer_read(Link& link, const KxtrState& st) {
  // The timeout is the one kxtr_asic_connect stored, so a connect has to come before any command
  // that waits for an answer.
  return link.port->read_byte(link_deadline(st.byte_timeout_ticks));
}

// Records the result next to the current step, so that `st` tells where and how the sequence
// ended.
LinkStatus done(KxtrState& st, LinkStatus r) {
  st.result = r;
  return r;
}

}  // namespace

// Clears the state first. A port that is already open is kept with its present line settings; only
// a newly opened one is set to the slow rate and two stop bits.
LinkStatus kxtr_port_open(Link& link, KxtrState& st) {
  st = KxtrState{};
  st.step = KXTR_COM_INIT;
  if (!link.port) {
    if (link.port_number == 0) return done(st, LINK_PORT_ERROR);
    link.port = serial_open(link.port_number, 4 * link.packet_size, 2 * link.packet_size,
                            static_cast<int>(KXTR_SLOW_BAUD));
    if (!link.port || !link.port->set_line(static_cast<int>(KXTR_SLOW_BAUD), KXTR_STOP_BITS))
      return done(st, LINK_PORT_ERROR);
    link.baud = KXTR_SLOW_BAUD;
  }
  return done(st, LINK_OK);
}

// Sends the probe again after each noise byte until the deadline. The first byte below 0x80
// decides: 'e' connects, and any other ends the attempt at once with KXTR_BAD_ANSWER.
LinkStatus kxtr_asic_connect(Link& link, KxtrState& st, uint32_t timeout_ticks) {
  st.step = KXTR_ASIC_CONNECT;
  st.byte_timeout_ticks = timeout_ticks;
  const uint64_t deadline = link_deadline(timeout_ticks);
  int b = SERIAL_TIMEOUT;
  while (clock_current().monotonic_ns() < deadline) {
    send_byte(link, ASIC_PROBE);
    b = link.port->read_byte(deadline);
    if (b >= 0 && b < ASIC_NOISE_FROM) break;
    // Forgets the noise byte, so that a deadline passing right after it counts as a timeout and
    // not as a wrong answer.
    b = SERIAL_TIMEOUT;
  }
  if (b < 0) return done(st, LINK_TIMEOUT);
  if (b != ASIC_HELLO) return done(st, KXTR_BAD_ANSWER);
  // A second byte may follow the hello. Taking it here keeps it from being read as the answer to
  // the next command; if none comes, 0 is stored.
  const int extra = link.port->read_byte(link_deadline(EXTRA_BYTE_TICKS));
  st.extra = extra >= 0 ? static_cast<uint8_t>(extra) : 0;
  drain(link);
  return done(st, LINK_OK);
}

// Any rate other than the fast one selects the slow one. The command goes out at the old rate, and
// a fresh connect at the new rate shows whether the ASIC followed.
LinkStatus kxtr_baud_set(Link& link, KxtrState& st, uint32_t rate) {
  st.step = KXTR_SET_BAUD;
  st.baud = rate == KXTR_FAST_BAUD ? KXTR_FAST_BAUD : KXTR_SLOW_BAUD;
  link_print(link, "set baud to %ld\n", static_cast<long>(st.baud));
  send_byte(link, 'S');
  send_byte(link, st.baud == KXTR_FAST_BAUD ? '3' : '9');
  link_delay(CLOCK_STEP_TICKS);
  // The command must have left the port before the line changes, or its last bytes would go out at
  // the new rate.
  drain(link);
  if (!link.port->set_line(static_cast<int>(st.baud), KXTR_STOP_BITS))
    return done(st, LINK_PORT_ERROR);
  link.baud = st.baud;
  link_delay(SETTLE_TICKS);
  return kxtr_asic_connect(link, st, st.byte_timeout_ticks);
}

LinkStatus kxtr_loader_load(Link& link, KxtrState& st, std::string_view file, uint32_t start) {
  if (!dosfs_is_file(file)) return done(st, LINK_FILE_NOT_FOUND);
  const int64_t size = dosfs_file_length(file);
  const std::string name(file);
  link_print(link, "                      Loading KXTR ram boot loader");
  link_print(link, "%s", box_line('\xDA', '\xBF').c_str());
  link_print(link, "\n    File name   '%s' (%ld bytes)\n    Starting at  %lX (hex)", name.c_str(),
             static_cast<long>(size), static_cast<unsigned long>(start));
  link_print(link, "%s\n", box_line('\xC0', '\xD9').c_str());
  st.step = KXTR_LOAD_ASIC;
  send_byte(link, '[');
  if (answer_read(link, st) != ']') return done(st, KXTR_BAD_ANSWER);
  DosFile f;
  if (!f.open_read(file) || size < 1) return done(st, LINK_OPEN_FAILED);
  send_address(link, start);
  // The ASIC is sent the length less one: a file of 16 bytes gives 00 00 0F.
  send_address(link, static_cast<uint32_t>(size - 1));
  link_print(link, "Bytes written: 000000");
  std::vector<uint8_t> chunk(LOAD_CHUNK);
  long written = 0;
  while (written < size) {
    const long got = f.read(chunk.data(), chunk.size());
    if (got <= 0) return done(st, LINK_READ_FAILED);
    // The pace is measured from before the send, so the time spent sending counts towards the 36
    // ms and isn't added to it.
    const uint64_t paced = clock_current().monotonic_ns() + CHUNK_PACE_NS;
    send_bytes(link, chunk.data(), static_cast<size_t>(got));
    written += got;
    link_print(link, "\b\b\b\b\b\b%6ld", written);
    drain(link);
    clock_current().sleep_until_ns(paced);
  }
  link_print(link, "\b\b\b\b\b\b%9ld\n", written);
  drain(link);
  st.step = KXTR_READ_ASIC;
  const int verdict = answer_read(link, st);
  // A timeout, a zero and another hello all count as a failed load; any other byte is taken as
  // success.
  if (verdict <= 0 || verdict == ASIC_HELLO) return done(st, KXTR_BAD_CHECKSUM);
  return done(st, LINK_OK);
}

// `start` should be the address the loader was loaded at. The ASIC confirms the 'J' but no answer
// is awaited after the address, so LINK_OK means only that the address was sent.
LinkStatus kxtr_asic_start(Link& link, KxtrState& st, uint32_t start) {
  st.step = KXTR_ASIC_START;
  send_byte(link, 'J');
  if (answer_read(link, st) != 'j') return done(st, KXTR_BAD_ANSWER);
  send_address(link, start);
  drain(link);
  link_delay(SETTLE_TICKS);
  return done(st, LINK_OK);
}

// Only the state is cleared; the link's port stays open for whatever uses the link next.
void kxtr_port_close(Link&, KxtrState& st) {
  st = KxtrState{};
}

// Connects, finds the loader file, loads it at the best rate that works, returns to the slow rate
// and starts it. The file is looked for only once the ASIC has answered, so a silent ASIC is
// reported before a missing loader.
LinkStatus kxtr_loader_start(Link& link, std::string_view loader_dir) {
  if (link.port) {
    link.port->flush_rx();
    link.port->flush_tx();
  }
  KxtrState st;
  LinkStatus s = kxtr_port_open(link, st);
  if (s == LINK_OK) s = kxtr_asic_connect(link, st, KXTR_CONNECT_TICKS);
  if (s != LINK_OK) return s;

  uint32_t start = 0;
  std::string file;
  if (!boot_loader_locate(loader_dir, KXTR_LOADER_CONFIG, true, start, file)) {
    link.pending_status = LINK_NO_LOADER;
    kxtr_port_close(link, st);
    return LINK_NO_LOADER;
  }
  s = kxtr_baud_set(link, st, KXTR_FAST_BAUD);
  // If the ASIC can't be reached at the fast rate, the load goes ahead at the slow one.
  if (s != LINK_OK) s = kxtr_baud_set(link, st, KXTR_SLOW_BAUD);
  if (s == LINK_OK) {
    s = kxtr_loader_load(link, st, file, start);
    if (s != LINK_OK)
      link_print(link, "PC- unable to load %s\n%s\n", file.c_str(), link_status_text(s));
  }
  // Start is sent at the slow rate whichever rate the load used, and the connect inside this call
  // also confirms that the ASIC still answers after the load.
  if (s == LINK_OK) s = kxtr_baud_set(link, st, KXTR_SLOW_BAUD);
  if (s == LINK_OK) s = kxtr_asic_start(link, st, start);
  kxtr_port_close(link, st);
  return s;
}
