/*
 * Runs the ten-row screens on which individual and phone calls are edited, and checks the calls as
 * a whole. call_screen_run puts a record of the current edit on a stack, runs the screen and takes
 * the record off again; the page sources, the title line and the leave and store checks all find
 * their calls through that stack. The rows come either from the programmable calls of the radio
 * options or from the members of a call set. Field checks judge one entry at a time, while
 * calls_check reads the records in the personality and finds gaps between them.
 */
#include "programmer/editor/call_screens.h"

#include <optional>
#include <string>
#include <vector>

#include "programmer/editor/screen.h"
#include "programmer/editor/screen_registry.h"
#include "programmer/editor/set_screens.h"
#include "shared/forms/engine.h"
#include "shared/personality/lookups.h"

namespace ed {

namespace {

// The largest 14-bit number; the field check and calls_check both use it, so the two can't drift
// apart.
constexpr int LID_MAX = 16383;
// The byte of an individual call the image build reads for its type: 1 for "All Call".
constexpr U8Field CALL_KIND{10};
constexpr uint8_t CALL_KIND_ALL = 1;

// ---- the calls being edited ---------------------------------------------------------------------
// The programmable calls page through a source of their own, a call set through the
// member source of the set being edited.
struct CallEdit {
  Personality* p;
  SetKind kind;
  int set;  // -1: the programmable calls
  // Not owned: call_screen_run holds the programmable source itself and borrows the other from the
  // set being edited.
  PageSource* source;
};
// The innermost edit is last. The entries point to locals of call_screen_run, so each must be
// removed before that call returns.
std::vector<CallEdit*> g_edits;

// Gives null unless the innermost edit is of the wanted kind, because individual and phone records
// differ in layout and a page must not read one as the other.
PageSource* source_of(SetKind k) {
  return !g_edits.empty() && g_edits.back()->kind == k ? g_edits.back()->source : nullptr;
}
// The page descriptions take a function without arguments, hence one small function for each kind.
PageSource* icall_source() {
  return source_of(SetKind::icall);
}
PageSource* phone_source() {
  return source_of(SetKind::phone);
}

// The 30-character title line: which calls these are (and the set's name).
std::string title_line(Screen&, int) {
  if (g_edits.empty()) return {};
  const CallEdit& e = *g_edits.back();
  const bool phone = e.kind == SetKind::phone;
  if (e.set < 0) return phone ? "Programmable Phone Calls" : "Programmable Individual Calls";
  const std::string name = get(section_record(*e.p, set_section(e.kind), e.set), setrec::NAME);
  return std::string(phone ? "   Phone Call Set" : "Individual Call Set") + "  " + name;
}

// ---- check routines -----------------------------------------------------------------------------
// The call type text decides the type byte the image build reads.
bool call_type_rule(const Check&, CheckContext& ctx) {
  set(ctx.record, CALL_KIND, uint8_t(ctx.text.rfind("All Call", 0) == 0 ? CALL_KIND_ALL : 0));
  // Always accepts: the rule is here for its side effect. A text that begins with "All Call" sets
  // the type byte to 1 and any other text sets it to 0, so the byte follows each change of type.
  return true;
}

// An empty number passes, since it holds no wrong character; calls_check therefore tests for
// emptiness itself.
bool dial_digits(const std::string& number) {
  return number.find_first_not_of("0123456789#*P") == std::string::npos;
}

// "P9#" is accepted, while "555-1234" is refused for its hyphen.
bool phone_number_rule(const Check&, CheckContext& ctx) {
  return dial_digits(ctx.text) || refuse_with("Valid entries are 0-9, #, * and P");
}

constexpr Check LID_CHECK = check_range(1, LID_MAX, "Valid range is 1 to 16383", nullptr, true);

// ---- keys and the whole page
// -------------------------------------------------------------------------
const CallEdit* edit_on(Screen& s) {
  // Searches from the innermost edit outwards for the one on this screen's personality, compared
  // by address. Unlike source_of, it can pass over a newer edit that belongs to another
  // personality.
  for (auto it = g_edits.rbegin(); it != g_edits.rend(); ++it)
    if ((*it)->p == &s.personality()) return *it;
  return nullptr;
}

bool calls_leave(Screen& s) {
  const CallEdit* e = edit_on(s);
  // A screen with no recorded edit may be left freely; otherwise a failed check keeps the user on
  // the page.
  return !e || calls_check(*e->p, e->kind, e->set);
}

// Store: a call set is stored as the other sets are (its checks, "Store File", the set
// file); the programmable calls are only checked (they are saved with the personality).
int key_store(KeyContext& ctx) {
  const CallEdit* e = edit_on(ctx.screen);
  // Sets are numbered from 0, so set 0 takes this path too; only -1 means the programmable calls.
  if (e && e->set >= 0) return key_set_store(ctx);
  // The result is dropped on purpose: the check shows its own message, and there is nothing to
  // store or undo here.
  if (e) calls_check(*e->p, e->kind, e->set);
  ctx.screen.fill();
  return 0;
}

// Both screens share these keys. The position in the list is the function key, so the empty
// entries keep Insert on F3 and Back on F10.
constexpr KeyPage CALL_KEYS[] = {
    {{{},
      {},
      {"Insert", key_page_insert},
      {"Remove", key_page_remove},
      {"Store ", key_store},
      {},
      {},
      {},
      {" Help "},
      {" Back "}}},
};

// ---- the tables
// -----------------------------------------------------------------------------------
constexpr FieldRow flag_column(uint8_t col, const char* label, uint8_t bit, U8Field flags,
                               const char* help, const char* choices) {
  // One column of yes/no cells, repeated from row 4 to row 13. Columns of one screen share a flags
  // byte and differ in the bit they use. Both choices are padded to three characters to match the
  // width, and Digital lists them in the opposite order to Alpha and Numeric, so the texts are not
  // interchangeable.
  return {.row = 4,
          .col = col,
          .label = label,
          .kind = Kind::toggle,
          .width = 3,
          .bit = bit,
          .bind = row(flags),
          .help = help,
          .text = choices,
          .last_row = 13};
}

// Rows 4 to 13 make ten lines, which must agree with the ten rows of the page description below.
// The call number is display only; it follows the slot's position and is not typed.
constexpr FieldRow ICALL_FIELDS[] = {
    {.row = 1, .col = 18, .kind = Kind::display, .width = 30, .show = title_line},
    {.row = 4,
     .col = 4,
     .label = "Call",
     .kind = Kind::display,
     .format = 'B',
     .width = 3,
     .flags = UTF,
     .bind = row(call::NUMBER),
     .last_row = 13},
    {.row = 4,
     .col = 9,
     .label = "Name",
     .width = 8,
     .flags = UTF,
     .bind = row(call::NAME),
     .help = "indname.hlp",
     .text = "Enter the Individual Call Name",
     .last_row = 13},
    {.row = 4,
     .col = 19,
     .label = "Type",
     .kind = Kind::choice,
     .width = 8,
     .flags = UTF,
     .bind = row(call::CALL_TYPE),
     .codec = list_text(CALL_TYPES),
     .check = {.fn = call_type_rule},
     .help = "indtyp.hlp",
     .text = TAB_PROMPT,
     .last_row = 13},
    {.row = 4,
     .col = 29,
     .label = "LID",
     .format = 'I',
     .width = 5,
     .flags = UTF,
     .bind = row(call::LID),
     .check = LID_CHECK,
     .help = "indlid.hlp",
     .text = "Enter the Individual Call LID",
     .last_row = 13},
    flag_column(37, "Alpha", 1, call::CALL_FLAGS, "inddalp.hlp", "No /Yes"),
    flag_column(43, "Numeric", 0, call::CALL_FLAGS, "inddnum.hlp", "No /Yes"),
    flag_column(51, "Digital", 2, call::CALL_FLAGS, "inddig.hlp", "Yes/No "),
};
constexpr TextRow ICALL_TEXTS[] = {{3, 9, "Name"},   {3, 19, "Type"},    {3, 29, "LID"},
                                   {3, 36, "Alpha"}, {3, 42, "Numeric"}, {3, 50, "Digital"}};

// Same plan as the individual calls, with a 31-character number in place of type and LID. The flag
// bits are also the same: Numeric 0, Alpha 1, Digital 2.
constexpr FieldRow PHONE_FIELDS[] = {
    {.row = 1, .col = 20, .kind = Kind::display, .width = 30, .show = title_line},
    {.row = 4,
     .col = 3,
     .label = "Call",
     .kind = Kind::display,
     .format = 'B',
     .width = 3,
     .flags = UTF,
     .bind = row(pcall::NUMBER),
     .last_row = 13},
    {.row = 4,
     .col = 8,
     .label = "Name",
     .width = 8,
     .flags = UTF,
     .bind = row(pcall::NAME),
     .help = "phnname.hlp",
     .text = "Enter the Phone Call Name",
     .last_row = 13},
    {.row = 4,
     .col = 18,
     .label = "Number",
     .width = 31,
     .flags = UTF,
     .bind = row(pcall::PHONE_NUMBER),
     .check = {.fn = phone_number_rule},
     .help = "phnnum.hlp",
     .text = "Enter the Phone Call Number",
     .last_row = 13},
    flag_column(52, "Alpha", 1, pcall::CALL_FLAGS, "phndalp.hlp", "No /Yes"),
    flag_column(59, "Numeric", 0, pcall::CALL_FLAGS, "phndnum.hlp", "No /Yes"),
    flag_column(66, "Digital", 2, pcall::CALL_FLAGS, "phndig.hlp", "Yes/No "),
};
constexpr TextRow PHONE_TEXTS[] = {
    {3, 9, "Name"}, {3, 18, "Number"}, {3, 51, "Alpha"}, {3, 57, "Numeric"}, {3, 65, "Digital"}};

// The records of the calls checked: the programmable slots or the set's members.
std::vector<std::span<const uint8_t>> calls_of(const Personality& p, SetKind k, int set) {
  // The spans point into the personality and copy nothing, so they are good only while its records
  // stay where they are.
  std::vector<std::span<const uint8_t>> out;
  if (set < 0) {
    const BlockArrayField slots =
        k == SetKind::phone ? opt::PROGRAMMABLE_PHONE_CALLS : opt::PROGRAMMABLE_CALLS;
    // All ten slots are returned, blank ones too, because calls_check needs to see the gaps.
    for (size_t i = 0; i < slots.count; ++i) out.push_back(bytes(p.options, slots.at(i)));
    return out;
  }
  const MemberRange r = set_members(p, k, set);
  for (int i = r.first; i < r.end(); ++i) out.push_back(section_record(p, member_section(k), i));
  return out;
}

}  // namespace

const PageKind CALL_PAGE{"call page", 10, icall_source};
const PageKind PHONE_CALL_PAGE{"phone call page", 10, phone_source};

// There is no fixed title: the first display field writes it, since it depends on the edit and the
// set's name.
const ScreenTable ICALL_SCREEN{.title = nullptr,
                               .top = 5,
                               .left = 10,
                               .bottom = 20,
                               .right = 69,
                               .help = "indcall.hlp",
                               .keys = CALL_KEYS,
                               .fields = ICALL_FIELDS,
                               .texts = ICALL_TEXTS,
                               .page = &CALL_PAGE,
                               .can_leave = calls_leave};
const ScreenTable PHONE_CALL_SCREEN{.title = nullptr,
                                    .top = 5,
                                    .left = 2,
                                    .bottom = 20,
                                    .right = 77,
                                    .help = "phncall.hlp",
                                    .keys = CALL_KEYS,
                                    .fields = PHONE_FIELDS,
                                    .texts = PHONE_TEXTS,
                                    .page = &PHONE_CALL_PAGE,
                                    .can_leave = calls_leave};

// Returns 1 when the calls are acceptable; otherwise it shows a message for the first fault found
// and returns the refusal. Nothing in the personality is changed.
int calls_check(const Personality& p, SetKind k, int set) {
  const auto calls = calls_of(p, k, set);
  const bool phone = k == SetKind::phone;
  // One past the last slot in use. With slots 0 and 2 filled it ends at 3, so blank slot 1 is
  // refused while blank slots from 3 on are ignored.
  size_t in_use = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    const auto& c = calls[i];
    // A call with a number or LID but no name counts as used; otherwise a nameless call at the end
    // would be taken for an empty slot and missed.
    const bool used = !text_empty(c, call::NAME) ||
                      (phone ? !text_empty(c, pcall::PHONE_NUMBER) : get(c, call::LID) != 0);
    if (used) in_use = i + 1;
  }
  for (size_t i = 0; i < in_use; ++i) {
    const auto& c = calls[i];
    if (text_empty(c, call::NAME)) {
      if (phone) return refuse_with("Phone Call Set can not contain Blank calls");
      return refuse_with("Error: Individual Call Set contains", "       blank Individual Calls");
    }
    if (phone) {
      const std::string number = get(c, pcall::PHONE_NUMBER);
      if (number.empty() || !dial_digits(number)) return refuse_with("Invalid Phone Call number");
    } else if (get(c, CALL_KIND) != CALL_KIND_ALL) {
      // Reached only for calls that are not "All Call", which need no LID. A LID of 0, as in a
      // call never filled in, is refused, and so is 16384.
      const int lid = get(c, call::LID);
      if (lid < 1 || lid > LID_MAX)
        return refuse_with(
            message_fill("Individual # %u must contain a valid LID", get(c, call::NUMBER)).c_str());
    }
  }
  return 1;
}

int call_screen_run(Personality& p, SetKind kind, int set) {
  // Both are declared ahead of the edit record so that the source it points to outlives the screen
  // run.
  std::unique_ptr<PageSource> programmable;
  std::optional<SetEditScope> scope;
  if (set < 0) {
    programmable = programmable_call_source(p, kind);
  } else {
    const SetEdit* now = set_edit();
    // An edit of the same set that is already open is reused; a new scope is opened only when the
    // personality, kind or set differs.
    if (!now || now->p != &p || now->kind != kind || now->set != set) scope.emplace(p, kind, set);
  }
  // The member source belongs to the set being edited, so it may be fetched only after the scope
  // above is in place.
  CallEdit e{&p, kind, set, programmable ? programmable.get() : set_members_source()};
  g_edits.push_back(&e);
  run_screen(kind == SetKind::phone ? PHONE_CALL_SCREEN : ICALL_SCREEN, p);
  g_edits.pop_back();
  return 1;
}

int open_programmable_calls(SetKind kind, Screen* from) {
  Personality* p = personality_for(from);
  // Without a personality no screen opens and the result is 0; -1 selects the programmable calls.
  return p ? call_screen_run(*p, kind, -1) : 0;
}

}  // namespace ed
