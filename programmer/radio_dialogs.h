// The radio dialogs of the main form: Program Radio (a short form, and a second one with
// the programming options) and Read Radio. Each starts QVRIO through run_radio_io.
#pragma once
#include <string>

struct FormDescriptor;
struct Personality;

// F5 of the main form: the Program Radio dialog for the selected personality. Returns 1.
int program_radio_dialog(const std::string& name);
// F6 of the main form: the Read Radio dialog. Returns 1.
int read_radio_dialog(const std::string& name);

// The F-key handlers of the two Program Radio forms.
int program_radio_write(char* text, int key, FormDescriptor* form, int index);
int program_radio_more(char* text, int key, FormDescriptor* form, int index);
int program_radio_write_ex(char* text, int key, FormDescriptor* form, int index);
void program_radio_more_refresh();
// The second Program Radio form (its field checks step its control-unit field).
FormDescriptor* program_radio_more_form();

// True for "SAME" and " SAME" (the unit ID is kept).
bool unit_id_is_same(const char* cell);
// Unless the unit ID cell says SAME: its number becomes the unit ID of every system.
void stamp_unit_id(Personality& p);

// The name of the temporary personality written for a start.
inline constexpr const char* TEMP_PERSONALITY = "PCTMP001";
// Its path: the personality directory, PCTMP001 and the personality extension.
std::string temp_personality_path();

// The editor's side of programming a held personality: a step that stores the screen
// being edited into the in-memory personality, and a check that answers whether it may
// be written (nonzero = yes). Null: nothing to store, always allowed.
extern int (*editor_hand_over)();
extern int (*editor_write_check)();
// Called after each dialog to refresh the main form (null: nothing to refresh).
extern void (*main_form_refresh_hook)();
