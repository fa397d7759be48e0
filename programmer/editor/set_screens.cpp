/*
 * Opens a set on the screen of its kind, checks it as a whole and writes it to its set file.
 * set_open picks what is edited, either the set of a personality or a scratch one read from a
 * file, and holds a SetEditScope while set_edit_run shows the screen. The registry's openers, the
 * name line and the Store key then find that set through set_edit(), so they work only inside such
 * a scope. A changed scratch set passes through set_store on the way out, and a store that fails
 * or is backed out of returns to the screen.
 */
#include "programmer/editor/set_screens.h"

#include "platform/dosfs.h"
#include "programmer/editor/call_screens.h"
#include "programmer/editor/checks.h"
#include "programmer/editor/personality_sets.h"
#include "programmer/editor/screen_registry.h"
#include "programmer/file_dialog.h"
#include "programmer/state.h"
#include "programmer/utility_support.h"
#include "shared/personality/lookups.h"

namespace ed {

namespace {

// Trunked and conventional sets share freq_set through the default; open_freq_set_screen later
// picks the table by the set's kind.
ScreenId screen_of(SetKind k) {
  switch (k) {
    case SetKind::group:
      return ScreenId::group_set;
    case SetKind::icall:
      return ScreenId::icall_set;
    case SetKind::phone:
      return ScreenId::phone_set;
    default:
      return ScreenId::freq_set;
  }
}

SetList list_of_screen(ScreenId id) {
  switch (id) {
    case ScreenId::group_set:
      return SetList::group;
    case ScreenId::icall_set:
      return SetList::icall;
    case ScreenId::phone_set:
      return SetList::phone;
    default:
      return SetList::frequency;
  }
}

// STORE_BACK keeps set_edit_run in its loop, so the set screen opens again; the other two let the
// user leave.
enum StoreResult { STORE_BACK = -1, STORE_NO = 0, STORE_DONE = 1 };

// Another set of the list in the personality already has the name.
bool name_taken(const SetEdit& e, const std::string& name) {
  // The search fills k with the kind it found. The frequency list holds two kinds with their own
  // numbering, so a match is the set itself only when both kind and index agree: trunked set 0 and
  // conventional set 0 are different sets.
  SetKind k = e.kind;
  const int other = personality_set_find(*e.p, set_list_of(e.kind), name, k);
  if (other < 0 || (k == e.kind && other == e.set)) return false;
  refuse_with(message_fill(SET_RULE_DUPLICATE_TEXT_1, 0, {set_kind_title(k), name}).c_str(),
              SET_RULE_DUPLICATE_TEXT_2);
  return true;
}

// The checks, "Store File", the name and the file.
StoreResult set_store(SetEdit& e) {
  if (!set_whole_check(e)) return STORE_BACK;
  std::string name = e.name();
  const int answer = file_dialog_run(FileDialogKind::store, name);
  if (answer <= 0) return answer == 0 ? STORE_NO : STORE_BACK;
  const SetList l = set_list_of(e.kind);
  const std::string path = set_file_path(programmer.settings, l, name);
  // Only a changed name is tested for duplicates and for an existing file; storing under the set's
  // own name replaces its file without asking.
  if (name != e.name()) {
    if (name_taken(e, name)) return STORE_BACK;
    if (dosfs_is_file(path) &&
        !utility_ask_yes("File exists. Press 'Y' to overwrite, 'N' to quit."))
      return STORE_BACK;
    personality_set_rename(*e.p, e.kind, e.set, name);
  }
  SetFile f = e.current();
  f.header = e.stored.header;  // the date it was created
  if (!set_file_write(path, f, name)) return STORE_BACK;
  e.stored = std::move(f);
  return STORE_DONE;
}

// "1" and "2048" pass; "0", "2049", an empty text and one that is no number fail.
bool valid_group_id(const std::string& id) {
  double v = 0;
  return !id.empty() && text_number(id, v) && v >= 1 && v <= 2048;
}

}  // namespace

std::span<uint8_t> set_record_bytes(Screen&, int) {
  SetEdit* e = set_edit();
  return e ? section_record(*e->p, set_section(e->kind), e->set) : std::span<uint8_t>{};
}

// A 5-character name gets (16 - 5) / 2 = 5 spaces before it. The size test keeps the unsigned
// subtraction from wrapping on a name longer than 16.
std::string set_name_line(Screen&, int) {
  const SetEdit* e = set_edit();
  const std::string name = e ? e->name() : std::string();
  return std::string(name.size() < 16 ? (16 - name.size()) / 2 : 0, ' ') + name;
}

int set_whole_check(const SetEdit& e) {
  if (e.kind == SetKind::icall || e.kind == SetKind::phone) return calls_check(*e.p, e.kind, e.set);
  const MemberRange r = set_members(*e.p, e.kind, e.set);
  // Unused members are skipped but still counted, so the number in a message is the member's
  // position in the set, from 1. A conventional set has no rule here and passes.
  for (int i = 0; i < r.count; ++i) {
    const auto m = section_record(*e.p, member_section(e.kind), r.first + i);
    if (!member_in_use(e.kind, m)) continue;
    const auto n = unsigned(i + 1);
    if (e.kind == SetKind::trunked && get(m, tfrq::RX_FREQ) == 0.0)
      return refuse_with(
          message_fill("Frequency # %u must contain a valid RX frequency", n).c_str(),
          "Channels with only a TX frequency are invalid");
    if (e.kind == SetKind::group && !valid_group_id(get(m, grp::GROUP_ID)))
      return refuse_with(message_fill("Group # %u must contain a valid Group Id.", n).c_str());
  }
  return 1;
}

int key_set_store(KeyContext& ctx) {
  if (SetEdit* e = set_edit()) set_store(*e);
  ctx.screen.fill();
  return 0;
}

int set_edit_run(Screen* from) {
  SetEdit* e = set_edit();
  if (!e) return 0;
  for (;;) {
    open_screen(screen_of(e->kind), from);
    // A set edited inside a personality leaves at once, since it is saved with that personality;
    // only a changed scratch set has to be stored.
    if (!e->scratch || !e->changed() || set_store(*e) != STORE_BACK) return 1;
  }
}

int set_name_ensure(Personality& p, SetList l, const std::string& name) {
  SetKind k;
  if (name.empty() || personality_set_find(p, l, name, k) >= 0) return 1;
  const std::string path = set_file_path(programmer.settings, l, name);
  if (!dosfs_is_file(path)) {
    refuse_with("      File not added ", "Could not find file on disk");
    return 0;
  }
  SetFile f;
  if (!set_file_read(path, l, name, f)) return -1;
  return personality_set_add(p, f) >= 0 ? 1 : -1;
}

int set_open(SetList l, const std::string& name, Personality* p, Screen* from) {
  if (p) {
    SetKind k;
    if (set_name_ensure(*p, l, name) != 1) return 0;
    // Looked up again because set_name_ensure may just have added the set, and because the scope
    // needs the kind that the search puts in k.
    const int i = personality_set_find(*p, l, name, k);
    if (i < 0) return 0;
    SetEditScope scope(*p, k, i);
    return set_edit_run(from);
  }
  SetFile f;
  if (!set_file_read(set_file_path(programmer.settings, l, name), l, name, f)) return 0;
  SetEditScope scope(f);
  scope.edit().stored.header = f.header;
  return set_edit_run(from);
}

int set_detail(ScreenId id, const std::string& name, Screen& from) {
  if (name.empty()) return refuse_with("Can not detail this field");
  set_open(list_of_screen(id), name, &from.personality(), &from);
  return 1;
}

namespace {

// The set being edited when it is of kind a or b; else "<name> is not available yet".
SetEdit* edit_of_kind(SetKind a, SetKind b, const char* name) {
  SetEdit* e = set_edit();
  if (e && (e->kind == a || e->kind == b)) return e;
  screen_not_available(name);
  return nullptr;
}

}  // namespace

int open_freq_set_screen(Screen*) {
  const SetEdit* e = edit_of_kind(SetKind::trunked, SetKind::conventional, "Frequency Set");
  return e ? run_screen(e->kind == SetKind::trunked ? TRUNKED_SET_SCREEN : CONVENTIONAL_SET1_SCREEN,
                        *e->p)
           : 1;
}

int open_group_set_screen(Screen*) {
  const SetEdit* e = edit_of_kind(SetKind::group, SetKind::group, "Group Set Summary");
  return e ? run_screen(GROUP_SET_SCREEN, *e->p) : 1;
}

int open_call_set_screen(SetKind k, Screen*) {
  const SetEdit* e =
      edit_of_kind(k, k, k == SetKind::phone ? "Phone Call Set" : "Individual Call Set");
  return e ? call_screen_run(*e->p, e->kind, e->set) : 1;
}

}  // namespace ed
