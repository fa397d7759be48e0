// The group set screens: "Group Set Summary" (eight groups a page) and "Group Set Options".
#include "programmer/editor/screen_registry.h"
#include "programmer/editor/set_screens.h"
#include "shared/forms/messages.h"
#include "shared/personality/lookups.h"

namespace ed {

namespace {

// Beyond picking the message, MSG_PRIORITY_GROUP is what group_rule tests to tell a priority group
// from the emergency group, so the two codes must stay different.
constexpr int MSG_PRIORITY_GROUP = 218, MSG_EMERGENCY_GROUP = 219, DETAIL_IN_GROUP_SET = 113;

constexpr Check GROUP_ID_CHECK = check_range_code(1, 2048, 216, 0, true);

// A group of the set; the two priority groups differ.
bool group_rule(const Check& c, CheckContext& ctx) {
  // With no set under edit there is nothing to check against, and an empty name is accepted so
  // that a group can be cleared from its field.
  const SetEdit* e = set_edit();
  if (!e || ctx.text.empty()) return true;
  // A negative index means the set holds no group of that name. The "&& false" turns the result
  // into a refusal whatever the message call returns.
  if (group_index(*e->p, e->set, ctx.text, 0) < 0)
    return editor_message_show(c.code, DETAIL_IN_GROUP_SET) && false;
  // The emergency group is done here: it has to be in the set, but it may be the same group as
  // either priority group.
  if (c.code != MSG_PRIORITY_GROUP) return true;
  const auto rec = section_record(*e->p, set_section(e->kind), e->set);
  // A non-null special marks the check of the Priority 1 field, which is compared with Priority 2;
  // a null one marks the reverse. The other name comes from the stored section record, not from
  // the screen.
  const TextField other = c.special ? gset::PRIORITY2_GROUP : gset::PRIORITY1_GROUP;
  if (get(rec, other) == ctx.text)
    return refuse_with("Priority 1 group must be different", "from Priority 2 group");
  return true;
}
constexpr Check EMERGENCY_CHECK{.fn = group_rule, .code = MSG_EMERGENCY_GROUP};
// Only the presence of special counts for group_rule; the text "1" itself is not read there.
constexpr Check PRIORITY1_CHECK{.fn = group_rule, .special = "1", .code = MSG_PRIORITY_GROUP};
constexpr Check PRIORITY2_CHECK{.fn = group_rule, .code = MSG_PRIORITY_GROUP};

// Runs the options window on the same personality on top of the summary, then fills the summary
// again from the data once that window has closed.
int key_options(KeyContext& ctx) {
  run_screen(GROUP_OPTIONS_SCREEN, ctx.screen.personality());
  ctx.screen.fill();
  return 0;
}

// A label's position decides its function key, so the empty entries hold places: Insert is third
// and belongs to F3, Store is fifth and belongs to F5.
constexpr KeyPage GROUP_KEYS[] = {{{{},
                                    {},
                                    {"Insert", key_page_insert},
                                    {"Remove", key_page_remove},
                                    {"Store ", key_set_store},
                                    {},
                                    {"Option", key_options},
                                    {},
                                    {" Help "},
                                    {" Back "}}}};
constexpr KeyPage HELP_BACK_KEYS[] = {keys_help_back()};

// A toggle of a group's flags.
constexpr FieldRow flag(uint8_t col, const char* label, U8Field byte, uint8_t bit, const char* help,
                        const char* choices) {
  // One table row stands for eight groups, on rows 5 to 12. Several flags share a byte and differ
  // by bit alone, so RX (bit 6) and TX (bit 0) both bind GROUP_FLAGS. Scn lives in another byte
  // and lists its choices the other way round, as Y/N.
  return {.row = 5,
          .col = col,
          .label = label,
          .kind = Kind::toggle,
          .width = 1,
          .bit = bit,
          .bind = row(byte),
          .help = help,
          .text = choices,
          .last_row = 12};
}

// The fields repeat down to row 12, which gives the eight groups of a page. The number is display
// only, so a group is renamed or given an ID here but not renumbered.
constexpr FieldRow GROUP_FIELDS[] = {
    {.row = 5,
     .col = 9,
     .label = "Grp",
     .kind = Kind::display,
     .format = 'B',
     .width = 2,
     .flags = UTF,
     .bind = row(grp::NUMBER),
     .last_row = 12},
    {.row = 5,
     .col = 14,
     .label = "Name",
     .width = 8,
     .flags = UTF,
     .bind = row(grp::NAME),
     .help = "grpname.hlp",
     .text = "Enter the Group Name",
     .last_row = 12},
    {.row = 5,
     .col = 25,
     .label = "Grp ID",
     .width = 4,
     .flags = FK,
     .bind = row(grp::GROUP_ID),
     .check = GROUP_ID_CHECK,
     .help = "grpid.hlp",
     .text = "Enter the Group ID",
     .last_row = 12},
    flag(32, "RX", grp::GROUP_FLAGS, 6, "grprx.hlp", "N/Y"),
    flag(36, "TX", grp::GROUP_FLAGS, 0, "grptx.hlp", "N/Y"),
    flag(41, "Scn", grp::GROUP_SCAN_FLAGS, 2, "grpscn.hlp", "Y/N"),
    flag(46, "ALT", grp::GROUP_FLAGS, 3, "grpalt.hlp", "N/Y"),
    flag(51, "Calls", grp::GROUP_FLAGS, 2, "grpspc.hlp", "N/Y"),
    flag(56, "BCK", grp::GROUP_FLAGS, 1, "grpbk.hlp", "N/Y"),
    {.row = 5,
     .col = 61,
     .label = "WJ Key",
     .kind = Kind::choice,
     .width = 3,
     .flags = FK,
     .bind = row(grp::KEY_SELECT),
     .codec = list_index(KEY_SELECTIONS, 9),
     .help = "grpdig.hlp",
     .text = "Press TAB to toggle, F9 for Help",
     .last_row = 12},
};
constexpr TextRow GROUP_TEXTS[] = {
    {4, 9, "Grp"},  {4, 14, "Name"}, {4, 24, "Grp ID"}, {4, 32, "RX"},  {4, 36, "TX"},
    {4, 40, "Scn"}, {4, 45, "ALT"},  {4, 49, "Calls"},  {4, 55, "BCK"}, {4, 60, "WJ Key"},
};

// Binds through set_field, to the set as a whole, where the summary's fields use row() to reach
// one group each.
constexpr FieldRow group_name(uint8_t row, const char* label, TextField f, Check check,
                              const char* help, const char* prompt) {
  return {.row = row,
          .col = 28,
          .label = label,
          .label_left = true,
          .width = 8,
          .flags = UTF,
          .bind = set_field(f),
          .check = check,
          .help = help,
          .text = prompt};
}
// Each priority field needs its own check. With the two exchanged, a field would be compared with
// its own stored name, and retyping that name would be refused.
constexpr FieldRow GROUP_OPTION_FIELDS[] = {
    group_name(5, "Emergency Group:", gset::EMERGENCY_GROUP, EMERGENCY_CHECK, "EMGGRP.HLP",
               "Enter the Emergency Group"),
    group_name(7, "Priority 1 Group:", gset::PRIORITY1_GROUP, PRIORITY1_CHECK, "p1GRP.HLP",
               "Enter the Priority 1 Group"),
    group_name(9, "Priority 2 Group:", gset::PRIORITY2_GROUP, PRIORITY2_CHECK, "p2GRP.HLP",
               "Enter the Priority 2 Group"),
};

constexpr const char* GROUPS = "Groups";

}  // namespace

const ScreenTable GROUP_SET_SCREEN{.title = "Group Set Summary",
                                   .title_col = 31,
                                   .top = 5,
                                   .left = 0,
                                   .bottom = 20,
                                   .right = 79,
                                   .help = "grp_set.hlp",
                                   .keys = GROUP_KEYS,
                                   .fields = GROUP_FIELDS,
                                   .texts = GROUP_TEXTS,
                                   .page = &GROUP_PAGE,
                                   .context = GROUPS};
// Has no page entry, since its three fields belong to the set and do not repeat by group.
const ScreenTable GROUP_OPTIONS_SCREEN{.title = "Group Set Options",
                                       .title_col = 14,
                                       .top = 5,
                                       .left = 17,
                                       .bottom = 20,
                                       .right = 62,
                                       .help = "grpemer.hlp",
                                       .keys = HELP_BACK_KEYS,
                                       .fields = GROUP_OPTION_FIELDS,
                                       .context = GROUPS};

}  // namespace ed
