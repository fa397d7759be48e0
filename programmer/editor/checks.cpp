/*
 * Judges the text typed into an editor field and shows a message when it is refused. A rule takes
 * its limits from the check and the text from the context, and tries the exceptions (blank,
 * special word, zero) before the range. The refusal functions return false, so a rule can return
 * their result directly.
 */
#include "programmer/editor/checks.h"

#include <cmath>
#include <cstdlib>

#include "shared/forms/messages.h"
#include "shared/forms/screen.h"

namespace ed {

namespace {
constexpr int MESSAGE_ATTR = 14;
}

bool refuse_with(const char* line1, const char* line2) {
  message_box_curses(MESSAGE_ATTR, line1 ? line1 : "", MSGBOX_WAIT, line2 ? line2 : "");
  return false;
}

bool refuse(const Check& c) {
  if (c.msg) return refuse_with(c.msg, c.msg2);
  editor_message_show(c.code, c.detail);
  return false;
}

bool text_number(const std::string& text, double& out) {
  size_t a = 0, b = text.size();
  while (a < b && text[a] == ' ') ++a;
  while (b > a && text[b - 1] == ' ') --b;
  // A blank text still has to pass the range as 0: with 1 to 8 it is refused unless blank_ok or
  // zero_ok is set.
  if (a == b) {
    out = 0;
    return true;
  }
  const std::string t = text.substr(a, b - a);
  for (char ch : t)
    if (!((ch >= '0' && ch <= '9') || ch == '.')) return false;
  char* end = nullptr;
  out = std::strtod(t.c_str(), &end);
  return end && *end == '\0';
}

namespace {
bool blank(const std::string& t) {
  return t.find_first_not_of(' ') == std::string::npos;
}
bool is_special(const Check& c, const std::string& t) {
  if (!c.special) return false;
  std::string s = t;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s == c.special;
}
}  // namespace

bool range_rule(const Check& c, CheckContext& ctx) {
  if (c.blank_ok && blank(ctx.text)) return true;
  if (is_special(c, ctx.text)) return true;
  double v = 0;
  if (!text_number(ctx.text, v)) return refuse(c);
  if (c.zero_ok && v == 0) return true;
  if (v < c.lo || v > c.hi) return refuse(c);
  if (c.step > 0) {
    const double n = v / c.step;
    // Steps count from 0, not from lo: with step 0.5, 2.5 gives 5 and passes, 2.7 gives 5.4 and is
    // refused. The tolerance absorbs rounding in the division, as 0.3 / 0.1 falls just short of 3.
    if (std::fabs(n - std::round(n)) > 1e-6) return refuse(c);
  }
  return true;
}

}  // namespace ed
