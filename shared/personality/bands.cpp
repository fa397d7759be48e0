// Band split codes: their band kind, index and TX/RX limits, the order in which the
// choices are offered, and the band index of a frequency.
#include <cmath>

#include "shared/personality/utils.h"

namespace {

struct BandEntry {
  int code;
  BandLimits limits;
};

const BandEntry BAND_TABLE[] = {
    {20, {0, 0, 806.0, 824.9876, 851.0, 870.0}},
    {32, {0, 1, 896.0125, 901.9875, 935.0125, 940.9875}},
    {15, {0, 11, 896.0125, 901.9875, 935.0125, 940.9875}},
    {23, {1, 2, 403.0, 440.0, 403.0, 440.0}},
    {22, {1, 3, 440.0, 470.0, 440.0, 470.0}},
    {17, {1, 4, 470.0, 512.0, 470.0, 512.0}},
    {21, {1, 5, 136.0, 160.0, 136.0, 160.0}},
    {7, {1, 6, 150.0, 174.0, 150.0, 174.0}},
    {1, {2, 7, 29.0, 42.0, 29.0, 42.0}},
    {2, {2, 7, 35.0, 50.0, 35.0, 50.0}},
    {14, {1, 8, 136.0, 174.0, 136.0, 174.0}},
    {13, {1, 9, 403.0, 470.0, 403.0, 470.0}},
    {11, {1, 10, 450.0, 512.0, 450.0, 512.0}},
    {8, {1, 12, 378.0, 403.0, 378.0, 403.0}},
};

// Lower edges (exclusive) and the band index above each, highest first; the last entry
// is the index below every edge.
struct BandStep {
  double above;
  int index;
};
const BandStep PLAN_SET[] = {{870, 1}, {800, 0},  {469, 4}, {439, 3},
                             {402, 2}, {377, 12}, {149, 6}, {-INFINITY, 5}};
const BandStep PLAN_CLEAR[] = {{870, 11}, {800, 13}, {449, 10}, {402, 9}, {-INFINITY, 8}};

template <size_t N>
int band_step_index(const BandStep (&steps)[N], double mhz) {
  for (const BandStep& s : steps)
    if (mhz > s.above) return s.index;
  return steps[N - 1].index;  // NaN
}

}  // namespace

const int BAND_LIST[BAND_LIST_COUNT] = {20, 32, 21, 7, 23, 22, 17, 35, 1, 2, 14, 13, 11, 15, 8};

int band_limits(int code, BandLimits& out) {
  for (const BandEntry& e : BAND_TABLE)
    if (e.code == code) {
      out = e.limits;
      return 1;
    }
  return 0;
}

int band_list_index(int code) {
  for (int i = 0; i < BAND_LIST_COUNT; ++i)
    if (BAND_LIST[i] == code) return i;
  return 0;
}

int frequency_band_index(double mhz, int band_plan_flag) {
  return band_plan_flag ? band_step_index(PLAN_SET, mhz) : band_step_index(PLAN_CLEAR, mhz);
}

int frequency_is_step_multiple(double frequency, double step) {
  if (!(step > 0)) return 0;  // no step (or a negative one) has no multiples
  const double q = std::fabs(frequency / step);
  if (!std::isfinite(q)) return 0;
  double whole = 0;
  const double fraction = std::modf(q, &whole);
  if (fraction + 2e-11 >= 1) whole += 1;
  return (q - whole <= 2e-11) ? 1 : 0;
}
