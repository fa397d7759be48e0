// Test fixture for edits through one editor screen: the sample personality in the
// editor's session, the screen opened by its ScreenId, the session saved and read back,
// and the saved file built by QVRIO for the QVR-2 (/QVR2 /WSC name /ND).
#pragma once
#include <memory>
#include <string>

#include "programmer/editor/editor_testutil.h"
#include "programmer/editor/screen_table.h"

class ScreenEditTest : public EditorTest {
 protected:
  // The sample personality DEMO, written and opened in the session.
  void open_sample();
  Personality& held();
  // Opens the screen over the session's personality (as a key of another screen would).
  void open(ed::ScreenId id);
  // Saves the session as DEMO (the whole-personality checks first) and reads it back.
  std::unique_ptr<Personality> save_and_read();
  // True when QVRIO built the QVR-2 image files of C:\WORK\<name>.QVR.
  bool builds(const std::string& name);
};
