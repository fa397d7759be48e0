// The printout listing as it is written: an output (a listing file, or a string in
// tests), formatted writes, and the page and line accounting that every printout
// section shares.
//
// Formats are always constants of the printout code; personality text is only ever an
// argument. Numbers are formatted in the "C" locale whatever the process's locale is.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dosfs.h"

// Where the listing's bytes go.
class ListingOutput {
 public:
  virtual ~ListingOutput() = default;
  // Takes text as the printout writes it (line feeds as '\n'); false once it has failed.
  virtual bool put(std::string_view text) = 0;
};

// The listing in memory, line feeds as they are written.
class ListingString : public ListingOutput {
 public:
  bool put(std::string_view text) override {
    text_.append(text);
    return true;
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The listing file, written as a DOS text file: every line feed is stored as CR LF. The
// file is written to a temporary file beside it and replaces the old one only when all
// of it was written (commit); a failure anywhere leaves the old file as it was.
class ListingFile : public ListingOutput {
 public:
  bool open(std::string_view dos_path);
  bool put(std::string_view text) override;
  // Writes what is buffered and renames the file into place; false (and the temporary
  // file removed) when any write failed.
  bool commit();
  // Drops the temporary file.
  void abandon();
  bool failed() const { return failed_; }

 private:
  bool flush();
  DosFile file_;
  std::string buffer_;
  bool failed_ = false;
};

// The page state of one printout.
struct ListingPage {
  int16_t line_counter = 0;  // lines counted on the current page
  int16_t page_number = 0;   // number of the last page heading written
};

// The last line counter that still fits a page, and the value that a section passes to
// start on a fresh page (any counter plus it passes the limit).
constexpr int LISTING_PAGE_LIMIT = 54;
constexpr int LISTING_NEW_PAGE = 59;
// The line counter after a page heading.
constexpr int LISTING_LINES_AFTER_HEADING = 3;

class Listing {
 public:
  explicit Listing(ListingOutput& out) : out_(out) {}

  // Writes text unchanged.
  void text(std::string_view s);
  // Writes formatted text (at most a few hundred characters per call).
  void format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

  // Counts n printed lines; when the page is then full, writes the next page heading and
  // the counter starts again after it. Returns 1.
  int advance_lines(int n);
  // A rule of 77 '-' whose first `blanks` characters are blanks, cut after `length`
  // characters, ended by a line feed; counts 1 line.
  void rule_line(int blanks, int length);
  // Starts on a fresh page (a page heading) when the line counter is above `threshold`.
  void fresh_page_above(int threshold);

  ListingPage page;

 private:
  ListingOutput& out_;
};
