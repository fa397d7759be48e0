// Helpers shared by the option table codecs (signalling, menus, macros, power-up, knobs,
// wide scan, status, regroup): bounded field reads inside one sub-block, the byte stores
// of one table, and the safe way back from an index in an image to a personality name.
//
// An index read from an image is never trusted: a system index at or beyond the
// personality's system count, and a member position beyond the set a system uses (or a
// system with no set of that kind), give the empty name.
#pragma once
#include <string>

#include "radio/codec/image/image.h"
#include "radio/codec/image/image_walk.h"
#include "shared/personality/personality.h"

// The fields of one sub-block an opened reader found inside the loaded bytes.
struct SubBlockFields {
  const ImageState& image;
  Store store;
  SubBlockView sb;
  // Byte i of the fixed part, or `none` when the fixed part is shorter.
  int fixed(int i, int none = -1) const;
  // Byte i of record r, or `none` when there is no such record or the record is shorter.
  int record(int r, int i, int none = -1) const;
};

// Stores into the image of one table; each returns 1, or 0 with the size error recorded.
struct TableOut {
  ImageState& image;
  Store store;
  TableOut(ImageState& im, TableId table) : image(im), store(table_store(im, table)) {}
  int u8(int v) { return image_put_u8(image, store, uint8_t(v)); }
  int u16(int v) { return image_put_u16(image, store, uint16_t(v)); }
};

// A position (a system index, a member's place in its set) as an index byte: 0xFF, the
// byte for "none", for a lookup that found nothing and for a position a byte cannot
// carry, so that no index ever wraps round to another member.
uint8_t position_index_byte(int position);

// The name of system i, or "" when i is not a system of the personality.
std::string system_name_at_index(const Personality& p, int i);
// True when system i exists and is trunked ('T').
bool system_is_trunked_at(const Personality& p, int i);
// The name of the member at `position` within set `set` of kind k; "" when the set does
// not exist (255 or 15 for "none") or the position lies outside it.
std::string set_member_name(const Personality& p, SetKind k, int set, int position);

// The context's message sink, or one that shows nothing and answers 0 when the context
// has none: lookups that report through a sink never wait for a key during a build.
MessageSink codec_sink_or_silent(const CodecContext& ctx);
