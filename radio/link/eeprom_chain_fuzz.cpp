// Any bytes as the simulated radio's EEPROM (its end word and table chain) and as a table
// object file, through the EEPROM record write, the table removal and the moves behind
// them (which go through the link's work files): nothing faults; a file that is not a
// table object exactly as long as it says is refused (52 shorter than a head, else 56) with the
// EEPROM unchanged; a record written stands in the chain where the radio's descriptor says, byte
// for byte, and the chain up to the end word still walks; the EEPROM never changes size.
//
// Input: byte 0 chooses the operations (bit 0: remove table id bytes 1-2 before the
// write) and the mending (bit 1: the file made a table object of the length it declares;
// bit 2: the EEPROM made a chain of the objects it begins); bytes 3 and 4 (big-endian) the record
// file's length taken from what follows; the rest is the EEPROM from address 0.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/fuzz_scratch.h"
#include "platform/serial_line.h"
#include "radio/link/eeprom_chain.h"
#include "radio/link/link_open.h"
#include "radio/link/radio_commands.h"
#include "tools/radiosim/radiosim.h"

namespace {

using Bytes = std::vector<uint8_t>;

bool object_file_ok(const Bytes& file) {
  return file.size() >= TABLE_OBJECT_HEAD && file[2] == 0xFF && file[3] == 0xFF &&
         file[6] == TABLE_SUB_HEADER_LENGTH && table_object_length(file.data()) == int(file.size());
}

void check_write(Link& link, RadioSim& sim, const Bytes& file) {
  const Bytes before = sim.eeprom();
  const LinkStatus s = eeprom_record_file_write(link, "C:\\REC.EE");
  if (!object_file_ok(file)) {
    const LinkStatus refusal = file.size() < TABLE_OBJECT_HEAD ? LINK_READ_FAILED : LINK_BAD_FILE;
    if (s != refusal || sim.eeprom() != before) std::abort();
    return;
  }
  if (sim.eeprom().size() != before.size()) std::abort();
  if (s != LINK_RADIO_PROGRAMMED) return;
  const uint16_t id = uint16_t(file[4] << 8 | file[5]);
  uint16_t address = 0, length = 0;
  if (eeprom_table_descriptor_read(link, id, address, length) != LINK_OK) std::abort();
  const Bytes& e = sim.eeprom();
  if (address + file.size() > e.size() ||
      !std::equal(file.begin(), file.end(), e.begin() + address))
    std::abort();
  uint16_t end = 0;
  if (eeprom_end_word_read(link, end) != LINK_OK || eeprom_chain_check(link, end) != LINK_OK)
    std::abort();
}

// Gives the write a chance: the file becomes a table object of the length it declares.
void mend_object(Bytes& file) {
  if (file.size() < TABLE_OBJECT_HEAD) return;
  file[2] = file[3] = 0xFF;
  file[6] = TABLE_SUB_HEADER_LENGTH;
  const int length = table_object_length(file.data());
  if (length >= int(TABLE_OBJECT_HEAD)) file.resize(size_t(length), 0);
}

// And the EEPROM a chain of the objects its bytes begin, with its end word behind them.
void mend_chain(Bytes& ee) {
  if (ee.size() < EEPROM_CHAIN_START) return;
  size_t pos = EEPROM_CHAIN_START;
  while (pos + TABLE_OBJECT_HEAD <= ee.size()) {
    uint8_t* o = &ee[pos];
    o[2] = o[3] = 0xFF;
    o[6] = TABLE_SUB_HEADER_LENGTH;
    const int length = table_object_length(o);
    if (length < int(TABLE_OBJECT_HEAD) || pos + size_t(length) > ee.size()) {
      o[2] = 0;  // the chain ends here
      break;
    }
    pos = (pos + size_t(length) + 1) & ~size_t{1};
  }
  ee[0] = uint8_t(pos >> 8);
  ee[1] = uint8_t(pos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  fuzz_scratch_drive("eeprom_chain_fuzz");
  const size_t file_size = std::min<size_t>(size_t(data[3] << 8 | data[4]), size - 5);
  Bytes file(data + 5, data + 5 + file_size);
  if (data[0] & 2) mend_object(file);
  if (!fuzz_put_file("C:\\REC.EE", file)) std::abort();
  FakeClock clock;
  clock_install(&clock);
  {
    SimProfile p;
    RadioSim sim(p);
    const size_t ee = std::min<size_t>(size - 5 - file_size, p.eeprom_size);
    Bytes image(data + 5 + file_size, data + 5 + file_size + ee);
    if (data[0] & 4) mend_chain(image);
    sim.eeprom_store(0, image);
    Link link;
    if (link_open_port(link, serial_line_open(sim), 256, 0, false) != LINK_OK) std::abort();
    if (link_connect(link, 0) != LINK_OK) std::abort();
    if (data[0] & 1) {
      eeprom_tables_move(link, uint16_t(data[1] << 8 | data[2]));
      if (sim.eeprom().size() != p.eeprom_size) std::abort();
    }
    check_write(link, sim, file);
    link_close(link);
  }
  clock_install(nullptr);
  return 0;
}
