// The system scan screens: "System Scan" (the scan type, the priority system of each
// system and the wide-scan matrix, eight systems by five columns at a time), "Vel-Trane"
// and "Wide Area System Scan".
#include <algorithm>
#include <string>
#include <vector>

#include "programmer/editor/further_option_screens.h"
#include "programmer/editor/screen.h"
#include "programmer/editor/screen_registry.h"
#include "programmer/editor/session.h"
#include "shared/forms/form.h"
#include "shared/personality/lookups.h"

namespace ed {

namespace {

// Used both to lay out the matrix fields and to turn a slot back into row and column, so the two
// can't drift apart. Slot 7 is the second row shown, third column.
constexpr int MATRIX_COLUMNS = 5;
constexpr uint8_t SYSTEM_SCAN_ON = 0x20;  // options +980 bit 5
// Meaningful only while SYSTEM_SCAN_ON is set; with system scan off the bit keeps its last value.
constexpr uint8_t VELTRANE = 0x01;        // options +5347 bit 0

// ---- the rows: the systems in use, and the first matrix column shown ---------------------------
class ScanRows : public PageSource {
 public:
  size_t record_size() const override { return SystemRecord::SIZE; }
  // The number in use, not the size of the systems array, so the source declares no spare rows for
  // new systems.
  int capacity() const override { return count(); }
  // Zero without a personality, which also keeps load and store from being given an index while p
  // is null, as long as the caller stays below the count.
  int count() const override { return p ? section_count(*p, Section::systems) : 0; }
  int extent() const override { return count(); }
  void load(int i, std::span<uint8_t> out) const override {
    // The index is not checked here: it must be below count(). The copy stops at the shorter of
    // the buffer and the record.
    std::copy_n(p->systems[size_t(i)].b.begin(), std::min(out.size(), SystemRecord::SIZE),
                out.begin());
  }
  void store(int i, std::span<const uint8_t> rec) override {
    // The whole record goes back, not just the changed field. A change made straight to p->systems
    // is lost if an older page copy is stored after it.
    std::copy_n(rec.begin(), std::min(rec.size(), SystemRecord::SIZE),
                p->systems[size_t(i)].b.begin());
  }
  // Borrowed from the session, never freed here; scan_rows sets it again each time the page source
  // is asked for.
  Personality* p = nullptr;
  // System index of the leftmost matrix column. scan_edge moves it, matrix_cell and column_name
  // read it, and system_scan_open puts it back to 0.
  int column_first = 0;
};
// One object for the life of the program, so its address stays the same and Screen::expand can
// recognise the source and keep its page.
ScanRows g_rows;

// With no session there is no source, and Screen::expand then makes no page.
PageSource* scan_rows() {
  if (!session()) return nullptr;
  g_rows.p = session()->p.get();
  return &g_rows;
}
// Eight records a page, matching rows 6 to 13 of the fields below; change both together.
const PageKind SCAN_PAGE{"system scan page", 8, scan_rows};

// A slot counts from the top of the page. With first at 8, slot 2 is system index 10, in use from
// eleven systems on.
bool row_in_use(int slot) {
  return g_rows.first + slot < g_rows.count();
}
// Takes the bytes, not an index, so that it serves both the page's copy of a row and a system in
// the personality.
bool trunked(std::span<const uint8_t> rec) {
  return get(rec, sys::TYPE) == sys::TYPE_TRUNKED;
}

// ---- the scan type: "Disable " while system scan is off (+980 bit 5), else Veltrane or wide
// area by +5347 bit 0 ----------------------------------------------------------------------------
std::span<uint8_t> scan_type_byte(const Cell& cell) {
  // The field is bound to options +980, but its cell carries the whole options record, so the
  // codec can reach the second byte too. The size test gives an empty span if the record is too
  // short.
  const size_t at = opt::SCAN_TYPE_FLAGS.off;
  return cell.bytes.size() > at ? cell.bytes.subspan(at, 1) : std::span<uint8_t>{};
}

std::string scan_type_show(const Codec& c, const Cell& cell, const FieldShape&) {
  const auto flags = scan_type_byte(cell);
  if (!cell.valid() || flags.empty()) return {};
  // Positions in SCAN_TYPES: 0 Veltrane, 1 wide area, 2 disabled. The on bit is tested first: 0x28
  // with flag 0x01 gives 0, while 0x08 gives 2 whatever the flag says.
  const int i = !(cell.integer() & SYSTEM_SCAN_ON) ? 2 : (flags[0] & VELTRANE) ? 0 : 1;
  return c.list->items[i];
}

// Writes one choice across two bytes, leaving their other bits as they were.
bool scan_type_store(const Codec& c, Cell& cell, std::string_view text, const FieldShape& f) {
  auto flags = scan_type_byte(cell);
  uint8_t index = 0;
  // A temporary one-byte cell catches the list position, so text that is not in the list is
  // refused before either option byte is touched.
  Cell choice{.bytes = std::span<uint8_t>(&index, 1), .type = ValueType::u8, .off = 0, .size = 1};
  if (flags.empty() || !list_store(c, choice, text, f)) return false;
  const int64_t v = cell.integer();
  // Choosing "Disable" clears bit 5 alone (0x28 becomes 0x08) and skips both flag lines below, so
  // the Veltrane bit is left unchanged.
  cell.set_integer(index == 2 ? (v & ~SYSTEM_SCAN_ON) : (v | SYSTEM_SCAN_ON));
  if (index == 0) flags[0] = uint8_t(flags[0] | VELTRANE);
  if (index == 1) flags[0] = uint8_t(flags[0] & ~VELTRANE);
  return true;
}

// The list pointer is needed for more than storing: Screen::check_and_store steps a field with TAB
// when its codec has a list.
constexpr Codec SCAN_TYPE_CODEC{
    .show = scan_type_show, .store = scan_type_store, .list = &SCAN_TYPES, .domain = 3};

// ---- VelT: blank on the rows without a system
// ------------------------------------------------------
constexpr Codec VELT_CODEC = list_bit(VELTRANE_MODES, 2);

std::string velt_show(Screen& s, int slot) {
  if (!row_in_use(slot)) return {};
  const auto rec = s.page_record(slot);
  // Reads the page's copy of the record, so an edit held there shows before it reaches the
  // personality.
  return list_bit_show(VELT_CODEC, Cell{rec, ValueType::u8, sys::SYSTEM_SCAN_FLAGS.off, 1},
                       {'C', 3});
}

// ---- the priority system: a name typed or stepped with TAB, kept as its 1-based position -------
std::string priority_show(Screen& s, int slot) {
  if (!row_in_use(slot)) return {};
  const int n = get(s.page_record(slot), sys::PRIORITY_SYSTEM);
  // The stored number counts from 1: 2 means systems[1]. Zero is none, and a number beyond the
  // systems in use shows blank instead of indexing past them.
  if (n <= 0 || n > section_count(s.personality(), Section::systems)) return {};
  return get(s.personality().systems[size_t(n - 1)], sys::NAME);
}

// Checks the typed name and also stores it, since the field's codec is stored_by_check. It writes
// to ctx.record, the page's copy, which Screen::store_page then passes on to the personality.
bool priority_rule(const Check&, CheckContext& ctx) {
  Personality& p = ctx.personality();
  // Tested before the row's type, so that a row that is not trunked can still be left empty or
  // cleared.
  if (ctx.text.empty()) {
    set(ctx.record, sys::PRIORITY_SYSTEM, uint8_t(0));
    return true;
  }
  if (!trunked(ctx.record)) return refuse_with("Invalid Priority System");
  const int i = system_index_by_name(p, ctx.text);
  // Must come before the index is used below, because LOOKUP_NONE is not a position in systems.
  if (i == LOOKUP_NONE) return refuse_with("Must be a valid Trunked System");
  if (!trunked(p.systems[size_t(i)].b)) return refuse_with("Must be a Trunked System");
  // NUMBER counts from 1 and is taken to equal the system's position plus one. Typing METRO (i =
  // 0) on the row numbered 1 is refused.
  if (i + 1 == get(ctx.record, sys::NUMBER))
    return refuse_with("Invalid Priority System. Can not select",
                       "a system for it's own Priority System. ");
  set(ctx.record, sys::PRIORITY_SYSTEM, uint8_t(i + 1));
  return true;
}

// TAB: none, then the trunked systems other than the row's own, in turn.
void priority_tab(Screen& s, int field, int key) {
  const int slot = s.slot_of(field);
  if (!row_in_use(slot)) return;
  const int own = get(s.page_record(slot), sys::NUMBER) - 1;
  const Personality& p = s.personality();
  // The empty first entry stands for none and keeps the list from being empty, so the remainder by
  // n below never divides by zero.
  std::vector<std::string> names{""};
  for (int i = 0; i < section_count(p, Section::systems); ++i)
    if (i != own && trunked(p.systems[size_t(i)].b))
      names.push_back(get(p.systems[size_t(i)], sys::NAME));
  const std::string now = s.field_text(field);
  // Text that matches no name, such as a half-typed one, counts as none, so TAB goes on to the
  // first name.
  size_t at = 0;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == now) at = i;
  const size_t n = names.size();
  // Backwards adds n - 1 instead of subtracting 1, because at is unsigned: with two entries, from
  // 0 it gives (0 + 1) % 2 = 1.
  s.field_text_set(field, names[key == KEY_SHIFT_TAB ? (at + n - 1) % n : (at + 1) % n]);
}

// ---- the matrix: the cell of the row system and the column system, none where it does not
// apply (the same system, a system not in use, a row system that is not trunked) ------------------
std::span<uint8_t> matrix_cell(Screen& s, int slot) {
  // Unlike the row fields, the span points straight into the personality's matrix, so a stored
  // choice takes effect there without passing through the page copy.
  Personality& p = s.personality();
  const int n = section_count(p, Section::systems);
  // With first 0 and column_first 1, slot 7 is row 0 + 1 and column 1 + 2, the cell of systems 1
  // and 3.
  const int i = g_rows.first + slot / MATRIX_COLUMNS;
  const int j = g_rows.column_first + slot % MATRIX_COLUMNS;
  // The range tests stand before the type test, which indexes systems with i. The empty span makes
  // the cell invalid, so it shows blank and TAB leaves it alone.
  if (i >= n || j >= n || i == j || !trunked(p.systems[size_t(i)].b)) return {};
  return std::span<uint8_t>(&p.wide_scan.at(i, j), 1);
}

// Here the slot is the column alone, 0 to 4, because the heading has a single row.
std::string column_name(Screen& s, int slot) {
  const int j = g_rows.column_first + slot;
  if (j >= section_count(s.personality(), Section::systems)) return {};
  return get(s.personality().systems[size_t(j)], sys::NAME);
}

// Right on the last matrix column and Left on the first move the columns by one system.
bool scan_edge(Screen& s, int field, int key) {
  const FieldRow* row = s.row_of(field);
  // A matrix field is known by its resolver; the arrows in other fields keep their usual effect.
  if (row == nullptr || row->bind.resolve != matrix_cell) return false;
  // The true returned below makes Screen::page_edge refill the screen and keep the cursor in its
  // field, so the names and cells move under it.
  const int column = s.slot_of(field) % MATRIX_COLUMNS;
  // Moves only while a system lies beyond the last column shown. With seven systems column_first
  // goes 0, 1, 2 and stops there, as 2 + 5 is not below 7.
  if (key == KEY_RIGHT && column == MATRIX_COLUMNS - 1 &&
      g_rows.column_first + MATRIX_COLUMNS < g_rows.count()) {
    ++g_rows.column_first;
    return true;
  }
  if (key == KEY_LEFT && column == 0 && g_rows.column_first > 0) {
    --g_rows.column_first;
    return true;
  }
  return false;
}

// Screen::expand sorts these by row and column, so the cursor passes the three settings on top and
// then goes across each system's row. The names start at column 30 and the cells at 31, both 10
// apart, so that each name stays over its cells.
constexpr FieldRow SCAN_FIELDS[] = {
    {.row = 2,
     .col = 18,
     .label = "Scan Type:",
     .label_left = true,
     .width = 9,
     .flags = FK,
     .bind = options(opt::OPTIONS_980),
     .codec = SCAN_TYPE_CODEC,
     .help = "scntyp.hlp",
     .text = "Press TAB to select scan type"},
    {.row = 2,
     .col = 64,
     .label = "Tone Suppress:",
     .label_left = true,
     .kind = Kind::toggle,
     .width = 3,
     .bit = 6,
     .bind = options(opt::OPTIONS_981),
     .help = "supress.hlp",
     .text = "Yes/ No"},
    {.row = 3,
     .col = 18,
     .label = "Priority Scan:",
     .label_left = true,
     .kind = Kind::toggle,
     .width = 7,
     .bit = 6,
     .bind = options(opt::OPTIONS_980),
     .help = "priscn.hlp",
     .text = "Enable /Disable"},
    {.row = 5,
     .col = 30,
     .label = "Priority",
     .kind = Kind::display,
     .width = 8,
     .cols = MATRIX_COLUMNS,
     .col_step = 10,
     .show = column_name},
    {.row = 6,
     .col = 2,
     .label = "Sys ",
     .kind = Kind::display,
     .format = 'B',
     .width = 2,
     .bind = row(sys::NUMBER),
     .last_row = 13},
    {.row = 6,
     .col = 6,
     .label = "Name",
     .kind = Kind::display,
     .width = 8,
     .bind = row(sys::NAME),
     .last_row = 13},
    {.row = 6,
     .col = 15,
     .label = "VelT",
     .width = 3,
     .flags = FK,
     .bind = row(sys::SYSTEM_SCAN_FLAGS),
     .codec = VELT_CODEC,
     .help = "vel_opt.hlp",
     .text = "Press TAB to select Dyn or Fix",
     .last_row = 13,
     .show = velt_show},
    {.row = 6,
     .col = 20,
     .label = "Priority",
     .width = 8,
     .flags = UTF,
     .bind = row(sys::PRIORITY_SYSTEM),
     .codec = stored_by_check(),
     .check = {.fn = priority_rule},
     .help = "wspri.hlp",
     .text = "Enter the Priority System name or press TAB to toggle.",
     .last_row = 13,
     .show = priority_show,
     .tab = priority_tab},
    {.row = 6,
     .col = 31,
     .kind = Kind::choice,
     .width = 6,
     .bind = custom(ValueType::u8, 0, 1, matrix_cell),
     .codec = list_code(SCAN_CELLS),
     .help = "ws.hlp",
     .text = "Press TAB to toggle, F9 for help",
     .last_row = 13,
     .cols = MATRIX_COLUMNS,
     .col_step = 10},
};
// The headings have to be drawn here: a field's label is drawn by Screen::expand only where
// label_left is set, which the fields of the system rows don't do.
constexpr TextRow SCAN_TEXTS[] = {
    {5, 2, "Sys "}, {5, 8, "Name"}, {5, 15, "VelT"}, {5, 20, "Priority"}};
// Keys with a screen id and no function: Screen::on_fkey stores what is pending, opens the screen
// and fills this one again on return.
constexpr KeyPage SCAN_KEYS[] = {{{{"VelTrn", nullptr, ScreenId::veltrane},
                                   {"WASS  ", nullptr, ScreenId::wide_area_scan},
                                   {},
                                   {},
                                   {},
                                   {},
                                   {},
                                   {},
                                   {" Help "},
                                   {" Back "}}}};

// ---- Vel-Trane and wide area scan ---------------------------------------------------------------
constexpr Check LEVEL_CHECK = check_range(0, 31, "Valid range is 0 to 31");
// Shared by Switch Delta and Sensitivity, so a new limit here changes both.
constexpr Check DELTA_CHECK = check_range(0, 15, "Valid range is 0 to 15");
// Shared by the two times of the wide area screen.
constexpr Check CC_LOOP_CHECK = check_range(1, 16, "Valid range is 1 to 16");
constexpr const char* LEVEL_PROMPT = "Enter desired threshold (0 - 31)";

// The label is only the dash at column 40. The words before it come from VELTRANE_TEXTS, which
// must keep the same rows, 3 to 6.
constexpr FieldRow level(uint8_t r, U8Field f, const char* help) {
  return {.row = r,
          .col = 42,
          .label = "-",
          .label_left = true,
          .format = 'B',
          .width = 2,
          .flags = FK,
          .bind = options(f),
          .check = LEVEL_CHECK,
          .help = help,
          .text = LEVEL_PROMPT};
}

// The sample time limits fit its single byte: 150 / 25 = 6 and 6350 / 25 = 254. A value such as
// 160 lies in the range but between two steps, so it is refused.
constexpr FieldRow VELTRANE_FIELDS[] = {
    level(3, opt::VELTRANE_PRIORITY_MIN, "primin.hlp"),
    level(4, opt::VELTRANE_PRIORITY_TRANSITION, "pritrans.hlp"),
    level(5, opt::VELTRANE_OTHER_MIN, "nprimin.hlp"),
    level(6, opt::VELTRANE_OTHER_TRANSITION, "npritran.hlp"),
    {.row = 9,
     .col = 31,
     .label = "Switch Delta:",
     .label_left = true,
     .format = 'B',
     .width = 2,
     .flags = FK,
     .bind = options(opt::VELTRANE_SWITCH_DELTA),
     .check = DELTA_CHECK,
     .help = "switchdl.hlp",
     .text = "Enter desired value (0 - 15)"},
    // Kept in 25 ms units (6350 ms is 254): only whole units are taken.
    {.row = 10,
     .col = 31,
     .label = "System Sample Time:",
     .label_left = true,
     .format = 'U',
     .width = 4,
     .flags = FK,
     .bind = options(opt::VELTRANE_SAMPLE_TIME),
     .codec = scaled_unit(25),
     .check = check_steps(150, 6350, 25, "Valid range is 150 to 6350 msec"),
     .help = "smptimer.hlp",
     .text = "Enter sample time, range 150 to 6350 msec."},
    {.row = 11,
     .col = 31,
     .label = "Sensitivity:",
     .label_left = true,
     .format = 'B',
     .width = 2,
     .flags = FK,
     .bind = options(opt::VELTRANE_SENSITIVITY),
     .check = DELTA_CHECK,
     .help = "sensitiv.hlp",
     .text = "Enter desired value ( 0 - 15 )"},
};
// One text for each level field, in the same order: rows 3 and 4 for the priority system, 5 and 6
// for the others.
constexpr TextRow VELTRANE_TEXTS[] = {
    {3, 3, "Priority System Minimum Level:"},
    {4, 3, "Priority System Transition Level:"},
    {5, 3, "Non-Priority System Minimum Level:"},
    {6, 3, "Non-Priority System Transition Level:"},
};

constexpr FieldRow WASS_FIELDS[] = {
    {.row = 5,
     .col = 30,
     .label = "Scan Time:",
     .label_left = true,
     .format = 'B',
     .width = 2,
     .flags = FK,
     .bind = options(opt::WIDE_SCAN_CC_LOOP),
     .check = CC_LOOP_CHECK,
     .help = "cclop.hlp",
     .text = "Enter the CC loop value (1 - 16)"},
    {.row = 8,
     .col = 30,
     .label = "Priority scan time:",
     .label_left = true,
     .format = 'B',
     .width = 2,
     .flags = FK,
     .bind = options(opt::PRIORITY_SCAN_TIME),
     .check = CC_LOOP_CHECK,
     .help = "psstim.hlp",
     .text = "Enter the Priority Scan Time (1-16) min."},
};

constexpr KeyPage HELP_BACK[] = {keys_help_back()};

}  // namespace

// page brings the eight system rows and on_edge the sideways scrolling. Screen::page_edge asks
// on_edge first, and turns the page only if that returns false.
const ScreenTable SYSTEM_SCAN_SCREEN{.title = "System Scan",
                                     .title_col = title_centred("System Scan", 0, 79),
                                     .top = 5,
                                     .left = 0,
                                     .bottom = 20,
                                     .right = 79,
                                     .help = "widescan.hlp",
                                     .keys = SCAN_KEYS,
                                     .fields = SCAN_FIELDS,
                                     .texts = SCAN_TEXTS,
                                     .page = &SCAN_PAGE,
                                     .on_edge = scan_edge};
const ScreenTable VELTRANE_SCREEN{.title = "Vel-Trane",
                                  .title_col = title_centred("Vel-Trane", 10, 65),
                                  .top = 5,
                                  .left = 10,
                                  .bottom = 20,
                                  .right = 65,
                                  .help = "veltrn.hlp",
                                  .keys = HELP_BACK,
                                  .fields = VELTRANE_FIELDS,
                                  .texts = VELTRANE_TEXTS};
const ScreenTable WIDE_AREA_SCAN_SCREEN{.title = "Wide Area System Scan",
                                        .title_col = title_centred("Wide Area System Scan", 15, 60),
                                        .top = 5,
                                        .left = 15,
                                        .bottom = 20,
                                        .right = 60,
                                        .help = "wass.hlp",
                                        .keys = HELP_BACK,
                                        .fields = WASS_FIELDS};

// Returns 0 when there is no personality to edit, otherwise 1 from run_screen, whichever way the
// screen was left.
int system_scan_open(Screen* from) {
  Personality* p = personality_for(from);
  if (!p) return 0;
  // g_rows outlives the screen, so both positions go back to the first system. This happens only
  // on opening: coming back from "VelTrn" or "WASS" keeps the rows and columns that were shown.
  g_rows.first = 0;
  g_rows.column_first = 0;
  return run_screen(SYSTEM_SCAN_SCREEN, *p);
}

}  // namespace ed
