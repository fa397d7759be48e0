// The listing writer: formatted output in the "C" locale, the DOS text file with CR LF
// line ends written atomically, and the page heading and rule lines.
#include "print/listing.h"

#include <locale.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>

namespace {

// Turns the printout's text and formats into bytes and keeps count of lines and pages. Listing
// formats a string and hands it to its output; ListingFile expands the line ends, collects the
// bytes and passes them on in blocks. A failed write is remembered there, so a caller must open
// the file first and learns the final outcome from commit.
constexpr size_t FILE_BUFFER = 4096;
constexpr int RULE_WIDTH = 77;

locale_t c_locale() {
  // Made once and kept for the life of the process; if it cannot be made, format_c formats in the
  // locale already in force.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// Formats in the "C" locale (a period as the decimal point).
std::string format_c(const char* fmt, va_list ap) {
  const locale_t c = c_locale();
  // uselocale switches the calling thread only, so it must be undone before returning.
  const locale_t old = c ? uselocale(c) : static_cast<locale_t>(nullptr);
  char small[512];
  va_list again;
  // The first vsnprintf uses up ap, so a second pass needs its own copy.
  va_copy(again, ap);
  const int n = std::vsnprintf(small, sizeof small, fmt, ap);
  std::string out;
  if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
    out.assign(small, static_cast<size_t>(n));
  } else if (n > 0) {
    // The extra byte holds the terminating NUL and is cut off again: 600 characters need 601 bytes
    // here. Exactly 511 still fit the small buffer, 512 do not.
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), fmt, again);
    out.resize(static_cast<size_t>(n));
  }
  va_end(again);
  if (old) uselocale(old);
  return out;
}

}  // namespace

// ---- the listing file ----------------------------------------------------------------------

bool ListingFile::open(std::string_view dos_path) {
  buffer_.clear();
  failed_ = false;
  return file_.open_replace(dos_path);
}

bool ListingFile::put(std::string_view text) {
  if (failed_ || !file_.is_open()) return false;
  for (char ch : text) {
    if (ch == '\n') buffer_.push_back('\r');
    buffer_.push_back(ch);
  }
  return buffer_.size() < FILE_BUFFER || flush();
}

bool ListingFile::flush() {
  if (failed_) return false;
  if (!buffer_.empty() && !file_.write(buffer_.data(), buffer_.size())) failed_ = true;
  buffer_.clear();
  return !failed_;
}

bool ListingFile::commit() {
  if (!file_.is_open()) return false;
  if (!flush()) {
    abandon();
    return false;
  }
  if (!file_.commit()) {
    failed_ = true;
    return false;
  }
  return true;
}

void ListingFile::abandon() {
  buffer_.clear();
  file_.abandon();
}

// ---- formatted writes and pages --------------------------------------------------------------

void Listing::text(std::string_view s) {
  // The result is dropped; a ListingFile keeps its failure until commit.
  out_.put(s);
}

void Listing::format(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const std::string s = format_c(fmt, ap);
  va_end(ap);
  out_.put(s);
}

int Listing::advance_lines(int n) {
  const int sum = page.line_counter + n;
  if (sum <= LISTING_PAGE_LIMIT) {
    page.line_counter = static_cast<int16_t>(sum);
    return 1;
  }
  page.page_number = static_cast<int16_t>(page.page_number + 1);
  format("\f\n  %69s %d\n\n", "Page", page.page_number);
  page.line_counter = LISTING_LINES_AFTER_HEADING;
  return 1;
}

void Listing::rule_line(int blanks, int length) {
  std::string rule(RULE_WIDTH, '-');
  if (blanks < 0) blanks = 0;
  if (blanks > RULE_WIDTH) blanks = RULE_WIDTH;
  // Clamping keeps this range inside the rule. With blanks 5 and length 20 the line is 5 blanks
  // and 15 dashes.
  rule.replace(0, static_cast<size_t>(blanks), static_cast<size_t>(blanks), ' ');
  if (length >= 0 && length < RULE_WIDTH) rule.resize(static_cast<size_t>(length));
  rule.push_back('\n');
  text(rule);
  advance_lines(1);
}

void Listing::fresh_page_above(int threshold) {
  if (page.line_counter > threshold) advance_lines(LISTING_NEW_PAGE);
}
