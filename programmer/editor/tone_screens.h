// The tone screens: "Tone Encode Settings" (the tone sequence sent on its own trigger or on
// a system trigger) and "Tone Sequence Settings" (sequences A and B: encoding type,
// trigger, polarity, audibility, delays, up to ten tones and the 5/1 repeat tone).
//
// The sequence screen edits working copies of the shown sequence and of its tones; they go
// back into the sequence record when the screen is left or the other sequence is chosen,
// and the screen is left only when both sequences pass tone_sequence_validate.
#pragma once
#include <string>

#include "programmer/editor/screen_table.h"

struct Personality;

namespace ed {

extern const ScreenTable TONE_ENCODE_SCREEN;
extern const ScreenTable TONE_SEQUENCE_SCREEN;

// "Tone Encode Settings" over the personality, until Back. Returns 1.
int tone_encode_dialog(Personality& p);
// "Tone Sequence Settings" on sequence 'A' or 'B', until both sequences pass
// tone_sequence_validate. Returns 1.
int tone_sequence_dialog(Personality& p, char letter);
// The checks before the sequence screen may be left, on A and then B (the tone counts of
// K83 Encode and Generic sequences are set on the way); false after the message.
bool tone_sequence_validate(Personality& p);
// The start and end delay rule: 0 to 2.55 seconds in steps of 0.05.
bool tone_delay_valid(const std::string& text);
// The tone screens' own state as the editor starts it (tones 1 to 5 shown).
void tone_editor_start();

}  // namespace ed
