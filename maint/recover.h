// Recover Radio (F6 of the menu in Tracking Data mode): for radios whose tracking data is
// corrupted. Shows the radio code in the radio and, when the operator chooses to
// overwrite it, a radio code file of a chosen radio type from the radio code directory;
// F1 then rewrites the radio code (when chosen) and resets the EEPROM's end-of-data word.
#pragma once
#include <array>
#include <cstdint>
#include <string>

struct FormDescriptor;

constexpr int RECOVER_TYPE_COUNT = 6;  // "QVR-1", "QVR-2", "QVR-Scan", "TAVEN", "KOLIB", "KLB-Scan"
constexpr size_t RECOVER_NAME_WIDTH = 8;

// The identity block of a radio code file: the 6 bytes at offset 4.
struct CodeFileIdentity {
  std::array<uint8_t, 6> bytes{};
  uint8_t type() const { return bytes[0]; }
  uint8_t group() const { return bytes[1]; }
  uint8_t version() const { return bytes[2]; }
  uint8_t revision() const { return bytes[3]; }
};

// What the screen, the file searches and the F1 action share. The extension always
// belongs to the file the name designates.
struct RecoverState {
  uint8_t overwrite = 0;   // 0 "No ", 1 "Yes"; 0 each time the screen opens
  uint8_t type_index = 0;  // into the radio type list; kept between visits
  std::string code_name;   // base name of the chosen code file; empty: none chosen
  std::string code_ext;    // "BIN" or "BIZ": the extension of that file
};
RecoverState& recover_state();
// Back to the state of a program start.
void recover_state_reset();

// ---- the radio type list and the texts ------------------------------------------------------
// The list's texts as a choice list (an empty entry ends it).
extern const char* const RECOVER_TYPE_CHOICES[RECOVER_TYPE_COUNT + 1];
const char* recover_type_list_text(int index);  // "" beyond the list
// 1 when list entry index accepts a code file of this type letter.
int recover_type_accepts(int index, uint8_t file_type);
// The radio's type text ("QVR-1", ..., "Unknown") and a code file's ("QVR-2 or QVR-Scan", ...).
const char* recover_radio_type_text(uint8_t radio_type);
const char* recover_file_type_text(uint8_t file_type);

// ---- code files -------------------------------------------------------------------------------
// The 6 identity bytes of a code file (DOS-form path): 1, or 0 when the file cannot be
// opened or is too short. Shows nothing.
int code_file_identity_read(const std::string& path, CodeFileIdentity& out);
// The settings' radio code directory, and the path of name.ext in it.
std::string recover_code_dir();
std::string recover_code_path(const std::string& name, const std::string& ext);
// 1 when name.ext exists in the code directory, its identity can be read and its type
// is accepted by the chosen list entry; id receives the identity.
int radio_code_matches_type(const std::string& name, const std::string& ext, CodeFileIdentity& id);
// Group, then version, then revision (unsigned bytes): 1 when id is newer than best, which
// then becomes id's three values; equal identities are not newer.
int radio_code_newer(const CodeFileIdentity& id, std::array<uint8_t, 3>& best);
// A notice's two lines.
struct RecoverNotice {
  const char* line1 = "";
  const char* line2 = "";
};
// The lines of the first compatibility rule that refuses the file on a radio of this ROM
// generation: 1 with out set, or 0 when no rule refuses.
int radio_code_refusal(const CodeFileIdentity& id, uint8_t rom_generation, RecoverNotice& out);
// The code file rules for a radio of this ROM generation (6 or 8): 1 when compatible, or
// 0 after the notice of the first rule that refuses.
int radio_code_compatible(const CodeFileIdentity& id, uint8_t rom_generation);

// ---- the file searches (over "BIN", then "BIZ", each in directory order) -----------------------
// The first file of the chosen type whose identity is not all zero becomes the choice
// (none: the name is emptied). Refreshes the form.
int radio_code_pick();
// The file of the chosen type after the current one becomes the choice, wrapping to the
// first, with a notice when there is at most one. Refreshes the form.
int radio_code_cycle();

// ---- the screen -------------------------------------------------------------------------------
// The radio's side of the screen from a session: 0 when there is no radio, or a Kolib
// radio (after the messages).
int recover_radio_status();
// Shows the state in the form (the notices of a missing or unreadable file included).
void recover_form_refresh();
// The screen: the radio's status, then the form until F10. 1 when it was shown.
int recover_radio_screen();
// The menu's F6 handler: the screen, then the menu again.
int recover_radio_key(char* buffer, int key, FormDescriptor* form, int index);
// The screen's form (tests).
FormDescriptor* recover_form();

// ---- F1 ---------------------------------------------------------------------------------------
// The radio code rewrite (only when a code file is chosen): 1 when written or not chosen.
int recover_radio_code();
// The rewrite, then the EEPROM end-of-data word set to 2: 1 when the radio was recovered.
int recover_radio();
