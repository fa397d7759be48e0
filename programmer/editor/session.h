// The personality being edited: read with the personality reader (Change) or made from
// the new-personality defaults (New), held in memory while the editor's screens run,
// written back with the personality writer (Save, Store) and handed to the resident
// Program Radio dialog (F5) as PCTMP001.
#pragma once
#include <memory>
#include <string>

#include "programmer/editor/page.h"
#include "shared/personality/personality.h"

namespace ed {

struct Session {
  explicit Session(std::unique_ptr<Personality> personality, std::string file_name);
  std::unique_ptr<Personality> p;
  std::unique_ptr<Personality> opened;  // as it was read or made
  std::string name;                     // the file name; empty for a new personality
  SystemPageSource systems;
  ConventionalSystemSource conventional_systems;
};

// The open session, or null.
Session* session();
// Starts a session over a personality (the programmer's held personality is set), and
// ends it (nothing is written).
Session& session_begin(std::unique_ptr<Personality> p, const std::string& name);
void session_end();
// True when the held personality differs from the one that was opened.
bool session_changed();

// The personality file of a name in the personality directory.
std::string personality_file_path(const std::string& name);
// Writes the held personality as `name` (after the whole-personality checks); the name
// becomes the session's. 1 written, 0 refused or failed (with its messages).
int session_write(const std::string& name);

// F2 "Change" of the main form: the "Change/Edit File" dialog on the name under the
// cursor, then the personality in the editor. F4 " New  ": a new personality in the
// editor. Both return 0 (the main form goes on).
int editor_change(const std::string& name);
int editor_new();
// The editor's screens over the held session until the operator leaves it (Back, then
// the save or store question answered). Returns 1.
int editor_run();

// Hooks the editor into TRAXO3: the main form's F2 and F4, and the Program Radio
// dialog's hand-over and write check.
void editor_install();

}  // namespace ed
