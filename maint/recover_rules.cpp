// Recover Radio's tables and rules: the radio type list with the code file types each
// entry accepts, the type texts, the code file identity, the newer-file comparison and
// the compatibility rules between a code file and the radio's hardware.
#include <iterator>

#include "maint/maint.h"
#include "maint/recover.h"
#include "platform/dosfs.h"
#include "shared/forms/screen.h"
#include "shared/personality/utils.h"

namespace {

constexpr int MESSAGE_ATTR = 14;
// The read starts past four leading bytes and takes six, so a file shorter than 10 bytes has no
// readable identity.
constexpr int64_t IDENTITY_OFFSET = 4;
constexpr const char* UNKNOWN = "Unknown";

// The code file types each list entry accepts (0 marks an unused slot).
constexpr uint8_t TYPE_ACCEPTS[RECOVER_TYPE_COUNT][2] = {{'D', 0}, {'E', 0},  {'E', 'F'},
                                                         {'P', 0}, {0x60, 0}, {0x61, 0}};

struct CodeText {
  uint8_t code;
  const char* text;
};
constexpr CodeText RADIO_TYPES[] = {
    {'D', "QVR-1"}, {'E', "QVR-2"}, {'F', "QVR-Scan"}, {'P', "TAVEN"}};
constexpr CodeText FILE_TYPES[] = {
    {'D', "QVR-1"},  {'E', "QVR-2 or QVR-Scan"}, {'F', "QVR-2 or QVR-Scan"}, {'P', "TAVEN"},
    {0x60, "KOLIB"}, {0x61, "KLB-Scan"}};

// Linear search over a table whose length is deduced from the array, so rows can be added freely.
// An unlisted code gives "Unknown", so callers get a printable string and never a null pointer.
template <size_t N>
const char* lookup(const CodeText (&table)[N], uint8_t code) {
  for (const CodeText& e : table)
    if (e.code == code) return e.text;
  return UNKNOWN;
}

// A compatibility rule: refuses when its predicate holds.
struct CompatRule {
  bool (*refuses)(const CodeFileIdentity& id, uint8_t rom);
  const char* line1;
  const char* line2;
};
// Order matters, because the first rule that holds supplies the message. Together they leave
// versions 0 to 2 for ROM 6, exactly version 3 for ROM 8 and 0 to 3 for other generations, each
// with group 5 or higher.
constexpr CompatRule COMPAT_RULES[] = {
    {[](const CodeFileIdentity& id, uint8_t) { return id.version() > 3; },
     "Error: Incorrect Radio Code. This programmer only",
     "    supports ROM-6 and ROM-8 radio code versions."},
    {[](const CodeFileIdentity& id, uint8_t rom) { return id.type() == 'P' && rom != 8; },
     "Error:  Only Taven radios with ROM-8 hardware", "   are supported by the P.C. Programmer."},
    {[](const CodeFileIdentity& id, uint8_t rom) { return rom == 6 && id.version() > 2; },
     "Error: This Version of Radio Code is not", "compatiable with radios with ROM 6 hardware."},
    {[](const CodeFileIdentity& id, uint8_t rom) { return rom == 8 && id.version() < 3; },
     "Error: This Version of Radio Code is not", "compatiable with the radio's hardware."},
    {[](const CodeFileIdentity& id, uint8_t) { return id.group() < 5; },
     "Error: This version of radio code is no longer supported.",
     "       Please upgrade radio code to Group 5 or later."},
};

RecoverState g_state;

}  // namespace

// The list index selects from this array and from TYPE_ACCEPTS alike, so both must keep the same
// order.
const char* const RECOVER_TYPE_CHOICES[RECOVER_TYPE_COUNT + 1] = {
    "QVR-1", "QVR-2", "QVR-Scan", "TAVEN", "KOLIB", "KLB-Scan", ""};

RecoverState& recover_state() {
  return g_state;
}
// Assigns over the one shared object instead of replacing it, so references already taken from
// recover_state() stay valid and see the cleared values.
void recover_state_reset() {
  g_state = RecoverState{};
}

const char* recover_type_list_text(int index) {
  return index >= 0 && index < RECOVER_TYPE_COUNT ? RECOVER_TYPE_CHOICES[index] : "";
}

int recover_type_accepts(int index, uint8_t file_type) {
  if (index < 0 || index >= RECOVER_TYPE_COUNT) return 0;
  // Without the zero test, a file type byte of 0 would match the unused second slot of entries
  // such as 'D'.
  for (uint8_t t : TYPE_ACCEPTS[index])
    if (t != 0 && t == file_type) return 1;
  return 0;
}

const char* recover_radio_type_text(uint8_t radio_type) {
  return lookup(RADIO_TYPES, radio_type);
}
const char* recover_file_type_text(uint8_t file_type) {
  return lookup(FILE_TYPES, file_type);
}

int code_file_identity_read(const std::string& path, CodeFileIdentity& out) {
  DosFile f;
  if (!f.open_read(path) || !f.seek(IDENTITY_OFFSET)) return 0;
  std::array<uint8_t, 6> bytes{};
  // A short read counts as failure, and the caller's identity is assigned only after all six bytes
  // arrived, so on failure it keeps its earlier contents.
  if (f.read(bytes.data(), bytes.size()) != static_cast<long>(bytes.size())) return 0;
  out.bytes = bytes;
  return 1;
}

std::string recover_code_dir() {
  namespace f = settings_field;
  return maint_program().settings.text(f::RADIO_CODE_DIR, f::DIR_WIDTH);
}

std::string recover_code_path(const std::string& name, const std::string& ext) {
  std::string path;
  path_build(path, recover_code_dir(), name, ext);
  return path;
}

// Tests against the type currently selected in the shared state. When the file is readable but of
// another type, the result is 0 and id has still been filled in.
int radio_code_matches_type(const std::string& name, const std::string& ext, CodeFileIdentity& id) {
  const std::string path = recover_code_path(name, ext);
  if (path.empty() || !dosfs_is_file(path) || !code_file_identity_read(path, id)) return 0;
  return recover_type_accepts(recover_state().type_index, id.type());
}

int radio_code_newer(const CodeFileIdentity& id, std::array<uint8_t, 3>& best) {
  const std::array<uint8_t, 3> mine = {id.group(), id.version(), id.revision()};
  if (mine <= best) return 0;  // lexicographic: group, then version, then revision
  best = mine;
  return 1;
}

// Returns 1 for a refusal, and out is written only then; a caller must not read the notice after a
// 0.
int radio_code_refusal(const CodeFileIdentity& id, uint8_t rom_generation, RecoverNotice& out) {
  for (const CompatRule& r : COMPAT_RULES) {
    if (r.refuses(id, rom_generation)) {
      out = {r.line1, r.line2};
      return 1;
    }
  }
  return 0;
}

// Turns the sense round, with 1 meaning usable, and shows the refusal before returning 0, so
// callers need no message of their own for the rule.
int radio_code_compatible(const CodeFileIdentity& id, uint8_t rom_generation) {
  RecoverNotice n;
  if (!radio_code_refusal(id, rom_generation, n)) return 1;
  message_box_curses(MESSAGE_ATTR, n.line1, MSGBOX_WAIT, n.line2);
  return 0;
}
