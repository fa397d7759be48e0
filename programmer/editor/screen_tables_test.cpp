// The structural test over every screen table of the editor (ALL_SCREEN_TABLES: each one
// added there is checked) and the four file dialogs: fields inside their windows, no two
// fields on the same cells, widths that fit their cells and lists, lists that cover their
// fields' values, toggle texts of the right shape, and a registry row for every screen.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "programmer/editor/screen.h"
#include "programmer/editor/screen_registry.h"
#include "programmer/file_dialog.h"
#include "shared/forms/engine.h"
#include "shared/personality/personality.h"

namespace ed {
namespace {

int text_width(const FieldDescriptor& f) {
  return (f.flags & FIELD_LABEL) ? static_cast<int>(std::strlen(f.text ? f.text : "")) : f.width;
}

// The checks every form of the editor passes, whatever made it.
void check_form(const FormDescriptor& form, const std::string& name) {
  SCOPED_TRACE(name);
  const int rows = form.bottom - form.top;  // the prompt row; fields stay above it
  const int cols = form.right - form.left;  // the right frame column
  bool editable = false;
  // A form whose fields show no prompt may put a line of text on the prompt row (the set
  // lists' "Use the cursor keys ..." as the main form has it).
  bool prompts = false;
  for (int i = 0; i < form.field_count; ++i)
    prompts = prompts || (field_is_editable(form.fields[i]) &&
                          !(form.fields[i].flags & FIELD_TOGGLE) && form.fields[i].text != nullptr);
  for (int i = 0; i < form.field_count; ++i) {
    const FieldDescriptor& f = form.fields[i];
    const int w = text_width(f);
    EXPECT_GE(f.row, 1) << "field " << i;
    const bool text_line = (f.flags & FIELD_LABEL) && !prompts;
    EXPECT_LT(f.row, text_line ? rows + 1 : rows)
        << "field " << i << " reaches the prompt row or the frame";
    EXPECT_GE(f.col, 1) << "field " << i;
    EXPECT_LE(f.col + w, cols) << "field " << i << " at column " << int(f.col)
                               << " crosses the frame";
    EXPECT_GT(w, 0) << "field " << i;
    editable = editable || field_is_editable(f);
    for (int j = 0; j < i; ++j) {
      const FieldDescriptor& g = form.fields[j];
      if (g.row != f.row) continue;
      const bool apart = f.col + w <= g.col || g.col + text_width(g) <= f.col;
      EXPECT_TRUE(apart) << "fields " << j << " and " << i << " overlap on row " << int(f.row);
    }
  }
  EXPECT_TRUE(editable) << "a form needs a field to edit";
}

bool format_fits(char format, ValueType t, const Codec& c) {
  // A codec of its own (scaled units) converts any integer cell whatever the letter.
  const bool integer =
      t == ValueType::u8 || t == ValueType::u16 || t == ValueType::s16 || t == ValueType::u32;
  if (c.show && integer) return true;
  switch (format >= 'a' ? format - 32 : format) {
    case 'B':
      return t == ValueType::u8;
    case 'U':
      return t == ValueType::u16;
    case 'I':
      return t == ValueType::s16 || t == ValueType::u16;
    case 'L':
      return t == ValueType::u32;
    case 'D':
      return t == ValueType::f64;
    case 'F':
      return t == ValueType::f32;
    case 'C':
      return t == ValueType::text || c.list || c.show || t == ValueType::u8;
    default:
      return false;
  }
}

void check_table(const ScreenTable& t) {
  SCOPED_TRACE(t.title ? t.title : "(untitled)");
  ASSERT_FALSE(t.keys.empty()) << "a screen needs a key page";
  for (const FieldRow& r : t.fields) {
    SCOPED_TRACE("field at " + std::to_string(r.row) + ", " + std::to_string(r.col) + " " +
                 (r.label ? r.label : ""));
    if (r.kind == Kind::toggle) {
      ASSERT_NE(r.text, nullptr);
      const size_t n = std::strlen(r.text);
      EXPECT_GE(n, 2u * r.width + 1) << "the second alternative needs width characters";
      if (n > r.width) {
        EXPECT_EQ(r.text[r.width], '/') << "the separator stands at position width";
      }
      EXPECT_LT(r.bit, 8);
      EXPECT_EQ(r.bind.type, ValueType::u8) << "a toggle flips a bit of a byte";
      continue;
    }
    if (r.bind.src == Src::none) {
      if (r.kind == Kind::display) {
        EXPECT_NE(r.show, nullptr) << "a display without a value shows nothing";
      }
      continue;
    }
    EXPECT_TRUE(format_fits(r.format, r.bind.type, r.codec)) << "format " << r.format;
    if (r.bind.type == ValueType::text && !r.codec.list) {
      EXPECT_LE(r.width + 1, r.bind.size) << "the text and its end do not fit the cell";
    }
    if (const ChoiceList* list = r.codec.list) {
      EXPECT_EQ(list->items[list->count][0], '\0') << "a list ends with an empty item";
      const int domain = r.codec.domain < 0 ? list->count : r.codec.domain;
      EXPECT_GE(list->count, domain) << "the list lacks items for the values the field holds";
      for (int i = 0; i < list->count; ++i)
        EXPECT_LE(std::strlen(list->items[i]), size_t(r.width))
            << "item \"" << list->items[i] << "\"";
    }
  }
  for (const KeyPage& page : t.keys)
    for (const KeyDef& k : page.key) {
      if (k.label) {
        EXPECT_EQ(std::strlen(k.label), 6u) << "key label \"" << k.label << "\"";
      }
      if (k.opens != ScreenId::none) {
        EXPECT_EQ(screen_entry(k.opens).id, k.opens);
      }
    }
}

TEST(ScreenTables, EveryTableAndItsExpandedFormHoldTogether) {
  auto p = std::make_unique<Personality>();
  ASSERT_GT(ALL_SCREEN_TABLE_COUNT, 0);
  for (int i = 0; i < ALL_SCREEN_TABLE_COUNT; ++i) {
    const ScreenTable& t = *ALL_SCREEN_TABLES[i];
    check_table(t);
    Screen s(t, *p);
    check_form(s.form(), t.title ? t.title : "(untitled)");
  }
}

TEST(ScreenTables, TheFileDialogsHoldTogether) {
  for (FileDialogKind k : {FileDialogKind::change_edit, FileDialogKind::remove,
                           FileDialogKind::save, FileDialogKind::store})
    check_form(*file_dialog_form(k), file_dialog_form(k)->help_file);
}

TEST(ScreenTables, TheRegistryHasOneRowPerScreenInOrder) {
  for (int i = 0; i < int(ScreenId::count); ++i) {
    const ScreenEntry& e = screen_entry(ScreenId(i));
    EXPECT_EQ(int(e.id), i);
    if (i != 0) {
      EXPECT_TRUE(e.name && *e.name) << "screen " << i;
    }
  }
}

TEST(ScreenTables, TheListsEndWithAnEmptyItemAndTheKeyListsBeginWithOne) {
  for (int i = 0; i < ALL_CHOICE_LIST_COUNT; ++i) {
    const NamedList& n = ALL_CHOICE_LISTS[i];
    SCOPED_TRACE(n.name);
    ASSERT_GT(n.list->count, 1);
    EXPECT_STREQ(n.list->items[n.list->count], "");
    for (int k = 1; k < n.list->count; ++k) EXPECT_NE(n.list->items[k][0], '\0') << "item " << k;
  }
  for (const ChoiceList* l :
       {&QVR1_KEY_FUNCTIONS, &QVR2_KEY_FUNCTIONS, &TAVEN_KEY_FUNCTIONS, &MACRO_KEYSTROKES})
    EXPECT_STREQ(l->items[0], "");
  EXPECT_EQ(QVR1_KEY_FUNCTIONS.count, 42);
  EXPECT_EQ(QVR2_KEY_FUNCTIONS.count, 57);
  EXPECT_EQ(TAVEN_KEY_FUNCTIONS.count, 72);
  EXPECT_EQ(MACRO_KEYSTROKES.count, 101);
  EXPECT_STREQ(MACRO_KEYSTROKES.items[100], "#");
}

}  // namespace
}  // namespace ed
