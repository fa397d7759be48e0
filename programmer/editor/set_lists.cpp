// The four set lists: the set files of a set directory in 70 name cells laid out like the
// main form, a page of 70 names at a time, with Change, New and Delete. Opened from the
// sets menu they edit set files; opened from the system list they edit the sets of the
// personality being edited (a set file chosen there is added to it).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "programmer/editor/personality_sets.h"
#include "programmer/editor/screen_registry.h"
#include "programmer/editor/set_screens.h"
#include "programmer/file_dialog.h"
#include "programmer/state.h"
#include "programmer/utility_screens.h"
#include "programmer/utility_support.h"
#include "shared/personality/lookups.h"

namespace ed {

namespace {

namespace f = settings_field;

// The names of a list's set files, NAME_CELLS to a page.
class SetNameSource : public PageSource {
 public:
  explicit SetNameSource(SetList l) : list_(l) {}
  // Reads the directory anew. The names are a copy taken at that moment, so this must run again
  // after files are made or deleted, or the cells show the old list.
  void refresh() {
    std::vector<std::string> files;
    names_.clear();
    dosfs_list(set_list_dir(programmer.settings, list_), set_list_ext(programmer.settings, list_),
               files);
    // The extension is cut off, GROUPS1.QGR giving GROUPS1; a name without a dot is kept whole,
    // since find then returns npos.
    for (const std::string& n : files) names_.push_back(n.substr(0, n.find('.')));
  }
  size_t record_size() const override { return setrec::NAME.width; }
  int capacity() const override { return int(names_.size()); }
  int count() const override { return int(names_.size()); }
  int extent() const override { return count(); }
  // A row past the last name leaves out as the caller passed it.
  void load(int i, std::span<uint8_t> out) const override {
    if (i >= 0 && i < count()) set(out, setrec::NAME, names_[size_t(i)]);
  }
  // Nothing to keep: a name changes only when its file does, and refresh then picks it up.
  void store(int, std::span<const uint8_t>) override {}
  SetList list() const { return list_; }

 private:
  SetList list_;
  std::vector<std::string> names_;
};

// Indexed by SetList in open_set_list_screen, so the order must stay that of the enum.
SetNameSource g_sources[] = {SetNameSource(SetList::frequency), SetNameSource(SetList::group),
                             SetNameSource(SetList::icall), SetNameSource(SetList::phone)};
// Points into g_sources and owns nothing; null while no list is open.
SetNameSource* g_open = nullptr;       // the list on screen
Personality* g_personality = nullptr;  // the personality its sets go to (null: set files)

PageSource* open_source() {
  return g_open;
}
// One page kind serves all four lists because open_source looks at g_open when it is called. The
// 70 must match the cells that list_fields lays out.
const PageKind SET_NAME_PAGE{"set file names", 70, open_source, false};

// A list is known by the address of its screen table, and whatever is not one of the first three
// counts as the phone list.
SetList list_of(const Screen& s) {
  const ScreenTable* t = &s.table();
  return t == &FREQ_SET_LIST_SCREEN    ? SetList::frequency
         : t == &GROUP_SET_LIST_SCREEN ? SetList::group
         : t == &ICALL_SET_LIST_SCREEN ? SetList::icall
                                       : SetList::phone;
}

// The names must be read before the fill, which shows what the source holds at that time.
void refill(Screen& s) {
  if (g_open) g_open->refresh();
  s.fill();
}

// Exactly the cells that hold a name can be chosen (the first always).
void mark_cells(Screen& s) {
  FormDescriptor& form = s.form();
  for (int i = 0; i < form.field_count; ++i) {
    // The directory line is a field too but no row of the page, so it is passed over and keeps its
    // flags.
    const int r = s.page_row_of(i);
    if (r < 0 || !s.page()) continue;
    // With first 70 and 76 names, row 5 is name 75 and can be chosen; row 6 would be name 76,
    // which does not exist.
    const bool named = s.page()->source().first + r < s.page()->source().count();
    FieldDescriptor& cell = form.fields[i];
    // Only the display-only bit changes. It is set or cleared on each fill, since a cell that is
    // blank on one page can hold a name on another. Row 0 stays open so that an empty list still
    // has a cell for the cursor.
    cell.flags = uint8_t(named || r == 0 ? cell.flags & ~FIELD_DISPLAY_ONLY
                                         : cell.flags | FIELD_DISPLAY_ONLY);
  }
}

int key_change(KeyContext& ctx) {
  const std::string name = ctx.screen.field_text(ctx.field);
  // Reached in an empty list, whose first cell can be chosen without holding a name.
  if (name.empty()) {
    refuse_with("File not found.");
    return 0;
  }
  // g_personality decides what Change works on: null edits the set file itself, otherwise the
  // chosen set goes to that personality.
  set_open(list_of(ctx.screen), name, g_personality, &ctx.screen);
  refill(ctx.screen);
  return 0;
}

// A new call set's name: INDCALL0..9, then INDCAL10..13 (likewise PHNCALL / PHNCAL); the
// first that names neither a set file nor a set of the personality.
std::string new_call_set_name(SetList l) {
  const char* stem = l == SetList::icall ? "INDCALL" : "PHNCALL";
  const char* stem10 = l == SetList::icall ? "INDCAL" : "PHNCAL";
  for (int n = 0; n < CALL_SET_CAPACITY; ++n) {
    // The stem loses a letter from 10 on, so INDCALL9 and INDCAL10 are both 8 characters and fit
    // the name cells and a DOS file name.
    const std::string name = (n < 10 ? stem : stem10) + std::to_string(n);
    SetKind k;
    if (dosfs_is_file(set_file_path(programmer.settings, l, name))) continue;
    // Only whether the name is found matters here; k is filled because the call demands it.
    if (g_personality && personality_set_find(*g_personality, l, name, k) >= 0) continue;
    return name;
  }
  // All the names are taken; new_set reads the empty string as that and shows the kind's no_new
  // text.
  return {};
}

// The name of a new frequency or group set, asked through "Change/Edit File".
bool ask_new_name(SetList l, std::string& name) {
  // Any result but 1 means that no name was chosen.
  if (file_dialog_run(FileDialogKind::change_edit, name) != 1) return false;
  SetKind k;
  // A set of that name in the personality is refused outright, before the question about the file
  // is asked. k comes back as the kind of the set found and gives the message its title.
  if (g_personality && personality_set_find(*g_personality, l, name, k) >= 0) {
    refuse_with(message_fill(SET_RULE_DUPLICATE_TEXT_1, 0, {set_kind_title(k), name}).c_str(),
                SET_RULE_DUPLICATE_TEXT_2);
    return false;
  }
  // The question is put only when the file exists; a new name is accepted without one.
  return !dosfs_is_file(set_file_path(programmer.settings, l, name)) ||
         utility_ask_yes("File exists. Press 'Y' to overwrite, 'N' to quit.");
}

// Call sets get their name by themselves, the other kinds ask for one. The set is then made in the
// personality, or as a file's content in a scratch personality, and edited either way through
// set_edit_run.
int new_set(KeyContext& ctx, SetKind k) {
  const SetList l = set_list_of(k);
  std::string name;
  if (l == SetList::icall || l == SetList::phone) {
    name = new_call_set_name(l);
    if (name.empty()) {
      const SetKindInfo& info = set_kind_info(k);
      refuse_with(info.no_new[0], info.no_new[1]);
      return 0;
    }
  } else if (!ask_new_name(l, name)) {
    // No file has changed, so a fill without rereading the directory is enough.
    ctx.screen.fill();
    return 0;
  }
  if (g_personality) {
    const int i = personality_set_create(*g_personality, k, name);
    // A negative index means the personality did not take the set, so there is nothing to edit.
    if (i >= 0) {
      // The scope must live until set_edit_run returns, because the screens find the set through
      // set_edit(), which its destructor puts back to the outer one.
      SetEditScope scope(*g_personality, k, i);
      set_edit_run(&ctx.screen);
    }
  } else {
    // The settings' band code matters for frequency sets only; it also decides which limits the
    // scratch personality gets.
    SetEditScope scope(set_file_new(k, name, programmer.settings.u8(f::BAND_CODE)));
    set_edit_run(&ctx.screen);
  }
  refill(ctx.screen);
  return 0;
}

int key_new_trunked(KeyContext& ctx) {
  return new_set(ctx, SetKind::trunked);
}
int key_new_conventional(KeyContext& ctx) {
  return new_set(ctx, SetKind::conventional);
}
int key_new(KeyContext& ctx) {
  // Indexed by SetList. The trunked entry keeps the others in place; the frequency list itself has
  // NewTrk and NewCnv instead of this key.
  static constexpr SetKind KINDS[] = {SetKind::trunked, SetKind::group, SetKind::icall,
                                      SetKind::phone};
  return new_set(ctx, KINDS[size_t(list_of(ctx.screen))]);
}

// Works on the set directory in both modes: the dialog is given a file name, a directory and an
// extension, but not the personality.
int key_delete(KeyContext& ctx) {
  const SetList l = list_of(ctx.screen);
  delete_file_dialog_in(ctx.screen.field_text(ctx.field), set_list_dir(programmer.settings, l),
                        set_list_ext(programmer.settings, l));
  refill(ctx.screen);
  return 0;
}

constexpr KeyDef CHANGE{"Change", key_change}, DELETE{"Delete", key_delete};
constexpr KeyDef HELP{" Help "}, BACK{" Back "};
// A key's place in the row counts, so the empty entries must stay: Change is second and Delete
// fifth here and in LIST_KEYS alike.
constexpr KeyPage FREQ_KEYS[] = {{{{},
                                   CHANGE,
                                   {"NewTrk", key_new_trunked},
                                   {"NewCnv", key_new_conventional},
                                   DELETE,
                                   {},
                                   {},
                                   {},
                                   HELP,
                                   BACK}}};
constexpr KeyPage LIST_KEYS[] = {
    {{{}, CHANGE, {}, {" New  ", key_new}, DELETE, {}, {}, {}, HELP, BACK}}};

// The 70 name cells: rows 4 to 13, columns 3, 14, 25 ... 69; the cell at row 4, column 14
// may have a help file of its own.
constexpr Binding NAME_CELL = bind_of(Src::row, setrec::NAME);
// One row describes a block of cells, from row r to last_row with cols of them side by side. The
// step of 11 is a name of 8 and a gap of 3; first is the page row of the block's first cell.
constexpr FieldRow cells(uint8_t r, uint8_t col, uint8_t cols, uint8_t last_row, uint8_t first,
                         const char* help = nullptr) {
  return {.row = r,
          .col = col,
          .kind = Kind::choice,
          .format = 'c',
          .width = 8,
          .bind = NAME_CELL,
          .help = help,
          .last_row = last_row,
          .cols = cols,
          .col_step = 11,
          .slot_first = first};
}
constexpr FieldRow dir_line(uint8_t col, size_t dir) {
  return {.row = 2,
          .col = col,
          .kind = Kind::display,
          .format = 'c',
          .width = 49,
          .bind = settings(dir, ValueType::text, f::DIR_WIDTH)};
}
// The fields of a list: its directory line, then the cells.
constexpr std::array<FieldRow, 5> list_fields(uint8_t col, size_t dir, const char* help) {
  // Row 4 is split in three so that only its second cell carries help. The blocks hold 1 + 1 + 5 +
  // 9 * 7 = 70 cells, and their first page rows 0, 1, 2 and 7 run on without a gap or overlap.
  return {dir_line(col, dir), cells(4, 3, 1, 4, 0), cells(4, 14, 1, 4, 1, help),
          cells(4, 25, 5, 4, 2), cells(5, 3, 7, 13, 7)};
}
constexpr auto FREQ_FIELDS = list_fields(24, f::FREQ_SET_DIR, nullptr);
constexpr auto GROUP_FIELDS = list_fields(27, f::GROUP_SET_DIR, "curgrp.hlp");
constexpr auto ICALL_FIELDS = list_fields(25, f::ICALL_DIR, "curgrp.hlp");
constexpr auto PHONE_FIELDS = list_fields(25, f::PHONE_CALL_DIR, "curgrp.hlp");

constexpr TextRow FREQ_TEXTS[] = {{15, 3, "Use the cursor keys to select the frequency set"}};
constexpr TextRow GROUP_TEXTS[] = {{15, 3, "Use the cursor keys to select the group sets"}};
constexpr TextRow ICALL_TEXTS[] = {{15, 3, "Use the cursor keys to select the special call set"}};
constexpr TextRow PHONE_TEXTS[] = {{15, 3, "Use the cursor keys to select the phone call set"}};

// run_screen needs a personality even when set files are edited. This one is made on first use and
// shared by all later lists.
Personality& scratch_personality() {
  static const std::unique_ptr<Personality> p = std::make_unique<Personality>();
  return *p;
}

}  // namespace

// The four tables share the page kind and mark_cells. list_of compares their addresses, so each
// list needs a table of its own.
const ScreenTable FREQ_SET_LIST_SCREEN{.title = "Currently Defined Frequency Sets",
                                       .title_col = 22,
                                       .top = 5,
                                       .left = 0,
                                       .bottom = 20,
                                       .right = 79,
                                       .help = "curfrqs.hlp",
                                       .keys = FREQ_KEYS,
                                       .fields = FREQ_FIELDS,
                                       .texts = FREQ_TEXTS,
                                       .page = &SET_NAME_PAGE,
                                       .on_fill = mark_cells,
                                       .context = "Frequency"};
const ScreenTable GROUP_SET_LIST_SCREEN{.title = "Currently Defined Group Sets",
                                        .title_col = 26,
                                        .top = 5,
                                        .left = 0,
                                        .bottom = 20,
                                        .right = 79,
                                        .help = "curgrps.hlp",
                                        .keys = LIST_KEYS,
                                        .fields = GROUP_FIELDS,
                                        .texts = GROUP_TEXTS,
                                        .page = &SET_NAME_PAGE,
                                        .on_fill = mark_cells,
                                        .context = "Groups"};
const ScreenTable ICALL_SET_LIST_SCREEN{.title = "Currently Defined Individual Call Sets",
                                        .title_col = 23,
                                        .top = 5,
                                        .left = 0,
                                        .bottom = 20,
                                        .right = 79,
                                        .help = "curinds.hlp",
                                        .keys = LIST_KEYS,
                                        .fields = ICALL_FIELDS,
                                        .texts = ICALL_TEXTS,
                                        .page = &SET_NAME_PAGE,
                                        .on_fill = mark_cells,
                                        .context = "I-Calls"};
const ScreenTable PHONE_SET_LIST_SCREEN{.title = "Currently Defined Phone Call Sets",
                                        .title_col = 23,
                                        .top = 5,
                                        .left = 0,
                                        .bottom = 20,
                                        .right = 79,
                                        .help = "curphns.hlp",
                                        .keys = LIST_KEYS,
                                        .fields = PHONE_FIELDS,
                                        .texts = PHONE_TEXTS,
                                        .page = &SET_NAME_PAGE,
                                        .on_fill = mark_cells,
                                        .context = "Phone Calls"};

int open_set_list_screen(SetList l, Screen* from) {
  static const ScreenTable* const TABLES[] = {&FREQ_SET_LIST_SCREEN, &GROUP_SET_LIST_SCREEN,
                                              &ICALL_SET_LIST_SCREEN, &PHONE_SET_LIST_SCREEN};
  // Kept in locals and put back after the screen closes, so that a list opened from within another
  // one leaves the outer list as it was.
  SetNameSource* outer_source = g_open;
  Personality* outer_personality = g_personality;
  // The source must be set and read before run_screen, whose first fill draws from it. The sources
  // outlive the screen, so first is reset or the list would open on the page last shown.
  g_open = &g_sources[size_t(l)];
  g_open->first = 0;
  g_open->refresh();
  // A calling screen lends its personality and the list edits that one's sets; null selects set
  // files.
  g_personality = from ? &from->personality() : nullptr;
  run_screen(*TABLES[size_t(l)], g_personality ? *g_personality : scratch_personality());
  g_open = outer_source;
  g_personality = outer_personality;
  return 1;
}

}  // namespace ed
