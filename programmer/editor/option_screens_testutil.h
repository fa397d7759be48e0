// Test fixture for the option screens behind "Radio Options": the sample personality
// saved as C:\WORK\DEMO.QVR and held by the editor, scripted edits through a screen, the
// save through the editor's writer, what the saved file changed, and the image build of
// the built QVRIO in file-only mode.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "programmer/editor/editor_testutil.h"
#include "programmer/editor/screen_table.h"

// One step of a script: a key, or a text typed when `text` is set.
struct Stroke {
  int key = 0;
  const char* text = nullptr;
};
inline Stroke typed(const char* t) { return {0, t}; }

class OptionScreens : public EditorTest {
 protected:
  void SetUp() override;
  Personality& p();
  void script(const std::vector<Stroke>& strokes);
  // Opens the screen over the held personality with the strokes queued.
  void edit(ed::ScreenId id, const std::vector<Stroke>& strokes);
  // Writes the held personality as DEMO through the editor; the file read back.
  std::unique_ptr<Personality> save();
  // Where a saved personality differs from the one first read: "opt+N" (options block),
  // "sys[i]+N" (system records), "scan[i][j]" (wide-scan matrix), in that order.
  std::vector<std::string> changes(const Personality& saved) const;
  // True when the built QVRIO makes both image files of DEMO in file-only mode (QVR-2),
  // run as TRAXO3 runs it; its messages in `why` otherwise.
  bool builds(std::string& why);
  // True when some screen the program waited on shows `text` at (row, col) of the screen.
  bool shown_at(int row, int col, const std::string& text) const;
  // The text at (row, col) of the screen at key read n.
  std::string text_at(size_t n, int row, int col, size_t length) const;

  std::unique_ptr<Personality> first;
};
