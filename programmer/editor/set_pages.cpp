/*
 * Serves the members of the set being edited to the page engine, through a SetEdit that g_edit
 * points at while a SetEditScope lives. A set file is first loaded into a scratch personality, so
 * the page source always works on a personality's sections. Each call looks the member range up
 * again, because inserts and removals move it.
 */
#include "programmer/editor/set_pages.h"

#include <algorithm>

#include "programmer/editor/checks.h"
#include "programmer/editor/personality_sets.h"
#include "shared/forms/form.h"
#include "shared/personality/upgrade.h"

namespace ed {

namespace {

// The innermost scope's set; null when none is being edited, which the page source's methods allow
// for.
SetEdit* g_edit = nullptr;

Section members_of(const SetEdit& e) {
  return member_section(e.kind);
}

// The header is left out, so differing dates do not count as a change.
bool same_set(const SetFile& a, const SetFile& b) {
  return a.kind == b.kind && a.record == b.record && a.members == b.members;
}

}  // namespace

// ---- the members ------------------------------------------------------------------------------
size_t MemberPageSource::record_size() const {
  return section_info(member_section(g_edit ? g_edit->kind : SetKind::trunked)).record_size;
}

int MemberPageSource::capacity() const {
  return g_edit ? set_kind_info(g_edit->kind).capacity : 0;
}

int MemberPageSource::count() const {
  return g_edit ? set_members(*g_edit->p, g_edit->kind, g_edit->set).count : 0;
}

void MemberPageSource::load(int i, std::span<uint8_t> out) const {
  std::fill(out.begin(), out.end(), uint8_t{0});
  if (!g_edit || i < 0) return;
  // Showing the refused row again lifts the refusal, so the next store may try and report once
  // more.
  if (i == refused_) refused_ = -1;
  if (i >= count()) {
    member_new_row(g_edit->kind, out, i + 1);
    return;
  }
  const MemberRange r = set_members(*g_edit->p, g_edit->kind, g_edit->set);
  const auto m = section_record(*g_edit->p, members_of(*g_edit), r.first + i);
  std::copy_n(m.begin(), std::min(m.size(), out.size()), out.begin());
}

void MemberPageSource::store(int i, std::span<const uint8_t> rec) {
  if (!g_edit || i < 0) return;
  SetEdit& e = *g_edit;
  int n = count();
  if (i >= n) {
    // A blank row past the end does not become a member just by being stored.
    if (!member_in_use(e.kind, rec) || i == refused_) return;
    // The blank rows before it become members too. Refused at a limit (its message shown
    // once, not again at every store until the row is shown anew).
    while (n <= i)
      if (!set_member_insert(*e.p, e.kind, e.set, n++)) {
        refused_ = i;
        return;
      }
  }
  // Looked up after the inserts, which change the count.
  const MemberRange r = set_members(*e.p, e.kind, e.set);
  auto m = section_record(*e.p, members_of(e), r.first + i);
  std::copy_n(rec.begin(), std::min(m.size(), rec.size()), m.begin());
  member_fill_defaults(e.kind, m);
  set_members_renumber(*e.p, e.kind, e.set);
  // Only a last row left blank is dropped; one in the middle stays, so later members keep their
  // places. The test takes rec, since m already has the defaults filled in.
  if (i == r.count - 1 && !member_in_use(e.kind, rec)) set_member_remove(*e.p, e.kind, e.set, i);
}

bool MemberPageSource::insert(int i) {
  if (!g_edit) return false;
  if (i > count()) i = count();
  return set_member_insert(*g_edit->p, g_edit->kind, g_edit->set, i);
}

bool MemberPageSource::remove(int i) {
  if (!g_edit || i >= count()) return false;
  set_member_remove(*g_edit->p, g_edit->kind, g_edit->set, i);
  return true;
}

void MemberPageSource::move_refused(int key) const {
  const char* const* first_page = g_edit ? set_kind_info(g_edit->kind).first_page : nullptr;
  if (key == KEY_PGUP && first_page && first_page[0])
    refuse_with(first_page[0], first_page[1]);
  else
    PageSource::move_refused(key);
}

// ---- the set being edited
// ---------------------------------------------------------------------------
std::string SetEdit::name() const {
  return get(section_record(*p, set_section(kind), set), setrec::NAME);
}
SetFile SetEdit::current() const {
  return set_file_of(*p, kind, set);
}
bool SetEdit::changed() const {
  return !same_set(current(), stored);
}

SetEdit* set_edit() {
  return g_edit;
}
PageSource* set_members_source() {
  return g_edit ? &g_edit->members : nullptr;
}

SetEditScope::SetEditScope(Personality& p, SetKind k, int set)
    : edit_(std::make_unique<SetEdit>()), outer_(g_edit) {
  edit_->p = &p;
  edit_->kind = k;
  edit_->set = set;
  edit_->stored = edit_->current();
  g_edit = edit_.get();
}

SetEditScope::SetEditScope(const SetFile& file)
    : edit_(std::make_unique<SetEdit>()), outer_(g_edit) {
  auto p = std::make_unique<Personality>();
  personality_clear(*p);
  // The band of the scratch personality is the set's (its frequencies are checked by it).
  const uint8_t band = (file.kind == SetKind::trunked || file.kind == SetKind::conventional)
                           ? file.record[tset::BAND_CODE.off]
                           : uint8_t(0);
  // The band must be in the header before personality_set_add, which refuses a frequency set of
  // another split.
  BandLimits b;
  if (band_limits(band, b)) {
    set(p->header, hdr::BAND_TX_LOW, b.tx_low);
    set(p->header, hdr::BAND_TX_HIGH, b.tx_high);
    set(p->header, hdr::BAND_RX_LOW, b.rx_low);
    set(p->header, hdr::BAND_RX_HIGH, b.rx_high);
  }
  set(p->header, hdr::BAND_CODE, band);
  // The plain pointer stays valid when ownership moves to scratch below.
  edit_->p = p.get();
  edit_->kind = file.kind;
  edit_->set = personality_set_add(*p, file);
  edit_->scratch = std::move(p);
  // Taken from the scratch personality after the set was added, so only later edits count as
  // changes.
  edit_->stored = edit_->current();
  g_edit = edit_.get();
}

// Scopes must end in the reverse order of their making, or g_edit would point at the wrong set.
SetEditScope::~SetEditScope() {
  g_edit = outer_;
}

// 25 rows show a full trunked set on one page.
const PageKind TRUNKED_FREQUENCY_PAGE{"trunked frequency page", 25, set_members_source};
const PageKind CHANNEL_PAGE{"channel page", 8, set_members_source};
const PageKind GROUP_PAGE{"group page", 8, set_members_source};

}  // namespace ed
