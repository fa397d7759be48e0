// The file-list menu over a temporary directory: which names are listed and how, the
// pages PgUp and PgDn reach, and which name cells are editable.
#include "shared/forms/file_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "shared/forms/engine.h"
#include "shared/forms/files_testutil.h"

namespace {

// Builds a menu form over a scratch C: drive, puts host files in it, and checks what the list
// module writes into the bound cells and field flags. Most tests call file_list_refresh and then
// file_list_show directly; the last sends keys through form_get, so the engine makes the callback.
// The module keeps its list, menu and node limit in globals, so a refresh has to come before any
// paging, and the fixture lifts the node limit afterwards.
constexpr int FIRST_CELL = 3;  // as on the keypad utility's list screen

class FileList : public FilesScreenTest {
 protected:
  // The three fields pushed first take indexes 0 to 2, so the name cells start at FIRST_CELL and
  // end at index 72. Adding or removing a leading field means changing FIRST_CELL too.
  void SetUp() override {
    FilesScreenTest::SetUp();
    fields.push_back({.flags = FIELD_LABEL, .row = 1, .col = 25, .attr2 = 7, .text = "Files  -"});
    fields.push_back(
        {.flags = FIELD_DISPLAY_ONLY, .row = 1, .col = 49, .width = 3, .attr1 = 6, .attr2 = 8});
    fields.push_back(
        {.flags = FIELD_LABEL, .row = 15, .col = 3, .attr2 = 7, .text = "Use the cursor keys."});
    // Seven cells to a row, 11 columns apart: cell 8 lands on row 5, column 14, and cell 69 on row
    // 13, column 69.
    for (int i = 0; i < FILE_LIST_PAGE; ++i)
      fields.push_back({.flags = FIELD_NOT_TYPED,
                        .row = static_cast<uint8_t>(4 + i / 7),
                        .col = static_cast<uint8_t>(3 + 11 * (i % 7)),
                        .width = 8,
                        .format = 'C',
                        .attr1 = 6,
                        .attr2 = 8,
                        .cell = cells[i]});
    // fields.data() is taken only after the last push_back, because a growing vector moves its
    // elements and would leave the form with a stale pointer.
    form = FormDescriptor{.top = 5,
                          .left = 0,
                          .bottom = 20,
                          .right = 79,
                          .fields = fields.data(),
                          .field_count = static_cast<uint16_t>(fields.size()),
                          .form_callback = file_list_show};
    make_dir("DATA");
    ASSERT_TRUE(form_open(&form));
  }
  void TearDown() override {
    form_close(&form);
    // The limit is a module global that counts down and is not given back when nodes are freed, so
    // a leftover value would cut short the lists of later tests.
    file_list_limit_nodes(-1);
    FilesScreenTest::TearDown();
  }

  // Three digits with leading zeros make byte order equal numeric order, so the name at list index
  // 70 is F070.
  void put_numbered(int count) {
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "DATA/F%03d.TRK", i);
      put_file(name, "x");
    }
  }

  // The names in the cells, up to the first empty one.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& c : cells) {
      if (c[0] == '\0') break;
      out.emplace_back(c, strnlen(c, 8));
    }
    return out;
  }
  // How many name cells the cursor can reach (they must be the first ones).
  int editable_cells() const {
    int n = 0;
    while (n < FILE_LIST_PAGE && field_is_editable(fields[FIRST_CELL + n])) ++n;
    // An editable cell after a gap fails here, as it would not show in the count.
    for (int i = n; i < FILE_LIST_PAGE; ++i)
      EXPECT_FALSE(field_is_editable(fields[FIRST_CELL + i])) << "cell " << i;
    return n;
  }

  char cells[FILE_LIST_PAGE][9] = {};
  std::vector<FieldDescriptor> fields;
  FormDescriptor form;
};

TEST(FileListPattern, AddsABackslashOnlyWhenNeeded) {
  EXPECT_EQ(file_list_pattern("C:\\", "TRK"), "C:\\*.TRK");
  EXPECT_EQ(file_list_pattern("C:\\DATA", "TRK"), "C:\\DATA\\*.TRK");
}

TEST_F(FileList, PagesOfSeventyNames) {
  struct Step {
    int key;
    int result;
    int top;
    int shown;  // names on the page
  };
  struct Case {
    int files;
    std::vector<Step> steps;  // after the refresh
  };
  // PgDn is refused once top + 70 reaches the file count. With 71 files, 0 + 70 is below 71, so
  // top becomes 70; then 140 is not, and top stays. Key 0 rebuilds the same page. A refused key
  // returns before the cells are touched, so the old page remains.
  const Case cases[] = {
      {0, {{KEY_PGDN, 0, 0, 0}, {KEY_PGUP, 0, 0, 0}}},
      {70, {{KEY_PGDN, 0, 0, 70}, {KEY_PGUP, 0, 0, 70}}},
      {71,
       {{KEY_PGDN, 1, 70, 1}, {KEY_PGDN, 0, 70, 1}, {KEY_PGUP, 1, 0, 70}, {KEY_PGUP, 0, 0, 70}}},
      {141,
       {{KEY_PGDN, 1, 70, 70},
        {KEY_PGDN, 1, 140, 1},
        {KEY_PGDN, 0, 140, 1},
        {0, 1, 140, 1},
        {KEY_PGUP, 1, 70, 70},
        {KEY_PGUP, 1, 0, 70},
        {KEY_PGUP, 0, 0, 70}}},
  };
  for (const Case& c : cases) {
    // Files of the previous case would otherwise be counted in this one.
    std::filesystem::remove_all(root + "/DATA");
    make_dir("DATA");
    put_numbered(c.files);
    ASSERT_EQ(file_list_refresh(&form, FIRST_CELL, "C:\\DATA", "TRK"), 1) << c.files;
    EXPECT_EQ(file_list_top(), 0);
    EXPECT_EQ(static_cast<int>(names().size()), std::min(c.files, 70)) << c.files;
    EXPECT_EQ(editable_cells(), std::max(1, std::min(c.files, 70)))
        << "an empty list keeps one cell";
    for (const Step& s : c.steps) {
      EXPECT_EQ(file_list_show(nullptr, s.key, &form, FIRST_CELL), s.result)
          << c.files << " key " << s.key;
      EXPECT_EQ(file_list_top(), s.top) << c.files;
      const std::vector<std::string> shown = names();
      ASSERT_EQ(static_cast<int>(shown.size()), s.shown) << c.files << " top " << s.top;
      EXPECT_EQ(editable_cells(), std::max(1, s.shown)) << c.files;
      if (s.shown > 0) {
        char first[16];
        std::snprintf(first, sizeof first, "F%03d", s.top);
        EXPECT_EQ(shown[0], first);
      }
    }
  }
}

TEST_F(FileList, ListsValidNamesOfOneKindInByteOrder) {
  struct Case {
    std::vector<std::string> host_files;
    std::vector<std::string> listed;
  };
  // The directory is not emptied between cases, which is why ABC appears in the third list though
  // that case doesn't create it. There '-' (0x2D) sorts before 'B' (0x42) and '_' (0x5F) after it,
  // giving A-B, ABC, A_B.
  const Case cases[] = {
      {{"abc.trk", "LONGNAME12.TRK", "A.B.TRK"}, {"ABC"}},
      {{"ABC.TRK", "ABC.OLD", "abc.trk"}, {"ABC"}},  // one kind; names differing in case are one
      {{"ZED.TRK", "A.TRK", "A-B.TRK", "9LIVES.TRK", "a_b.trk"},
       {"9LIVES", "A", "A-B", "ABC", "A_B", "ZED"}},
  };
  make_dir("DATA/X.TRK");  // a subdirectory is never listed
  for (const Case& c : cases) {
    for (const std::string& f : c.host_files) put_file("DATA/" + f, "x");
    ASSERT_EQ(file_list_build("C:\\DATA\\*.TRK"), 1);
    std::vector<std::string> listed;
    for (const FileListEntry* e = file_list_head()->next; e; e = e->next)
      listed.emplace_back(e->name);
    EXPECT_EQ(listed, c.listed);
    EXPECT_STREQ(file_list_head()->name, "__NULL__");
    EXPECT_EQ(file_list_count(), static_cast<int>(c.listed.size()));
    file_list_free();
  }
}

TEST_F(FileList, AnUnreadableDirectoryGivesAnEmptyPage) {
  EXPECT_EQ(file_list_build("C:\\NOWHERE\\*.TRK"), 0);
  EXPECT_EQ(file_list_count(), 0);
  // file_list_show ignores the result of the build, so the refresh succeeds with a blank page
  // where the build alone returned 0.
  EXPECT_EQ(file_list_refresh(&form, FIRST_CELL, "C:\\NOWHERE", "TRK"), 1);
  EXPECT_TRUE(names().empty());
  EXPECT_EQ(editable_cells(), 1);
}

TEST_F(FileList, RunningOutOfNodesShowsWhatWasBuilt) {
  put_numbered(10);
  // The limit stops the build before later names are sorted in, so the expected four rest on the
  // directory listing handing names over in order.
  file_list_limit_nodes(1 + 4);  // the head and four names
  ASSERT_EQ(file_list_refresh(&form, FIRST_CELL, "C:\\DATA", "TRK"), 1);
  EXPECT_EQ(names(), (std::vector<std::string>{"F000", "F001", "F002", "F003"}));
  EXPECT_EQ(editable_cells(), 4);
  file_list_limit_nodes(0);  // not even the head
  EXPECT_EQ(file_list_build("C:\\DATA\\*.TRK"), 0);
  EXPECT_EQ(file_list_head(), nullptr);
  // With a null head the count is 0 and no cell is filled, yet the page still counts as shown.
  EXPECT_EQ(file_list_show(nullptr, 0, &form, FIRST_CELL), 1);
  EXPECT_TRUE(names().empty());
}

TEST_F(FileList, RefusesAFormWithoutSeventyNameFields) {
  // One field short: 3 + 70 is 73, but field_count is 72. The refusal also clears the stored menu,
  // so the show call after it returns 0.
  FormDescriptor small{.fields = fields.data(), .field_count = FIRST_CELL + FILE_LIST_PAGE - 1};
  EXPECT_EQ(file_list_refresh(&small, FIRST_CELL, "C:\\DATA", "TRK"), 0);
  EXPECT_EQ(file_list_show(nullptr, KEY_PGDN, &small, FIRST_CELL), 0);
}

TEST_F(FileList, PgDnInTheMenuShowsTheNextPageFromItsFirstCell) {
  put_numbered(71);
  ASSERT_EQ(file_list_refresh(&form, FIRST_CELL, "C:\\DATA", "TRK"), 1);
  std::vector<std::string> screens;
  // Each snapshot is taken before a key is read, so screens[i] shows the effect of the keys before
  // key i. Row 5 + 4 is the form's top plus the first name row, and 20 columns cover the first two
  // cells.
  fake->before_read = [&](FakeScreen& f) { screens.push_back(f.text(5 + 4, 3, 20)); };
  // Right from cell 1 to 2; PgDn: page two, the cursor on its only cell; Right stays
  // there; PgDn on the last page does nothing; PgUp back to page one.
  keys({BIOS_RIGHT, BIOS_PGDN, BIOS_RIGHT, BIOS_PGDN, BIOS_PGUP, BIOS_ESC});
  EXPECT_EQ(form_get(&form, 0), KEY_F10);
  ASSERT_EQ(screens.size(), 6u);
  const std::string first_page = "F000" + std::string(7, ' ') + "F001" + std::string(5, ' ');
  EXPECT_EQ(screens[0], first_page);
  EXPECT_EQ(screens[2], "F070" + std::string(16, ' '));
  EXPECT_EQ(screens[5], first_page);
  EXPECT_EQ(current_field_index, FIRST_CELL);
}

}  // namespace
