// The image state and the personality one conversion between them works on. Both are
// large, so they live on the heap; running out of memory is told, not thrown.
#pragma once
#include <memory>

#include "radio/codec/image/image.h"
#include "shared/personality/personality.h"

struct CodecWorkspace {
  std::unique_ptr<ImageState> image;
  std::unique_ptr<Personality> personality;
};

// Allocates both and clears the image. 1, or 0 with the memory message shown.
int codec_workspace_new(const CodecContext& ctx, CodecWorkspace& w);
