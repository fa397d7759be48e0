// Check routines of editor fields: each accepts the typed text or shows its message and
// refuses it (the cursor and the text stay in the field; nothing is stored). They are
// named in the table rows, with the ranges and messages of the field:
//
//   .check = check_range(1, 8, "Error: Maximum Key Bank is 8")
//   .check = check_range_code(1, 31, 206, 255)         // editor message code and detail
//   .check = check_range_or(0, 127, "INF", "Valid range is 0 to 127 seconds, or INF (Infinite)")
//   .check = check_steps(0, 20, 0.5, "Valid range is 0 to 20 sec. in increments of 500ms")
//   .check = {.fn = my_rule}                          // a rule of its own
//
// A blank text counts as 0 for the range checks unless the check says blank_ok (then a
// blank text is accepted as it stands); zero_ok accepts 0 besides the range:
//
//   .check = {.fn = range_rule, .lo = 10, .hi = 255, .msg = "...", .zero_ok = true}
#pragma once
#include <span>
#include <string>

struct Personality;

namespace ed {

class Screen;
struct FieldRow;

struct CheckContext {
  Screen& screen;
  const FieldRow& row;
  int field = 0;              // the field's index in the form
  int slot = 0;               // the slot the field edits (its page row, or its array element)
  std::span<uint8_t> record;  // the record of the field's page row (empty off a page)
  std::string text;           // the typed text (trailing blanks cut for trimmed fields)
  int key = 0;                // the key that leaves the field
  Personality& personality() const;
};

struct Check;
using CheckFn = bool (*)(const Check& c, CheckContext& ctx);

struct Check {
  CheckFn fn = nullptr;  // null accepts every text
  double lo = 0, hi = 0, step = 0;
  const char* special = nullptr;  // a text accepted besides the range ("INF", "MAX", "OFF")
  const char* msg = nullptr;      // the refusal: one or two lines ...
  const char* msg2 = nullptr;
  int code = 0, detail = 0;  // ... or an editor message code and detail
  bool blank_ok = false;
  bool zero_ok = false;  // the range checks: 0 (and a blank text) is accepted besides the range
};

// Shows the check's refusal (its lines, or its editor message) and returns false.
bool refuse(const Check& c);
// A waiting message box of one or two lines (attribute 14); returns false.
bool refuse_with(const char* line1, const char* line2 = nullptr);

// The shared routine: a number from lo to hi (a multiple of `step` when it is set).
bool range_rule(const Check& c, CheckContext& ctx);
constexpr Check check_range(double lo, double hi, const char* msg, const char* msg2 = nullptr,
                            bool blank_ok = false) {
  return {.fn = range_rule, .lo = lo, .hi = hi, .msg = msg, .msg2 = msg2, .blank_ok = blank_ok};
}
constexpr Check check_range_code(double lo, double hi, int code, int detail = 0,
                                 bool blank_ok = false) {
  return {
      .fn = range_rule, .lo = lo, .hi = hi, .code = code, .detail = detail, .blank_ok = blank_ok};
}
constexpr Check check_range_or(double lo, double hi, const char* special, const char* msg,
                               const char* msg2 = nullptr) {
  return {.fn = range_rule, .lo = lo, .hi = hi, .special = special, .msg = msg, .msg2 = msg2};
}
constexpr Check check_range_code_or(double lo, double hi, const char* special, int code,
                                    int detail = 0) {
  return {.fn = range_rule, .lo = lo, .hi = hi, .special = special, .code = code, .detail = detail};
}
constexpr Check check_steps(double lo, double hi, double step, const char* msg,
                            const char* msg2 = nullptr, const char* special = nullptr) {
  return {.fn = range_rule,
          .lo = lo,
          .hi = hi,
          .step = step,
          .special = special,
          .msg = msg,
          .msg2 = msg2};
}

// The value of a typed number: blanks around it allowed, nothing else; false for any
// other text (a blank text is 0).
bool text_number(const std::string& text, double& out);

}  // namespace ed
