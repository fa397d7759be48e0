// Any bytes as MAINT30's work files TRACK.TMP and ENCRYPT.TMP.
//
// TRACK.TMP unpacked into the tracking form's values and packed again gives its first 72
// bytes back (a shorter file zero-filled) but for the checksum, which then holds for the
// record as the radio keeps it. Both files are then sent into the simulated radio by the
// 3.0 link as MAINT30 sends them: a file too short for what it must hold is refused with
// 52 before anything is sent, and a record written stands in the radio's EEPROM behind
// its header exactly as the file gave it, at its own length: nothing behind it changes,
// and a record of another length than the radio's goes in only into erased EEPROM.
//
// Input: byte 0's low bit sets the tracking write's check flag; bytes 1 and 2 (big-endian)
// the length of TRACK.TMP taken from what follows; the rest is ENCRYPT.TMP.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "maint/maint_v3.h"
#include "maint/tracking_file.h"
#include "platform/clock.h"
#include "platform/fuzz_scratch.h"
#include "platform/serial_line.h"
#include "radio/link/eeprom_chain.h"
#include "radio/link/radio_commands.h"
#include "radio/link/tracking_records.h"
#include "tools/radiosim/radiosim.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes read_back(std::string_view name) {
  Bytes b;
  if (!dosfs_read_file(name, b)) std::abort();
  return b;
}

void check_unpack_pack(const Bytes& track) {
  if (tracking_load_unpack_v3() != 1 || tracking_pack_save_v3() != 1) std::abort();
  Bytes expect(track.begin(), track.begin() + long(std::min(track.size(), LINK_TRACKING_SIZE_V3)));
  expect.resize(LINK_TRACKING_SIZE_V3, 0);
  const Bytes packed = read_back(TRACK_FILE_V3);
  if (packed.size() != expect.size()) std::abort();
  const size_t checksum_at = tracking_is_new_form(expect[10]) ? 63 : 47;
  for (size_t i = 0; i < expect.size(); ++i)
    if (i != checksum_at && packed[i] != expect[i]) std::abort();
  // The record as the radio holds it: the packed bytes, then the rows behind them as read.
  Bytes held(track.begin(), track.begin() + long(std::min<size_t>(track.size(), TRACKING_MAX_V3)));
  if (held.size() < packed.size()) held.resize(packed.size(), 0);
  std::copy(packed.begin(), packed.end(), held.begin());
  const size_t rows = held[TRACKING_ROW_COUNT_V3];
  const size_t size = (tracking_is_new_form(held[10]) ? 64 : 48) + 12 * rows;
  if (rows <= size_t{POWER_ROWS_V3} && size <= held.size() && !tracking_checksum_ok(held))
    std::abort();
}

struct Radio {
  FakeClock clock;
  std::unique_ptr<RadioSim> sim;
  LinkV3 link;
  Radio() {
    clock_install(&clock);
    SimProfile p;  // a radio of the 3.0 link, as MAINT30's radios speak
    p.link30 = true;
    p.status_length = 34;
    sim = std::make_unique<RadioSim>(p);
    if (link_open_port_v3(link, serial_line_open(*sim), 256, 0) != LINK_OK) std::abort();
    if (link_connect_v3(link, 0) != LINK_OK) std::abort();
  }
  ~Radio() {
    link_close_v3(link);
    sim.reset();
    clock_install(nullptr);
  }
  Bytes eeprom(size_t at, size_t n) const {
    const Bytes& e = sim->eeprom();
    if (at + n > e.size()) std::abort();
    return Bytes(e.begin() + long(at), e.begin() + long(at + n));
  }
};

void check_record_write(Radio& r, const Bytes& file) {
  const LinkStatus s = eeprom_record_write_v3(r.link, ENCRYPT_FILE_V3, nullptr);
  const size_t n = file.size() < 5 ? 5 : std::min<size_t>(file[2] + 5u, 256);
  if (file.size() < n) {
    if (s != LINK_READ_FAILED) std::abort();
    return;
  }
  if (s != LINK_RADIO_PROGRAMMED) std::abort();
  const size_t e = LINK_TRACKING_SIZE_V3 + 2;
  Bytes expect = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x1A, 0x04, uint8_t(n + 4), 0x00, 0x00};
  expect.insert(expect.end(), file.begin(), file.begin() + long(n));
  if (r.eeprom(e, expect.size()) != expect) std::abort();
}

void check_tracking_write(Radio& r, const Bytes& track, bool check) {
  const Bytes before = r.sim->eeprom();
  const LinkStatus s = tracking_file_write_checked_v3(r.link, TRACK_FILE_V3, check);
  const Bytes& after = r.sim->eeprom();
  if (track.size() < LINK_TRACKING_SIZE_V3) {
    if (s != LINK_READ_FAILED || after != before) std::abort();
    return;
  }
  if (check && (track[10] != 4 || track[1] != 0)) {
    if (s != 58 || after != before) std::abort();
    return;
  }
  if (!link_status_ok(s)) {
    if (after != before) std::abort();  // every refusal comes before anything is sent
    return;
  }
  // The record's own length (72 when its sub-block header gives none), at most the file's.
  size_t length = track[7] > TABLE_SUB_HEADER_LENGTH
                      ? size_t(table_object_length(track[7], track[8], track[9]))
                      : 0;
  if (length == 0 || length > TRACKING_MAX_V3) length = LINK_TRACKING_SIZE_V3;
  const size_t n = std::min(track.size(), length);
  const size_t at = TRACKING_ADDRESS;
  if (!std::equal(track.begin(), track.begin() + long(n), after.begin() + long(at))) std::abort();
  if (!std::equal(before.begin() + long(at + n), before.end(), after.begin() + long(at + n)))
    std::abort();
  // The radio's record is 72 bytes: another length only grows, into erased EEPROM with
  // nothing behind the record.
  const size_t old_end = at + LINK_TRACKING_SIZE_V3;
  if (length < LINK_TRACKING_SIZE_V3 || (before[0] << 8 | before[1]) > int(old_end)) {
    if (length != LINK_TRACKING_SIZE_V3) std::abort();
  }
  for (size_t i = old_end; i < at + length; ++i)
    if (before[i] != 0xFF) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  fuzz_scratch_drive("maint_tmp_v3_fuzz");
  maint_program_reset_v3();
  const bool check = data[0] & 1;
  const size_t track_size = std::min<size_t>(size_t(data[1] << 8 | data[2]), size - 3);
  const Bytes track(data + 3, data + 3 + track_size);
  const Bytes encrypt(data + 3 + track_size, data + size);
  if (!fuzz_put_file(TRACK_FILE_V3, track) || !fuzz_put_file(ENCRYPT_FILE_V3, encrypt))
    std::abort();

  check_unpack_pack(track);
  if (!fuzz_put_file(TRACK_FILE_V3, track)) std::abort();
  Radio r;
  check_record_write(r, encrypt);
  check_tracking_write(r, track, check);
  return 0;
}
