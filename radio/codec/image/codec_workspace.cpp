/*
 * Allocates an image and a personality with non-throwing new; on a 0 result either pointer may be
 * null, so callers check first.
 */
#include "radio/codec/image/codec_workspace.h"

#include <new>

int codec_workspace_new(const CodecContext& ctx, CodecWorkspace& w) {
  w.image.reset(new (std::nothrow) ImageState());
  w.personality.reset(new (std::nothrow) Personality());
  if (!w.image || !w.personality) {
    codec_message(ctx, MSG_WAIT, "Error: Could not allocate memory. Program",
                  "requires more memory to run correctly.   ");
    return 0;
  }
  image_init(*w.image);
  return 1;
}
