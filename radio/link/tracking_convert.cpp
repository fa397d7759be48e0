// The band-edge table of the tracking checks and the conversion of the older 32-byte
// tracking record into a 72-byte tracking object.
#include <algorithm>
#include <cstring>

#include "radio/link/tracking_records.h"

namespace {

constexpr uint32_t HZ_PER_MHZ = 1000000;

// TX low, TX high, RX low, RX high in MHz for each listed band code.
struct BandRow {
  uint8_t code;
  uint16_t taven[4];
  uint16_t other[4];
};
const BandRow BAND_ROWS[] = {
    {1, {350, 500, 350, 500}, {350, 500, 350, 500}},
    {2, {660, 800, 660, 800}, {660, 800, 660, 800}},
    {4, {136, 153, 136, 153}, {136, 160, 136, 160}},
    {6, {150, 174, 150, 174}, {150, 174, 150, 174}},
    {8, {385, 410, 385, 410}, {385, 410, 385, 410}},
    {10, {403, 440, 403, 440}, {403, 430, 403, 430}},
    {12, {440, 470, 440, 470}, {440, 470, 440, 470}},
    {13, {470, 512, 470, 512}, {470, 500, 470, 500}},
    {14, {806, 824, 851, 869}, {806, 824, 851, 869}},
    {15, {895, 902, 935, 941}, {895, 902, 935, 941}},
};

// The older-form tracking object the conversion starts from.
const uint8_t TEMPLATE[TRACKING_DEFAULT_LENGTH] = {
    0x00, 0x00, 0xFF, 0xFF, 0x00, 0x0D, 0x04, 0x2A, 0x02, 0x0C, 0x04, 0x3E, 0x30, 0x0A, 0x95,
    0x80, 0x31, 0x2C, 0x80, 0x40, 0x32, 0xB9, 0x3A, 0xC0, 0x33, 0xDB, 0x25, 0x80, 0xB0, 0xB0,
    0xB0, 0xB0, 0xB0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00, 0x55,
    0x00, 0x00, 0x00, 0x00, 0x0A, 0x60, 0x60, 0x60, 0x60, 0x60, 0x60, 0x60, 0x60, 0x60, 0x60,
    0x00, 0x1E, 0x9F, 0x9F, 0x9F, 0x9F, 0x9F, 0x9F, 0x9F, 0x9F, 0x9F, 0x9F,
};

// Record offsets.
constexpr size_t OFF_BAND_EDGES = 12;
constexpr size_t OFF_RADIO_TYPE = 45;
constexpr size_t OFF_CHECKSUM = 47;
constexpr size_t OFF_ROW0_WATTS = 48;
constexpr size_t OFF_ROW0_POWER = 50;
constexpr size_t OFF_ROW0_TA_POWER = 55;
constexpr size_t OFF_ROW1_WATTS = 60;
constexpr size_t OFF_ROW1_POWER = 62;
constexpr size_t OFF_ROW1_TA_POWER = 67;
constexpr size_t OFF_TX_DEVIATION = 33;
constexpr size_t OFF_TA_DEVIATION = 38;
constexpr size_t SUM_FROM = 10;
constexpr size_t LEVELS = 5;

// Where the older record's runs of five go: (from, to).
struct Copy {
  size_t from, to;
};
const Copy OLDER_RUNS[] = {{0, 28}, {10, 33}, {26, 38}, {5, 62}, {21, 67}};
constexpr size_t OLDER_POINTS = 15;  // six power points p0..p5

// The two power rows' watts by band code (row 0, row 1); other bands keep 10 and 30.
struct WattsRow {
  uint8_t code;
  uint8_t row0, row1;
};
const WattsRow WATTS_ROWS[] = {
    {4, 0x0A, 0x3C},  {6, 0x0A, 0x3C},  {8, 0x0A, 0x32},
    {10, 0x0A, 0x32}, {12, 0x0A, 0x32}, {13, 0x0A, 0x32},
};

void put_be32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

}  // namespace

TrackingBandEdges tracking_band_edges(bool taven_family, uint8_t band_code) {
  TrackingBandEdges e;
  for (const BandRow& r : BAND_ROWS) {
    if (r.code != band_code) continue;
    const uint16_t* mhz = taven_family ? r.taven : r.other;
    e.tx_low = mhz[0] * HZ_PER_MHZ;
    e.tx_high = mhz[1] * HZ_PER_MHZ;
    e.rx_low = mhz[2] * HZ_PER_MHZ;
    e.rx_high = mhz[3] * HZ_PER_MHZ;
  }
  return e;
}

int tracking_record_prepare(const uint8_t* b, size_t length, uint8_t radio_type, uint8_t band_code,
                            uint8_t out[TRACKING_DEFAULT_LENGTH]) {
  std::memcpy(out, TEMPLATE, TRACKING_DEFAULT_LENGTH);
  if (length != OLDER_TRACKING_LENGTH) return TRACKING_PREPARE_BAD_LENGTH;
  unsigned sum = 0;
  for (size_t i = 0; i < OLDER_TRACKING_LENGTH; ++i) sum += b[i];
  if ((sum & 0xFF) != 0) return 59;

  out[OFF_RADIO_TYPE] = radio_type;
  const TrackingBandEdges e = tracking_band_edges(radio_type == 'P', band_code);
  put_be32(out + OFF_BAND_EDGES, e.tx_low);
  put_be32(out + OFF_BAND_EDGES + 4, e.tx_high);
  put_be32(out + OFF_BAND_EDGES + 8, e.rx_low);
  put_be32(out + OFF_BAND_EDGES + 12, e.rx_high);
  for (const Copy& c : OLDER_RUNS) std::memcpy(out + c.to, b + c.from, LEVELS);

  for (const WattsRow& w : WATTS_ROWS) {
    if (w.code != band_code) continue;
    out[OFF_ROW0_WATTS + 1] = w.row0;
    out[OFF_ROW1_WATTS + 1] = w.row1;
  }
  // Ten power levels from six points: the points with their midpoints between p0..p2
  // and p3..p5.
  const uint8_t* p = b + OLDER_POINTS;
  const uint8_t levels[10] = {p[0],
                              static_cast<uint8_t>((p[0] + p[1]) / 2),
                              p[1],
                              static_cast<uint8_t>((p[1] + p[2]) / 2),
                              p[2],
                              p[3],
                              static_cast<uint8_t>((p[3] + p[4]) / 2),
                              p[4],
                              static_cast<uint8_t>((p[4] + p[5]) / 2),
                              p[5]};
  std::memcpy(out + OFF_ROW0_POWER, levels, sizeof levels);
  // Outside the 800 and 900 MHz bands the transmitter runs at its talk-around levels.
  if (band_code != 14 && band_code != 15) {
    std::memcpy(out + OFF_ROW0_POWER, out + OFF_ROW0_TA_POWER, LEVELS);
    std::memcpy(out + OFF_ROW1_POWER, out + OFF_ROW1_TA_POWER, LEVELS);
    std::memcpy(out + OFF_TX_DEVIATION, out + OFF_TA_DEVIATION, LEVELS);
  }
  out[OFF_CHECKSUM] = 0;
  unsigned total = 0;
  for (size_t i = SUM_FROM; i < TRACKING_DEFAULT_LENGTH; ++i) total += out[i];
  out[OFF_CHECKSUM] = static_cast<uint8_t>(-total & 0xFF);
  return 0;
}
