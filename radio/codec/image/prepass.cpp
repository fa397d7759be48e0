// The name-list pre-passes: each fills one list from the personality before the tables
// that store its indexes are written.
#include "radio/codec/image/image_errors.h"
#include "radio/codec/pools/pool_ops.h"
#include "shared/personality/lookups.h"
#include "shared/personality/menus.h"
#include "shared/personality/personality.h"

namespace {

// Adds one name; 0 with error 43 when it cannot be allocated.
int add(CodecRun& run, NameListId id, std::string_view name) {
  if (name_list_find_or_add(run.image.lists[id], name) < 0)
    return image_error_set(run.image, IMAGE_ERROR_NO_MEMORY);
  return 1;
}

// The names of every record of a section (its header count, clamped to its capacity).
template <class Records, class Field>
int add_section(CodecRun& run, NameListId id, Section s, const Records& records, Field name) {
  const int n = section_count(run.personality, s);
  for (int i = 0; i < n; ++i)
    if (!add(run, id, get(records[size_t(i)], name))) return 0;
  return 1;
}

// The names of an array field of the options block (status and message aliases).
int add_option_names(CodecRun& run, NameListId id, ArrayField<TextField> names) {
  for (size_t i = 0; i < names.count; ++i)
    if (!add(run, id, get(run.personality.options, names.at(i)))) return 0;
  return 1;
}

// The names of the ten preset calls of the options block (each a call record).
int add_preset_names(CodecRun& run, NameListId id, BlockArrayField calls, TextField name) {
  for (size_t i = 0; i < calls.count; ++i)
    if (!add(run, id, get(bytes(run.personality.options, calls.at(i)), name))) return 0;
  return 1;
}

}  // namespace

int alpha_prepass_systems(CodecRun& run) {
  return add_section(run, NameListId::systems, Section::systems, run.personality.systems,
                     sys::NAME);
}

int alpha_prepass_trunk_sets(CodecRun& run) {
  return add_section(run, NameListId::trunk_sets, Section::trunked_sets,
                     run.personality.trunked_sets, tset::NAME);
}

int alpha_prepass_conv_sets(CodecRun& run) {
  return add_section(run, NameListId::conv_sets, Section::conv_sets, run.personality.conv_sets,
                     vset::NAME);
}

int alpha_prepass_channels(CodecRun& run) {
  return add_section(run, NameListId::channels, Section::conv_channels,
                     run.personality.conv_channels, vch::NAME);
}

int alpha_prepass_group_sets(CodecRun& run) {
  return add_section(run, NameListId::group_sets, Section::group_sets, run.personality.group_sets,
                     gset::NAME);
}

int alpha_prepass_groups(CodecRun& run) {
  // With dynamic regroup on, the eight regroup names come first.
  if (bit_is_set(run.personality.options, opt::REGROUP_FLAGS, 0)) {
    for (char d = '1'; d <= '8'; ++d) {
      const std::string name = std::string("REGRP_0") + d;
      if (!add(run, NameListId::groups, name)) return 0;
    }
  }
  return add_section(run, NameListId::groups, Section::groups, run.personality.groups, grp::NAME);
}

int alpha_prepass_menus(CodecRun& run) {
  // Each menu's items up to its first code that is not an item code; such a code ends the
  // menu and is never used as an index.
  for (int menu = 1; menu <= 2; ++menu) {
    const int n = menu_item_count(run.personality.menu, menu);
    for (int k = 0; k < n; ++k) {
      const int code = menu_code(run.personality.menu, menu, k);
      if (!add(run, NameListId::menus, menu_item_entry(menu, code).text())) return 0;
    }
  }
  return 1;
}

int alpha_prepass_icall_sets(CodecRun& run) {
  return add_section(run, NameListId::icall_sets, Section::call_sets, run.personality.call_sets,
                     cset::NAME);
}

int alpha_prepass_icalls(CodecRun& run) {
  if (!add_preset_names(run, NameListId::icalls, opt::PROGRAMMABLE_CALLS, call::NAME)) return 0;
  return add_section(run, NameListId::icalls, Section::calls, run.personality.calls, call::NAME);
}

int alpha_prepass_phone_sets(CodecRun& run) {
  return add_section(run, NameListId::phone_sets, Section::phone_sets, run.personality.phone_sets,
                     pset::NAME);
}

int alpha_prepass_phone_calls(CodecRun& run) {
  if (!add_preset_names(run, NameListId::phone_calls, opt::PROGRAMMABLE_PHONE_CALLS, pcall::NAME))
    return 0;
  const int n = section_count(run.personality, Section::phone_calls);
  for (int i = 0; i < n; ++i) {
    const PhoneCallRecord& call = run.personality.phone_calls[size_t(i)];
    if (!add(run, NameListId::phone_calls, get(call, pcall::NAME))) return 0;
    // The call's number goes to the dial-string pool; a full pool stops the build.
    if (text_pool_add(run.image, get(call, pcall::PHONE_NUMBER)) == TEXT_POOL_FULL) return 0;
  }
  return 1;
}

int alpha_prepass_alt_channels(CodecRun& run) {
  const int n = alt_tonelock_count(run.personality);
  for (int i = 0; i < n && i < ALT_TONELOCK_CAPACITY; ++i)
    if (!add(run, NameListId::alt_channels,
             get(run.personality.alt_tonelocks[size_t(i)], atl::NAME)))
      return 0;
  return 1;
}

int alpha_prepass_status(CodecRun& run) {
  return add_option_names(run, NameListId::status, opt::STATUS_ALIAS);
}

int alpha_prepass_messages(CodecRun& run) {
  return add_option_names(run, NameListId::messages, opt::MESSAGE_ALIAS);
}

namespace {

using Prepass = int (*)(CodecRun&);

// Row i fills list i (NameListId order).
constexpr Prepass PREPASSES[NAME_LIST_COUNT] = {
    alpha_prepass_systems,    alpha_prepass_trunk_sets,  alpha_prepass_conv_sets,
    alpha_prepass_channels,   alpha_prepass_group_sets,  alpha_prepass_groups,
    alpha_prepass_menus,      alpha_prepass_icall_sets,  alpha_prepass_icalls,
    alpha_prepass_phone_sets, alpha_prepass_phone_calls, alpha_prepass_alt_channels,
    alpha_prepass_status,     alpha_prepass_messages,
};

// Row i: the limit of list i's table (the writer that records the error in brackets).
constexpr NameListLimit LIMITS[NAME_LIST_COUNT] = {
    {254, IMAGE_ERROR_SYSTEM_NAMES},       // table 10
    {254, IMAGE_ERROR_TRUNK_SET_NAMES},    // table 17
    {254, IMAGE_ERROR_CONV_SET_NAMES},     // table 17
    {255, IMAGE_ERROR_CHANNEL_NAMES},      // table 12
    {255, IMAGE_ERROR_GROUP_SET_NAMES},    // table 16
    {254, IMAGE_ERROR_GROUP_NAMES},        // table 11
    {254, IMAGE_ERROR_MENU_NAMES},         // table 38
    {15, IMAGE_ERROR_ICALL_SET_NAMES},     // table 17
    {254, IMAGE_ERROR_ICALL_NAMES},        // table 40
    {15, IMAGE_ERROR_PHONE_SET_NAMES},     // table 17
    {254, IMAGE_ERROR_PHONE_NAMES},        // table 39
    {254, IMAGE_ERROR_ALT_CHANNEL_NAMES},  // table 36
    {10, IMAGE_ERROR_STATUS_NAMES},        // table 57
    {10, IMAGE_ERROR_MESSAGE_NAMES},       // table 58
};

}  // namespace

int alpha_prepass(CodecRun& run, NameListId list) {
  const size_t i = size_t(list);
  return i < NAME_LIST_COUNT ? PREPASSES[i](run) : 0;
}

NameListLimit name_list_limit(NameListId list) {
  const size_t i = size_t(list);
  return i < NAME_LIST_COUNT ? LIMITS[i] : NameListLimit{0, IMAGE_ERROR_NONE};
}

int name_list_limit_check(ImageState& image, NameListId list) {
  const NameListLimit limit = name_list_limit(list);
  if (name_list_count(image.lists[list]) <= limit.max_names) return 1;
  return image_error_set(image, limit.error);
}
