// Test fixture for edits through the editor's screens: the sample personality saved as
// C:\WORK\DEMO.QVR, read back as `first` and held in the editor's session; scripted
// edits through a screen opened by its ScreenId; the session saved and read back; where
// the saved file differs from the first. (What the screens showed where, and the saved
// file built by QVRIO: EditorTest.)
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
inline Stroke typed(const char* t) {
  return {0, t};
}
// The keys the scripts use most.
inline constexpr Stroke ENTER{BIOS_ENTER}, TAB{BIOS_TAB}, CLEAR{BIOS_CTRL_X}, BACK{bios_f(10)},
    DOWN{BIOS_DOWN};

class ScreenEditTest : public EditorTest {
 protected:
  // The sample opened (open_sample).
  void SetUp() override;
  // The sample personality DEMO written again, read back as `first` and opened in the
  // session (in place of the one held).
  void open_sample();
  void script(const std::vector<Stroke>& strokes);
  // Opens the screen over the session's personality (as a key of another screen would).
  void open(ed::ScreenId id);
  // The strokes queued, the screen opened, every stroke read.
  void edit(ed::ScreenId id, const std::vector<Stroke>& strokes);
  // Saves the session as DEMO (the whole-personality checks first) and reads it back.
  std::unique_ptr<Personality> save_and_read();
  // Where a saved personality differs from `first`: "opt+N" (options block), "sys[i]+N"
  // (system records), "scan[i][j]" (wide-scan matrix), in that order.
  std::vector<std::string> changes(const Personality& saved) const;

  std::unique_ptr<Personality> first;
};
