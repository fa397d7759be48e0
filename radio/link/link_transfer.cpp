// Sending a header and a file or block in chunks; receiving a reply into a file or a
// buffer; progress; the identity prefix.
#include "radio/link/link_transfer.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "radio/link/radio_commands.h"

namespace {

// Reads up to n bytes of the data to send; the count read, or -1 on an error.
using ChunkReader = std::function<long(uint8_t* out, size_t n)>;

void packet_counter(Link& link, const char*, void*) {
  ++link.progress.packets;
  link_print(link, "\r %4d", link.progress.packets);
}

void console_text(Link& link, const char* text, void*) {
  link_print(link, "%s", text);
}

void ring_empty(LinkTransfer& t) {
  t.read = 0;
  t.write = 0;
  t.count = 0;
}

bool message_complete(const LinkTransfer& rx) {
  return rx.state == LINK_RX_DONE || rx.state == LINK_RX_SINGLE_DONE;
}

// An abort ends the receive but is not a complete message, so the receive loops stop without
// draining the ring for it.
bool receive_finished(const LinkTransfer& rx) {
  return message_complete(rx) || rx.state == LINK_RX_ABORTED;
}

// The whole message: the header and `total` bytes from read, chunk after chunk. A
// cancel is sent on as DLE EOT; then, when await_status is set, the radio's status is
// the result (62 when it does not come), otherwise 62.
LinkStatus send_chunks(Link& link, uint8_t address, const uint8_t* header, size_t header_length,
                       uint64_t total, const ChunkReader& read, bool own_progress,
                       bool await_status) {
  LinkTransfer& tx = link.tx;
  const size_t ring = tx.size;  // a chunk is one ring: 5120 bytes, 4096 in the 3.0 edition
  if (header_length > ring) return LINK_TRANSMIT_ERROR;
  size_t chunk;
  // The header shares the first ring with the data. With a ring of 5120, a header of 8 and 12000
  // data bytes, the chunks are 5112, 5120 and 1768, sent as first-more, later-more and later-last.
  if (header_length + total > ring) {
    chunk = ring - header_length;
    tx.state = LINK_TX_FIRST_MORE;
  } else {
    chunk = static_cast<size_t>(total);
    tx.state = LINK_TX_FIRST_LAST;
  }
  link_ring_put(tx, header, header_length);

  std::vector<uint8_t> buf(ring);
  uint64_t sent = 0;
  LinkStatus r = LINK_OK;
  for (;;) {
    // A chunk of 0 sends the header alone: either there is no data, or the header fills the ring
    // and the data starts with the next chunk.
    long got = chunk ? read(buf.data(), chunk) : 0;
    // A short read counts as a failure, because the chunk sizes were worked out from the total.
    if (got < 0 || static_cast<size_t>(got) != chunk) {
      r = LINK_READ_FAILED;
      break;
    }
    link_ring_put(tx, buf.data(), chunk);
    link.progress.transferred += static_cast<uint32_t>(chunk);
    sent += chunk;
    tx.read = 0;
    r = link_send_message(link, tx, address);
    if (r == LINK_OK) {
      // The header is left out of the percentage: 5112 of 12000 prints 42. The test on total
      // prevents a division by zero for a message without data.
      if (own_progress && total != 0)
        link_print(link, "  %d \r", static_cast<int>(sent * 100 / total));
      // The next chunk may be as large as the ring, so it must start from an empty one.
      ring_empty(tx);
      uint64_t rest = total - sent;
      // After the last chunk this gives a chunk of 0, which is not sent because the loop ends
      // below.
      if (rest <= ring) {
        chunk = static_cast<size_t>(rest);
        tx.state = LINK_TX_LATER_LAST;
      } else {
        chunk = ring;
        tx.state = LINK_TX_LATER_MORE;
      }
    } else if (r == LINK_CANCELED) {
      tx.state = LINK_TX_CANCEL;
      link_send_message(link, tx, address);  // DLE EOT
      if (await_status) {
        r = link_reply_wait(link, RADIO_REPLY_TICKS);
        if (r == LINK_TIMEOUT) r = LINK_ABORTED;
      } else {
        r = LINK_ABORTED;
      }
    }
    if (sent >= total || r != LINK_OK) break;
  }
  return r;
}

}  // namespace

void link_progress_start(Link& link, int direction, LinkProgressFn fn, void* context) {
  // This also wipes expected_total, so the senders set it after this call.
  link.progress = LinkProgress{};
  if (!fn) {
    if (direction == LINK_DIRECTION_RECEIVE) {
      link_print(link, "         - packets received");
      fn = packet_counter;
    } else {
      if (link_is_v3(link))
        link_print(link, "\n           %% Transmitted\r");
      else
        link_print(link, "         %% Transmitted       \r");
      fn = console_text;
    }
    // The caller's context belongs to the caller's callback; the built-in ones do not use it.
    context = nullptr;
  }
  link_progress_set(link, fn, context);
}

LinkStatus code_file_identity_io(Link& link, DosFile& file, int64_t* size) {
  uint8_t mode = link.identity_prefix;
  // Cleared before any file access, so a failed write or read does not leave the mode to act on a
  // later file.
  link.identity_prefix = LINK_PREFIX_OFF;
  if (mode == LINK_PREFIX_WRITE) {
    if (!file.write(radio_serial_bytes(link.radio), LINK_PREFIX_SIZE)) return LINK_WRITE_FAILED;
  } else if (mode == LINK_PREFIX_SKIP && size) {
    uint8_t skip[LINK_PREFIX_SIZE];
    // Reading moves the file position past the prefix, so this must come before the first chunk. A
    // length of 1000 becomes 994, and one below 6 becomes 0 rather than negative.
    if (file.read(skip, sizeof skip) > 0)
      *size = std::max<int64_t>(0, *size - static_cast<int64_t>(LINK_PREFIX_SIZE));
  }
  return LINK_OK;
}

LinkStatus link_send_file(Link& link, uint8_t address, std::string_view path, const uint8_t* header,
                          size_t header_length, LinkProgressFn fn, void* context) {
  link_transfer_reset(link, link.tx);
  link_progress_start(link, LINK_DIRECTION_SEND, fn, context);
  DosFile file;
  if (!file.open_read(path)) return LINK_OPEN_FAILED;
  int64_t total = file.length();
  if (total < 0) return LINK_READ_FAILED;
  code_file_identity_io(link, file, &total);
  // Set after the prefix has been taken off, so the expected total matches the bytes that go out.
  link.progress.expected_total = static_cast<uint32_t>(total);
  ChunkReader read = [&file](uint8_t* out, size_t n) -> long {
    size_t done = 0;
    // A read may return less than was asked for, so it is repeated until the chunk is full. At the
    // end of the file the smaller count goes back, and send_chunks turns it into a read failure.
    while (done < n) {
      long got = file.read(out + done, n - done);
      if (got <= 0) return got < 0 ? -1 : static_cast<long>(done);
      done += static_cast<size_t>(got);
    }
    return static_cast<long>(done);
  };
  // The percentage is printed only when the caller gave no callback. The last argument makes a
  // cancelled file transfer wait for the radio's status.
  LinkStatus r = send_chunks(link, address, header, header_length, static_cast<uint64_t>(total),
                             read, fn == nullptr, true);
  // Runs after failures too, so no unsent bytes stay in the ring for the next message.
  link_transfer_reset(link, link.tx);
  return r;
}

// Works like link_send_file with a memory reader in place of the file. The identity-prefix mode is
// not consulted, so a pending one stays set for a later file. The data is read chunk by chunk
// during the call and must stay unchanged until it returns.
LinkStatus link_send_buffer(Link& link, uint8_t address, const uint8_t* header,
                            size_t header_length, const uint8_t* data, size_t length,
                            LinkProgressFn fn, void* context) {
  link_transfer_reset(link, link.tx);
  link_progress_start(link, LINK_DIRECTION_SEND, fn, context);
  link.progress.expected_total = static_cast<uint32_t>(length);
  size_t at = 0;
  ChunkReader read = [&](uint8_t* out, size_t n) -> long {
    // The position is kept between calls, so each chunk carries on where the last one stopped.
    size_t take = std::min(n, length - at);
    std::copy(data + at, data + at + take, out);
    at += take;
    return static_cast<long>(take);
  };
  LinkStatus r =
      send_chunks(link, address, header, header_length, length, read, fn == nullptr, false);
  link_transfer_reset(link, link.tx);
  return r;
}

LinkStatus link_receive_file(Link& link, DosFile& file, LinkProgressFn fn, void* context) {
  LinkTransfer& rx = link.rx;
  // A failed prefix write skips the receive loop, but the file is still committed below and the
  // failure reported.
  bool write_failed = code_file_identity_io(link, file, nullptr) != LINK_OK;
  link_progress_start(link, LINK_DIRECTION_RECEIVE, fn, context);
  int r = LINK_TIMEOUT;
  std::vector<uint8_t> buf(rx.size);
  while (!write_failed) {
    r = link_receive(link, link.address, link.receive_wait_ticks);
    // A timeout leaves before the drain: bytes still in the ring do not reach the file, and the
    // reset at the end drops them.
    if (r == LINK_TIMEOUT) break;
    // LINK_SYN means that the message goes on: the ring is emptied into the file and link_receive
    // is called again. A completed message is drained the same way, but then ends the loop.
    if (r == LINK_SYN || message_complete(rx)) {
      size_t n = link_ring_get(rx, buf.data(), rx.count);
      if (!file.write(buf.data(), n)) write_failed = true;
      ring_empty(rx);
    }
    if (receive_finished(rx) || r != LINK_SYN) break;
  }
  // Committed after a timeout or an abort as well, so what has arrived stays in the file; a
  // failing commit turns into a write failure.
  if (!file.commit()) write_failed = true;

  LinkStatus result = LINK_OK;
  // An abort takes precedence over a write failure, and a write failure over a timeout. The state
  // is read before the reset below.
  if (rx.state == LINK_RX_ABORTED)
    result = LINK_ABORTED;
  else if (write_failed)
    result = LINK_WRITE_FAILED;
  else if (r == LINK_TIMEOUT)
    result = LINK_TIMEOUT;  // no message completed: never an empty success
  link_transfer_reset(link, rx);
  return result;
}

LinkStatus link_receive_buffer(Link& link, uint8_t* buffer, size_t& size, LinkProgressFn fn,
                               void* context) {
  LinkTransfer& rx = link.rx;
  // size carries the capacity in and the count out, so the capacity has to be saved before size is
  // zeroed.
  size_t capacity = size;
  size = 0;
  link_progress_start(link, LINK_DIRECTION_RECEIVE, fn, context);
  int r = LINK_TIMEOUT;
  bool overflow = false;
  for (;;) {
    r = link_receive(link, link.address, link.receive_wait_ticks);
    if (r == LINK_TIMEOUT) break;
    if (r == LINK_SYN || message_complete(rx)) {
      size_t n = rx.count;
      // With a capacity of 6000 and drains of 5120 and 2000 bytes, the second takes 880 and the
      // receive is aborted with size at 6000. A reply that fits exactly is no overflow, since take
      // then equals n.
      size_t take = std::min(n, capacity - size);
      size += link_ring_get(rx, buffer + size, take);
      ring_empty(rx);
      if (take < n) {
        rx.state = LINK_RX_ABORTED;  // the buffer is full: the rest is refused
        overflow = true;
      }
    }
    if (receive_finished(rx) || r != LINK_SYN) break;
  }
  LinkStatus result = LINK_OK;
  if (overflow || rx.state == LINK_RX_ABORTED)
    result = LINK_ABORTED;
  else if (r == LINK_TIMEOUT)
    result = LINK_TIMEOUT;
  link_transfer_reset(link, rx);
  return result;
}

LinkStatus link_command_to_file(Link& link, std::string_view path, const uint8_t* cmd, size_t n,
                                LinkProgressFn fn, void* context) {
  link.progress = LinkProgress{};
  // The receive side is cleared before the command goes out, so the ring holds nothing from an
  // earlier reply when the new one starts.
  link_transfer_reset(link, link.rx);
  DosFile file;
  // The file is opened before the command is sent, so the radio is not asked for a reply that has
  // nowhere to go.
  if (!file.open_replace(path)) return LINK_OPEN_FAILED;
  if (n != 0) {
    LinkStatus s = link_send_command(link, link.address, cmd, n);
    if (s != LINK_OK) {
      file.commit();  // the (empty) file stays, as after any failed read
      return s;
    }
  }
  return link_receive_file(link, file, fn, context);
}
