// The personality editor's coded messages: a message code chooses the first line of a
// waiting message box and a detail code the second. The 3.0 editions keep an older
// catalogue (a few codes differ); both are static tables in messages.cpp.
#pragma once

enum class MessageEdition { CURRENT, V3 };

// The first line for a message code; "" for a code the edition does not know.
const char* editor_message_line1(int code, MessageEdition edition = MessageEdition::CURRENT);
// The second line for a detail code; "" (no second line) for an unknown detail, 0 too.
const char* editor_message_line2(int detail, MessageEdition edition = MessageEdition::CURRENT);

// The waiting message box (attribute 14: beep, "Press enter to continue.", one key) with
// both lines; an unknown code gives an empty first line. Returns 1.
int editor_message_show(int code, int detail);
// The same over the 3.0 catalogue.
int editor_message_show_v3(int code, int detail);
