// The context words of TRAXO3's title window: the area the operator works in ("Edit" and
// "Personalities" in the personality editor, "Frequency", "Groups", "I-Calls" and "Phone
// Calls" in the set lists, "Port", "Environment", "Setup" and "Band Split" in the utility
// screens). Both words are shown left of the title when they fit there, else the first.
#pragma once
#include <string>

struct TitleContext {
  const char* first = nullptr;
  const char* second = nullptr;
};

// The words shown now (at start-up: "Personalities" alone).
TitleContext title_context();
// Shows other words (and draws the title window when the screen is up).
void title_context_set(const TitleContext& words);
// The left text the title window shows for a context.
std::string title_context_text(const TitleContext& words);
