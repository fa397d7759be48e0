// Queries over the in-memory personality shared by the image codec and the editor:
// systems, sets and members by name, positions and names, counts, the QVR-1 knob call
// checks, the conventional P1 scan check, the set rules and the key-user marks. Names compare
// exactly (case-sensitive, each field read bounded by its width).
//
// Not-found results: LOOKUP_NONE (255) for the system, set and within-set lookups whose
// result the image codec stores in a byte; LOOKUP_NO_CALL_SET (15) for the individual-call
// and phone-call sets of a system; LOOKUP_NOT_FOUND (-1) for the whole-array member index
// (255 is a real index among 800 groups); 0 for the 1-based numbers.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "shared/personality/personality.h"
#include "shared/personality/utils.h"

constexpr int LOOKUP_NONE = 255;
constexpr int LOOKUP_NO_CALL_SET = 15;
constexpr int LOOKUP_NOT_FOUND = -1;

// ---- systems ----
// Index 0 .. system_count - 1 of the system named `name`, or 255. It stores a NUL at the
// last byte of every system name it passes, so that each name ends within its field.
int system_index_by_name(Personality& p, std::string_view name);
int system_name_exists(Personality& p, std::string_view name);
// 1 when a system of that name exists and is conventional.
int system_is_conventional(Personality& p, std::string_view name);
int personality_count_conventional_systems(const Personality& p);
int personality_count_trunked_systems(const Personality& p);

// ---- the sets of system n (index) ----
int system_phone_set_index(const Personality& p, int n);  // 15 when none
int system_icall_set_index(const Personality& p, int n);  // 15 when none
int system_conv_set_index(const Personality& p, int n);   // 255 when none
int system_group_set_index(const Personality& p, int n);  // 255 when none
// The set of a kind named `name` among the first section_count sets; -1 when none.
int set_index_by_name(const Personality& p, SetKind k, std::string_view name);

// ---- members ----
// The member named `name` of conventional set `set` (group set for group_index). With
// within_set 0: its index in the whole member array, or -1. Otherwise its position within
// the set, or 255. The empty name is never found.
int conv_channel_index(const Personality& p, int set, std::string_view name, int within_set);
int group_index(const Personality& p, int set, std::string_view name, int within_set);
// 1-based position of the member within the system's set; 0 when the member name is
// empty, the system is not found (among system_count systems, respectively all 64 slots),
// its set name is empty, the set is not found or the member is not in it.
int system_channel_number(Personality& p, std::string_view system_name,
                          std::string_view channel_name);
int system_group_number(const Personality& p, std::string_view system_name,
                        std::string_view group_name);
// 1 and out := the name of member n (0-based) of the named set; out is empty when n is not
// a position within the set. 0 (out empty) when the set is not found.
int group_name_at(const Personality& p, int n, std::string_view set_name, std::string& out);
int conv_channel_name_at(const Personality& p, int n, std::string_view set_name, std::string& out);
// 0 when the system name is empty, the system is not found or has no frequency set name;
// else 1 and out := the name of channel n of its conventional set (empty when the set is
// not found or n is beyond it).
int system_channel_name_at(Personality& p, int n, std::string_view system_name, std::string& out);

// ---- QVR-1 knob call checks ----
// 0 for an empty call name; 1..10 for programmable call 1..10 (the list ends at its first
// empty name); 11 + p for the call at position p of the system's set; otherwise 0, with
// the check's message through sink where there is one.
int icall_name_check(Personality& p, std::string_view system_name, std::string_view call_name,
                     MessageSink sink = message_box_sink);
int phone_call_name_check(Personality& p, std::string_view system_name, std::string_view call_name,
                          MessageSink sink = message_box_sink);

// ---- checks and marks ----
// 1 when every system's conventional P1 scan choice is valid; else 0 after a message
// naming the system by its 1-based number.
int personality_check_p1_scan(Personality& p, MessageSink sink = message_box_sink);
// Raises max_key_bank to 1 and the key bank of the systems using a group set or
// conventional set with a member whose key selection is 2 or more.
void personality_mark_key_users(Personality& p);
// The number of leading alternate Tonelock records in use (of 20): counting stops at the
// first record whose name and both codes are empty.
int alt_tonelock_count(const Personality& p);
// The number of leading programmable calls (individual or phone) with a name.
int programmable_call_count(const Personality& p);
int programmable_phone_call_count(const Personality& p);

// ---- the set rules of the whole personality ----
// One set of rules for the editor's whole-personality checks and the image build, so that
// both refuse the same personalities:
//  - references: every system's frequency set names a set of the personality (a
//    conventional set for a conventional system, a trunked frequency set for any other),
//    and every trunked (not conventional) system's group set names a group set with
//    members (a group set without members is left out of the images); an empty name names
//    no set;
//  - names: no two sets of one kind share a name. Names compare as the images' name lists
//    hold them: the first 8 characters, trailing blanks ignored. Unnamed sets and group
//    sets without members are not compared.
// Sets are looked up among the sets in use (the header counts); names compare exactly.
enum class SetRule { none, freq_set_missing, group_set_missing, duplicate_name };
struct SetRuleFault {
  SetRule rule = SetRule::none;
  int system_number = 0;                 // 1-based system of a missing set (0 otherwise)
  SetKind kind = SetKind::conventional;  // the kind missing, or the kind of the duplicates
  std::string name;                      // the name the system gives, or the duplicated name
};
// The messages: "%u" is the 1-based system number; in the duplicate's first line the
// first "%s" is the kind's title (set_kind_title), the second the name.
constexpr const char* SET_RULE_FREQ_SET_TEXT = "System # %u must contain a valid frequency set";
constexpr const char* SET_RULE_GROUP_SET_TEXT = "Trunk system # %u must contain a valid group set";
constexpr const char* SET_RULE_DUPLICATE_TEXT_1 = "Error: More than one %s is named %s.";
constexpr const char* SET_RULE_DUPLICATE_TEXT_2 = "       Each set needs a name of its own.";
// "Trunk Set", "Conventional Set", "Group Set", "ICall Set", "Phone Set".
const char* set_kind_title(SetKind k);

// The first broken reference, systems in order (for one system its frequency set before
// its group set): 1 with fault filled; 0 with fault.rule none when there is none.
int set_reference_fault(const Personality& p, SetRuleFault& fault);
// The first name shared by two sets of one kind, kinds in the order trunked, conventional,
// group, individual call, phone call, and within a kind by the later set's position: 1
// with fault filled (the name as the name lists hold it, trailing blanks cut); 0 with
// fault.rule none.
int duplicate_set_name_fault(const Personality& p, SetRuleFault& fault);
// The message of a fault (line2 empty for the one-line messages; both empty for none).
void set_rule_lines(const SetRuleFault& fault, std::string& line1, std::string& line2);
// 1 when the rule holds; else 0 after the fault's message (MSG_WAIT) through sink.
int personality_check_set_references(const Personality& p, MessageSink sink = message_box_sink);
int personality_check_duplicate_set_names(const Personality& p,
                                          MessageSink sink = message_box_sink);
// A message template filled in: each "%u" becomes number, each "%s" the next of words
// (an empty text when the words run out).
std::string message_fill(std::string_view text, unsigned number,
                         std::initializer_list<std::string_view> words = {});
