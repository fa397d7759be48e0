/*
 * Supplies the fixed sets of texts offered as choices in the editor. Each set is an array closed
 * by an empty text, wrapped in a ChoiceList with the number of choices before that end item; two
 * lists also carry a byte for each choice. The two menu lists draw their names from the tables of
 * menus.h at compile time, and a table at the end pairs the lists with labels. Several lists begin
 * with a blank choice, so the count, not the first empty text, marks where a list ends.
 */
#include "programmer/editor/choice_lists.h"

#include <array>
#include <iterator>
#include <utility>

#include "shared/personality/menus.h"

namespace ed {

namespace {

// A list from its item array (the empty end item last).
template <int N>
constexpr ChoiceList list_of(const char* const (&items)[N]) {
  // N is deduced from the array and includes the end item, so the three entries of CALL_TYPE_ITEMS
  // give 2 choices. An array without its end item would still compile, but its last real choice
  // would drop out of the count.
  return ChoiceList{items, N - 1};
}

// The order agrees with the type byte of a call, where 1 is an All Call: that choice has to stay
// at position 1, counting from 0.
constexpr const char* CALL_TYPE_ITEMS[] = {"Ind Call", "All Call", ""};
// The trailing blanks pad each name to 13 characters and are part of the text, so a comparison
// with an unpadded name fails unless it trims first.
constexpr const char* QVR1_BUTTON_ITEMS[] = {"No Function  ", "Scan         ", "2nd Bank     ",
                                             "Private      ", "Talkaround   ", "Hi/Low Power ",
                                             "Special Calls", "No Data      ", "XQP1Scan     ",
                                             "Display Keys ", "Home         ", ""};
// Positions do not carry over from the QVR1 buttons: this list has no "Special Calls", so "No
// Data" is at 6 here and at 7 there, and the choices after it shift as well.
constexpr const char* QVR2_BUTTON_ITEMS[] = {"No Function  ",
                                             "Scan         ",
                                             "2nd Bank     ",
                                             "Private      ",
                                             "Talkaround   ",
                                             "Hi/Low Power ",
                                             "No Data      ",
                                             "XQP1Scan     ",
                                             "Display Keys ",
                                             "Home         ",
                                             "Indv Calls   ",
                                             "Phone Calls  ",
                                             ""};
// A third order of its own: "Private" is at 1 here but at 3 in both QVR lists. The five "Sys/Grp
// Key" choices are adjacent, key n at position 9 + n.
constexpr const char* TAVEN_BUTTON_ITEMS[] = {"No Function  ",
                                              "Private      ",
                                              "Talkaround   ",
                                              "No Data      ",
                                              "Indv Calls   ",
                                              "Phone Calls  ",
                                              "Revision     ",
                                              "Ext Alarm    ",
                                              "Ext Speaker  ",
                                              "PA           ",
                                              "Sys/Grp Key 1",
                                              "Sys/Grp Key 2",
                                              "Sys/Grp Key 3",
                                              "Sys/Grp Key 4",
                                              "Sys/Grp Key 5",
                                              "XQP1Scan     ",
                                              "Display Keys ",
                                              "Home         ",
                                              ""};
constexpr const char* KNOB_CALL_TYPE_ITEMS[] = {"Grp", "Phn", "Ind", ""};
constexpr const char* BAND_SPLIT_ITEMS[] = {"806 - 870", "896 - 941", "136 - 160", "150 - 174",
                                            "403 - 440", "440 - 470", "470 - 512", " SPECIAL ",
                                            " 29 - 42 ", " 35 - 50 ", "136 - 174", "403 - 470",
                                            "450 - 512", "KOLIB 900", "378 - 403", ""};
// Not a parallel of BAND_SPLIT_ITEMS: that list has 15 choices and this one 13, in another order.
// The 403 - 440 split is at 4 there and at 2 here, so a position in one must not be used to index
// the other.
constexpr const char* BAND_SPLIT_NAME_ITEMS[] = {"800   Band (806 - 870)", "900   Band (896 - 941)",
                                                 "UHF L Band (403 - 440)", "UHF M Band (440 - 470)",
                                                 "UHF H Band (470 - 512)", "VHF L Band (136 - 153)",
                                                 "VHF H Band (150 - 174)", "Low Band Split        ",
                                                 "HE V BAND  (136 - 174)", "HE UL BAND (403 - 470)",
                                                 "HE UH BAND (450 - 512)", "HE 900     (896 - 941)",
                                                 "ULL BAND   (378 - 403)", ""};
constexpr const char* ALARM_OUTPUT_MODE_ITEMS[] = {"Follow WHC Icon     ", "One 1 sec. pulse    ",
                                                   "Three .5 sec. pulses", "Disabled            ",
                                                   ""};
constexpr const char* NETWORK_TERMINATION_ITEMS[] = {"Auto   ", "Disable", "Enable ", ""};
constexpr const char* SCAN_LIST_ITEMS[] = {"Programmed", "Fixed     ", "Limited   ", ""};
constexpr const char* P1_PROGRAMMING_ITEMS[] = {"Keypad  ", "Fixed   ", "Selected", ""};
constexpr const char* QZSTAR_EMERGENCY_ITEMS[] = {"Disable", "Program", "Select ", ""};
constexpr const char* QZSTAR_MODE_ITEMS[] = {"Key    ", "Unkey  ", "Both   ", "Disable", ""};
// "No Function" comes last here, at 7, while the button lists have it first, at 0. A zero
// therefore selects "Clear/Monitor", not the absence of a function.
constexpr const char* VEHICULAR_CHARGER_ITEMS[] = {
    "Clear/Monitor ", "Option Button ", "Scan          ",
    "Encrypt/Clear ", "Talkaround    ", "High/Low Power",
    "Ramp Up       ", "No Function   ", ""};
constexpr const char* VOICE_MODE_ITEMS[] = {"DIS  ", "NIMBR", " WJ  ", ""};
// Two words precede the numbers, so the choice showing n is at position n + 1: " 3 " is at 4.
constexpr const char* KEY_SELECTION_ITEMS[] = {"DIS", "DIG", " 1 ", " 2 ", " 3 ",
                                               " 4 ", " 5 ", " 6 ", " 7 ", ""};
constexpr const char* RECEIVED_AUDIO_ITEMS[] = {"Summed", "First ", ""};
// Even, Odd, None are 0, 1, 2 here, but DIAGNOSTICS_PARITY_ITEMS starts with None and pads "Odd"
// on the other side. Neither the positions nor the texts can be exchanged between the two.
constexpr const char* PARITY_ITEMS[] = {"Even", " Odd", "None", ""};
// Each rate doubles the one before, so position i stands for 600 * 2^i: 9600 is at 4. A rate
// inserted in the middle would break that relation.
constexpr const char* BAUD_RATE_ITEMS[] = {"600  ", "1200 ", "2400 ", "4800 ", "9600 ", ""};
// "Press & Release" is at 0 here but at 2 in MACRO_MODE_ITEMS, which starts with "Press". The two
// lists share three texts, not their positions.
constexpr const char* ACTIVATION_ITEMS[] = {"Press & Release", "Press          ", "Release        ",
                                            "Follow         ", ""};
constexpr const char* TRANSMIT_POWER_ITEMS[] = {"LOW ", "HIGH", "AUTO", ""};
constexpr const char* KNOB_MODE_ITEMS[] = {"GRP", "SYS", "SYSGR", ""};

// The leading empty text is a real choice, the blank one, and only the last one is the end item.
// Of the 43 entries list_of counts 42. MAC1 to MAC10 are adjacent, MACn at position 9 + n.
constexpr const char* QVR1_KEY_ITEMS[] = {
    "",     "XQP1S", "EMER", "ENC1", "ENC2",  "GRPDN", "GRPUP", "HOME", "HKSW",  "IHKSW", "MAC1",
    "MAC2", "MAC3",  "MAC4", "MAC5", "MAC6",  "MAC7",  "MAC8",  "MAC9", "MAC10", "MNCLR", "NODAT",
    "OPT1", "PVT",   "PTT",  "SCAN", "SPC",   "ST0",   "ST1",   "ST2",  "ST3",   "ST4",   "ST5",
    "ST6",  "ST7",   "ST8",  "ST9",  "SYSDN", "SYSUP", "SYSGR", "TALK", "TXPWR", ""};
constexpr const char* QVR2_KEY_ITEMS[] = {
    "",      "BCKLT", "CONTR", "DISP",  "DSKEY", "XQP1S", "EMER",  "ENC1",  "ENC2",  "GRP",
    "GRPDN", "GRPUP", "HOME",  "HKSW",  "IHKSW", "IND",   "MAC1",  "MAC2",  "MAC3",  "MAC4",
    "MAC5",  "MAC6",  "MAC7",  "MAC8",  "MAC9",  "MAC10", "MENU",  "MNCLR", "MSG",   "NODAT",
    "OPT1",  "OPT2",  "PHN",   "PVT",   "PTT",   "REV",   "SCAN",  "SCANA", "SCAND", "SCNAD",
    "SQLCH", "STAT",  "ST0",   "ST1",   "ST2",   "ST3",   "ST4",   "ST5",   "ST6",   "ST7",
    "ST8",   "ST9",   "SYS",   "SYSDN", "SYSUP", "TALK",  "TXPWR", ""};
// The key lists differ by radio, so a position means something only together with its list: EMER
// is at 2 for QVR1, 6 for QVR2, 7 here and 8 among the macro keystrokes.
constexpr const char* TAVEN_KEY_ITEMS[] = {
    "",     "ALM",   "ALM2", "CLR",   "DIS",  "DSKEY", "XQP1S", "EMER",  "ENC1",  "ENC2",  "EXPTT",
    "SPKR", "GRP",   "HOME", "SLHRN", "IND",  "MAC1",  "MAC2",  "MAC3",  "MAC4",  "MAC5",  "MAC6",
    "MAC7", "MAC8",  "MAC9", "MAC10", "MENU", "MSG",   "MUTE",  "MUTE1", "MUTE2", "NODAT", "NOIS",
    "OPT1", "PA",    "PHN",  "PVT",   "PTT",  "RAD",   "RAD1",  "RAD2",  "REV",   "SG1",   "SG2",
    "SG3",  "SG4",   "SG5",  "SLRST", "SL1",  "SL2",   "SL3",   "SL4",   "SL5",   "SL6",   "SL7",
    "SL8",  "SQLCH", "STAT", "ST0",   "ST1",  "ST2",   "ST3",   "ST4",   "ST5",   "ST6",   "ST7",
    "ST8",  "ST9",   "SYS",  "TALK",  "WAIL", "YELP",  ""};
// The digits stand in keypad order, with "0" after "9": "1" is at 89 and "0" at 98, so a digit's
// position cannot be had by adding its value to that of "0".
constexpr const char* MACRO_ITEMS[] = {
    "",      "ALM",   "ALM2",  "BCKLT", "CLR",   "DISP",  "DSKEY", "XQP1S", "EMER", "ENC1",  "ENC2",
    "QZ*",   "GRP",   "GRPUP", "GRPDN", "HKSW",  "IND",   "MAC1",  "MAC2",  "MAC3", "MAC4",  "MAC5",
    "MAC6",  "MAC7",  "MAC8",  "MAC9",  "MAC10", "MACDY", "MCRST", "MENU",  "MODE", "MNCLR", "MUTE",
    "MUTE1", "MUTE2", "MSG",   "NODAT", "OPT1",  "OPT2",  "PA",    "PAUSE", "PHN",  "PRI",   "PTT",
    "PVT",   "RAD",   "RAD1",  "RAD2",  "SCAN",  "SCANA", "SCAND", "SCNAD", "SEL",  "SG1",   "SG2",
    "SG3",   "SG4",   "SG5",   "SL1",   "SL2",   "SL3",   "SL4",   "SL5",   "SL6",  "SL7",   "SL8",
    "SLHRN", "SLRST", "SPKR",  "SQLCH", "STAT",  "ST0",   "ST1",   "ST2",   "ST3",  "ST4",   "ST5",
    "ST6",   "ST7",   "ST8",   "ST9",   "STPUP", "STPDN", "SYS",   "SYSGR", "TALK", "TXPWR", "YELP",
    "WAIL",  "1",     "2",     "3",     "4",     "5",     "6",     "7",     "8",    "9",     "0",
    "*",     "#",     ""};
// After the first choice, which sets no limit, the position times 5 is the number of channels:
// position 3 gives 15.
constexpr const char* CC_LIMIT_ITEMS[] = {"Scan All channels     ", "Scan first 5  channels",
                                          "Scan first 10 channels", "Scan first 15 channels", ""};
constexpr const char* BANDWIDTH_ITEMS[] = {" 25 ", "12.5", ""};
constexpr const char* YES_NO_ITEMS[] = {"Y", "N", ""};
// Parallel to YES_NO_ITEMS: entry i is the byte for choice i, here the letter itself. Reordering
// one array without the other would swap the meaning of yes and no.
constexpr uint8_t YES_NO_CODE_VALUES[] = {'Y', 'N'};
// "Enable" is at 0, so the position is not a truth value; in NETWORK_TERMINATION_ITEMS "Enable" is
// at 2.
constexpr const char* ENABLE_DISABLE_ITEMS[] = {"Enable ", "Disable", ""};
constexpr const char* SCAN_TYPE_ITEMS[] = {"Veltrane", "Wide Area", "Disable ", ""};
constexpr const char* VELTRANE_MODE_ITEMS[] = {"Fix", "Dyn", ""};
constexpr const char* SCAN_CELL_ITEMS[] = {"On", "Off", ""};
// The codes are needed because "On" is listed first: by position alone it would be 0 and "Off" 1,
// the reverse of these bytes.
constexpr uint8_t SCAN_CELL_CODES[] = {1, 0};
constexpr const char* K83_TYPE_ITEMS[] = {"", "QZ", ""};
constexpr const char* TONE_GROUP_ITEMS[] = {"1", "2", ""};
constexpr const char* DIAGNOSTIC_FUNCTION_ITEMS[] = {"  Test Unit   ", "Stand Alone TU",
                                                     " RSM Receiver ", "Voter Monitor ", ""};
constexpr const char* DIAGNOSTICS_PARITY_ITEMS[] = {"None", "Even", "Odd ", ""};
// A macro's mode byte: 0 runs it on the key's press, 1 on its release, 2 on both (the
// macro table's 0x80, 0x40 and 0xC0, the bits a step's activation has for the same).
constexpr const char* MACRO_MODE_ITEMS[] = {"Press          ", "Release        ", "Press & Release",
                                            ""};
constexpr const char* SIREN_CODE_ITEMS[] = {"Off  ", "Wail ", "Yelp ", "Man  ",
                                            "Hi-Lo", "AirHn", ""};
constexpr const char* SIREN_MODE_ITEMS[] = {"Tog  ", "Mon  ", "Time ", ""};

// The names of a menu item table: every entry (the blank one first, the all-NUL one, an
// empty item, last).
template <size_t N, size_t... I>
constexpr std::array<const char*, N> menu_names(const KeyNameEntry (&table)[N],
                                                std::index_sequence<I...>) {
  // Expands to one name pointer for each index, so the sequence must be as long as the table. A
  // shorter one would compile and leave null pointers at the end; a longer one reads past the
  // table and fails to compile. The names are pointed to, not copied.
  return {table[I].name...};
}
constexpr auto MENU_1_NAMES =
    menu_names(MENU_ITEMS_1, std::make_index_sequence<MENU_ITEMS_1_COUNT>());
constexpr auto MENU_2_NAMES =
    menu_names(MENU_ITEMS_2, std::make_index_sequence<MENU_ITEMS_2_COUNT>());

// The 2 stands for the blank first choice and the end item. A comma lost between two names would
// silently join them ("ST0" "ST1" becomes "ST0ST1"), and the shorter array then stops the build
// here. Adding a name means raising the number; a changed order goes unnoticed.
static_assert(std::size(QVR1_KEY_ITEMS) == 41 + 2);
static_assert(std::size(QVR2_KEY_ITEMS) == 56 + 2);
static_assert(std::size(TAVEN_KEY_ITEMS) == 71 + 2);
static_assert(std::size(MACRO_ITEMS) == 100 + 2);

}  // namespace

// A const at namespace scope is local to its file unless an extern declaration precedes it, so a
// new list meant for other files needs one as well as its definition here.
const ChoiceList CALL_TYPES = list_of(CALL_TYPE_ITEMS);
const ChoiceList QVR1_BUTTONS = list_of(QVR1_BUTTON_ITEMS);
const ChoiceList QVR2_BUTTONS = list_of(QVR2_BUTTON_ITEMS);
const ChoiceList TAVEN_BUTTONS = list_of(TAVEN_BUTTON_ITEMS);
const ChoiceList KNOB_CALL_TYPES = list_of(KNOB_CALL_TYPE_ITEMS);
const ChoiceList BAND_SPLITS = list_of(BAND_SPLIT_ITEMS);
const ChoiceList BAND_SPLIT_NAMES = list_of(BAND_SPLIT_NAME_ITEMS);
const ChoiceList ALARM_OUTPUT_MODES = list_of(ALARM_OUTPUT_MODE_ITEMS);
const ChoiceList NETWORK_TERMINATION = list_of(NETWORK_TERMINATION_ITEMS);
const ChoiceList SCAN_LIST = list_of(SCAN_LIST_ITEMS);
const ChoiceList P1_PROGRAMMING = list_of(P1_PROGRAMMING_ITEMS);
const ChoiceList QZSTAR_EMERGENCY = list_of(QZSTAR_EMERGENCY_ITEMS);
const ChoiceList QZSTAR_MODES = list_of(QZSTAR_MODE_ITEMS);
const ChoiceList VEHICULAR_CHARGER = list_of(VEHICULAR_CHARGER_ITEMS);
const ChoiceList VOICE_MODES = list_of(VOICE_MODE_ITEMS);
const ChoiceList KEY_SELECTIONS = list_of(KEY_SELECTION_ITEMS);
const ChoiceList RECEIVED_AUDIO = list_of(RECEIVED_AUDIO_ITEMS);
const ChoiceList PARITY = list_of(PARITY_ITEMS);
const ChoiceList BAUD_RATES = list_of(BAUD_RATE_ITEMS);
const ChoiceList ACTIVATION = list_of(ACTIVATION_ITEMS);
const ChoiceList TRANSMIT_POWER = list_of(TRANSMIT_POWER_ITEMS);
const ChoiceList KNOB_MODES = list_of(KNOB_MODE_ITEMS);
const ChoiceList QVR1_KEY_FUNCTIONS = list_of(QVR1_KEY_ITEMS);
const ChoiceList QVR2_KEY_FUNCTIONS = list_of(QVR2_KEY_ITEMS);
const ChoiceList TAVEN_KEY_FUNCTIONS = list_of(TAVEN_KEY_ITEMS);
const ChoiceList MACRO_KEYSTROKES = list_of(MACRO_ITEMS);
const ChoiceList ENABLE_DISABLE = list_of(ENABLE_DISABLE_ITEMS);
const ChoiceList CC_LIMITS = list_of(CC_LIMIT_ITEMS);
const ChoiceList BANDWIDTHS = list_of(BANDWIDTH_ITEMS);
// Lists with codes are built without list_of, so their count is written by hand. It leaves out the
// end item and must equal the number of codes, 2 here.
const ChoiceList YES_NO_CODES{YES_NO_ITEMS, 2, YES_NO_CODE_VALUES};
const ChoiceList SCAN_TYPES = list_of(SCAN_TYPE_ITEMS);
const ChoiceList VELTRANE_MODES = list_of(VELTRANE_MODE_ITEMS);
const ChoiceList SCAN_CELLS{SCAN_CELL_ITEMS, 2, SCAN_CELL_CODES};
const ChoiceList K83_TYPES = list_of(K83_TYPE_ITEMS);
const ChoiceList TONE_GROUPS = list_of(TONE_GROUP_ITEMS);
const ChoiceList DIAGNOSTIC_FUNCTIONS = list_of(DIAGNOSTIC_FUNCTION_ITEMS);
const ChoiceList DIAGNOSTICS_PARITY = list_of(DIAGNOSTICS_PARITY_ITEMS);
const ChoiceList MACRO_MODES = list_of(MACRO_MODE_ITEMS);

constexpr const char* TONE_BASIS_ITEMS[] = {"TRIGGER", "SYSTEM ", ""};
constexpr const char* SYSTEM_TRIGGER_ITEMS[] = {"   PTT   ", " ENCODE1 ", " ENCODE2 ", " HOOKSW  ",
                                                "ALTHOOKSW", "  EMER   ", ""};
constexpr const char* ENCODING_TYPE_ITEMS[] = {"K83 Encode", " Generic  ", "5/1 Encode", ""};
// The first five system triggers in the same order, without "EMER", so positions 0 to 4 agree
// between the two lists.
constexpr const char* K83_TRIGGER_ITEMS[] = {"   PTT   ", " ENCODE1 ", " ENCODE2 ",
                                             " HOOKSW  ", "ALTHOOKSW", ""};
// Positions differ from the system triggers: " ENCODE1 " is at 0 here and 1 there, "EMER" at 2
// here and 5 there. A position kept from another encoding type would name a different trigger.
constexpr const char* FIVE_ONE_TRIGGER_ITEMS[] = {" ENCODE1 ", " ENCODE2 ", "  EMER   ", ""};
const ChoiceList TONE_BASIS = list_of(TONE_BASIS_ITEMS);
const ChoiceList SYSTEM_TRIGGERS = list_of(SYSTEM_TRIGGER_ITEMS);
const ChoiceList ENCODING_TYPES = list_of(ENCODING_TYPE_ITEMS);
const ChoiceList K83_TRIGGERS = list_of(K83_TRIGGER_ITEMS);
// Shares its array with SYSTEM_TRIGGERS, so a change to those items alters both lists.
const ChoiceList GENERIC_TRIGGERS = list_of(SYSTEM_TRIGGER_ITEMS);  // the same six
const ChoiceList FIVE_ONE_TRIGGERS = list_of(FIVE_ONE_TRIGGER_ITEMS);
const ChoiceList SIREN_CODES = list_of(SIREN_CODE_ITEMS);
const ChoiceList SIREN_MODES = list_of(SIREN_MODE_ITEMS);
// The table's count includes its end entry, which is taken off here as list_of does for the
// arrays.
const ChoiceList MENU_1_ITEMS{MENU_1_NAMES.data(), MENU_ITEMS_1_COUNT - 1};
const ChoiceList MENU_2_ITEMS{MENU_2_NAMES.data(), MENU_ITEMS_2_COUNT - 1};

// Holds the address of each list, so a row always shows the list as defined above. Nothing ties
// the table to the definitions: a new list is missing from it until a row is added by hand.
const NamedList ALL_CHOICE_LISTS[] = {
    {"call types", &CALL_TYPES},
    {"QVR-1 button functions", &QVR1_BUTTONS},
    {"QVR-2 button functions", &QVR2_BUTTONS},
    {"Taven button functions", &TAVEN_BUTTONS},
    {"knob call types", &KNOB_CALL_TYPES},
    {"band splits", &BAND_SPLITS},
    {"band split names", &BAND_SPLIT_NAMES},
    {"alarm output modes", &ALARM_OUTPUT_MODES},
    {"network termination", &NETWORK_TERMINATION},
    {"scan list", &SCAN_LIST},
    {"P1 programming", &P1_PROGRAMMING},
    {"QZ-STAR emergency", &QZSTAR_EMERGENCY},
    {"QZ-STAR modes", &QZSTAR_MODES},
    {"vehicular charger functions", &VEHICULAR_CHARGER},
    {"voice modes", &VOICE_MODES},
    {"key selections", &KEY_SELECTIONS},
    {"received audio", &RECEIVED_AUDIO},
    {"parity", &PARITY},
    {"baud rates", &BAUD_RATES},
    {"activation", &ACTIVATION},
    {"transmit power", &TRANSMIT_POWER},
    {"knob modes", &KNOB_MODES},
    {"QVR-1 key functions", &QVR1_KEY_FUNCTIONS},
    {"QVR-2 key functions", &QVR2_KEY_FUNCTIONS},
    {"Taven key functions", &TAVEN_KEY_FUNCTIONS},
    {"macro keystrokes", &MACRO_KEYSTROKES},
    {"enable/disable", &ENABLE_DISABLE},
    {"control channel limits", &CC_LIMITS},
    {"bandwidths", &BANDWIDTHS},
    {"Y/N codes", &YES_NO_CODES},
    {"scan types", &SCAN_TYPES},
    {"Veltrane modes", &VELTRANE_MODES},
    {"scan matrix cells", &SCAN_CELLS},
    {"K83 types", &K83_TYPES},
    {"tone groups", &TONE_GROUPS},
    {"diagnostic functions", &DIAGNOSTIC_FUNCTIONS},
    {"diagnostics parity", &DIAGNOSTICS_PARITY},
    {"macro modes", &MACRO_MODES},
    {"tone encode basis", &TONE_BASIS},
    {"system triggers", &SYSTEM_TRIGGERS},
    {"encoding types", &ENCODING_TYPES},
    {"K83 Encode triggers", &K83_TRIGGERS},
    {"Generic triggers", &GENERIC_TRIGGERS},
    {"5/1 Encode triggers", &FIVE_ONE_TRIGGERS},
    {"siren codes", &SIREN_CODES},
    {"siren modes", &SIREN_MODES},
    {"TRAXO menu items", &MENU_1_ITEMS},
    {"Conventional menu items", &MENU_2_ITEMS},
};
// Derived from the array, so added rows are counted without a change here.
const int ALL_CHOICE_LIST_COUNT = static_cast<int>(std::size(ALL_CHOICE_LISTS));

}  // namespace ed
