// Programmable menu list and menu names.
#include "radio/codec/tables/tables_menu.h"

#include <algorithm>
#include <span>

#include "radio/codec/image/image_read.h"
#include "radio/codec/tables/name_tables.h"
#include "radio/codec/tables/option_tables_util.h"
#include "radio/codec/tables/table_encodings.h"
#include "shared/personality/menus.h"

namespace {

constexpr int MENUS = 2;
constexpr int MENU_BYTES = int(ProgrammableMenu::MENU_ITEMS);
constexpr int RECORD_CODE = 2;  // R2, the item's radio code
constexpr int OLDEST_MENU_REVISION = 8;
constexpr uint8_t MENU_FIXED[] = {8, 0};
constexpr NameTableSpec MENU_NAMES{TableId::menu_names, NameListId::menus, 2, {1, 1}};

// The menus a radio had before images carried them.
struct DefaultMenus {
  std::span<const uint8_t> menu1, menu2;
};
constexpr uint8_t TAVEN_MENU_1[] = {11, 16, 1, 19, 5, 7, 17, 3, 13};
constexpr uint8_t TAVEN_MENU_2[] = {14, 1, 17, 5, 7, 15, 4, 11};
constexpr uint8_t OTHER_MENU_1[] = {14, 1, 2, 19, 41, 3};
constexpr uint8_t OTHER_MENU_2[] = {12, 1, 3, 17, 30, 4};

void menu_fill(ProgrammableMenu& m, int menu, std::span<const uint8_t> codes) {
  std::copy(codes.begin(), codes.end(), m.b.begin() + (menu == 2 ? MENU_BYTES : 0));
}

// The item code of a radio code: the first entry of the menu's table with that code, 0
// (no item, which ends the menu) when none has it.
uint8_t item_of_code(int menu, int code) {
  const std::span<const KeyNameEntry> items = menu_item_table(menu);
  for (size_t j = 0; j < items.size(); ++j)
    if (items[j].code == code) return uint8_t(j);
  return 0;
}

}  // namespace

int table_write_menus(CodecRun& run) {
  ImageState& im = run.image;
  const ProgrammableMenu& m = run.personality.menu;
  const NameList& names = im.lists[NameListId::menus];
  if (!table_begin(im, TableId::menus)) return 0;
  TableOut out(im, TableId::menus);
  for (int menu = 1; menu <= MENUS; ++menu) {
    const int n = menu_item_count(m, menu);
    if (!subblock_begin(im, TableId::menus, uint8_t(n))) return 0;
    image_put_bytes(im, out.store, MENU_FIXED);
    for (int k = 0; k < n; ++k) {
      const KeyNameEntry& e = menu_item_entry(menu, menu_code(m, menu, k));
      out.u8(0xFF);
      out.u8(name_index_encode(names, e.text()));
      out.u8(e.code);
      out.u8(0);
    }
  }
  return 1;
}

int table_read_menus(CodecRun& run) {
  ProgrammableMenu& m = run.personality.menu;
  m.b.fill(0);
  run.image.current_table = table_number(TableId::menus);
  if (run.image.descriptor_revision < OLDEST_MENU_REVISION) {
    const bool taven = run.ctx.radio_type == 'P';
    menu_fill(m, 1, taven ? std::span<const uint8_t>(TAVEN_MENU_1) : OTHER_MENU_1);
    menu_fill(m, 2, taven ? std::span<const uint8_t>(TAVEN_MENU_2) : OTHER_MENU_2);
    return 1;
  }
  int at;
  if (!table_read_open(run, TableId::menus, TableNeed::optional, at)) return 0;
  if (at < 0) return 1;
  SubBlockView sb;
  for (int menu = 1; menu <= MENUS; ++menu) {
    if (!(menu == 1 ? table_subblock_first(run, TableId::menus, at, sb)
                    : table_subblock_next(run, TableId::menus, sb, sb)))
      return 0;
    const SubBlockFields f{run.image, table_store(run.image, TableId::menus), sb};
    const int n = std::min(sb.count, MENU_BYTES);
    const int base = menu == 2 ? MENU_BYTES : 0;
    // The menu ends at its first code that names no item: nothing is kept after it.
    for (int i = 0; i < n; ++i) {
      const uint8_t item = item_of_code(menu, f.record(i, RECORD_CODE));
      if (item == 0) break;
      m.b[size_t(base + i)] = item;
    }
  }
  return 1;
}

int table_write_menu_alpha(CodecRun& run) {
  return name_table_write(run, MENU_NAMES);
}

// The names are not needed to rebuild the menus (the codes are); they refill the list.
int table_read_menu_alpha(CodecRun& run) {
  return name_table_read(run, MENU_NAMES);
}
