/*
 * Remembers the context words, joins them into the text left of the title, and redraws the title
 * window if there is one; without a window the words are only stored.
 */
#include "programmer/title_context.h"

#include <cstring>

#include "programmer/startup.h"
#include "shared/forms/screen.h"

namespace {

constexpr const char* COMPANY_LINE = "TRAXO Radio Systems";
constexpr size_t LEFT_COL = 5;
TitleContext g_words{"Personalities", nullptr};

// The left text ends one column before the centred title.
size_t left_room() {
  // The title has 33 characters, so 40 - 16 - 1 - 5 leaves 18, exactly the length of "Edit
  // Personalities".
  return 40 - std::strlen(PROGRAMMER_TITLE) / 2 - 1 - LEFT_COL;
}

}  // namespace

TitleContext title_context() {
  return g_words;
}

std::string title_context_text(const TitleContext& w) {
  std::string text = w.first ? w.first : "";
  if (w.second && *w.second) {
    const std::string both = text.empty() ? std::string(w.second) : text + " " + w.second;
    if (both.size() <= left_room()) text = both;
  }
  return text;
}

void title_context_set(const TitleContext& words) {
  g_words = words;
  if (Window* w = title_window())
    title_window_draw(w, COMPANY_LINE, PROGRAMMER_TITLE, title_context_text(words),
                      PROGRAMMER_PART_NUMBER);
}
