// The frequency pool: every distinct frequency as a channel number over its base.
#include <cmath>

#include "radio/codec/image/image_errors.h"
#include "radio/codec/pools/pool_ops.h"
#include "shared/personality/personality.h"

namespace {

// The largest channel number of table 9's two record forms (type 0: 12 bits, type 1: 16).
uint32_t channel_max(const ImageState& image) {
  // Read from the catalogue at each call, so the band plan must have settled table 9's type before
  // channels are computed: 65535 for type 1, 4095 for any other type.
  return image.catalogue[catalogue_index(TableId::freq_pool)].type == 1 ? 0xFFFFu : 0x0FFFu;
}

// 821.0000 to 825.0000 MHz or 866.0000 to 870.0000 MHz, both inclusive.
bool in_split_range(uint32_t hz) {
  return (hz >= 821000000u && hz <= 825000000u) || (hz >= 866000000u && hz <= 870000000u);
}

// FREQ_FLAG_SPLIT_RANGE takes no part in the match, so an entry keeps the bit it got from the
// frequency that created it.
bool entry_matches(const FreqPoolEntry& e, uint16_t channel, uint16_t step, uint8_t osc, int flag1,
                   int flag2) {
  return e.channel == channel && e.step == step && e.osc_shift == osc &&
         ((e.flags & FREQ_FLAG_PREAMP) != 0) == (flag1 != 0) &&
         ((e.flags & FREQ_FLAG_NARROW) != 0) == (flag2 != 0);
}

int find_entry(const ImageState& image, uint16_t channel, uint16_t step, uint8_t osc, int flag1,
               int flag2) {
  const FreqPool& pool = image.freq_pool;
  for (int i = 0; i < pool.count && i < POOL_CAPACITY; ++i)
    if (entry_matches(pool.entries[size_t(i)], channel, step, osc, flag1, flag2)) return i;
  return -1;
}

}  // namespace

uint32_t freq_hz(double mhz) {
  // Written as a negation so that NaN, which fails every ordered comparison, also gives 0.
  if (!(mhz > 0.0)) return 0;
  const double hz = std::round(mhz * 1000000.0);
  // The clamp comes before the cast because converting a double beyond the range of uint32_t is
  // undefined.
  return hz >= double(FREQ_HZ_BEYOND) ? FREQ_HZ_BEYOND : uint32_t(hz);
}

bool freq_upper(const BandPlan& plan, uint32_t hz) {
  // The threshold is kept in 100 Hz units.
  return plan.upper_used && uint64_t(hz) >= uint64_t(plan.upper_threshold) * 100u;
}

int freq_channel(const ImageState& image, uint32_t hz, uint32_t base, uint16_t& step,
                 uint16_t& channel) {
  uint32_t s = image.plan.step;
  // The choice looks at the frequency itself, not its offset: 155337500 leaves 2500 over 5000, so
  // the step is 6250, and over 150 MHz 5337500 / 6250 gives channel 854.
  if (s == 0) s = hz % 5000u != 0 ? 6250u : 5000u;
  // Must precede the subtraction, which is unsigned and would wrap to a huge number.
  if (hz < base) return 0;
  const uint32_t number = (hz - base) / s;
  // Checked while still 32 bits wide; cut to 16 bits first, 70000 would pass as 4464.
  if (number > channel_max(image)) return 0;
  step = uint16_t(s);
  channel = uint16_t(number);
  return 1;
}

int freq_pool_add(ImageState& image, uint32_t hz, uint32_t base, uint8_t osc_shift, int flag1,
                  int flag2) {
  if (hz == 0) return FREQ_POOL_NONE;
  uint16_t step = 0, channel = 0;
  if (!freq_channel(image, hz, base, step, channel)) {
    image_error_set(image, IMAGE_ERROR_FREQ_OUTSIDE_PLAN);
    return FREQ_POOL_OUTSIDE;
  }
  // Searched before the capacity test, so a frequency already present succeeds even in a full
  // pool.
  if (find_entry(image, channel, step, osc_shift, flag1, flag2) >= 0) return FREQ_POOL_ADDED;
  FreqPool& pool = image.freq_pool;
  if (pool.count >= POOL_CAPACITY) {
    image_error_set(image, IMAGE_ERROR_FREQ_POOL_FULL);
    return FREQ_POOL_FULL;
  }
  FreqPoolEntry& e = pool.entries[size_t(pool.count)];
  e.channel = channel;
  e.step = step;
  e.osc_shift = osc_shift;
  e.flags = uint8_t((flag1 ? FREQ_FLAG_PREAMP : 0) | (flag2 ? FREQ_FLAG_NARROW : 0));
  const int band_index = image.plan.band_index;
  // Tested on hz, since the channel alone does not tell the base, and placed after the assignment
  // to flags, which would clear the bit.
  if (in_split_range(hz) && (band_index == 0 || band_index == 13)) e.flags |= FREQ_FLAG_SPLIT_RANGE;
  ++pool.count;
  return FREQ_POOL_ADDED;
}

int freq_pool_find(const ImageState& image, uint32_t hz, uint32_t base, uint8_t osc_shift,
                   int flag1, int flag2) {
  uint16_t step = 0, channel = 0;
  if (hz == 0 || !freq_channel(image, hz, base, step, channel)) return INDEX_NONE;
  const int i = find_entry(image, channel, step, osc_shift, flag1, flag2);
  // Real indexes end at 253, so 255 cannot be mistaken for one.
  return i >= 0 ? i : INDEX_NONE;
}

// Stops at the first failure and leaves the entries added so far. The pool is not emptied first,
// so a second build on the same image adds to what is there.
int freq_pool_build(ImageState& image, const Personality& p) {
  const BandPlan& plan = image.plan;
  auto add = [&](uint32_t hz, uint32_t base, uint8_t osc, int f1, int f2) {
    const int r = freq_pool_add(image, hz, base, osc, f1, f2);
    return r != FREQ_POOL_FULL && r != FREQ_POOL_OUTSIDE;
  };
  const bool trunked_rx = plan.band_index != 0 && plan.band_index != 13;
  const int sets = section_count(p, Section::trunked_sets);
  for (int s = 0; s < sets; ++s) {
    const TrunkedFrequencySetRecord& set = p.trunked_sets[size_t(s)];
    const int preamp = bit_is_set(set, tset::TRUNKED_SET_FLAGS, 0);
    const int narrow = bit_is_set(set, tset::BANDWIDTH_FLAGS, 0);
    const MemberRange r = set_members(p, SetKind::trunked, s);
    for (int m = r.first; m < r.end(); ++m) {
      const TrunkedFrequencyRecord& f = p.trunked_freqs[size_t(m)];
      const uint8_t osc = get(f, tfrq::OSC_SHIFT);
      const uint32_t tx = freq_hz(get(f, tfrq::TX_FREQ));
      if (tx > 0 && !add(tx, plan.tx_base, osc, preamp, narrow)) return 0;
      const uint32_t rx = freq_hz(get(f, tfrq::RX_FREQ));
      if (trunked_rx && rx > 0 && !add(rx, plan.rx_base, osc, preamp, narrow)) return 0;
    }
  }
  const int channels = section_count(p, Section::conv_channels);
  for (int c = 0; c < channels; ++c) {
    const ConventionalChannelRecord& ch = p.conv_channels[size_t(c)];
    const uint8_t osc = get(ch, vch::OSC_SHIFT);
    const int preamp = bit_is_set(ch, vch::CHANNEL_FLAGS_B, 5);
    const int narrow = bit_is_set(ch, vch::CHANNEL_BANDWIDTH, 0);
    const uint32_t tx = freq_hz(get(ch, vch::TX_FREQ));
    if (tx > 0) {
      if (!add(tx, freq_upper(plan, tx) ? plan.upper_base : plan.tx_base, osc, preamp, narrow))
        return 0;
    }
    const uint32_t rx = freq_hz(get(ch, vch::RX_FREQ));
    if (rx > 0 && !add(rx, plan.rx_base, osc, preamp, narrow)) return 0;
  }
  return 1;
}

// The entry does not store its base, so the caller must pass the one it was added with: channel
// 1068 at step 5000 over 150000000 gives 155.34.
double freq_pool_entry_to_frequency(const ImageState& image, int index, uint32_t base) {
  if (index < 0 || index >= image.freq_pool.count || index >= POOL_CAPACITY) return 0.0;
  const FreqPoolEntry& e = image.freq_pool.entries[size_t(index)];
  // Unsigned operands matter: 65535 x 65535 fits 32 unsigned bits but would overflow the int that
  // uint16_t promotes to.
  const uint32_t offset = uint32_t(e.channel) * uint32_t(e.step);
  return (double(offset) + double(base)) / 1000000.0;
}
