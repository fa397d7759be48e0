// Name lists and value pools: the structures that hand out the one-byte indexes image
// tables store instead of names, frequencies, texts and Tonelock codes.
//
// A name list holds distinct names of 8 characters (blank padded) in order of first
// appearance; a name's index is its position. The frequency pool holds channel numbers
// over the band plan's bases, the text pool the phone-number texts, the Tonelock pool
// 5-character codes with two attribute bytes. Pools hold at most POOL_CAPACITY entries.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int POOL_CAPACITY = 254;
constexpr int NAME_WIDTH = 8;
constexpr int TEXT_POOL_WIDTH = 31;
constexpr int TONELOCK_CODE_WIDTH = 5;

// The answer of a lookup that found nothing (and of an empty name).
constexpr int INDEX_NONE = 255;

// ---- name lists ---------------------------------------------------------------------------
enum class NameListId : uint8_t {
  systems,
  trunk_sets,
  conv_sets,
  channels,
  group_sets,
  groups,
  menus,
  icall_sets,
  icalls,
  phone_sets,
  phone_calls,
  alt_channels,
  status,
  messages,
};
constexpr int NAME_LIST_COUNT = 14;

struct NameList {
  std::vector<std::string> names;  // each exactly NAME_WIDTH characters
  // Nodes this list may still allocate. It stands for the far heap: when it runs out,
  // find_or_add fails as an allocation failure does (tests lower it).
  size_t node_budget = SIZE_MAX;
};

struct NameLists {
  std::array<NameList, NAME_LIST_COUNT> lists;
  NameList& operator[](NameListId id) { return lists[static_cast<size_t>(id)]; }
  const NameList& operator[](NameListId id) const { return lists[static_cast<size_t>(id)]; }
};

// The name padded with blanks (or cut) to 8 characters; a name ends at its first NUL.
std::string name_pad(std::string_view name);
// Index of the name, appended when new (its index is the count before the append);
// INDEX_NONE for an empty name (nothing added); -1 when a node cannot be allocated.
// Indexes are not limited here: callers check the list against its table's limit
// (name_list_limit_check) before storing indexes in bytes.
int name_list_find_or_add(NameList& list, std::string_view name);
// Index of the name; INDEX_NONE when the name is empty or absent.
int name_list_find(const NameList& list, std::string_view name);
// The padded name at index, or the empty name at or beyond the end of the list.
std::string name_list_nth(const NameList& list, int index);
int name_list_count(const NameList& list);
// Releases every name; the list stays usable, empty.
void name_list_free(NameList& list);

// ---- frequency pool ---------------------------------------------------------------------
struct FreqPoolEntry {
  uint16_t channel = 0;
  uint16_t step = 0;  // Hz
  uint8_t osc_shift = 0;
  uint8_t flags = 0;  // FREQ_FLAG_*
};
constexpr uint8_t FREQ_FLAG_SPLIT_RANGE = 0x01;  // 821-825 or 866-870 MHz on band index 0/13
constexpr uint8_t FREQ_FLAG_PREAMP = 0x02;
constexpr uint8_t FREQ_FLAG_NARROW = 0x04;  // 12.5 kHz

struct FreqPool {
  int count = 0;
  std::array<FreqPoolEntry, POOL_CAPACITY> entries{};
};

// Results of freq_pool_add.
constexpr int FREQ_POOL_ADDED = 1;        // present or added
constexpr int FREQ_POOL_NONE = 255;       // frequency 0: nothing added
constexpr int FREQ_POOL_FULL = 0xFFF;     // image error 22 recorded
constexpr int FREQ_POOL_OUTSIDE = 0xFFE;  // image error 47 recorded

// ---- text pool ------------------------------------------------------------------------------
struct TextPool {
  int count = 0;
  std::array<std::array<char, TEXT_POOL_WIDTH + 2>, POOL_CAPACITY> slots{};
};
// Results of text_pool_add.
constexpr int TEXT_POOL_ADDED = 1;
constexpr int TEXT_POOL_EMPTY = 0;
constexpr int TEXT_POOL_FULL = 0xFF;  // image error 46 recorded

// ---- Tonelock pool ------------------------------------------------------------------------
struct TonelockPool {
  int count = 0;
  std::array<std::array<char, TONELOCK_CODE_WIDTH + 1>, POOL_CAPACITY> codes{};
  std::array<uint8_t, POOL_CAPACITY> attr_a{};
  std::array<uint8_t, POOL_CAPACITY> attr_b{};
};
