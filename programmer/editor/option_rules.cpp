/*
 * Judges the text typed into radio option fields, returning true to accept it or the result of a
 * refusal. Several rules read a related option from the personality, so they see its stored value
 * and not text still being typed; when two options limit each other, the order of changing them
 * matters. Moving a minimum and maximum from 5 and 10 to 12 and 20 has to start with the maximum.
 * data_rule goes further: it rewrites the text, may wait for a key and may change a second option.
 */
#include "programmer/editor/option_rules.h"

#include <string>

#include "programmer/editor/choice_lists.h"
#include "shared/forms/form.h"
#include "shared/forms/screen.h"
#include "shared/personality/lookups.h"

namespace ed {

namespace {

constexpr int MESSAGE_ATTR = 14;

std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

RadioOptionsBlock& options_of(CheckContext& ctx) {
  return ctx.personality().options;
}

// The range of the check (its editor message), then the order against the other field.
template <class F>
bool ordered(const Check& c, CheckContext& ctx, F other, bool below) {
  // Works on a copy with both messages removed, so that a number out of range is reported by the
  // check's code and the pair's message is kept for the order test below.
  Check range = c;
  range.msg = range.msg2 = nullptr;
  if (!range_rule(range, ctx)) return false;
  double v = 0;
  text_number(ctx.text, v);
  const double o = double(get(options_of(ctx), other));
  // Equal values are refused too: against a stored maximum of 10, a minimum of 9 passes and 10
  // does not.
  if (below ? v < o : o < v) return true;
  return refuse_with(c.msg, c.msg2);
}

bool is_hex(char ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f');
}

constexpr int KEY_SIZE_LONG = 16;
constexpr const char* BANK_8[] = {"Error: If the Encryption Key Size is 8,",
                                  "the MAX Key Bank valid range is 0 to 8."};
constexpr const char* BANK_16[] = {"Error: If the Encryption Key Size is 16,",
                                   "the MAX Key Bank valid range is 0 to 4. "};

bool bank_fits(int key_size, double bank) {
  return bank >= 0 && bank <= (key_size == KEY_SIZE_LONG ? 4 : 8);
}
bool refuse_bank(int key_size) {
  const auto& m = key_size == KEY_SIZE_LONG ? BANK_16 : BANK_8;
  return refuse_with(m[0], m[1]);
}

// Y or y: true; N or n, or the end of the input: false.
bool answer_yes() {
  for (;;) {
    const int k = read_key();
    if (k == 'Y' || k == 'y') return true;
    // Other keys are ignored; the end-of-input test keeps the loop from running forever once no
    // more keys can come.
    if (k == 'N' || k == 'n' || screen_input_ended()) return false;
  }
}

constexpr int DATA_BIT = 4;                 // data_flags
constexpr uint8_t DIAGNOSTICS_TEST = 0x01;  // options_5351 bit 0: the diagnostics test mode

}  // namespace

bool min_alert_rule(const Check& c, CheckContext& ctx) {
  return ordered(c, ctx, opt::MAX_ALERT_VOLUME, true);
}
bool max_alert_rule(const Check& c, CheckContext& ctx) {
  return ordered(c, ctx, opt::MIN_ALERT_VOLUME, false);
}
bool min_lid_rule(const Check& c, CheckContext& ctx) {
  return ordered(c, ctx, opt::MAX_LID, true);
}
bool max_lid_rule(const Check& c, CheckContext& ctx) {
  return ordered(c, ctx, opt::MIN_LID, false);
}

bool hex_rule(const Check& c, CheckContext& ctx) {
  const std::string t = trimmed(ctx.text);
  if (t.empty() || t.size() > 2) return refuse(c);
  for (char ch : t)
    if (!is_hex(ch)) return refuse(c);
  return true;
}

bool key_bank_rule(const Check&, CheckContext& ctx) {
  const int size = get(options_of(ctx), opt::KEY_SIZE);
  double v = 0;
  if (!text_number(ctx.text, v) || !bank_fits(size, v)) return refuse_bank(size);
  return true;
}

bool key_size_rule(const Check& c, CheckContext& ctx) {
  double v = 0;
  if (!text_number(ctx.text, v) || (v != 8 && v != KEY_SIZE_LONG)) return refuse(c);
  // The new size is held against the stored bank: with a bank of 6, changing from 8 to 16 is
  // refused until the bank is lowered to 4 or less.
  if (!bank_fits(int(v), get(options_of(ctx), opt::MAX_KEY_BANK))) return refuse_bank(int(v));
  return true;
}

bool icall_timeout_rule(const Check& c, CheckContext& ctx) {
  double v = 0;
  if (text_number(ctx.text, v))
    for (double ok : {0.0, 1.0, 10.0, 30.0, 60.0})
      if (v == ok) return true;
  return refuse(c);
}

bool power_up_system_rule(const Check& c, CheckContext& ctx) {
  const std::string t = trimmed(ctx.text);
  if (t.empty() || system_name_exists(ctx.personality(), t)) return true;
  return refuse(c);
}

bool power_up_group_rule(const Check&, CheckContext& ctx) {
  const std::string t = trimmed(ctx.text);
  if (t.empty()) return true;
  Personality& p = ctx.personality();
  const std::string system = get(p.options, opt::POWER_UP_SYSTEM);
  // A blank name is turned into LOOKUP_NONE without a lookup; returning on that value keeps s
  // usable as an index into the systems below.
  const int s = system.empty() ? LOOKUP_NONE : system_index_by_name(p, system);
  if (s == LOOKUP_NONE)
    return refuse_with("Error - Must enter a valid Power Up System      ",
                       "       before entering a Power Up GroupChannel");
  const bool trunked = get(p.systems[size_t(s)], sys::TYPE) == sys::TYPE_TRUNKED;
  const int member =
      trunked ? system_group_number(p, system, t) : system_channel_number(p, system, t);
  if (member > 0) return true;
  return refuse_with("Power Up Group/Channel is Invalid. Must",
                     "be a valid Group/Channel in the System ");
}

bool data_rule(const Check&, CheckContext& ctx) {
  std::string t = trimmed(ctx.text);
  for (char& ch : t)
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 32);
  RadioOptionsBlock& o = options_of(ctx);
  const bool on = bit_is_set(o, opt::DATA_FLAGS, DATA_BIT);
  if (t == "DISABLE") {
    ctx.text = ENABLE_DISABLE.items[1];
    return true;
  }
  if (t != "ENABLE") return refuse_with("Press Tab to toggle Enable or Disable");
  // Shows the stored state first, so that answering no returns with "Disable" and no option
  // changed. If data is already on, there is nothing to ask.
  ctx.text = ENABLE_DISABLE.items[on ? 0 : 1];
  if (on) return true;
  message_box_curses(MESSAGE_ATTR, "Enabling data will disable diagnostics.", MSGBOX_CHOICE,
                     "     Press 'Y' to change, 'N' to continue.");
  if (!answer_yes()) return true;  // data stays off: the field shows "Disable" again
  set(o, opt::OPTIONS_5351, uint8_t(get(o, opt::OPTIONS_5351) & ~DIAGNOSTICS_TEST));
  // The data bit itself is not set here; the rule leaves "Enable" in the text after clearing the
  // diagnostics bit.
  ctx.text = ENABLE_DISABLE.items[0];
  return true;
}

// Checked when the toggle is left, before it is stored: a "Scanned" that was stored
// already (a file made so) is left as it is.
bool tx_select_rule(const Check& c, CheckContext& ctx) {
  constexpr int SELECTED = 3;       // options_980
  constexpr int SCAN_AFTER_TX = 3;  // scan_flags
  const RadioOptionsBlock& o = options_of(ctx);
  // Refused only when three things hold together: the text is Scanned, the stored bit still says
  // otherwise, and scan after transmit is off. Trimming lets the padded list word match.
  if (trimmed(ctx.text) != "Scanned" || !bit_is_set(o, opt::OPTIONS_980, SELECTED) ||
      bit_is_set(o, opt::SCAN_FLAGS, SCAN_AFTER_TX))
    return true;
  return refuse(c);
}

}  // namespace ed
