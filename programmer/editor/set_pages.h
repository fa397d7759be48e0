// The set being edited and the page source over its members (the trunked frequency page,
// the channel page, the group page, and the call pages); the set option screens bind its
// record directly (set_field, set_screens.h).
//
// A set is edited where it lies: in the personality being edited (the system list's set
// lists, Detail on a set name), or, from the sets menu, in a scratch personality holding
// only the set read from its file. Members are the set's slice of the personality's
// member array; Insert and Remove move the members of the sets after it.
#pragma once
#include <memory>
#include <string>

#include "programmer/editor/page.h"
#include "programmer/editor/set_file.h"

namespace ed {

// Member pages: the set's members from position `first` of the page on. A row past the
// members shows blank (a call its number and defaults, member_new_row); a blank row typed
// into becomes a member (with the blank rows before it), a last member left blank is
// taken out. Insert and Remove move the members of the sets after it. PgUp on the first
// page of a call set says that the first ten calls are the programmable ones.
class MemberPageSource : public PageSource {
 public:
  size_t record_size() const override;
  int capacity() const override;
  int count() const override;
  void load(int i, std::span<uint8_t> out) const override;
  void store(int i, std::span<const uint8_t> rec) override;
  bool insert(int i) override;
  bool remove(int i) override;
  void move_refused(int key) const override;

 private:
  mutable int refused_ = -1;  // the row typed into past the members that a limit refused
};

struct SetEdit {
  Personality* p = nullptr;
  std::unique_ptr<Personality> scratch;  // the sets menu's: only this set
  SetKind kind = SetKind::trunked;
  int set = 0;
  SetFile stored;  // the set as last read or stored (Back asks when it differs)
  MemberPageSource members;

  std::string name() const;
  SetFile current() const;
  bool changed() const;
};

// The set being edited (null when none), and the source over its members (the page kinds
// of the set screens: {"channel page", 8, set_members_source} and the like; the call
// pages of a call set).
SetEdit* set_edit();
PageSource* set_members_source();
// Begins editing set `set` of a personality, or of a scratch personality made from a set
// file (the band of the personality is the set's). Ends with the returned guard.
class SetEditScope {
 public:
  SetEditScope(Personality& p, SetKind k, int set);
  explicit SetEditScope(const SetFile& file);
  ~SetEditScope();
  SetEditScope(const SetEditScope&) = delete;
  SetEditScope& operator=(const SetEditScope&) = delete;
  SetEdit& edit() { return *edit_; }

 private:
  std::unique_ptr<SetEdit> edit_;
  SetEdit* outer_;
};

extern const PageKind TRUNKED_FREQUENCY_PAGE;  // 25, three to a row
extern const PageKind CHANNEL_PAGE;            // 8
extern const PageKind GROUP_PAGE;              // 8

}  // namespace ed
