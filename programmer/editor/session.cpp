/*
 * Holds one personality in memory while the editor's screens change it, and decides whether
 * leaving needs a save question. Change and New differ only in where the personality comes from;
 * both then go through session_begin, editor_run and session_end. A copy made at opening is
 * compared with the held personality to find changes. A successful session_write renews that copy,
 * so the next comparison finds nothing left to save.
 */
#include "programmer/editor/session.h"

#include <cstring>

#include "platform/dosfs.h"
#include "programmer/editor/screen.h"
#include "programmer/editor/screen_registry.h"
#include "programmer/editor/system_screens.h"
#include "programmer/editor/tone_screens.h"
#include "programmer/editor/whole_checks.h"
#include "programmer/file_dialog.h"
#include "programmer/main_form.h"
#include "programmer/menus.h"
#include "programmer/radio_dialogs.h"
#include "programmer/state.h"
#include "programmer/utility_support.h"
#include "shared/personality/upgrade.h"

namespace ed {

namespace {

namespace f = settings_field;

std::unique_ptr<Session> g_session;

std::unique_ptr<Personality> copy_of(const Personality& p) {
  return std::make_unique<Personality>(p);
}

// The header without what every write stamps anew (the date written and the checksum).
PersonalityHeader comparable(const PersonalityHeader& h) {
  PersonalityHeader c = h;
  set(c, hdr::WRITTEN, "");
  set(c, hdr::CHECKSUM, uint16_t(0));
  return c;
}

// Walks the indexes of a and uses them on b too, so both must hold the same number of records.
template <class A>
bool same(const A& a, const A& b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].b != b[i].b) return false;
  return true;
}

// Only the parts listed here count as changes: an array added to Personality needs its own line,
// or edits to it alone would let the operator leave without the save question. Whole arrays are
// compared, however many records are in use.
bool same_personality(const Personality& a, const Personality& b) {
  return comparable(a.header).b == comparable(b.header).b && same(a.systems, b.systems) &&
         same(a.group_sets, b.group_sets) && same(a.groups, b.groups) &&
         same(a.call_sets, b.call_sets) && same(a.calls, b.calls) &&
         same(a.trunked_sets, b.trunked_sets) && same(a.trunked_freqs, b.trunked_freqs) &&
         same(a.conv_sets, b.conv_sets) && same(a.conv_channels, b.conv_channels) &&
         a.options.b == b.options.b && a.wide_scan.b == b.wide_scan.b &&
         same(a.phone_sets, b.phone_sets) && same(a.phone_calls, b.phone_calls) &&
         same(a.alt_tonelocks, b.alt_tonelocks) && a.menu.b == b.menu.b;
}

// The Program Radio dialog's hooks: the screens' edits into the personality, then the
// checks before a write.
int hand_over() {
  screens_flush_all();
  return 1;
}

int write_check() {
  Session* s = session();
  return s && whole_personality_check(*s->p, programmer.settings, WholeCheck::program);
}

// Back with changes: "Save  File" (a personality that has a file) or "Store File" (a new
// one). True when the editor may end.
bool leave_with_changes(Session& s) {
  std::string name = s.name;
  const FileDialogKind kind = s.name.empty() ? FileDialogKind::store : FileDialogKind::save;
  const int answer = file_dialog_run(kind, name);
  if (answer == 0) return true;  // F2: leave without saving
  if (answer < 0) return false;  // F10: back to the editor
  if (!file_base_name_check(name)) return false;
  // Saving under the session's own name overwrites without asking; the question comes only for
  // another name whose file exists.
  if (name != s.name && dosfs_is_file(personality_file_path(name)) &&
      !utility_ask_yes("File exists. Press 'Y' to overwrite, 'N' to quit."))
    return false;
  return session_write(name) != 0;
}

}  // namespace

// Members are initialised in declaration order, so p must stay declared ahead of the snapshot and
// the page sources built from *p. The personality must not be null.
Session::Session(std::unique_ptr<Personality> personality, std::string file_name)
    : p(std::move(personality)),
      opened(copy_of(*p)),
      name(std::move(file_name)),
      systems(*p),
      conventional_systems(*p) {}

Session* session() {
  return g_session.get();
}

Session& session_begin(std::unique_ptr<Personality> p, const std::string& name) {
  g_session = std::make_unique<Session>(std::move(p), name);
  tone_editor_start();
  programmer.editor_holds_personality = true;
  programmer.held_personality = g_session->p.get();
  return *g_session;
}

// Clears the programmer's borrowed pointer before the personality behind it is destroyed. Edits
// not written by now are lost.
void session_end() {
  programmer.editor_holds_personality = false;
  programmer.held_personality = nullptr;
  g_session.reset();
}

bool session_changed() {
  return g_session && !same_personality(*g_session->p, *g_session->opened);
}

std::string personality_file_path(const std::string& name) {
  std::string path;
  path_build(path, programmer.settings.text(f::PERSONALITY_DIR, f::DIR_WIDTH), name,
             programmer.settings.text(f::PERSONALITY_EXT, f::EXT_WIDTH));
  return path;
}

int session_write(const std::string& name) {
  Session* s = session();
  if (!s) return 0;
  if (!whole_personality_check(*s->p, programmer.settings, WholeCheck::save)) return 0;
  if (!personality_write(*s->p, personality_file_path(name), name)) return 0;
  // Reached only when check and write succeeded; after a failure the old snapshot and name stay,
  // so the edits still count as changed.
  s->opened = copy_of(*s->p);
  s->name = name;
  return 1;
}

int editor_run() {
  Session* s = session();
  if (!s) return 0;
  for (;;) {
    system_list_run();
    // An unchanged personality leaves without a question. A declined or failed save shows the
    // system list again with the edits still held.
    if (!session_changed() || leave_with_changes(*s)) return 1;
  }
}

int editor_change(const std::string& name) {
  std::string chosen = name;
  if (file_dialog_run(FileDialogKind::change_edit, chosen) != 1) return 0;
  if (!file_base_name_check(chosen)) return 0;
  auto p = std::make_unique<Personality>();
  if (!personality_read(*p, personality_file_path(chosen), chosen, programmer.settings)) return 0;
  session_begin(std::move(p), chosen);
  editor_run();
  session_end();
  return 0;
}

int editor_new() {
  auto p = std::make_unique<Personality>();
  personality_new_defaults(*p, programmer.settings);
  // The empty name makes leaving offer Store instead of Save. The defaults become the snapshot, so
  // a new personality left unedited asks nothing.
  session_begin(std::move(p), "");
  editor_run();
  session_end();
  return 0;
}

void editor_install() {
  main_form_editor_install(editor_change, editor_new);
  sets_menu_install(open_set_list);
  editor_hand_over = hand_over;
  editor_write_check = write_check;
}

}  // namespace ed
