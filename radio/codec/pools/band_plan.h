// The band split check (does a personality suit the radio's band split?) and the band plan
// (the bases and step the frequency pool counts channels from).
#pragma once
#include "radio/codec/image/image.h"

struct PersonalityHeader;

// 1 when the personality suits the radio (ctx.radio_type, ctx.band_split_code), and at
// once in file-only mode; otherwise 0 after a two-line message through the context.
int band_split_check(const CodecContext& ctx, const Personality& p);

// Sets the plan values from the personality's band code, band index (and for band code 35
// its band edges and kind) and the radio type, the type of table 9 and the record size of
// table 5 in the catalogue copy. Returns 1.
int band_plan_setup(ImageState& image, const PersonalityHeader& h, int radio_type);

constexpr bool radio_is_kolib(int radio_type) {
  return radio_type == 0x60 || radio_type == 0x61;
}
