// The page engine: list screens edit a page of records in a page buffer that is filled
// from the personality and stored back; PgUp and PgDn move the page, Insert and Remove
// work at the cursor row.
//
// Each page kind names the records it pages over through a PageSource:
//
//   class ChannelPage : public PageSource { ... record_size(), capacity(), count(),
//                                            load(), store(), insert(), remove() ... };
//   const PageKind CHANNEL_PAGE{"channel page", 8, channel_page_source};
//
// The kinds in use: system page (8 SystemRecords), trunked frequency page (25, three to a
// row), channel page (8), group page (8), call page (10), phone call page (10), the set
// being edited (1), and the conventional systems of the priority scan screen (8).
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct Personality;

namespace ed {

class PageSource {
 public:
  virtual ~PageSource() = default;
  virtual size_t record_size() const = 0;
  // Records the list can hold, and records in use.
  virtual int capacity() const = 0;
  virtual int count() const = 0;
  // How far the page may move: by default one record past those in use (the blank row
  // a new record is typed into), at most the capacity.
  virtual int extent() const;
  // Record i into out (a blank record where there is none yet), and back; storing a
  // record past the count extends the count when the record is in use.
  virtual void load(int i, std::span<uint8_t> out) const = 0;
  virtual void store(int i, std::span<const uint8_t> rec) = 0;
  // A blank record at i, or record i taken out; false after a message when refused.
  virtual bool insert(int i);
  virtual bool remove(int i);
  // The message of a PgUp (KEY_PGUP) or PgDn (KEY_PGDN) that cannot move the page: by
  // default "Can not Page Up" and "Can not Page Down".
  virtual void move_refused(int key) const;

  int first = 0;  // the first record of the page shown
};

struct PageKind {
  const char* name;
  int per_page;
  PageSource* (*source)();  // the source of the personality being edited
  // The cursor keys page at the first and last row (off: only PgUp and PgDn do).
  bool arrows_page = true;
};

// A page of one source: the page buffer and the moves.
class Page {
 public:
  Page(PageSource& src, int per_page);
  // The buffer from the source at its first record, and back.
  void fill();
  void store();
  std::span<uint8_t> row(int r);
  int per_page() const { return per_page_; }
  PageSource& source() { return src_; }
  // PgUp and PgDn: stored, moved and filled; false after "Can not Page Up" or "Can not
  // Page Down" when the page cannot move.
  bool move(int key);
  // Insert and Remove at page row r: stored, changed and filled; false when refused.
  bool insert(int r);
  bool remove(int r);

 private:
  PageSource& src_;
  int per_page_;
  std::vector<uint8_t> buf_;
};

// The systems of the personality being edited: all 64 slots, renumbered 1.. after Insert
// and Remove (the wide-scan matrix moves with them). A system is in use when it has a
// name, a frequency set or a type; the count covers the last one in use.
class SystemPageSource : public PageSource {
 public:
  explicit SystemPageSource(Personality& p) : p_(p) {}
  size_t record_size() const override;
  int capacity() const override;
  int count() const override;
  int extent() const override { return capacity(); }
  void load(int i, std::span<uint8_t> out) const override;
  void store(int i, std::span<const uint8_t> rec) override;
  bool insert(int i) override;
  bool remove(int i) override;

 private:
  Personality& p_;
};

// The conventional systems among the systems in use (the priority scan screen's rows).
class ConventionalSystemSource : public PageSource {
 public:
  explicit ConventionalSystemSource(Personality& p) : p_(p) {}
  size_t record_size() const override;
  int capacity() const override { return count(); }
  int count() const override;
  int extent() const override { return count(); }
  void load(int i, std::span<uint8_t> out) const override;
  void store(int i, std::span<const uint8_t> rec) override;
  // The index of the system shown as record i, or -1.
  int system_index(int i) const;

 private:
  Personality& p_;
};

// True when a system record is in use (a name, a frequency set or a type).
bool system_in_use(std::span<const uint8_t> rec);

}  // namespace ed
