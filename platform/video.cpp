// The video backend in use and the string writer over it.
#include "platform/video.h"

#include <unistd.h>

#include <memory>

#include "platform/video_term.h"

namespace {

// What a program sees when nobody is at a terminal: nothing is drawn, no key comes.
class PlainVideo : public VideoBackend {
 public:
  bool interactive() override { return false; }
  bool monochrome() override { return false; }
  void put(int, int, uint8_t, uint8_t) override {}
  void clear() override {}
  void flush() override {}
  int read_key() override { return -1; }
};

VideoBackend* g_installed = nullptr;
std::unique_ptr<VideoBackend> g_default;

}  // namespace

VideoBackend& video_backend() {
  if (g_installed) return *g_installed;
  if (!g_default) {
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO))
      g_default = video_terminal_create();
    else
      g_default = std::make_unique<PlainVideo>();
  }
  return *g_default;
}

void video_install(VideoBackend* b) {
  g_installed = b;
}

void video_put_string(int row, int col, std::string_view text, uint8_t attr) {
  VideoBackend& v = video_backend();
  for (size_t i = 0; i < text.size(); ++i) {
    int c = col + static_cast<int>(i);
    if (c >= VIDEO_COLS) break;
    if (c < 0) continue;
    v.put(row, c, static_cast<uint8_t>(text[i]), attr);
  }
}
