// The 3.0 link's file send: the header and the file as one message through the current
// packet engine, in chunks of 4096 bytes (the 3.0 transmit ring).
#include <vector>

#include "maint/link30.h"
#include "platform/dosfs.h"
#include "radio/link/link_transfer.h"
#include "radio/link/radio_commands.h"

namespace {

// The text is printed through "%s", so that a percent sign in it is not taken for a format.
void console_text(Link& link, const char* text, void*) { link_print(link, "%s", text); }

// A count below n means that the file ended early, which send_chunks_v3 treats as a failed read.
long read_full(DosFile& file, uint8_t* out, size_t n) {
  size_t done = 0;
  while (done < n) {
    long got = file.read(out + done, n - done);
    if (got <= 0) return got < 0 ? -1 : static_cast<long>(done);
    done += static_cast<size_t>(got);
  }
  return static_cast<long>(done);
}

// Sends the message chunk by chunk; the transmit record is left reset.
LinkStatus send_chunks_v3(Link30& l, DosFile& file, uint64_t total, const uint8_t* header,
                          size_t header_length, bool own_progress);

}  // namespace

LinkStatus link_send_file_v3(Link30& l, std::string_view path, const uint8_t* header,
                             size_t header_length, LinkProgressFn fn, void* context) {
  Link& link = l.link;
  DosFile file;
  if (!file.open_read(path)) return LINK_OPEN_FAILED;
  const int64_t length = file.length();
  // The header must fit into the first chunk, because send_chunks_v3 subtracts its length from the
  // chunk size and the unsigned result would wrap.
  if (length < 0 || header_length > LINK30_CHUNK_SIZE) return LINK_READ_FAILED;
  const uint64_t total = static_cast<uint64_t>(length);
  // Counts the file's bytes only; the header is in neither the total nor the progress.
  l.send_total = static_cast<uint32_t>(total);
  l.send_done = 0;
  const bool own_progress = fn == nullptr;
  link.progress = LinkProgress{};
  // The return without a new line lets each later percentage overwrite the blanks before the sign.
  if (own_progress) link_print(link, "\n           %% Transmitted\r");
  link_progress_set(link, own_progress ? console_text : fn, own_progress ? nullptr : context);

  link_transfer_reset(link, link.tx);
  LinkStatus r = send_chunks_v3(l, file, total, header, header_length, own_progress);
  // Done here and not in send_chunks_v3, which returns from several places; so a failed or
  // canceled send also leaves the record reset.
  link_transfer_reset(link, link.tx);
  return r;
}

namespace {

LinkStatus send_chunks_v3(Link30& l, DosFile& file, uint64_t total, const uint8_t* header,
                          size_t header_length, bool own_progress) {
  Link& link = l.link;
  LinkTransfer& tx = link.tx;
  size_t chunk;
  // With a 5-byte header a file of 4091 bytes still goes as one message. One of 5000 is split into
  // 4091, which fill the first chunk with the header, and 909.
  if (header_length + total > LINK30_CHUNK_SIZE) {
    chunk = LINK30_CHUNK_SIZE - header_length;
    tx.state = LINK_TX_FIRST_MORE;
  } else {
    chunk = static_cast<size_t>(total);
    tx.state = LINK_TX_FIRST_LAST;
  }
  // Put into the ring once, ahead of the loop, so only the first message carries the header.
  link_ring_put(tx, header, header_length);
  std::vector<uint8_t> buf(LINK30_CHUNK_SIZE);
  uint64_t sent = 0;
  for (;;) {
    // An empty file has a chunk of 0: nothing is read and the header goes out alone.
    long got = chunk ? read_full(file, buf.data(), chunk) : 0;
    if (got < 0 || static_cast<size_t>(got) != chunk) return LINK_READ_FAILED;
    link_ring_put(tx, buf.data(), chunk);
    sent += chunk;
    l.send_done = static_cast<uint32_t>(sent);
    link.progress.transferred = static_cast<uint32_t>(sent);
    tx.read = 0;
    LinkStatus r = link_send_message(link, tx, link.address);
    // After a cancel the radio is told and may still answer; its answer is returned, and silence
    // becomes LINK_ABORTED.
    if (r == LINK_CANCELED) {
      tx.state = LINK_TX_CANCEL;
      link_send_message(link, tx, link.address);  // DLE EOT
      r = link_reply_wait(link, LINK30_REPLY_TICKS);
      return r == LINK_TIMEOUT ? LINK_ABORTED : r;
    }
    if (r != LINK_OK) return r;
    // The test of total avoids a division by zero for an empty file. 4091 of 5000 bytes show as
    // 81.
    if (own_progress && total != 0)
      link_print(link, "  %d \r", static_cast<int>(sent * 100 / total));
    if (sent >= total) return LINK_OK;
    // The sent bytes must leave the ring before the next chunk is put in, or they would be sent
    // again.
    link_ring_clear(tx);
    const uint64_t rest = total - sent;
    // A rest of exactly one chunk is already the last message, so no empty one follows it.
    if (rest <= LINK30_CHUNK_SIZE) {
      chunk = static_cast<size_t>(rest);
      tx.state = LINK_TX_LATER_LAST;
    } else {
      chunk = LINK30_CHUNK_SIZE;
      tx.state = LINK_TX_LATER_MORE;
    }
  }
}

}  // namespace
