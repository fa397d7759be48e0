// The call page and the phone call page: the calls of one call set of a personality, or
// the ten programmable calls of its radio options.
#include <algorithm>

#include "programmer/editor/call_screens.h"
#include "programmer/editor/checks.h"
#include "programmer/editor/page.h"
#include "shared/forms/form.h"
#include "shared/personality/fields.h"

namespace ed {

namespace {

// The calls of a set are numbered from 1 within the set, as the set files and the
// printout show them (the radio counts them after its ten programmable calls).
constexpr int FIRST_SET_CALL_NUMBER = 1;

// What differs between individual calls and phone calls.
struct CallKind {
  SetKind kind;
  size_t size;
  BlockArrayField programmable;
  const char* page_up[2];   // PgUp on the first page of a set
  const char* too_many[2];  // the personality holds all the calls it can
  const char* programmable_full;
};
constexpr CallKind ICALLS{SetKind::icall,
                          IndividualCallRecord::SIZE,
                          opt::PROGRAMMABLE_CALLS,
                          {"The first 10 are Programmable I-Calls", "Can not Page Up - See Shift-F9 Help"},
                          {"Can not add Individual Call Set to system.  Maximum",
                           "number of Individual Calls per system is 150"},
                          "Maximum number of Programmable I-Calls is 10"};
constexpr CallKind PHONES{SetKind::phone,
                          PhoneCallRecord::SIZE,
                          opt::PROGRAMMABLE_PHONE_CALLS,
                          {"The first 10 are Programmable Phone Calls.", "Can not Page Up - See Shift-F9 Help"},
                          {"Can not add Phone Call Set to system.  Maximum",
                           "number of Phone Calls per personality is 150"},
                          "Maximum number of Programmable Phone Calls is 10"};

// Both records carry the call's number at 0 and its name at 1.
static_assert(call::NUMBER.off == pcall::NUMBER.off && call::NAME.off == pcall::NAME.off &&
              call::NAME.width == pcall::NAME.width);

bool call_in_use(SetKind k, std::span<const uint8_t> c) {
  if (k == SetKind::phone) return !text_empty(c, pcall::NAME) || !text_empty(c, pcall::PHONE_NUMBER);
  return !text_empty(c, call::NAME) || get(c, call::LID) != 0;
}

// A call slot with nothing in it but its number.
void call_blank(std::span<uint8_t> c, int number) {
  std::fill(c.begin(), c.end(), uint8_t{0});
  set(c, call::NUMBER, uint8_t(number));
}
// A new individual call is an "Ind Call" unless its type was chosen.
void call_type_default(SetKind k, std::span<uint8_t> c) {
  if (k == SetKind::icall && text_empty(c, call::CALL_TYPE)) set(c, call::CALL_TYPE, "Ind Call");
}

void copy_into(std::span<uint8_t> to, std::span<const uint8_t> from) {
  std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
}

class CallPageSource : public PageSource {
 public:
  CallPageSource(Personality& p, const CallKind& k, int set) : p_(p), k_(k), set_(set) {}

  size_t record_size() const override { return k_.size; }
  int capacity() const override {
    if (programmable()) return opt::PROGRAMMABLE_CALL_COUNT;
    return count() + std::max(0, section_info(members()).capacity - section_count(p_, members()));
  }
  int count() const override {
    if (programmable()) return programmable_count();
    return set_members(p_, k_.kind, set_).count;
  }
  // All ten programmable calls are shown, named or not.
  int extent() const override { return programmable() ? capacity() : PageSource::extent(); }

  void load(int i, std::span<uint8_t> out) const override {
    if (programmable()) {
      copy_into(out, slot(i));
    } else if (i < count()) {
      copy_into(out, member(i));
    } else {  // the row a new call is typed into, with the defaults it gets
      call_blank(out, i + FIRST_SET_CALL_NUMBER);
      call_type_default(k_.kind, out);
    }
  }

  void store(int i, std::span<const uint8_t> rec) override {
    if (programmable()) {
      copy_into(slot(i), rec);
      return;
    }
    if (i >= count()) {
      if (!call_in_use(k_.kind, rec)) return;
      // The blank rows before it join the set too.
      while (count() <= i)
        if (!member_open(count())) return;
    }
    copy_into(member(i), rec);  // as it was shown and edited, its number too
  }

  bool insert(int i) override {
    if (programmable()) {
      if (i < 0 || i >= capacity()) return false;
      if (!text_empty(slot(capacity() - 1), call::NAME)) return refuse_with(k_.programmable_full);
      for (int k = capacity() - 1; k > i; --k) copy_into(slot(k), slot(k - 1));
      call_blank(slot(i), i + 1);
      call_type_default(k_.kind, slot(i));
      renumber_programmable();
      return true;
    }
    return i >= 0 && i <= count() && member_open(i);
  }

  bool remove(int i) override {
    if (programmable()) {
      if (i < 0 || i >= capacity()) return false;
      for (int k = i; k + 1 < capacity(); ++k) copy_into(slot(k), slot(k + 1));
      call_blank(slot(capacity() - 1), capacity());
      call_type_default(k_.kind, slot(capacity() - 1));
      renumber_programmable();
      return true;
    }
    if (i < 0 || i >= count()) return false;
    const Section s = members();
    const int total = section_count(p_, s), at = set_members(p_, k_.kind, set_).first + i;
    for (int k = at; k + 1 < total; ++k) copy_into(section_record(p_, s, k), section_record(p_, s, k + 1));
    auto last = section_record(p_, s, total - 1);
    std::fill(last.begin(), last.end(), uint8_t{0});
    section_count_set(p_, s, total - 1);
    member_count_add(-1);
    renumber_set();
    return true;
  }

  void move_refused(int key) const override {
    if (key == KEY_PGUP && !programmable())
      refuse_with(k_.page_up[0], k_.page_up[1]);
    else
      PageSource::move_refused(key);
  }

 private:
  bool programmable() const { return set_ < 0; }
  Section members() const { return member_section(k_.kind); }
  std::span<uint8_t> slot(int i) const { return bytes(p_.options, k_.programmable.at(size_t(i))); }
  std::span<uint8_t> member(int i) const {
    return section_record(p_, members(), set_members(p_, k_.kind, set_).first + i);
  }
  // The leading programmable calls with a name (the radio's list ends at the first without).
  int programmable_count() const {
    int n = 0;
    while (n < opt::PROGRAMMABLE_CALL_COUNT && !text_empty(slot(n), call::NAME)) ++n;
    return n;
  }
  void renumber_programmable() {
    for (int k = 0; k < capacity(); ++k) set(slot(k), call::NUMBER, uint8_t(k + 1));
  }
  void renumber_set() {
    for (int k = 0; k < count(); ++k) set(member(k), call::NUMBER, uint8_t(k + FIRST_SET_CALL_NUMBER));
  }
  void member_count_add(int n) {
    auto rec = section_record(p_, set_section(k_.kind), set_);
    set(rec, setrec::MEMBER_COUNT, int16_t(std::max(0, int(get(rec, setrec::MEMBER_COUNT)) + n)));
  }
  // A blank call at position i of the set (the calls behind it, those of later sets too,
  // move on); refused at the personality's limit.
  bool member_open(int i) {
    const Section s = members();
    const int total = section_count(p_, s);
    if (total >= section_info(s).capacity) return refuse_with(k_.too_many[0], k_.too_many[1]);
    const int at = set_members(p_, k_.kind, set_).first + i;
    for (int k = total; k > at; --k) copy_into(section_record(p_, s, k), section_record(p_, s, k - 1));
    section_count_set(p_, s, total + 1);
    member_count_add(1);
    call_blank(section_record(p_, s, at), 0);
    call_type_default(k_.kind, section_record(p_, s, at));
    renumber_set();
    return true;
  }

  Personality& p_;
  const CallKind& k_;
  int set_;
};

}  // namespace

std::unique_ptr<PageSource> call_page_source(Personality& p, SetKind kind, int set) {
  return std::make_unique<CallPageSource>(p, kind == SetKind::phone ? PHONES : ICALLS, set);
}

}  // namespace ed
