// The band plan: base frequencies, channel step and the two per-band catalogue values.
#include "radio/codec/pools/band_plan.h"

#include <cmath>

#include "shared/personality/personality.h"

namespace {

struct PlanRow {
  int band_code;              // -1: any other band code
  uint32_t tx_base, rx_base;  // rx_base is also the upper base
  uint32_t threshold;         // 100 Hz units
  uint16_t step;
  uint8_t upper_used;
  uint8_t table9_type;
};

constexpr PlanRow KOLIB_PLANS[] = {
    {11, 450000000, 450000000, 4500000, 0, 0, 1},
    {13, 403000000, 403000000, 4030000, 0, 0, 1},
    {14, 136000000, 136000000, 1360000, 0, 0, 1},
    {15, 896000000, 935000000, 9350000, 12500, 1, 1},
    {-1, 806000000, 851000000, 8510000, 12500, 1, 1},
};

// Band code 35 (a special band) takes its values from the personality's band edges.
constexpr int BAND_SPECIAL = 35;

constexpr PlanRow OTHER_PLANS[] = {
    {1, 29000000, 29000000, 290000, 5000, 0, 1},
    {2, 35000000, 35000000, 350000, 5000, 0, 1},
    {7, 150000000, 150000000, 1500000, 0, 0, 1},
    {8, 378000000, 378000000, 3780000, 0, 0, 1},
    {17, 470000000, 470000000, 4700000, 0, 0, 1},
    {21, 136000000, 136000000, 1360000, 0, 0, 1},
    {22, 440000000, 440000000, 4400000, 0, 0, 1},
    {23, 403000000, 403000000, 4030000, 0, 0, 1},
    {32, 896000000, 935000000, 9350000, 12500, 1, 0},
    {-1, 806000000, 851000000, 8510000, 12500, 1, 0},
};

template <size_t N>
const PlanRow& find_plan(const PlanRow (&rows)[N], int band_code) {
  for (const PlanRow& r : rows)
    if (r.band_code == band_code || r.band_code == -1) return r;
  return rows[N - 1];
}

uint32_t trunc_u32(double v) {
  if (!(v > 0.0)) return 0;
  return v >= 4294967295.0 ? 4294967295u : uint32_t(std::trunc(v));
}

// Table 5 carries one TX byte pair per trunked frequency on the bands without separate
// receive frequencies (800 and 900 MHz), and TX and RX pairs elsewhere.
uint16_t table5_record_size(int band_index) {
  return band_index == 0 || band_index == 1 || band_index == 11 || band_index == 13 ? 2 : 4;
}

}  // namespace

int band_plan_setup(ImageState& image, const PersonalityHeader& h, int radio_type) {
  const int band_code = get(h, hdr::BAND_CODE);
  const int band_index = get(h, hdr::BAND_INDEX);
  BandPlan& plan = image.plan;
  plan = BandPlan{};
  plan.band_index = band_index;
  uint8_t table9_type = 1;
  if (!radio_is_kolib(radio_type) && band_code == BAND_SPECIAL) {
    const double tx_low = get(h, hdr::BAND_TX_LOW);
    const double rx_low = get(h, hdr::BAND_RX_LOW);
    plan.tx_base = trunc_u32(tx_low * 1000000.0);
    plan.rx_base = plan.upper_base = trunc_u32(rx_low * 1000000.0);
    // The threshold is in 100 Hz units like every other threshold.
    plan.upper_threshold = trunc_u32(rx_low * 10000.0);
    const int kind = get(h, hdr::BAND_KIND);
    plan.step = kind == 1 ? 0 : kind == 2 ? 5000 : 12500;
    plan.upper_used = 0;
  } else {
    const PlanRow& r = radio_is_kolib(radio_type) ? find_plan(KOLIB_PLANS, band_code)
                                                  : find_plan(OTHER_PLANS, band_code);
    plan.tx_base = r.tx_base;
    plan.rx_base = plan.upper_base = r.rx_base;
    plan.upper_threshold = r.threshold;
    plan.step = r.step;
    plan.upper_used = r.upper_used;
    table9_type = r.table9_type;
  }
  image.catalogue[catalogue_index(TableId::freq_pool)].type = table9_type;
  image.catalogue[catalogue_index(TableId::trunk_channels)].record_size =
      table5_record_size(band_index);
  return 1;
}
