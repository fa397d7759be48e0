// The order in which the tables are written and read, with the name-list pre-passes that
// feed the writers and the releases that follow each list's last user.
#include <initializer_list>

#include "radio/codec/tables/table_codecs.h"

namespace {

using N = NameListId;

// The lists of a row, the unused places NO_LIST.
template <size_t K>
constexpr std::array<int8_t, K> lists(std::initializer_list<NameListId> ids) {
  std::array<int8_t, K> out{};
  out.fill(NO_LIST);
  size_t i = 0;
  for (NameListId id : ids)
    if (i < K) out[i++] = static_cast<int8_t>(id);
  return out;
}

constexpr WritePosition W(int table, std::initializer_list<NameListId> pre = {},
                          std::initializer_list<NameListId> rel = {}) {
  return WritePosition{uint8_t(table), false, lists<2>(pre), lists<3>(rel)};
}
constexpr WritePosition ABSENT(int table) {
  return WritePosition{uint8_t(table), true, lists<2>({}), lists<3>({})};
}

constexpr ReadPosition R(int table, ReadCondition c = ReadCondition::always,
                         std::initializer_list<NameListId> rel = {}) {
  return ReadPosition{uint8_t(table), c, lists<2>(rel)};
}
constexpr ReadCondition F3 = ReadCondition::format_3;
constexpr ReadCondition R4 = ReadCondition::revision_4;
constexpr ReadCondition R5 = ReadCondition::revision_5;
constexpr ReadCondition NEVER = ReadCondition::never;
constexpr ReadCondition ALWAYS = ReadCondition::always;

}  // namespace

// Row p - 1 is write position p.
const std::array<WritePosition, TABLE_COUNT> WRITE_ORDER = {{
    W(13),
    W(26),
    W(10, {N::systems}),
    W(1, {N::phone_sets, N::icall_sets}, {N::systems}),
    W(2, {N::group_sets}),
    W(3, {N::trunk_sets}),
    W(5),
    W(4),
    W(25),
    W(6),
    W(7, {N::groups}),
    W(16, {}, {N::group_sets}),
    W(11, {}, {N::groups}),
    W(8),
    W(9),
    W(14),
    W(15),
    W(20, {N::phone_calls}),
    W(39, {}, {N::phone_calls}),
    W(17, {N::conv_sets}, {N::phone_sets, N::trunk_sets, N::icall_sets}),
    W(18),
    W(21),
    W(12, {N::channels}),
    W(22, {}, {N::conv_sets, N::channels}),
    W(23),
    W(24),
    W(27),
    W(28),
    W(29),
    W(30),
    W(31),
    W(32, {N::menus}),
    W(38, {}, {N::menus}),
    W(33),
    W(34),
    W(35, {N::alt_channels}),
    W(36, {}, {N::alt_channels}),
    W(37),
    W(19, {N::icalls}),
    W(40, {}, {N::icalls}),
    W(41),
    W(42),
    W(43),
    W(44),
    W(45),
    ABSENT(46),
    W(47),
    W(48),
    W(49),
    W(50),
    W(51),
    W(52),
    W(53),
    W(54),
    W(55, {N::status}),
    W(57, {}, {N::status}),
    W(56, {N::messages}),
    W(58, {}, {N::messages}),
    W(59),
    W(60),
    W(61),
    W(62),
    W(63),
    W(64),
    W(65),
    W(66),
    ABSENT(67),
    ABSENT(68),
    ABSENT(69),
}};

// Row p - 1 is read position p; position 1 (table 17) runs before the loop.
const std::array<ReadPosition, TABLE_COUNT> READ_ORDER = {{
    R(17),
    R(9),
    R(25),
    R(28),
    R(14),
    R(34),
    R(10),
    R(16),
    R(27),
    R(26),
    R(43),
    R(44),
    R(1, ALWAYS, {N::systems}),
    R(12),
    R(22, ALWAYS, {N::channels}),
    R(21, ALWAYS, {N::conv_sets}),
    R(23),
    R(24),
    R(3),
    R(5, ALWAYS, {N::trunk_sets}),
    R(6),
    R(2),
    R(11),
    R(7, ALWAYS, {N::group_sets, N::groups}),
    R(4),
    R(15),
    R(13),
    R(18),
    R(40),
    R(19, ALWAYS, {N::icall_sets, N::icalls}),
    R(39),
    R(20, ALWAYS, {N::phone_sets, N::phone_calls}),
    R(29),
    R(30),
    R(31),
    R(38),
    R(32, ALWAYS, {N::menus}),
    R(33),
    R(37),
    R(41),
    R(42),
    R(45),
    R(8),
    R(47),
    R(48, F3),
    R(49, F3),
    R(50, F3),
    R(46, NEVER),
    R(36),
    R(35, ALWAYS, {N::alt_channels}),
    R(51, R4),
    R(52, F3),
    R(53, R5),
    R(54, R5),
    R(57),
    R(55, ALWAYS, {N::status}),
    R(58),
    R(56, ALWAYS, {N::messages}),
    R(59),
    R(60, NEVER),
    R(61, NEVER),
    R(62),
    R(63),
    R(64),
    R(65),
    R(66),
    R(67, NEVER),
    R(68, NEVER),
    R(69, NEVER),
}};
