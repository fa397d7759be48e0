// The band split check: the personality's band code must be the one the radio's band split
// code stands for, and for three splits its frequencies must lie within the radio model's
// tuning range.
#include "radio/codec/pools/band_plan.h"
#include "shared/personality/personality.h"

namespace {

// Which radios a range check applies to.
enum class RangeFor : uint8_t { none, taven_only, not_taven };

// One row covers an inclusive run of split codes and holds the band codes it accepts and the
// message for a refusal. The three range fields are read only when range_for applies to the radio,
// so rows with RangeFor::none carry 0 and nullptr there.
struct SplitRule {
  uint8_t split_low, split_high;  // band split codes of the row
  uint8_t pass1, pass2;           // band codes that pass (pass2 0: only one)
  const char* line1;
  const char* line2;
  RangeFor range_for;
  double range_limit;  // MHz
  const char* range_line1;
};

// The three variants differ only in their blanks. The tests compare message texts exactly, so the
// spacing is part of the result.
constexpr const char* INCORRECT = "       Personality is incorrect band split";
constexpr const char* INCORRECT_WIDE = "        Personality is incorrect band split  ";
constexpr const char* INCORRECT_WIDE_NB = "        Personality is incorrect band split";
constexpr const char* UNKNOWN1 = "Error:  Radio's band split is unknown   ";
constexpr const char* UNKNOWN2 = "        This band split is not supported";
constexpr const char* RANGE_LINE2 = "  Frequencies in personality are out of range.";

// Kolib radios need their own table because the same split code accepts other band codes there:
// split 13 accepts band code 13 here but 17 in OTHER_RULES. Split 7 is the only row with two
// accepted band codes.
constexpr SplitRule KOLIB_RULES[] = {
    {7, 7, 20, 7, "Error: Radio's band split is 800 Mhz", INCORRECT, RangeFor::none, 0, nullptr},
    {11, 11, 11, 0, "Error: Radio's band split is high band 450 - 512Mhz", INCORRECT,
     RangeFor::none, 0, nullptr},
    {13, 13, 13, 0, "Error: Radio's band split is low band 403 - 470Mhz", INCORRECT, RangeFor::none,
     0, nullptr},
    {14, 14, 14, 0, "Error: Radio's band split is VHF 136 - 174 Mhz", INCORRECT, RangeFor::none, 0,
     nullptr},
    {15, 15, 15, 0, "Error: Radio's band split is 900 Mhz", INCORRECT, RangeFor::none, 0, nullptr},
};

// The rows cover split codes 0 to 15 without overlap, so their order does not matter; a new row
// must keep that, since the first match wins. Each range limit lies 0.0001 MHz above the edge
// named in its message: 500.0 passes and 505.0 fails.
constexpr SplitRule OTHER_RULES[] = {
    {0, 0, 1, 0, "Error: Radio's band split is Low Band 29-42 Mhz", INCORRECT, RangeFor::none, 0,
     nullptr},
    {1, 1, 2, 0, "Error: Radio's band split is Low Band 35-50 Mhz", INCORRECT, RangeFor::none, 0,
     nullptr},
    {2, 2, 17, 0, "Error:  Radio's band split is UHF 470-512 MHz", INCORRECT_WIDE,
     RangeFor::not_taven, 500.0001, "Error: QVR radio's band split is 470-500 MHz  "},
    {13, 13, 17, 0, "Error:  Radio's band split is UHF 470-512 MHz", INCORRECT_WIDE,
     RangeFor::not_taven, 500.0001, "Error: QVR radio's band split is 470-500 MHz  "},
    {3, 4, 21, 0, "Error:  Radio's band split is VHF 136-160 MHz", INCORRECT_WIDE,
     RangeFor::taven_only, 153.0001, "Error: TAVEN radio's band split is 136-153 MHz"},
    {5, 6, 7, 0, "Error:  Radio's band split is VHF 150-174 MHz", INCORRECT_WIDE, RangeFor::none, 0,
     nullptr},
    {7, 7, 35, 0, "Error:  Radio is Special-Type band split", INCORRECT_WIDE_NB, RangeFor::none, 0,
     nullptr},
    {8, 8, 8, 0, "Error: Radio's band split is ULL 378 - 403 Mhz", INCORRECT, RangeFor::none, 0,
     nullptr},
    {9, 10, 23, 0, "Error:  Radio's band split is UHF 403-440 MHz", INCORRECT_WIDE,
     RangeFor::not_taven, 430.0001, "Error: QVR radio's band split is 403-430 MHz  "},
    {11, 12, 22, 0, "Error:  Radio's band split is UHF 440-470 MHz", INCORRECT_WIDE, RangeFor::none,
     0, nullptr},
    {14, 14, 20, 0, "Error:  Radio's band split is 800 MHz      ", INCORRECT_WIDE_NB,
     RangeFor::none, 0, nullptr},
    {15, 15, 32, 0, "Error:  Radio's band split is 900 MHz      ", INCORRECT_WIDE_NB,
     RangeFor::none, 0, nullptr},
};

template <size_t N>
const SplitRule* find_rule(const SplitRule (&rules)[N], int split) {
  // A code that no row covers gives nullptr, for example split 2 on a Kolib or split 16 on the
  // others, and the caller must test for it.
  for (const SplitRule& r : rules)
    if (split >= r.split_low && split <= r.split_high) return &r;
  return nullptr;
}

// 1 when every trunked TX frequency and every conventional TX and RX frequency is at most
// the limit (trunked receive frequencies are not checked).
bool frequencies_within(const Personality& p, double limit) {
  // Only the upper edge is compared, and a personality without frequencies passes.
  const int nt = section_count(p, Section::trunked_freqs);
  for (int i = 0; i < nt; ++i)
    if (get(p.trunked_freqs[size_t(i)], tfrq::TX_FREQ) > limit) return false;
  const int nc = section_count(p, Section::conv_channels);
  for (int i = 0; i < nc; ++i) {
    const ConventionalChannelRecord& c = p.conv_channels[size_t(i)];
    if (get(c, vch::TX_FREQ) > limit || get(c, vch::RX_FREQ) > limit) return false;
  }
  return true;
}

}  // namespace

int band_split_check(const CodecContext& ctx, const Personality& p) {
  // This comes before the rule lookup because the radio type and split code need not describe a
  // real radio in this mode.
  if (ctx.options.file_only_radio) return 1;
  const int band_code = get(p.header, hdr::BAND_CODE);
  const SplitRule* rule = radio_is_kolib(ctx.radio_type)
                              ? find_rule(KOLIB_RULES, ctx.band_split_code)
                              : find_rule(OTHER_RULES, ctx.band_split_code);
  if (!rule) {
    codec_message(ctx, MSG_WAIT, UNKNOWN1, UNKNOWN2);
    return 0;
  }
  // The test for 0 keeps a band code of 0 from passing as the second choice. With split 14 on a
  // radio that is not a Kolib, band code 20 passes and 32 is refused.
  if (band_code != rule->pass1 && (rule->pass2 == 0 || band_code != rule->pass2)) {
    codec_message(ctx, MSG_WAIT, rule->line1, rule->line2);
    return 0;
  }
  const bool taven = ctx.radio_type == 'P';
  // No Kolib row has a range, so not_taven in effect means the other types that use OTHER_RULES.
  const bool ranged = (rule->range_for == RangeFor::taven_only && taven) ||
                      (rule->range_for == RangeFor::not_taven && !taven);
  // The frequencies are scanned only after the band code has passed, so a wrong band is reported
  // first. Split 3 on radio type 'P' refuses a trunked TX of 155.0 because it exceeds 153.0001; on
  // type 'E' the same split has no range to check.
  if (ranged && !frequencies_within(p, rule->range_limit)) {
    codec_message(ctx, MSG_WAIT, rule->range_line1, RANGE_LINE2);
    return 0;
  }
  return 1;
}
