/*
 * Runs screens described by constant tables on top of the form engine. expand turns a table into
 * two parallel lists, slots_ and fields_, and fill brings the values from the personality, the
 * settings or the page's record copies into them. While run waits in form_get, the engine's
 * callbacks find the active screen on top of g_stack and hand it checks, function keys and page
 * keys. Accepted input goes back through the field's codec or check and then the page. Moving to
 * another table only sets next_; run closes the form, expands the new table and opens it again.
 */
#include "programmer/editor/screen.h"

#include <algorithm>
#include <cstring>

#include "programmer/editor/screen_registry.h"
#include "programmer/state.h"
#include "programmer/title_context.h"
#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/screen.h"
#include "shared/personality/personality.h"

namespace ed {

namespace {

constexpr uint8_t TITLE_ATTR = 4, LABEL_ATTR = 2, DISPLAY_ATTR = 2, INPUT_ATTR1 = 6,
                  INPUT_ATTR2 = 8;

// Screens being run, innermost last; the pointers are not owned. run adds and removes them, so a
// screen that is built and drawn but not run never receives callbacks.
std::vector<Screen*> g_stack;

// The engine passes no screen to its callbacks, so the active one is looked up. With none running,
// the field is accepted.
int field_check(Window*, void*, char* buffer, int key, int index) {
  Screen* s = screen_active();
  return s ? s->on_check(index, buffer, key) : 1;
}

int field_key(char* buffer, int key, FormDescriptor*, int index) {
  Screen* s = screen_active();
  return s ? s->on_fkey(key, index, buffer) : 0;
}

int page_callback(char*, int key, FormDescriptor*, int index) {
  Screen* s = screen_active();
  return s ? s->on_page(key, index) : 0;
}

std::string trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return std::string(s);
}

// Text longer than the field is cut. The whole buffer is zeroed first, so that no tail of a longer
// earlier value stays behind.
void buffer_set(FieldDescriptor& f, const std::string& text) {
  const size_t n = std::min(text.size(), size_t(std::min<int>(f.width, FIELD_WIDTH_MAX)));
  std::memset(f.buffer, 0, sizeof f.buffer);
  std::memcpy(f.buffer, text.data(), n);
}

FieldDescriptor label(uint8_t row, uint8_t col, const char* text, uint8_t attr) {
  return {.flags = FIELD_LABEL, .row = row, .col = col, .format = 'c', .attr1 = attr, .text = text};
}

// Blanks of a hidden label: the tail of a run of spaces.
constexpr char BLANKS[] =
    "                                                                                ";
// Points into a constant, so the descriptor can keep the result without owning it; blanks(5)
// starts five characters before the end. Longer requests get the full run.
const char* blanks(size_t n) {
  const size_t all = sizeof BLANKS - 1;
  return BLANKS + (all - std::min(n, all));
}

// The key has neither a function nor a screen, so its label is what tells it from an unused key;
// the spaces around the word count.
bool is_more(const KeyDef& k) {
  return k.fn == nullptr && k.opens == ScreenId::none && k.label &&
         std::strcmp(k.label, " More ") == 0;
}

}  // namespace

Personality& CheckContext::personality() const {
  return screen.personality();
}

Screen* screen_active() {
  return g_stack.empty() ? nullptr : g_stack.back();
}

Screen::Screen(const ScreenTable& table, Personality& p) : table_(&table), p_(p) {
  expand();
}

// Covers a screen destroyed while its form is open or while it is still on the stack.
Screen::~Screen() {
  if (form_.window) form_close(&form_);
  g_stack.erase(std::remove(g_stack.begin(), g_stack.end(), this), g_stack.end());
}

// Rebuilds the layout from the current table. It resets form_ too, window included, so the form
// must be closed before this is called.
void Screen::expand() {
  const ScreenTable& t = *table_;
  if (t.page) {
    PageSource* src = t.page->source();
    // A page over the same source with the same number of rows is kept, so switching between
    // tables that share it stays at the same records.
    if (src && (!page_ || &page_->source() != src || page_->per_page() != t.page->per_page))
      page_ = std::make_unique<Page>(*src, t.page->per_page);
  } else {
    page_.reset();
  }

  // Labels first (they are never edited), then the fields in (row, column) order.
  std::vector<Slot> labels;
  std::vector<FieldDescriptor> label_fields;
  // Adds to both lists at once, so that label n has the same index in each.
  auto add_label = [&](uint8_t row, uint8_t col, const char* text, uint8_t attr, int text_row) {
    label_fields.push_back(label(row, col, text, attr));
    Slot s;
    s.text = text;
    s.text_row = text_row;
    labels.push_back(s);
  };
  // The title gets text row -1, which keeps field_of_text from taking it for one of the table's
  // texts.
  if (t.title) add_label(1, t.title_col, t.title, TITLE_ATTR, -1);
  for (size_t xi = 0; xi < t.texts.size(); ++xi) {
    const TextRow& x = t.texts[xi];
    add_label(x.row, x.col, x.text, x.attr ? x.attr : LABEL_ATTR, int(xi));
  }
  struct Instance {
    Slot slot;
    uint8_t row, col;
  };
  std::vector<Instance> inst;
  for (size_t ti = 0; ti < t.fields.size(); ++ti) {
    const FieldRow& r = t.fields[ti];
    // A last_row left at 0 means a single row, and cols left at 0 a single column.
    const int last = std::max(r.row, r.last_row);
    const int cols = std::max<int>(r.cols, 1);
    int k = 0;
    for (int row = r.row; row <= last; ++row)
      for (int c = 0; c < cols; ++c, ++k) {
        // Leaves only the inner loop, but k no longer grows, so the following rows stop at once as
        // well. With 5 columns and a count of 7, the second row gets two fields.
        if (r.count && k >= r.count) break;
        const auto col = uint8_t(r.col + c * r.col_step);
        // Drawn once, beside the first instance, with one blank between: "Scan Type:" for column
        // 18 starts at 18 - 10 - 1 = 7.
        if (r.label_left && r.label && k == 0)
          add_label(uint8_t(row), uint8_t(col - std::strlen(r.label) - 1), r.label, LABEL_ATTR, -1);
        Slot s;
        s.row = &r;
        s.table_row = int(ti);
        s.instance = k;
        s.slot = r.slot_first + k * r.slot_stride;
        // Only fields bound to the page's records get a page row. Others, such as the scan matrix
        // with its own resolver, have -1, so the arrows don't turn the page from them.
        s.page_row = (r.bind.src == Src::row && page_) ? s.slot : -1;
        inst.push_back({s, uint8_t(row), col});
      }
  }
  // This order gives the field indexes. Being stable, the sort leaves fields at the same place in
  // table order.
  std::stable_sort(inst.begin(), inst.end(), [](const Instance& a, const Instance& b) {
    return a.row != b.row ? a.row < b.row : a.col < b.col;
  });

  // slots_ must be complete before the fields are built below: a toggle's descriptor points at the
  // staging byte in its slot, and growing the vector later would leave that pointer dangling.
  slots_ = std::move(labels);
  for (const Instance& i : inst) slots_.push_back(i.slot);
  fields_ = std::move(label_fields);
  fields_.reserve(slots_.size());
  // Start at opposite ends for the min and max below. Without page rows they keep these values,
  // and page_edge returns before using them.
  top_row_ = 255;
  bottom_row_ = 0;
  for (size_t n = 0; n < inst.size(); ++n) {
    Slot& s = slots_[fields_.size()];
    const FieldRow& r = *s.row;
    FieldDescriptor f{};
    f.row = inst[n].row;
    f.col = inst[n].col;
    f.width = r.width;
    f.format = r.format;
    f.help_file = r.help;
    f.text = r.text;
    switch (r.kind) {
      case Kind::input:
        f.flags = r.flags;
        break;
      case Kind::display:
        f.flags = uint8_t(r.flags | FIELD_DISPLAY_ONLY);
        break;
      case Kind::choice:
        f.flags = uint8_t(r.flags | FIELD_NOT_TYPED);
        break;
      case Kind::toggle:
        f.flags = uint8_t(r.flags | FIELD_TOGGLE);
        f.bit_or_len = r.bit;
        // The engine works on the staging byte, not on the record; store_toggle carries the bit
        // over.
        f.cell = &s.staging;
        break;
    }
    if (r.kind == Kind::display) {
      f.attr1 = DISPLAY_ATTR;
    } else {
      f.attr1 = INPUT_ATTR1;
      f.attr2 = INPUT_ATTR2;
      f.check = field_check;
    }
    // The flags as laid out are kept, so that field_show can make a field editable again after
    // hiding it.
    s.flags = f.flags;
    s.text = f.text;
    if (s.page_row >= 0) {
      top_row_ = std::min<int>(top_row_, f.row);
      bottom_row_ = std::max<int>(bottom_row_, f.row);
    }
    fields_.push_back(f);
  }

  form_ = FormDescriptor{};
  form_.top = t.top;
  form_.left = t.left;
  form_.bottom = t.bottom;
  form_.right = t.right;
  form_.fields = fields_.data();
  form_.field_count = uint16_t(fields_.size());
  form_.key_labels = labels_;
  form_.key_handlers = handlers_;
  form_.help_file = t.help;
  // Page keys are reported only for a table that has a page or handles them itself.
  form_.form_callback = (t.page || t.on_page) ? page_callback : nullptr;
  key_page_set(0);
}

void Screen::key_page_set(int page) {
  // The remainder makes " More " on the last key page go back to the first: with two pages, 2 % 2
  // = 0.
  key_page_ = t_keys_empty() ? 0 : page % int(table_->keys.size());
  for (int i = 0; i < 10; ++i) {
    const KeyDef* k = t_keys_empty() ? nullptr : &table_->keys[size_t(key_page_)].key[i];
    labels_[i] = k ? k->label : nullptr;
    const bool acts = k && (k->fn || k->opens != ScreenId::none || is_more(*k));
    // F9 and F10 get a label but no handler. A key that does nothing gets none either, so on_fkey
    // is not called for it.
    handlers_[i] = (i < 8 && acts) ? field_key : nullptr;
  }
  if (form_.window && key_bar_window()) key_bar_draw(key_bar_window(), &form_);
}

bool Screen::t_keys_empty() const {
  return table_->keys.empty();
}

int Screen::slot_of(int field) const {
  return field >= 0 && size_t(field) < slots_.size() ? slots_[size_t(field)].slot : -1;
}
int Screen::page_row_of(int field) const {
  return field >= 0 && size_t(field) < slots_.size() ? slots_[size_t(field)].page_row : -1;
}
const FieldRow* Screen::row_of(int field) const {
  return field >= 0 && size_t(field) < slots_.size() ? slots_[size_t(field)].row : nullptr;
}
// Table positions differ from field indexes because of the labels in front and the sorting, so
// hooks must look a field up here. Returns -1 if there is none.
int Screen::field_of_row(int table_row, int instance) const {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].table_row == table_row && slots_[i].instance == instance) return int(i);
  return -1;
}

int Screen::field_of_text(int text_row) const {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (!slots_[i].row && slots_[i].text_row == text_row) return int(i);
  return -1;
}

// Hides a field, shows it read-only or makes it editable again, and redraws it if the form is
// open. The state lives in the slot, so it lasts over later fills until expand rebuilds the slots.
void Screen::field_show(int field, Shown how) {
  if (field < 0 || size_t(field) >= slots_.size()) return;
  Slot& s = slots_[size_t(field)];
  FieldDescriptor& f = fields_[size_t(field)];
  s.how = how;
  if (!s.row) {
    // A hidden label becomes blanks of its own length, which wipe the text already on the screen.
    f.text = how == Shown::hidden ? blanks(std::strlen(s.text ? s.text : "")) : s.text;
  } else {
    f.flags = how == Shown::editable ? s.flags : uint8_t(s.flags | FIELD_DISPLAY_ONLY);
    // A toggle's text comes from its alternatives, so the engine formats it, except when hidden;
    // show_field then writes the blanks.
    if (s.row->kind == Kind::toggle && how != Shown::hidden)
      field_format_value(f, f.buffer);
    else
      show_field(field);
  }
  if (form_.window) field_draw(form_.window, &f);
}

// For a label this changes the words drawn, for a field its prompt. Only the pointer is kept, so
// the text must live as long as the screen shows it.
void Screen::label_text_set(int field, const char* text) {
  if (field < 0 || size_t(field) >= slots_.size()) return;
  Slot& s = slots_[size_t(field)];
  FieldDescriptor& f = fields_[size_t(field)];
  if (s.row) {
    // A toggle's text holds its two alternatives, not a prompt, so it is left as it is.
    if (s.row->kind != Kind::toggle) s.text = f.text = text;
    return;
  }
  if (form_.window && f.text) {  // the old text blanked first
    f.text = blanks(std::strlen(f.text));
    field_draw(form_.window, &f);
  }
  s.text = text;
  f.text = s.how == Shown::hidden ? blanks(std::strlen(text ? text : "")) : text;
  if (form_.window) field_draw(form_.window, &f);
}

std::string Screen::field_text(int field) const {
  if (field < 0 || size_t(field) >= fields_.size()) return {};
  std::string t = fields_[size_t(field)].buffer;
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// Changes the buffer but not s.shown, so leaving the field finds a difference and runs the check
// and the store.
void Screen::field_text_set(int field, const std::string& text) {
  if (field < 0 || size_t(field) >= fields_.size()) return;
  buffer_set(fields_[size_t(field)], text);
  if (form_.window) field_draw(form_.window, &fields_[size_t(field)]);
}

std::span<uint8_t> Screen::page_record(int row) {
  return page_ ? page_->row(row) : std::span<uint8_t>{};
}

// Finds the bytes behind a field. A cell without bytes is how an absent value is reported: it is
// neither shown nor stored.
Cell Screen::cell_of(int field) {
  const Slot& s = slots_[size_t(field)];
  if (!s.row) return {};
  const Binding& b = s.row->bind;
  Cell c{.type = b.type, .off = b.off, .size = b.size};
  // Repeated option fields lie stride bytes apart: stride 2 and slot 3 add 6 to the offset. Row
  // fields don't use this, since page_row already picks the record.
  const size_t element = size_t(b.stride) * size_t(s.slot);
  switch (b.src) {
    case Src::none:
      c.type = ValueType::none;
      break;
    case Src::row:
      c.bytes = page_record(s.page_row);
      break;
    case Src::options:
      c.bytes = record_bytes(p_.options);
      c.off += element;
      break;
    case Src::settings:
      c.bytes = std::span<uint8_t>(programmer.settings.raw);
      c.off += element;
      break;
    case Src::header:
      c.bytes = record_bytes(p_.header);
      break;
    case Src::custom:
      c.bytes = b.resolve ? b.resolve(*this, s.slot) : std::span<uint8_t>{};
      break;
  }
  return c;
}

// The field must not be a label, as s.row is used unchecked.
void Screen::show_field(int i) {
  Slot& s = slots_[size_t(i)];
  FieldDescriptor& f = fields_[size_t(i)];
  const FieldRow& r = *s.row;
  if (s.how == Shown::hidden) {
    buffer_set(f, std::string(r.width, ' '));
    return;
  }
  std::string text = r.show ? r.show(*this, s.slot)
                            : codec_show(r.codec, cell_of(i), FieldShape{r.format, r.width});
  if (text.size() > r.width) text.resize(r.width);
  // The value as shown is the base that check_and_store compares with to tell whether anything was
  // typed.
  s.shown = text;
  buffer_set(f, text);
}

// Loads the screen anew. The page copies are read again first, so edits still held there are lost
// unless flush or a page store came before.
void Screen::fill() {
  if (page_) page_->fill();
  form_clear_values(&form_);
  for (size_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    // The staging bytes must be ready before form_load_values, which makes the toggles' text from
    // them.
    if (s.row && s.row->kind == Kind::toggle)
      slots_[i].staging = toggle_load(s.row->codec, cell_of(int(i)), s.row->bit);
  }
  form_load_values(&form_);  // the toggles' alternatives
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].row && (slots_[i].row->kind != Kind::toggle || slots_[i].how == Shown::hidden))
      show_field(int(i));
  // Runs once the values are in place, so that it can hide or change fields according to them, and
  // before the form is drawn.
  if (table_->on_fill) table_->on_fill(*this);
  if (form_.window) form_draw(&form_);
}

void Screen::refresh_displays() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    if (!s.row || s.row->kind != Kind::display) continue;
    const std::string before = s.shown;
    show_field(int(i));
    // Drawn only when the text changed, since this runs after each store that leaves the record
    // count alone.
    if (form_.window && slots_[i].shown != before) field_draw(form_.window, &fields_[i]);
  }
  if (table_->on_fill) table_->on_fill(*this);
}

void Screen::store_toggle(int i) {
  const Slot& s = slots_[size_t(i)];
  Cell c = cell_of(i);
  if (c.valid()) toggle_store(s.row->codec, c, s.staging, s.row->bit);
}

// Toggles go first: one bound to a page row writes into the page's copy, which page_->store() then
// passes on. Typed fields are not taken here; they are stored when left.
void Screen::flush() {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].row && slots_[i].row->kind == Kind::toggle) store_toggle(int(i));
  if (page_) page_->store();
}

// Tells whether the cursor may leave the field, turning the page or moving the table's own window
// where the key asks for it.
bool Screen::page_edge(int field, int key) {
  if (table_->on_edge && table_->on_edge(*this, field, key)) {
    fill();
    return false;
  }
  const Slot& s = slots_[size_t(field)];
  if (!page_ || s.page_row < 0 || !table_->page->arrows_page) return true;
  const int row = fields_[size_t(field)].row;
  int move = 0;
  // Down on the lowest page row becomes Page Down, Up on the highest Page Up.
  if (key == KEY_DOWN && row == bottom_row_) move = KEY_PGDN;
  if (key == KEY_UP && row == top_row_) move = KEY_PGUP;
  if (move == 0) return true;
  // At the end of the records the page does not move, and the cursor stays where it is.
  if (!page_->move(move)) return false;
  fill();
  return true;
}

// The engine's way in when a field is left or TAB is pressed; 1 accepts, 0 keeps the cursor there.
// Labels are accepted at once.
int Screen::on_check(int field, char* buffer, int key) {
  if (field < 0 || size_t(field) >= slots_.size() || !slots_[size_t(field)].row) return 1;
  Slot& s = slots_[size_t(field)];
  CheckContext ctx{*this, *s.row, field, s.slot, page_record(s.page_row), std::string(buffer), key};
  const int accepted = check_and_store(s, ctx, buffer);
  if (!accepted) next_ = nullptr;  // a refused field cancels a Switch
  return accepted;
}

// TAB comes first, as it only steps the text and answers 0. Otherwise the order is compare, check,
// store, show; a refusal on the way leaves before the later steps.
int Screen::check_and_store(Slot& s, CheckContext& ctx, char* buffer) {
  const int field = ctx.field;
  const FieldRow& r = *s.row;
  const int key = ctx.key;
  const bool tab = key == KEY_TAB || key == KEY_SHIFT_TAB;

  if (r.kind == Kind::toggle) {
    if (r.check.fn && !r.check.fn(r.check, ctx)) return 0;
    store_toggle(field);
    // The toggle may belong to a page row, so the page copy has to be stored after it.
    store_page();
    return page_edge(field, key) ? 1 : 0;
  }
  // A table's own TAB handler goes before the list, so it can offer choices that depend on the
  // row, as the priority system does.
  if (tab && r.tab) {
    r.tab(*this, field, key);
    return 0;
  }
  // A choice field without a list steps itself: its check sees TAB and Shift-TAB.
  if (tab && r.kind == Kind::choice && !r.codec.list && r.check.fn)
    return r.check.fn(r.check, ctx) ? 1 : 0;
  if (tab && r.codec.list) {
    // A field with no value there (a matrix cell that does not apply) is not stepped.
    if (r.bind.src != Src::none && !cell_of(field).valid()) return 0;
    const ChoiceList& list = *r.codec.list;
    // Text found nowhere in the list gives the position one past the end, cut to 255 to fit the
    // byte.
    int at = list.count;
    for (int i = 0; i < list.count; ++i)
      if (trimmed(list.items[i]) == trimmed(buffer)) at = i;
    auto choice = static_cast<uint8_t>(std::min(at, 255));
    // By the list's count: a list may begin with an empty item.
    toggle_count_step(&form_, field, &choice, list.items, key, list.count);
    return 0;
  }
  if (r.flags & FIELD_TRIM) {
    while (!ctx.text.empty() && ctx.text.back() == ' ') ctx.text.pop_back();
  }
  // Unchanged text is neither checked nor stored, so the cursor can pass over a stored value that
  // the check would refuse if it were typed.
  if (trimmed(ctx.text) == trimmed(s.shown)) return page_edge(field, key) ? 1 : 0;
  // The check may rewrite ctx.text or write to the record itself, so it runs before the codec.
  if (r.check.fn && !r.check.fn(r.check, ctx)) return 0;
  if (r.bind.src != Src::none) {
    Cell c = cell_of(field);
    if (!codec_store(r.codec, c, ctx.text, FieldShape{r.format, r.width})) {
      screen_beep();
      return 0;
    }
  }
  // Makes the accepted text the new base for comparison. The next line puts it back into the field
  // if the check or the trimming changed it.
  s.shown = ctx.text;
  if (ctx.text != buffer) buffer_set(fields_[size_t(field)], ctx.text);
  store_page(field);
  return page_edge(field, key) ? 1 : 0;
}

void Screen::store_page(int field) {
  // A store that added or took out records (a blank row typed into) shows the page anew
  // (their numbers and defaults); otherwise the display fields are enough.
  const int before = page_ ? page_->source().count() : 0;
  // Comes before on_store, so that the hook finds the new value in the page's source, and before
  // the second count.
  if (page_) page_->store();
  if (field >= 0 && table_->on_store) table_->on_store(*this, field);
  if (page_ && page_->source().count() != before)
    fill();
  else
    refresh_displays();
}

// Toggles and page copies are stored first, so the key's function sees them. The field being typed
// is not yet checked; its text is passed on in the buffer.
int Screen::on_fkey(int key, int field, char* buffer) {
  flush();
  if (table_->keys.empty()) return 0;
  const KeyDef& k = table_->keys[size_t(key_page_)].key[key - KEY_F1];
  KeyContext ctx{*this, key, field, buffer};
  if (k.fn) return k.fn(ctx);
  if (k.opens != ScreenId::none) {
    open_screen(k.opens, this);
    // The screen just closed may have changed the same personality, so the values are read again.
    fill();
    return 0;
  }
  if (is_more(k)) key_page_set(key_page_ + 1);
  return 0;
}

int Screen::on_page(int key, int) {
  if (table_->on_page) {
    flush();
    // The table's handler replaces the page move completely; nothing is filled here afterwards, so
    // the handler must do that itself if values change.
    return table_->on_page(*this, key);
  }
  if (!page_) return 0;
  // Needed before the move, which brings other records into the rows whose edits would otherwise
  // be lost.
  flush();
  if (!page_->move(key)) return 0;
  fill();
  return 1;
}

// Only notes the table, because the engine is still working with the present fields; run rebuilds
// them once the form is closed.
int Screen::switch_to(const ScreenTable& table) {
  next_ = &table;
  return KEY_F10;  // the field is left (and checked) and the run loop takes the table
}

// Runs until the screen is left and returns the key that ended it, or KEY_F10 if the form can't be
// opened.
int Screen::run(int start_field) {
  // Must precede form_get, since the callbacks reach whichever screen is on top of the stack.
  g_stack.push_back(this);
  // Put back on leaving, because each table with a context replaces the title's.
  const TitleContext saved = title_context();
  int result = KEY_F10;
  for (;;) {
    if (table_->context) title_context_set({table_->context, table_->context2});
    if (!form_open(&form_)) break;
    fill();
    form_switch_focus(nullptr, &form_);
    int k = form_get(&form_, start_field);
    flush();
    // A screen that may refuse to be left runs on from the field the cursor was in
    // (unless the keyboard input has ended).
    while (k == KEY_F10 && !next_ && table_->can_leave && !table_->can_leave(*this) &&
           !screen_input_ended()) {
      fill();
      k = form_get(&form_, current_field_index);
      flush();
    }
    // Noted before the form is closed and the fields rebuilt; a switch uses it to find the same
    // row in the next table.
    const int row =
        size_t(current_field_index) < fields_.size() ? fields_[size_t(current_field_index)].row : 0;
    form_close(&form_);
    if (k == KEY_F10 && next_) {
      // The next table over the same page, the cursor on the same row.
      table_ = next_;
      next_ = nullptr;
      expand();
      start_field = 0;
      for (size_t i = 0; i < fields_.size(); ++i)
        if (field_is_editable(fields_[i]) && fields_[i].row == row) {
          // The first editable field on that row, which is the leftmost because of the sorting. If
          // the new table has none there, start_field stays 0.
          start_field = int(i);
          break;
        }
      continue;
    }
    result = k;
    break;
  }
  title_context_set(saved);
  g_stack.erase(std::remove(g_stack.begin(), g_stack.end(), this), g_stack.end());
  return result;
}

// A field outside the page has row -1, so nothing is inserted. Edits in the page are already
// stored, as on_fkey flushes before calling this.
int key_page_insert(KeyContext& ctx) {
  const int row = ctx.screen.page_row_of(ctx.field);
  if (row >= 0 && ctx.screen.page()) ctx.screen.page()->insert(row);
  ctx.screen.fill();
  return 0;
}

int key_page_remove(KeyContext& ctx) {
  const int row = ctx.screen.page_row_of(ctx.field);
  if (row >= 0 && ctx.screen.page()) ctx.screen.page()->remove(row);
  ctx.screen.fill();
  return 0;
}

// Shows or hides each page field by whether its record exists: with first at 8 and ten records,
// rows 0 and 1 are editable and the rest hidden. Fields without a page row are left alone.
void page_rows_in_use_only(Screen& s) {
  if (!s.page()) return;
  const PageSource& src = s.page()->source();
  for (int f = 0; f < s.form().field_count; ++f) {
    const int r = s.page_row_of(f);
    if (r >= 0) s.field_show(f, src.first + r < src.count() ? Shown::editable : Shown::hidden);
  }
}

// Goes from the outermost screen to the innermost, so where two hold the same bytes the innermost,
// where the user is working, is written last.
void screens_flush_all() {
  for (Screen* s : g_stack) s->flush();
}

// Returns 1 whichever key ended the screen, and also when its form could not be opened. The screen
// and its page live only for this call.
int run_screen(const ScreenTable& table, Personality& p) {
  Screen s(table, p);
  s.run();
  return 1;
}

}  // namespace ed
