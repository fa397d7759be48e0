/*
 * Copies fixed-size records between a personality and the page buffer that a list screen edits.
 * `Page` turns a row into a record index by adding the source's `first`, and the source knows
 * where that record lives. Moving, inserting and removing store the buffer before anything else
 * and refill it after a change, so typed rows are kept and the screen shows the records at their
 * new places. The position is held in the source, not in the page.
 */
#include "programmer/editor/page.h"

#include <algorithm>
#include <cstring>

#include "programmer/editor/checks.h"
#include "shared/forms/form.h"
#include "shared/forms/messages.h"
#include "shared/personality/lookups.h"
#include "shared/personality/personality.h"
#include "shared/personality/upgrade.h"

namespace ed {

namespace {
constexpr int MSG_PAGE_UP = 100, MSG_PAGE_DOWN = 101;
}

// With 10 of 64 records in use the extent is 11; with all 64 in use it stays 64.
int PageSource::extent() const {
  return std::min(capacity(), count() + 1);
}
bool PageSource::insert(int) {
  return false;
}
bool PageSource::remove(int) {
  return false;
}
void PageSource::move_refused(int key) const {
  editor_message_show(key == KEY_PGUP ? MSG_PAGE_UP : MSG_PAGE_DOWN, 0);
}

// The buffer starts out as zeros. `fill()` has to run before any call that stores, or blank rows
// would be written over the records.
Page::Page(PageSource& src, int per_page)
    : src_(src), per_page_(per_page), buf_(src.record_size() * size_t(per_page)) {}

std::span<uint8_t> Page::row(int r) {
  if (r < 0 || r >= per_page_) return {};
  return std::span<uint8_t>(buf_).subspan(size_t(r) * src_.record_size(), src_.record_size());
}

void Page::fill() {
  const int cap = src_.capacity();
  // The inner max keeps the upper bound at 0 for an empty list, as `std::clamp` needs bounds in
  // order.
  src_.first = std::clamp(src_.first, 0, std::max(0, cap - 1));
  for (int r = 0; r < per_page_; ++r) {
    auto out = row(r);
    // Zeroed first, since rows past the capacity are not loaded and a source may leave `out`
    // untouched; such rows would otherwise still show the previous page.
    std::fill(out.begin(), out.end(), uint8_t{0});
    if (src_.first + r < cap) src_.load(src_.first + r, out);
  }
}

void Page::store() {
  const int cap = src_.capacity();
  for (int r = 0; r < per_page_ && src_.first + r < cap; ++r) src_.store(src_.first + r, row(r));
}

bool Page::move(int key) {
  // Happens even when the move is then refused, so the typed rows reach the personality either
  // way.
  store();
  if (key == KEY_PGDN) {
    // With 8 rows and an extent of 11, the page goes from 0 to 8, and the next PgDn is refused
    // because 16 is past 11.
    if (src_.first + per_page_ >= src_.extent()) {
      src_.move_refused(key);
      return false;
    }
    src_.first += per_page_;
  } else if (key == KEY_PGUP) {
    if (src_.first == 0) {
      src_.move_refused(key);
      return false;
    }
    // A page that starts at record 3 goes back to 0, not to -5.
    src_.first = std::max(0, src_.first - per_page_);
  } else {
    return false;
  }
  fill();
  return true;
}

bool Page::insert(int r) {
  store();
  const bool done = src_.insert(src_.first + r);
  fill();
  return done;
}

bool Page::remove(int r) {
  store();
  const bool done = src_.remove(src_.first + r);
  fill();
  return done;
}

// ---- systems ------------------------------------------------------------------------------
bool system_in_use(std::span<const uint8_t> rec) {
  return !text_empty(rec, sys::NAME) || !text_empty(rec, sys::FREQ_SET_NAME) ||
         get(rec, sys::TYPE) != 0;
}

size_t SystemPageSource::record_size() const {
  return SystemRecord::SIZE;
}
int SystemPageSource::capacity() const {
  return SYSTEM_CAPACITY;
}
int SystemPageSource::count() const {
  return section_count(p_, Section::systems);
}

void SystemPageSource::load(int i, std::span<uint8_t> out) const {
  const auto rec = section_record(p_, Section::systems, i);
  std::copy_n(rec.begin(), std::min(rec.size(), out.size()), out.begin());
}

void SystemPageSource::store(int i, std::span<const uint8_t> rec) {
  auto dst = section_record(p_, Section::systems, i);
  if (dst.empty()) return;
  std::copy_n(rec.begin(), std::min(rec.size(), dst.size()), dst.begin());
  // The count can grow here but does not shrink when a record is blanked. With a count of 3,
  // storing a used record at index 6 makes it 7, and unused slots between are then counted too.
  if (i >= count() && system_in_use(rec)) section_count_set(p_, Section::systems, i + 1);
}

namespace {
// Moves matrix rows and columns from..63 one place (down when `down`), the freed ones 0.
void scan_matrix_shift(WideScanMatrix& m, int at, bool insert) {
  constexpr int N = WideScanMatrix::N;
  // Read from a copy, because cells are overwritten while others still need their old values.
  WideScanMatrix old = m;
  // Gives the old index that lands on new index k, or -1 for a freed line. Inserting at 2 maps 1
  // to 1, 2 to -1 and 3 to 2; removing at 2 maps 2 to 3 and 63 to -1.
  auto from = [&](int k) {
    return insert ? (k < at ? k : k == at ? -1 : k - 1) : (k < at ? k : k + 1 < N ? k + 1 : -1);
  };
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) {
      const int fi = from(i), fj = from(j);
      m.at(i, j) = (fi < 0 || fj < 0) ? WideScanMatrix::OFF : old.at(fi, fj);
    }
}
void renumber(Personality& p) {
  for (int i = 0; i < SYSTEM_CAPACITY; ++i) set(p.systems[size_t(i)], sys::NUMBER, uint8_t(i + 1));
}
}  // namespace

bool SystemPageSource::insert(int i) {
  const int n = count();
  if (i < 0 || i >= SYSTEM_CAPACITY) return false;
  if (n >= SYSTEM_CAPACITY)
    return refuse_with("Maximum number of Systems is 64", "Can not insert a System");
  // Runs from the last slot down so that each system is copied before its slot is overwritten.
  for (int k = SYSTEM_CAPACITY - 1; k > i; --k) p_.systems[size_t(k)] = p_.systems[size_t(k - 1)];
  system_slot_default(p_.systems[size_t(i)], i + 1);
  renumber(p_);
  scan_matrix_shift(p_.wide_scan, i, true);
  // An insert past the systems in use leaves the count alone: with 5 in use, inserting at 2 makes
  // 6, inserting at 9 keeps 5 until `store` finds a used record there.
  if (i < n) section_count_set(p_, Section::systems, n + 1);
  return true;
}

bool SystemPageSource::remove(int i) {
  const int n = count();
  if (i < 0 || i >= SYSTEM_CAPACITY) return false;
  for (int k = i; k + 1 < SYSTEM_CAPACITY; ++k) p_.systems[size_t(k)] = p_.systems[size_t(k + 1)];
  // After the shift the last slot still holds a copy of the one before it, so it is reset.
  system_slot_default(p_.systems[SYSTEM_CAPACITY - 1], SYSTEM_CAPACITY);
  renumber(p_);
  scan_matrix_shift(p_.wide_scan, i, false);
  if (i < n) section_count_set(p_, Section::systems, n - 1);
  return true;
}

// ---- conventional systems -------------------------------------------------------------------
size_t ConventionalSystemSource::record_size() const {
  return SystemRecord::SIZE;
}

// `k` advances on conventional systems alone. If those sit in slots 1 and 4, record 0 gives 1,
// record 1 gives 4 and record 2 gives -1.
int ConventionalSystemSource::system_index(int i) const {
  const int n = section_count(p_, Section::systems);
  for (int s = 0, k = 0; s < n; ++s)
    if (get(p_.systems[size_t(s)], sys::TYPE) == sys::TYPE_CONVENTIONAL && k++ == i) return s;
  return -1;
}

int ConventionalSystemSource::count() const {
  return personality_count_conventional_systems(p_);
}

void ConventionalSystemSource::load(int i, std::span<uint8_t> out) const {
  const int s = system_index(i);
  if (s < 0) return;
  std::copy_n(p_.systems[size_t(s)].b.begin(), std::min(out.size(), SystemRecord::SIZE),
              out.begin());
}

// The slot is looked up afresh at each call, so a record has to keep its conventional type while a
// page is stored; otherwise later records would resolve to other systems.
void ConventionalSystemSource::store(int i, std::span<const uint8_t> rec) {
  const int s = system_index(i);
  if (s < 0) return;
  std::copy_n(rec.begin(), std::min(rec.size(), SystemRecord::SIZE),
              p_.systems[size_t(s)].b.begin());
}

}  // namespace ed
