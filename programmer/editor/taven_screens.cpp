/*
 * Describes five TAVEN option screens as constant tables and adds the few rules that a table
 * cannot hold. A field row ties a place in the window to a byte, a bit or a text of the
 * personality's options block, which is the state the screens share; a codec turns the stored
 * value into text and back, and a check can refuse what was typed. The function keys of the first
 * screen open three of the others directly, while the network screen reaches the master screen
 * through a handler that may warn first. Outputs that depend on one another are compared when the
 * speaker and alarm screen is left.
 */
#include "programmer/editor/taven_screens.h"

#include <array>
#include <string>

#include "programmer/child.h"
#include "programmer/editor/screen.h"
#include "programmer/editor/screen_registry.h"
#include "shared/personality/personality.h"

namespace ed {

namespace {

// The text before the slash stands for a set bit, the text after it for a clear one. The shorter
// text is padded so that both fill the field's width, here 7 characters.
constexpr const char* ENABLE = "Enable /Disable";
constexpr const char* HI_LOW = "Hi /Low";
constexpr const char* CU_B_A = "CU B/CU A";
// The reverse order of CU_B_A: for the auxiliary inputs a set bit means control unit A, while for
// the controller ID and the serial connection it means B.
constexpr const char* CU_A_B = "CU A/CU B";

constexpr KeyPage HELP_BACK_KEYS[] = {keys_help_back()};

// An "Enable"/"Disable" choice of a bit that is set when enabled.
constexpr FieldRow enabled(uint8_t row, uint8_t col, const char* label, uint8_t bit, U8Field f,
                           const char* help, const char* prompt, uint8_t flags = 0,
                           Check check = {}) {
  // Unlike option_toggle, this makes a choice field that can carry flags and a check. Dual Control
  // needs that, because its check looks at the chosen word to decide whether to warn.
  return {.row = row,
          .col = col,
          .label = label,
          .label_left = true,
          .kind = Kind::choice,
          .width = 7,
          .flags = flags,
          .bind = options(f),
          .codec = list_bit(ENABLE_DISABLE, bit, true),
          .check = check,
          .help = help,
          .text = prompt};
}
// A choice of a list, the stored value the item's index.
constexpr FieldRow chosen(uint8_t row, uint8_t col, const char* label, uint8_t width, U8Field f,
                          Codec codec, const char* help, const char* prompt) {
  // The codec decides how much of the byte is used: list_index keeps the item's index, as for
  // Network Termination, while list_bit keeps one bit, as for Received Audio in a byte that holds
  // other options too.
  return {.row = row,
          .col = col,
          .label = label,
          .label_left = true,
          .kind = Kind::choice,
          .width = width,
          .flags = FK,
          .bind = options(f),
          .codec = codec,
          .help = help,
          .text = prompt};
}

// ---- TAVEN Only Radio Options
// ----------------------------------------------------------------------
bool aux_rule(const Check& c, CheckContext& ctx) {
  // An empty text passes, which leaves the input without a function. Otherwise the text must be
  // found at a position above 0 in the list; failing that, refuse shows the row's message and its
  // result becomes the answer.
  return ctx.text.empty() || list_item_of_text(TAVEN_KEY_FUNCTIONS, ctx.text) > 0 || refuse(c);
}
// The function's name itself is stored, not its place in the list, so the same text is checked,
// shown and saved. It can be typed or stepped through with Tab.
constexpr FieldRow aux(uint8_t row, const char* label, TextField f, const char* message,
                       const char* help) {
  return {.row = row,
          .col = 61,
          .label = label,
          .label_left = true,
          .width = 5,
          .flags = UTF,
          .bind = options(f),
          .codec = list_text(TAVEN_KEY_FUNCTIONS),
          .check = {.fn = aux_rule, .msg = message},
          .help = help,
          .text = TAB_PROMPT};
}

// The child program runs to its end first; the window is then filled again, as key_master does
// after its own screen.
int key_keypad(KeyContext& ctx) {
  run_child_program(CHILD_QVRKEYS);
  ctx.screen.fill();
  return 0;
}

// The row order is the order in which Enter visits the fields. The four ignition options share one
// byte, OPTIONS_979, on bits 4, 2, 1 and 3, so a new option there needs a bit of its own.
constexpr FieldRow TAVEN_FIELDS[] = {
    option_toggle(6, 26, "Transmit:", 7, 4, opt::OPTIONS_979, "igntx.hlp", ENABLE),
    option_toggle(6, 61, "Hookswitch Option:", 7, 7, opt::SUPERVISORY_FLAGS, "hksw.hlp", ENABLE),
    option_toggle(7, 26, "External Alarm:", 7, 2, opt::OPTIONS_979, "ignalm.hlp", ENABLE),
    aux(7, "Aux Input 1:", opt::AUX1_FUNCTION, "Invalid Taven AUX1 selection entered.",
        "tvnaux1.hlp"),
    option_toggle(8, 26, "Siren and Lights:", 7, 1, opt::OPTIONS_979, "ignsl.hlp", ENABLE),
    aux(8, "Aux Input 2:", opt::AUX2_FUNCTION, "Invalid Taven AUX2 selection entered.",
        "tvnaux2.hlp"),
    option_toggle(9, 26, "Transmit Emergency:", 7, 3, opt::OPTIONS_979, "ignemer.hlp", ENABLE),
};
constexpr TextRow TAVEN_TEXTS[] = {{5, 4, "Ignition Options"}};
// Ten places for F1 to F10, so an empty entry must stay to keep the later keys in position. An
// entry names either a screen to open or a handler to run; Help and Back name neither.
constexpr KeyPage TAVEN_KEYS[] = {{{{"Siren ", nullptr, ScreenId::siren_lights},
                                    {"SysGrp", nullptr, ScreenId::system_group_keys},
                                    {"NetWrk", nullptr, ScreenId::taven_network},
                                    {"SpkAlm", nullptr, ScreenId::taven_speaker_alarm},
                                    {},
                                    {},
                                    {"Keypad", key_keypad},
                                    {},
                                    {" Help "},
                                    {" Back "}}}};

// ---- Siren and Lights
// ----------------------------------------------------------------------------- Byte b of the siren
// and lights row of the field's slot (rows WAIL, YLP, SL1..SL8).
constexpr Binding siren_byte(int b) {
  // The last value is the step from one slot to the next, so byte b of slot s lies at the table's
  // offset + b + s * width. For the siren of SL8 that is b = 0 and s = 9.
  return {Src::options, ValueType::u8, uint16_t(opt::SIREN_LIGHTS.off + size_t(b)), 1,
          uint16_t(opt::SIREN_LIGHTS.width)};
}
// Lights 1 to 3 are bits 5 to 7 of the first flag byte and lights 4 to 9 are bits 1 to 6 of the
// second. Bit 0 of the first is Cancel.
constexpr int SIREN_FLAGS_1 = 2, SIREN_FLAGS_2 = 3;
// One row stands for a whole column of the table: window rows 4 to 13 are ten slots, the same ten
// that SIREN_TEXTS names. A set bit shows a star, a clear one a blank.
constexpr FieldRow light(uint8_t col, const char* label, int byte, uint8_t bit, const char* help) {
  return {.row = 4,
          .col = col,
          .label = label,
          .kind = Kind::toggle,
          .width = 1,
          .bit = bit,
          .bind = siren_byte(byte),
          .help = help,
          .text = "*/ ",
          .last_row = 13};
}
// The identities the siren and lights table gives the radio with its rows.
constexpr int SIREN_PHYSICAL_ID = 6, SIREN_CONTROLLER_ID = 6;
// A display field gets its text from a function like this one. The number is fixed, so neither the
// screen nor the slot is looked at.
std::string physical_id(Screen&, int) {
  return std::to_string(SIREN_PHYSICAL_ID);
}
// Kept apart from physical_id although both numbers are 6 now, so that either can be changed
// alone.
std::string controller_id(Screen&, int) {
  return std::to_string(SIREN_CONTROLLER_ID);
}

// The fields from Siren to Mode repeat down the ten rows; Timeout and the two identities appear
// once, on the right. Timeout also starts on row 4, so Enter comes to it after the twelve fields
// of the first row.
constexpr FieldRow SIREN_FIELDS[] = {
    {.row = 4,
     .col = 13,
     .label = "Siren",
     .kind = Kind::choice,
     .width = 5,
     .flags = FK,
     .bind = siren_byte(0),
     .codec = list_index(SIREN_CODES, 6),
     .help = "siren.hlp",
     .text = TAB_PROMPT,
     .last_row = 13},
    light(20, "1", SIREN_FLAGS_1, 5, "l1.hlp"),
    light(22, "2", SIREN_FLAGS_1, 6, "l2.hlp"),
    light(24, "3", SIREN_FLAGS_1, 7, "l3.hlp"),
    light(26, "4", SIREN_FLAGS_2, 1, "l4.hlp"),
    light(28, "5", SIREN_FLAGS_2, 2, "l5.hlp"),
    light(30, "6", SIREN_FLAGS_2, 3, "l6.hlp"),
    light(32, "7", SIREN_FLAGS_2, 4, "l7.hlp"),
    light(34, "8", SIREN_FLAGS_2, 5, "l8.hlp"),
    light(36, "9", SIREN_FLAGS_2, 6, "l9.hlp"),
    {.row = 4,
     .col = 40,
     .label = "Cancel",
     .kind = Kind::toggle,
     .width = 3,
     .bit = 0,
     .bind = siren_byte(SIREN_FLAGS_1),
     .help = "cancel.hlp",
     .text = "Can/Add",
     .last_row = 13},
    {.row = 4,
     .col = 46,
     .label = "Mode",
     .kind = Kind::choice,
     .width = 5,
     .flags = FK,
     .bind = siren_byte(1),
     .codec = list_index(SIREN_MODES, 3),
     .help = "mode.hlp",
     .text = TAB_PROMPT,
     .last_row = 13},
    // Seconds, 1 to 127, in a byte (the radio gets them doubled).
    {.row = 4,
     .col = 72,
     .label = "Timeout:",
     .label_left = true,
     .format = 'B',
     .width = 3,
     .bind = options(opt::SIREN_TIMEOUT),
     .check = check_range(1, 127, "Error: Valid range is 0 to 127 seconds."),
     .help = "sltime.hlp",
     .text = "Enter the Siren and Light Timeout (1-127 secs)"},
    {.row = 6,
     .col = 72,
     .label = "Physical ID:",
     .kind = Kind::display,
     .format = 'I',
     .width = 3,
     .show = physical_id},
    {.row = 8,
     .col = 72,
     .label = "Controller ID:",
     .kind = Kind::display,
     .format = 'I',
     .width = 3,
     .show = controller_id},
};
// Built at compile time. The size must equal what the body adds: 4 headings and labels, 10 row
// names and 7 * 2 dots make 28. Writing past the end would stop the compilation; adding fewer
// would leave blank entries at the end.
constexpr auto SIREN_TEXTS = [] {
  // In the order of the stored slots, since row 4 + k names the values of slot k. Changing the
  // order here alone would put the names beside the wrong data.
  constexpr const char* ROWS[] = {"WAIL", "YLP", "SL1", "SL2", "SL3",
                                  "SL4",  "SL5", "SL6", "SL7", "SL8"};
  // The rows on the right without a field of their own: 4, 6 and 8 hold the timeout and the two
  // identities, so the dots go in the rows between and below them.
  constexpr uint8_t DOT_ROWS[] = {5, 7, 9, 10, 11, 12, 13};
  std::array<TextRow, 4 + 10 + 2 * 7> t{};
  size_t n = 0;
  t[n++] = {3, 3, "Function"};
  // The words must stand over their fields: the text starts at column 13, so the 1, seven
  // characters on, falls at column 20, where the first light is.
  t[n++] = {3, 13, "Siren  1 2 3 4 5 6 7 8 9  Cancel Mode"};
  t[n++] = {6, 57, "Physical ID:"};
  t[n++] = {8, 57, "Controller ID:"};
  for (uint8_t k = 0; k < 10; ++k) t[n++] = {uint8_t(4 + k), 5, ROWS[k]};
  for (uint8_t r : DOT_ROWS) {
    t[n++] = {r, 57, "."};
    t[n++] = {r, 72, "."};
  }
  return t;
}();

// ---- TAVEN Speaker & Alarm Options
// -----------------------------------------------------------------------
constexpr Check ALARM_OUTPUT_CHECK = check_range(1, 2, "Valid External Alarm Ouput is 1 or 2");
// Accepts 1 and 2 as a range and 7 as a separate text, so 3 to 6 are refused. The alarm outputs
// use the narrower check above, without 7.
constexpr Check OUTPUT_CHECK = check_range_or(1, 2, "7", "Valid Ouput entry is 1, 2 or 7");

// The check looks at this output alone. Two fields may therefore clash for a while during editing;
// they are compared only on leaving the screen.
constexpr FieldRow output(uint8_t row, uint8_t col, U8Field f, Check check, const char* help,
                          const char* prompt) {
  return {.row = row,
          .col = col,
          .label = "Output:",
          .label_left = true,
          .format = 'B',
          .width = 1,
          .flags = FK,
          .bind = options(f),
          .check = check,
          .help = help,
          .text = prompt};
}

// The enable bits used here, 5 for the speaker and 2 for public address in TAVEN_OUTPUT_FLAGS and
// 7 for dual control in DATA_FLAGS, are read again by number in taven_outputs_check, so a change
// must be made in both places. The alarms have no enable bit: their mode says whether they are in
// use.
constexpr FieldRow SPEAKER_FIELDS[] = {
    enabled(4, 23, "External Speaker:", 5, opt::TAVEN_OUTPUT_FLAGS, "extspk.hlp", TAB_PROMPT_LOWER),
    {.row = 4,
     .col = 57,
     .label = "External Alarm:",
     .label_left = true,
     .kind = Kind::choice,
     .width = 20,
     .bind = options(opt::EXT_ALARM_MODE),
     .codec = list_index(ALARM_OUTPUT_MODES, 4),
     .help = "extalm.hlp",
     .text = TAB_PROMPT_LOWER},
    option_toggle(5, 23, "Active:", 3, 3, opt::TAVEN_OUTPUT_FLAGS, "extspka.hlp", HI_LOW),
    output(5, 36, opt::EXT_SPEAKER_OUTPUT, OUTPUT_CHECK, "extspko.hlp",
           "Enter the External Speaker Output (1,2 or 7)"),
    option_toggle(5, 57, "Active:", 3, 6, opt::TAVEN_OUTPUT_FLAGS, "extalma.hlp", HI_LOW),
    output(5, 70, opt::EXT_ALARM_OUTPUT, ALARM_OUTPUT_CHECK, "extalmo.hlp",
           "Enter the External Alarm Output (1 or 2)"),
    enabled(7, 23, "Public Address:", 2, opt::TAVEN_OUTPUT_FLAGS, "extpa.hlp", TAB_PROMPT_LOWER),
    {.row = 7,
     .col = 57,
     .label = "External Alarm2:",
     .label_left = true,
     .kind = Kind::choice,
     .width = 20,
     .bind = options(opt::EXT_ALARM2_MODE),
     .codec = list_index(ALARM_OUTPUT_MODES, 4),
     .help = "extalm2.hlp",
     .text = TAB_PROMPT_LOWER},
    option_toggle(8, 23, "Active:", 3, 0, opt::TAVEN_OUTPUT_FLAGS, "extpaa.hlp", HI_LOW),
    output(8, 36, opt::PA_OUTPUT, OUTPUT_CHECK, "pubaddo.hlp",
           "Enter the Public Address Output (1,2 or 7)"),
    option_toggle(8, 57, "Active:", 3, 7, opt::TAVEN_OUTPUT_FLAGS, "extalma2.hlp", HI_LOW),
    output(8, 70, opt::EXT_ALARM2_OUTPUT, ALARM_OUTPUT_CHECK, "extalmo2.hlp",
           "Enter the External Alarm Output (1 or 2)"),
    // The dual control speaker is present when data_flags bit 7 is set.
    enabled(10, 23, "Dual Ctrl Speaker:", 7, opt::DATA_FLAGS, "odlcntl.hlp", TAB_PROMPT_LOWER),
    enabled(10, 57, "External Mute:", 0, opt::EXTERNAL_MUTE, "tvi_mute.hlp",
            "Press Tab to select enable or disable."),
    option_toggle(11, 23, "Active:", 3, 6, opt::DATA_FLAGS, "odlact.hlp", HI_LOW),
    output(11, 36, opt::DUAL_CONTROL_SPEAKER_OUTPUT, OUTPUT_CHECK, "odlout.hlp",
           "Enter the Dual Cntrl Speaker Output (1,2 or 7)"),
    option_toggle(11, 57, "Active:", 3, 1, opt::EXTERNAL_MUTE, "mute_act.hlp", HI_LOW),
    option_toggle(11, 70, "Output:", 1, 2, opt::EXTERNAL_MUTE, "mute_out.hlp", "2/1"),
};

// The result 0 becomes false and keeps the user on the screen after the message; 1 lets the screen
// close.
bool speaker_leave(Screen& s) {
  return taven_outputs_check(s.personality().options);
}

// ---- TAVEN Network Configuration
// ---------------------------------------------------------------------
bool dual_control_rule(const Check&, CheckContext& ctx) {
  // Compares only the start of the text, so the word matches with or without the blank that pads
  // it to the field's width.
  if (ctx.text.rfind("Enable", 0) == 0)
    refuse_with("Warning: Before Enabling Dual Control, please refer to",
                "the TAVEN Installation Manual for Dual Control Radio");
  // Always accepts: the box is a warning, so the result of refuse_with is not used and Enable is
  // stored.
  return true;
}

// The limits fit a byte of half seconds: 0.5 is stored as 1 and 127 as 254, which leaves 255 for
// INF. Zero is refused here but allowed for the RX select time below.
constexpr Check MUTE_TIMEOUT_CHECK =
    check_steps(0.5, 127, 0.5, "Valid range is 0.5 to 127.0 seconds in half (.5)",
                "second increments, or Infinite (INF). ", "INF");
constexpr Check RX_SELECT_CHECK = check_steps(0, 127, 0.5, "Valid range is INF or 0 to 127 sec.",
                                              "In half (.5) second increments. ", "INF");
// Bit numbers in NETWORK_FLAGS, named because both the field table and key_master use them.
constexpr int NETWORK_MASTER = 0, NETWORK_MULTIPLE = 1;

// Master: the master options apply to a master radio among several; they can be set ahead.
int key_master(KeyContext& ctx) {
  const uint8_t n = get(ctx.screen.personality().options, opt::NETWORK_FLAGS);
  // Only when both bits are set, as in 0x03, is there no warning. With 0x01 the radio is a master
  // but Multiple Radio is off, so the message appears.
  if (!((n >> NETWORK_MULTIPLE) & 1) || !((n >> NETWORK_MASTER) & 1))
    refuse_with("Warning: F1-Master options do not apply when Multiple Radio",
                "is Disabled or Radio Type is not selected as Master.");
  // Opened whether or not the warning was shown, which is what lets the master options be set
  // ahead.
  open_screen(ScreenId::taven_master, &ctx.screen);
  ctx.screen.fill();
  return 0;
}

// Half seconds shown as seconds with one decimal, "INF" for 255.
constexpr Codec HALF_SECONDS = scaled(2, "INF", 255, 1);

// Seven of these fields share NETWORK_FLAGS, using bits 7, 6, 5, 4, 3, 1 and 0; bit 2 has no field
// on this screen. The tests count Enters through this order, with Power Up Volume seventh and Mute
// Timeout eighth.
constexpr FieldRow NETWORK_FIELDS[] = {
    enabled(3, 24, "Dual Control:", 7, opt::NETWORK_FLAGS, "dualcntl.hlp", TAB_PROMPT, FK,
            {.fn = dual_control_rule}),
    chosen(3, 65, "Network Termination:", 7, opt::NETWORK_TERMINATION,
           list_index(NETWORK_TERMINATION, 3), "netter.hlp", TAB_PROMPT),
    option_toggle(5, 24, "Audio Mode:", 9, 6, opt::NETWORK_FLAGS, "audmode.hlp",
                  "Parallel /Active CU"),
    enabled(5, 65, "Multiple Radio:", NETWORK_MULTIPLE, opt::NETWORK_FLAGS, "multrad.hlp",
            TAB_PROMPT, FK),
    option_toggle(6, 65, "Radio Type:", 6, NETWORK_MASTER, opt::NETWORK_FLAGS, "nradtype.hlp",
                  "Master/Slave "),
    option_toggle(7, 24, "Switching Mode:", 11, 5, opt::NETWORK_FLAGS, "swchmode.hlp",
                  "Slave      /Independent"),
    {.row = 7,
     .col = 65,
     .label = "Power Up Volume:",
     .label_left = true,
     .format = 'B',
     .width = 2,
     .flags = FK,
     .bind = options(opt::POWER_UP_VOLUME),
     .check = check_range(0, 31, "Valid Power Up Volume is 0 to 31"),
     .help = "netvol.hlp",
     .text = "Enter the Power Up Volume level (0-31)"},
    {.row = 8,
     .col = 65,
     .label = "Mute Timeout:",
     .label_left = true,
     .width = 5,
     .flags = UF,
     .bind = options(opt::MUTE_TIMEOUT),
     .codec = HALF_SECONDS,
     .check = MUTE_TIMEOUT_CHECK,
     .help = "nettout.hlp",
     .text = "Enter the Mute Timeout (0.5-127.0 or INF)"},
    option_toggle(10, 31, "Controller ID:", 4, 4, opt::NETWORK_FLAGS, "cntlid.hlp", CU_B_A),
    option_toggle(11, 31, "Serial Connection:", 4, 3, opt::NETWORK_FLAGS, "sercnct.hlp", CU_B_A),
    option_toggle(11, 65, "Aux Input 1 CU:", 4, 0, opt::AUX1_CONTROL_UNIT, "tvnacu1.hlp", CU_A_B),
    option_toggle(12, 65, "Aux Input 2 CU:", 4, 0, opt::AUX2_CONTROL_UNIT, "tvnacu2.hlp", CU_A_B),
};
constexpr TextRow NETWORK_TEXTS[] = {{9, 8, "Siren & Light Options"},
                                     {10, 43, "Auxiliary Inputs:"}};
// Master goes through a handler instead of naming its screen, because the warning has to come
// before the screen opens.
constexpr KeyPage NETWORK_KEYS[] = {
    {{{"Master", key_master}, {}, {}, {}, {}, {}, {}, {}, {" Help "}, {" Back "}}}};

// ---- TAVEN Master Radio Configuration
// ---------------------------------------------------------------
constexpr FieldRow MASTER_FIELDS[] = {
    chosen(4, 30, "Received Audio:", 6, opt::OPTIONS_992, list_bit(RECEIVED_AUDIO, 7),
           "recaudio.hlp", TAB_PROMPT_LOWER),
    option_toggle(5, 30, "Display:", 9, 6, opt::OPTIONS_992, "rauddsp.hlp", "Selected /Alternate"),
    {.row = 7,
     .col = 30,
     .label = "RX Select Time:",
     .label_left = true,
     .width = 5,
     .flags = UF,
     .bind = options(opt::RX_SELECT_TIME),
     .codec = HALF_SECONDS,
     .check = RX_SELECT_CHECK,
     .help = "rxtime.hlp",
     .text = "Enter the RX Select Time (0-127.0) or INF"},
    enabled(9, 30, "Power Up Radio:", 5, opt::OPTIONS_992, "pwrupr.hlp", TAB_PROMPT_LOWER, FK),
    option_toggle(10, 30, "Radio:", 6, 4, opt::OPTIONS_992, "pwuprtyp.hlp", "Slave /Master"),
    option_toggle(12, 30, "RX Emergency Select:", 7, 3, opt::OPTIONS_992, "rxemer.hlp", ENABLE),
};

}  // namespace

// Reads the options without changing them and stops at the first clash, so one box at most is
// shown. Returns 1 when the rules hold, otherwise the result of refuse_with, which the callers
// take as 0.
int taven_outputs_check(const RadioOptionsBlock& o) {
  const uint8_t outputs = get(o, opt::TAVEN_OUTPUT_FLAGS);
  const bool speaker = (outputs >> 5) & 1, pa = (outputs >> 2) & 1;
  const bool dual = (get(o, opt::DATA_FLAGS) >> 7) & 1;
  // The index of the fourth and last item of the alarm mode list. It has to follow that list if
  // the items are ever reordered.
  constexpr uint8_t ALARM_DISABLED = 3;
  struct Alarm {
    // Pairs an alarm's mode and output with the first line of its message, so that one loop serves
    // both alarms; the second line is common to them.
    U8Field mode, output;
    const char* line1;
  };
  constexpr Alarm ALARMS[] = {
      {opt::EXT_ALARM_MODE, opt::EXT_ALARM_OUTPUT,
       "External Alarm Output cannot be defined the same"},
      {opt::EXT_ALARM2_MODE, opt::EXT_ALARM2_OUTPUT,
       "External Alarm2 Output cannot be defined the same"},
  };
  for (const Alarm& a : ALARMS) {
    // A disabled alarm drives nothing, so its stored output may equal another one.
    if (get(o, a.mode) == ALARM_DISABLED) continue;
    const uint8_t out = get(o, a.output);
    // An output counts only while its user is enabled. With the speaker enabled on 1 and the alarm
    // on 1 the screen is refused; with the speaker disabled the same numbers pass.
    if ((speaker && out == get(o, opt::EXT_SPEAKER_OUTPUT)) ||
        (pa && out == get(o, opt::PA_OUTPUT)))
      return refuse_with(a.line1, "as the External,Dual Cntrl or Pubic Address Output.");
  }
  const uint8_t alarm = get(o, opt::EXT_ALARM_OUTPUT),
                dual_out = get(o, opt::DUAL_CONTROL_SPEAKER_OUTPUT);
  const auto one_or_two = [](uint8_t v) { return v == 1 || v == 2; };
  // Concerns the first alarm only. Alarm 1 with dual control 2 is refused, 1 with 1 passes, and 1
  // with 7 passes because 7 is outside the pair.
  if (dual && get(o, opt::EXT_ALARM_MODE) != ALARM_DISABLED && one_or_two(alarm) &&
      one_or_two(dual_out) && alarm != dual_out)
    return refuse_with("If External Alarm and Dual Control use Ouput 1 or 2,",
                       "then both options must use the same output.");
  return 1;
}

// Field and text positions count from the window's top left corner: with top 5 and left 0, a field
// at row 6, column 26 appears at screen row 11, column 26.
const ScreenTable TAVEN_OPTIONS_SCREEN{.title = "TAVEN Only Radio Options",
                                       .title_col = 28,
                                       .top = 5,
                                       .left = 0,
                                       .bottom = 20,
                                       .right = 79,
                                       .help = "taven.hlp",
                                       .keys = TAVEN_KEYS,
                                       .fields = TAVEN_FIELDS,
                                       .texts = TAVEN_TEXTS};
const ScreenTable SIREN_SCREEN{.title = "Siren and Lights",
                               .title_col = 32,
                               .top = 5,
                               .left = 0,
                               .bottom = 20,
                               .right = 79,
                               .help = "sl.hlp",
                               .keys = HELP_BACK_KEYS,
                               .fields = SIREN_FIELDS,
                               .texts = SIREN_TEXTS};
// The only table here with a can_leave rule, since its outputs must be judged together and not one
// field at a time.
const ScreenTable TAVEN_SPEAKER_ALARM_SCREEN{.title = "TAVEN Speaker & Alarm Options",
                                             .title_col = 25,
                                             .top = 5,
                                             .left = 0,
                                             .bottom = 20,
                                             .right = 79,
                                             .help = "tvnalm.hlp",
                                             .keys = HELP_BACK_KEYS,
                                             .fields = SPEAKER_FIELDS,
                                             .can_leave = speaker_leave};
const ScreenTable TAVEN_NETWORK_SCREEN{.title = "TAVEN Network Configuration",
                                       .title_col = 26,
                                       .top = 5,
                                       .left = 0,
                                       .bottom = 20,
                                       .right = 79,
                                       .help = "netwrk.hlp",
                                       .keys = NETWORK_KEYS,
                                       .fields = NETWORK_FIELDS,
                                       .texts = NETWORK_TEXTS};
// A narrower window that starts at column 15, so its fields at window column 30 appear at screen
// column 45.
const ScreenTable TAVEN_MASTER_SCREEN{.title = "TAVEN Master Radio Configuration",
                                      .title_col = 8,
                                      .top = 5,
                                      .left = 15,
                                      .bottom = 20,
                                      .right = 64,
                                      .help = "master.hlp",
                                      .keys = HELP_BACK_KEYS,
                                      .fields = MASTER_FIELDS};

}  // namespace ed
