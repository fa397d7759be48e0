// The sets of the personality being edited as wholes: a set file's set added as the last
// set of its kind, a new empty set, a set taken out with its members, members inserted and
// removed inside a set (the members of the sets after it move along), and a set renamed
// together with the systems that name it. Refusals show the message of the limit reached.
#pragma once
#include <string_view>

#include "programmer/editor/set_file.h"

namespace ed {

// Adds the set of a set file as the last set of its kind: refused (-1, after its message)
// for a frequency set of another band split than the personality's, for a personality
// holding 64 sets of the kind (14 call sets), and for members beyond the personality's
// limit of the kind. The index of the new set otherwise.
int personality_set_add(Personality& p, const SetFile& s);
// A new empty set named `name` (a frequency set of the personality's band split); -1 after
// the kind's message when the personality holds all the sets it can.
int personality_set_create(Personality& p, SetKind k, std::string_view name);
// Takes set `set` out with its members.
void personality_set_remove(Personality& p, SetKind k, int set);
// Replaces set `set` (record and members) by a set file's.
bool personality_set_replace(Personality& p, int set, const SetFile& s);

// A blank member at position `pos` of the set (0 .. its member count); false after the
// message of the limit (the set's capacity, the personality's member limit).
bool set_member_insert(Personality& p, SetKind k, int set, int pos);
// Member `pos` of the set taken out.
void set_member_remove(Personality& p, SetKind k, int set, int pos);
// Gives each member of the set its 1-based number (channels and groups carry one).
void set_members_renumber(Personality& p, SetKind k, int set);

// True when a member record holds something (a frequency, a name, an ID, a LID, a phone
// number).
bool member_in_use(SetKind k, std::span<const uint8_t> m);
// The defaults of a new member (oscillator shift 2, outside addresses "55", the Y/N
// choices 'N', the 25 kHz bandwidth, an "Ind Call") in the fields it leaves blank.
void member_fill_defaults(SetKind k, std::span<uint8_t> m);
// The blank row after a set's members that a new member is typed into: empty, but a call
// shows the number it will get and its defaults.
void member_new_row(SetKind k, std::span<uint8_t> m, int number);

// Renames the set; the systems that named it by its old name name it by the new one.
void personality_set_rename(Personality& p, SetKind k, int set, std::string_view name);
// The set of a list named `name` (a frequency list looks among both kinds): its kind and
// index, or -1.
int personality_set_find(const Personality& p, SetList l, std::string_view name, SetKind& kind);

}  // namespace ed
