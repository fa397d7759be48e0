// The page of the ten programmable calls of the radio options (individual or phone). The
// calls of a call set page through the set's member source (set_pages.h).
#include <algorithm>

#include "programmer/editor/call_screens.h"
#include "programmer/editor/checks.h"
#include "programmer/editor/page.h"
#include "programmer/editor/personality_sets.h"
#include "shared/personality/fields.h"

namespace ed {

namespace {

// Both records carry the call's number at 0 and its name at 1.
static_assert(call::NUMBER.off == pcall::NUMBER.off && call::NAME.off == pcall::NAME.off &&
              call::NAME.width == pcall::NAME.width);

void copy_into(std::span<uint8_t> to, std::span<const uint8_t> from) {
  std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
}

// All ten slots are shown, named or not; Insert and Remove shift the slots behind the
// cursor and renumber all ten.
class ProgrammableCallSource : public PageSource {
 public:
  ProgrammableCallSource(Personality& p, SetKind k) : p_(p), k_(k) {}

  size_t record_size() const override {
    return k_ == SetKind::phone ? PhoneCallRecord::SIZE : IndividualCallRecord::SIZE;
  }
  int capacity() const override { return opt::PROGRAMMABLE_CALL_COUNT; }
  // The leading calls with a name (the radio's list ends at the first without).
  int count() const override {
    int n = 0;
    while (n < capacity() && !text_empty(slot(n), call::NAME)) ++n;
    return n;
  }
  int extent() const override { return capacity(); }
  void load(int i, std::span<uint8_t> out) const override { copy_into(out, slot(i)); }
  void store(int i, std::span<const uint8_t> rec) override { copy_into(slot(i), rec); }

  bool insert(int i) override {
    if (i < 0 || i >= capacity()) return false;
    if (!text_empty(slot(capacity() - 1), call::NAME))
      return refuse_with(k_ == SetKind::phone ? "Maximum number of Programmable Phone Calls is 10"
                                              : "Maximum number of Programmable I-Calls is 10");
    for (int k = capacity() - 1; k > i; --k) copy_into(slot(k), slot(k - 1));
    member_new_row(k_, slot(i), i + 1);
    renumber();
    return true;
  }

  bool remove(int i) override {
    if (i < 0 || i >= capacity()) return false;
    for (int k = i; k + 1 < capacity(); ++k) copy_into(slot(k), slot(k + 1));
    member_new_row(k_, slot(capacity() - 1), capacity());
    renumber();
    return true;
  }

 private:
  std::span<uint8_t> slot(int i) const {
    const BlockArrayField slots =
        k_ == SetKind::phone ? opt::PROGRAMMABLE_PHONE_CALLS : opt::PROGRAMMABLE_CALLS;
    return bytes(p_.options, slots.at(size_t(i)));
  }
  void renumber() {
    for (int k = 0; k < capacity(); ++k) set(slot(k), call::NUMBER, uint8_t(k + 1));
  }

  Personality& p_;
  SetKind k_;
};

}  // namespace

std::unique_ptr<PageSource> programmable_call_source(Personality& p, SetKind kind) {
  return std::make_unique<ProgrammableCallSource>(p, kind);
}

}  // namespace ed
