// Pool operations over the image state, the name-list pre-passes and the name-list limits.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "radio/codec/image/image.h"

// ---- frequency pool -----------------------------------------------------------------------
// A frequency as the pool takes it: whole hertz, the MHz value rounded to the nearest
// hertz, so that a frequency on the radio's channel grid (152.00625 MHz on the 6.25 kHz
// grid) is exactly on it; 0 for a frequency that is not positive, FREQ_HZ_BEYOND for one
// past 32 bits of hertz (no band plan reaches it).
constexpr uint32_t FREQ_HZ_BEYOND = 0xFFFFFFFFu;
uint32_t freq_hz(double mhz);
// Whether a conventional transmit frequency (hertz) is counted from the upper base.
bool freq_upper(const BandPlan& plan, uint32_t hz);
// The channel step and number of a frequency (hertz) over a base: the band plan's step, or
// when that is 0, 5000 for a multiple of 5 kHz and 6250 otherwise; the channel is the
// whole number of steps from the base (a frequency off the grid goes to the channel
// below). 1, or 0 when the frequency lies below the base or the channel number does not
// fit the encoding the band plan chose for table 9 (12 bits for type 0, 16 for type 1).
int freq_channel(const ImageState& image, uint32_t hz, uint32_t base, uint16_t& step,
                 uint16_t& channel);
// FREQ_POOL_ADDED (present or added), FREQ_POOL_NONE for hz of 0, FREQ_POOL_FULL (error 22)
// or FREQ_POOL_OUTSIDE (error 47, the frequency does not fit the band plan).
int freq_pool_add(ImageState& image, uint32_t hz, uint32_t base, uint8_t osc_shift, int flag1,
                  int flag2);
// The index of the matching entry, or INDEX_NONE.
int freq_pool_find(const ImageState& image, uint32_t hz, uint32_t base, uint8_t osc_shift,
                   int flag1, int flag2);
// Pools every trunked and conventional frequency of the personality with the band plan's
// bases. 1, or 0 with error 22 or 47 recorded.
int freq_pool_build(ImageState& image, const Personality& p);
// (channel x step + base) hertz in MHz, the nearest double to that many millionths (so a
// frequency typed to the hertz comes back as typed); 0.0 for INDEX_NONE or an index beyond
// the pool.
double freq_pool_entry_to_frequency(const ImageState& image, int index, uint32_t base);

// ---- text pool ----------------------------------------------------------------------------
// TEXT_POOL_ADDED (present or added), TEXT_POOL_EMPTY for a text that is empty or blank,
// TEXT_POOL_FULL with image error 46 when 254 other texts are pooled.
int text_pool_add(ImageState& image, std::string_view text);
// Index of the text (compared with trailing blanks cut), or INDEX_NONE.
int text_pool_find(const ImageState& image, std::string_view text);
// The pooled text at index (empty beyond the pool).
std::string text_pool_text(const ImageState& image, int index);
// Sum over texts 0 .. n - 1 of (length / 2 + 1): the byte position of text n in the
// dial-string table.
int text_pool_bytes(const ImageState& image, int n);

// ---- Tonelock pool ------------------------------------------------------------------------
// Index of the code (at most 5 characters, leading blanks removed, blank padded) with its
// two attributes, added when new; INDEX_NONE for an empty code, and INDEX_NONE with image
// error 31 when the pool is full.
int tonelock_pool_add(ImageState& image, std::string_view code, uint8_t attr_a, uint8_t attr_b);
// The code of entry index as personality text: an analog tone (with a '.') as pooled;
// a digital code as "%03u", replaced by its partner code for mode 1 (transmit) when
// tx_code_direct is 0, and for other modes when rx_code_partner is 1 or the band index is
// 1. 1, or 0 (out empty) for an index beyond the pool.
int tonelock_code_format(const ImageState& image, const Personality& p, int index, int mode,
                         int tx_code_direct, int rx_code_partner, std::string& out);

// ---- name lists and their pre-passes --------------------------------------------------------
// Fills one name list from the personality (in record order; empty names add nothing).
// 1, or 0 with image error 43 when a name cannot be allocated (the phone-call pre-pass also
// pools each call's number and fails with error 46 when the text pool is full).
int alpha_prepass(CodecRun& run, NameListId list);
int alpha_prepass_systems(CodecRun& run);
int alpha_prepass_trunk_sets(CodecRun& run);
int alpha_prepass_conv_sets(CodecRun& run);
int alpha_prepass_channels(CodecRun& run);
int alpha_prepass_group_sets(CodecRun& run);
int alpha_prepass_groups(CodecRun& run);
int alpha_prepass_menus(CodecRun& run);
int alpha_prepass_icall_sets(CodecRun& run);
int alpha_prepass_icalls(CodecRun& run);
int alpha_prepass_phone_sets(CodecRun& run);
int alpha_prepass_phone_calls(CodecRun& run);
int alpha_prepass_alt_channels(CodecRun& run);
int alpha_prepass_status(CodecRun& run);
int alpha_prepass_messages(CodecRun& run);

// The largest number of names a list's table can carry, and the error of a longer list.
struct NameListLimit {
  int max_names;
  int error;
};
NameListLimit name_list_limit(NameListId list);
// 1 when the list fits its table; otherwise its error recorded and 0. Alpha-table writers
// call it before writing, so that every index they store fits a byte and is not 255.
int name_list_limit_check(ImageState& image, NameListId list);
