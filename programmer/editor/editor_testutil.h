// Test fixture for the editor's screens: the fake screen, the shell's program and
// personality directories, and helpers to write personalities and look at what was shown.
#pragma once
#include <algorithm>
#include <memory>
#include <string>

#include "programmer/programmer_testutil.h"
#include "programmer/state.h"
#include "shared/forms/forms_testutil.h"
#include "shared/personality/personality.h"

class EditorTest : public FakeScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // True when some screen the program waited on showed text.
  bool seen(const std::string& text) const {
    return std::any_of(fake->screens_at_read.begin(), fake->screens_at_read.end(),
                       [&](const std::string& s) { return s.find(text) != std::string::npos; });
  }
  std::string work_file(const std::string& name) const {
    return dir.work_dir() + "/" + name + ".QVR";
  }
  // The sample personality written to C:\WORK\<name>.QVR by the personality writer.
  void write_sample(const std::string& name) const;
  // A personality read back from C:\WORK\<name>.QVR.
  std::unique_ptr<Personality> read_back(const std::string& name) const;
  // The four set directories of the settings: C:\WORK (the set files' own extensions).
  void set_dirs_to_work() const;
  // The screen row (0..24) text at the key read n.
  std::string row_at(size_t n, int row) const;
  // The text at (row, col) of the screen at key read n.
  std::string text_at(size_t n, int row, int col, size_t length) const;
  // True when some screen the program waited on shows `text` at (row, col) of the screen.
  bool shown_at(int row, int col, const std::string& text) const;
  // The personality held by the editor's session.
  Personality& p();
  // True when the built QVRIO, run as TRAXO3 runs it, makes both image files of
  // C:\WORK\<name>.QVR for the QVR-2 in file-only mode (qvrio /QVR2 /WSC name /ND);
  // what QVRIO wrote to stderr in `why`.
  bool builds(const std::string& name, std::string* why = nullptr);

  ProgrammerDir dir;
};
