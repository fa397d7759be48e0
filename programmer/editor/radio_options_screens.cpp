// "Radio Options" and the screens of the general radio-wide options it leads to:
// "Secuvox Options", "Power Up Settings", "Supervisory Functions", "Dtmf Options",
// "Radio Timeouts" and "Radio Data Options". Every field edits the radio options block.
#include "programmer/editor/radio_options_screens.h"

#include "programmer/editor/option_rules.h"
#include "shared/forms/form.h"
#include "shared/personality/options.h"

namespace ed {

namespace {

// Lays out the general option screens as constant tables: rows of fields, pages of function keys
// and fixed texts, gathered by the ScreenTable objects at the end. Two helpers build most rows,
// input() for typed values and option_toggle() for single bits, and the remaining ones are written
// out. Each row names the place in the options block that it edits, so the tables hold no state.
// Radio Options is the hub, and its keys open the other screens by id. Several flag bytes are
// shared between screens, so a bit that looks free on one screen may be in use on another.
constexpr const char* ENABLE = "Enable /Disable";

// A labelled typed field of the options block.
template <class F>
constexpr FieldRow input(uint8_t row, uint8_t col, const char* label, char format, uint8_t width,
                         uint8_t flags, F f, Check check, const char* help, const char* prompt,
                         Codec codec = {}) {
  // Only the members that differ between typed fields are parameters; those not named here keep
  // the defaults of FieldRow, the field kind among them. `prompt` goes into the text member, which
  // in a toggle row holds the two values instead. Most callers leave the codec empty. It is passed
  // where a stored value has a text of its own, as with "OFF" for the ring volume or the enable
  // bit of the data field.
  return {.row = row,
          .col = col,
          .label = label,
          .label_left = true,
          .format = format,
          .width = width,
          .flags = flags,
          .bind = options(f),
          .codec = codec,
          .check = check,
          .help = help,
          .text = prompt};
}

// None of these names a handler or a target screen. MORE is used only on the hub, as the eighth
// entry of each of its pages, ahead of HELP and BACK.
constexpr KeyDef HELP{" Help "}, BACK{" Back "}, MORE{" More "};
// Makes a key without a handler that leads to the screen `id`. The labels passed in are padded by
// hand to six characters, as in " Menu " or "TAVEN ", and a new one should match.
constexpr KeyDef opens(const char* label, ScreenId id) {
  return {label, nullptr, id};
}
// The single key page shared by all the screens below except the hub, so a change here reaches six
// screens.
constexpr KeyPage HELP_BACK[] = {keys_help_back()};

// ---- Radio Options ------------------------------------------------------------------------------
// Page 1 is the form's own; F8 " More " steps through the four and back to the first.
constexpr KeyPage HUB_KEYS[] = {
    {{opens("PRTBLS", ScreenId::portable_options), opens("TAVEN ", ScreenId::taven_options),
      opens(" Menu ", ScreenId::programmable_menus), opens(" DTMF ", ScreenId::dtmf_options),
      opens("Pwr Up", ScreenId::power_up), opens(" Scan ", ScreenId::scan_options),
      opens("Super ", ScreenId::supervisory), MORE, HELP, BACK}},
    {{opens(" K83  ", ScreenId::vorn83), opens("SysScn", ScreenId::system_scan),
      opens("QZSTAR", ScreenId::qzstar), opens("WJ Opt", ScreenId::secuvox),
      opens("Phone ", ScreenId::programmable_phone_calls),
      opens("I-Call", ScreenId::programmable_icalls), opens(" Macro", ScreenId::macros), MORE, HELP,
      BACK}},
    {{opens("Agency", ScreenId::agency_partition), opens(" Time ", ScreenId::timeouts),
      opens(" Data ", ScreenId::data_options), opens("StsMsg", ScreenId::status_message_keys),
      opens("Cnv P1", ScreenId::p1_scan), opens(" Band ", ScreenId::band_split_info),
      opens(" Text ", ScreenId::text_window), MORE, HELP, BACK}},
    {{opens("Tones ", ScreenId::tone_encode),
      opens("DGNTST", ScreenId::diagnostics),
      {},
      {},
      {},
      {},
      {},
      MORE,
      HELP,
      BACK}},
};

// Fields sit in two columns, at 29 and 67, and are listed row by row, left before right. The ring
// volume is a character field in upper case because it takes the word OFF as well as a number: its
// codec maps OFF to the stored value 255 and leaves other numbers unscaled, so 31 is stored as 31.
// The lower and upper limits for LIDs and for alert volumes are separate fields, each with its own
// check.
constexpr FieldRow HUB_FIELDS[] = {
    option_toggle(4, 29, "Auto Login:", 7, 0, opt::OPTIONS_980, "autolog.hlp", ENABLE),
    input(4, 67, "Minimum Volume:", 'B', 2, FK, opt::MIN_VOLUME, MIN_VOLUME_CHECK, "mobminvl.hlp",
          "Enter the Minimum Volume (0-15)"),
    option_toggle(5, 29, "Ramp Wrap:", 7, 1, opt::OPTIONS_980, "rmpwrp.hlp", ENABLE),
    input(5, 67, "I-Call Min Ring Volume:", 'C', 3, FIELD_UPPER, opt::ICALL_MIN_RING_VOLUME,
          RING_VOLUME_CHECK, "icalring.hlp", "Enter the I-Call Ring Min. Volume (0-31 or OFF)",
          scaled(1, "OFF", 255)),
    option_toggle(7, 29, "Access Alert Tone:", 7, 1, opt::OPTIONS_981, "access.hlp", ENABLE),
    input(7, 67, "Min Alert Tone Volume:", 'B', 2, FK, opt::MIN_ALERT_VOLUME, MIN_ALERT_CHECK,
          "altton.hlp", "Enter the Minimum Alert Tone (0-31)"),
    option_toggle(8, 29, "Receive Alert Tone:", 7, 2, opt::OPTIONS_981, "recton.hlp", ENABLE),
    input(8, 67, "Max Alert Tone Volume:", 'B', 2, FK, opt::MAX_ALERT_VOLUME, MAX_ALERT_CHECK,
          "altton.hlp", "Enter the Maximum Alert Tone (0-31)"),
    input(10, 29, "Minimum LID:", 'U', 5, FK, opt::MIN_LID, MIN_LID_CHECK, "lid.hlp",
          "Enter the Minimum LID (0-16382)"),
    // One digit: every value the field can take is a level the radio takes as it stands.
    input(10, 67, "Backlight Brightness:", 'B', 1, 0, opt::BACKLIGHT_BRIGHTNESS, {}, "display.hlp",
          "Enter the Backlight Brightness Level"),
    input(11, 29, "Maximum LID:", 'U', 5, FK, opt::MAX_LID, MAX_LID_CHECK, "lid.hlp",
          "Enter the Maximum LID (0-16382)"),
    option_toggle(11, 67, "Dynamic Regroup:", 7, 0, opt::REGROUP_FLAGS, "dynregrp.hlp", ENABLE),
};

// ---- Secuvox Options
// ------------------------------------------------------------------------------
constexpr FieldRow SECUVOX_FIELDS[] = {
    option_toggle(3, 28, "Encrypt Mode:", 10, 0, opt::SECUVOX_FLAGS, "wjmode.hlp",
                  "Autoselect/Forced On "),
    input(5, 28, "TX Attack Delay:", 'L', 5, 0, opt::TX_ATTACK_DELAY,
          check_range(0, 5000, "Valid range is 0 to 5000 msecs"), "txattck.hlp",
          "Enter TX Attack Delay (0 -5000 msecs)"),
    option_toggle(6, 28, "TX Data Polarity:", 8, 1, opt::SECUVOX_FLAGS, "wj_tx.hlp",
                  "Inverted/Normal   "),
    option_toggle(7, 28, "Rx Data Polarity:", 8, 2, opt::SECUVOX_FLAGS, "wj_rx.hlp",
                  "Inverted/Normal   "),
    {.row = 10,
     .col = 10,
     .label = "CUE Data",
     .width = 2,
     .flags = UF,
     .bind = options(opt::CUE_DATA),
     .check = CUE_CHECK,
     .help = "wjcue.hlp",
     .text = "Enter the WJ CUE Data (00-FF)",
     .cols = 8,
     .col_step = 3},
    input(12, 28, "MAX Key Bank:", 'B', 1, FK, opt::MAX_KEY_BANK, KEY_BANK_CHECK, "wjbank.hlp",
          "Enter the Max number of Key Banks"),
    input(13, 28, "Encryption Key Size:", 'B', 2, FK, opt::KEY_SIZE, KEY_SIZE_CHECK, "wjkey.hlp",
          "Enter the Encryption Key Size (8 or 16)"),
};
// The heading stands over the eight cue fields (columns 10 to 32).
constexpr TextRow SECUVOX_TEXTS[] = {{5, 34, "msecs"}, {9, 17, "CUE Data"}};

// ---- Power Up Settings
// ------------------------------------------------------------------------------
constexpr FieldRow POWER_UP_FIELDS[] = {
    option_toggle(3, 28, "System/Group:", 7, 0, opt::POWER_UP_FLAGS, "pwrsys.hlp", ENABLE),
    option_toggle(3, 65, "Contrast:", 7, 1, opt::POWER_UP_FLAGS, "pwrcntr.hlp", ENABLE),
    input(4, 28, "System:", 'C', 8, UTF, opt::POWER_UP_SYSTEM, POWER_UP_SYSTEM_CHECK, "intsys.hlp",
          "Enter the Power Up System"),
    input(4, 65, "Inverted Contrast:", 'B', 1, FK, opt::INVERTED_CONTRAST, CONTRAST_CHECK,
          "invrtlev.hlp", "Enter the Inverted Contrast Level (1-8)"),
    input(5, 28, "Group:", 'C', 8, UTF, opt::POWER_UP_GROUP, POWER_UP_GROUP_CHECK, "pwrgrp.hlp",
          "Enter the Power Up Group"),
    input(5, 65, "Normal Contrast:", 'B', 1, FK, opt::NORMAL_CONTRAST, CONTRAST_CHECK,
          "normlev.hlp", "Enter the Normal Contrast Level (1-8)"),
    option_toggle(7, 28, "External Alarm:", 7, 7, opt::POWER_UP_FLAGS, "pwrexalm.hlp", ENABLE),
    option_toggle(7, 65, "PVT Mode:", 7, 4, opt::POWER_UP_FLAGS, "pwrpvt.hlp", ENABLE),
    option_toggle(8, 28, "External Alarm 2:", 7, 6, opt::OPTIONS_979, "pwrexal2.hlp", ENABLE),
    option_toggle(8, 65, "Tone:", 7, 5, opt::OPTIONS_981, "pwrtone.hlp", ENABLE),
    option_toggle(9, 28, "Ext Alarm Restart:", 8, 5, opt::OPTIONS_979, "almrest.hlp",
                  "Enabled /Disabled"),
    option_toggle(11, 18, "Scan:", 7, 3, opt::POWER_UP_FLAGS, "pwrscn.hlp", ENABLE),
    option_toggle(11, 40, "Squelch:", 7, 0, opt::OPTIONS_992, "pwrsqlch.hlp", ENABLE),
    option_toggle(11, 65, "Key Pad Lock:", 7, 5, opt::POWER_UP_FLAGS, "pwrkey.hlp", ENABLE),
    option_toggle(12, 18, "State:", 3, 2, opt::POWER_UP_FLAGS, "defscn.hlp", "On /Off"),
    input(12, 40, "Level:", 'B', 2, FK, opt::POWER_UP_SQUELCH_LEVEL,
          check_range(1, 16, "Valid range is 1 to 16"), "sql_lev.hlp",
          "Enter the Power Up Squelch Level (1-16)"),
    option_toggle(12, 65, "State:", 3, 6, opt::POWER_UP_FLAGS, "defkey.hlp", "On /Off"),
};

// ---- Supervisory Functions
// ------------------------------------------------------------------------------
constexpr FieldRow SUPERVISORY_FIELDS[] = {
    option_toggle(5, 28, "Declare Emergency:", 7, 4, opt::OPTIONS_980, "emerg.hlp", ENABLE),
    option_toggle(6, 28, "Clear Emergency:", 7, 0, opt::SUPERVISORY_FLAGS, "emrclr.hlp", ENABLE),
    option_toggle(8, 28, "Emergency Lock:", 7, 1, opt::SUPERVISORY_FLAGS, "emrlck.hlp", ENABLE),
    input(8, 65, "Key Press Delay:", 'D', 5, FK, opt::EMERGENCY_KEY_PRESS_DELAY,
          EMERGENCY_TIME_CHECK, "emrkey.hlp", "Enter the Emergency Key Press Delay (0-127)"),
    option_toggle(9, 28, "Emergency LID:", 7, 3, opt::SUPERVISORY_FLAGS, "emrlid.hlp", ENABLE),
    input(9, 65, "Autokey Timeout:", 'D', 5, FK, opt::EMERGENCY_AUTOKEY_TIMEOUT,
          EMERGENCY_TIME_CHECK, "autkey.hlp", "Enter the Emergency Autokey Timeout (0-127)"),
    option_toggle(10, 28, "Failsoft Display:", 7, 4, opt::SUPERVISORY_FLAGS, "fsdsp.hlp", ENABLE),
    input(10, 65, "Auto Cycle Timeout:", 'D', 5, FK, opt::EMERGENCY_AUTO_CYCLE_TIMEOUT,
          EMERGENCY_TIME_CHECK, "repkey.hlp", "Enter the Emergency Auto Cycle Timeout (0-127)"),
    option_toggle(11, 28, "Drop Group Call:", 7, 2, opt::SUPERVISORY_FLAGS, "drpcal.hlp", ENABLE),
    option_toggle(12, 28, "Last Sys/Grp Recall:", 7, 5, opt::SUPERVISORY_FLAGS, "lstgrp.hlp",
                  ENABLE),
};
// The emergency heading stands in row 7, above the three timeouts in rows 8 to 10. Those fields
// start at column 65 and are five wide, so they end at 69, and "secs" follows at 71 after one
// blank.
constexpr TextRow SUPERVISORY_TEXTS[] = {
    {7, 40, "Emergency Timeouts:"}, {8, 71, "secs"}, {9, 71, "secs"}, {10, 71, "secs"}};

// ---- Dtmf Options ------------------------------------------------------------------------------
constexpr const char* TEN_MS_PROMPT = "Enter tone length (0 to 2550) in 10 msec intervals";
// Tone lengths and the interdigit delay run to 2550 in steps of 10, hang, pause and attack delays
// to 12750 in steps of 50. Either way that makes 255 steps. The width follows the largest value,
// four digits for the first group and five for the second, and each group shares one check, so
// prompt, width and check belong together when a range changes.
constexpr FieldRow DTMF_FIELDS[] = {
    option_toggle(4, 35, "Dtmf Side Tone:", 7, 0, opt::OPTIONS_979, "sidetone.hlp",
                  "Muted  /Audible "),
    input(6, 35, "0-9 Tone Length:", 'I', 4, FK, opt::DTMF_DIGIT_LENGTH, DTMF_10_CHECK,
          "dtmft1.hlp", TEN_MS_PROMPT),
    input(7, 35, "*, # Tone Length:", 'I', 4, FK, opt::DTMF_STAR_LENGTH, DTMF_10_CHECK,
          "dtmft2.hlp", TEN_MS_PROMPT),
    input(9, 35, "Dtmf Hang Delay:", 'I', 5, FK, opt::DTMF_HANG_DELAY, DTMF_50_CHECK,
          "dtmfhang.hlp", "Enter hang delay (0 to 12750) in 50 msec intervals"),
    input(10, 35, "Dtmf Pause Delay:", 'I', 5, FK, opt::DTMF_PAUSE_DELAY, DTMF_50_CHECK,
          "dtmfpas.hlp", "Enter pause delay (0 to 12750) in 50 msec intervals"),
    input(11, 35, "Interdigit Delay:", 'I', 4, FK, opt::DTMF_INTERDIGIT_DELAY, DTMF_10_CHECK,
          "dtmfdig.hlp", "Enter interdigit delay (0 to 2550) in 10 msec intervals"),
    input(12, 35, "Dtmf Attack Delay:", 'I', 5, FK, opt::DTMF_ATTACK_DELAY, DTMF_50_CHECK,
          "dtmfatk.hlp", "Enter attack delay (0 to 12750) in 50 msec intervals"),
};
// One unit for each of the six timed fields, in the same rows. Column 41 leaves one blank after
// the five-digit fields, which end at 39, and two after the four-digit ones, so that the units
// line up.
constexpr TextRow DTMF_TEXTS[] = {{6, 41, "msecs"},  {7, 41, "msecs"},  {9, 41, "msecs"},
                                  {10, 41, "msecs"}, {11, 41, "msecs"}, {12, 41, "msecs"}};

// ---- Radio Timeouts
// ------------------------------------------------------------------------------
constexpr FieldRow TIMEOUT_FIELDS[] = {
    input(4, 38, "CCT Timeout:", 'D', 6, FK, opt::CCT_TIMEOUT, CCT_CHECK, "mobcct.hlp",
          "Enter CCT Time 0 - 127 in .5 sec. increments"),
    input(6, 38, "Indv. Call Timeout:", 'B', 2, FK, opt::ICALL_TIMEOUT, ICALL_TIMEOUT_CHECK,
          "indvtime.hlp", "Enter the Indv. Call Timeout (0,1,10,30 or 60)"),
    input(7, 38, "Indv. Call Entry Mode:", 'D', 4, FK, opt::ICALL_ENTRY_TIMEOUT, ENTRY_MODE_CHECK,
          "ientry.hlp", "Enter Indv. Call Entry Mode Timeout (0-60)"),
    input(9, 38, "Phone Call Entry Mode:", 'D', 4, FK, opt::PHONE_ENTRY_TIMEOUT, ENTRY_MODE_CHECK,
          "pentry.hlp", "Enter Phone Call Entry Mode Timeout (0-60)"),
    input(10, 38, "Queued Timeout:", 'B', 3, FK, opt::QUEUED_TIMEOUT,
          check_range(0, 250, "Valid range is 0 to 250 msecs"), "quetime.hlp",
          "Enter the Queued Timeout (0 to 250 msecs)"),
};

// ---- Radio Data Options
// ------------------------------------------------------------------------------
constexpr FieldRow DATA_FIELDS[] = {
    // Typed or stepped by TAB; data_flags bit 4 set is "Enable ".
    input(4, 22, "Data:", 'C', 7, FIELD_UPPER, opt::DATA_FLAGS, DATA_CHECK, "data.hlp",
          "Press Tab to toggle Enable or Disable", list_bit(ENABLE_DISABLE, 4, true)),
    option_toggle(5, 54, "Stop bits:", 1, 1, opt::OPTIONS_992, "stopbits.hlp", "2/1"),
    option_toggle(6, 22, "Data Host Radio:", 3, 1, opt::DATA_FLAGS, "datahost.hlp", "Yes/No "),
    option_toggle(6, 54, "Bits per char:", 1, 2, opt::OPTIONS_992, "bitchr.hlp", "7/8"),
    option_toggle(7, 22, "Data Only Radio:", 3, 0, opt::DATA_FLAGS, "dataonly.hlp", "Yes/No "),
    {.row = 7,
     .col = 54,
     .label = "Parity:",
     .label_left = true,
     .kind = Kind::choice,
     .width = 4,
     .flags = FK,
     .bind = options(opt::DATA_PORT_PARITY),
     .codec = list_index(PARITY, 3),
     .help = "datapar.hlp",
     .text = TAB_PROMPT_LOWER},
    {.row = 8,
     .col = 54,
     .label = "Baud Rate:",
     .label_left = true,
     .kind = Kind::choice,
     .width = 5,
     .flags = FK,
     .bind = options(opt::DATA_PORT_BAUD),
     .codec = list_index(BAUD_RATES, 5),
     .help = "datebaud.hlp",
     .text = TAB_PROMPT_LOWER},
    option_toggle(10, 22, "PTT TX Data:", 8, 2, opt::DATA_FLAGS, "ptttxdat.hlp",
                  "Disabled/Enabled "),
    option_toggle(11, 22, "PTT RX Data:", 8, 3, opt::DATA_FLAGS, "pttrxdat.hlp",
                  "Disabled/Enabled "),
    option_toggle(13, 22, "BREN:", 3, 1, opt::SCAN_TYPE_FLAGS, "bren.hlp", "On /Off"),
};
// Heads the right-hand fields in rows 5 to 8: stop bits, bits per character, parity and baud rate.
// Its 19 characters fill columns 35 to 53 and end just before those fields begin at 54.
constexpr TextRow DATA_TEXTS[] = {{4, 35, "Port Configuration:"}};

}  // namespace

// The hub's four key pages open 23 screens, seven from each of the first three pages and two from
// the last. The blank entries on the last page keep MORE on F8, so the same key turns every page.
// Secuvox is found under "WJ Opt" on page 2, and timeouts and data options on page 3, while the
// DTMF, power up and supervisory screens open from page 1.
const ScreenTable RADIO_OPTIONS_SCREEN{.title = "Radio Options",
                                       .title_col = title_centred("Radio Options", 0, 79),
                                       .top = 5,
                                       .left = 0,
                                       .bottom = 20,
                                       .right = 79,
                                       .help = "mobile.hlp",
                                       .keys = HUB_KEYS,
                                       .fields = HUB_FIELDS};
// Encrypt mode and the two polarities are bits 0 to 2 of one flag byte. The cue data is a single
// table row repeated across eight columns: it starts at column 10 with a step of 3, giving 10, 13
// and so on to 31, and each field holds two digits from 00 to FF. Changing the step or width also
// moves the place where the heading has to stand. The window spans columns 17 to 62, the same
// edges that centre its title.
const ScreenTable SECUVOX_SCREEN{.title = "Secuvox Options",
                                 .title_col = title_centred("Secuvox Options", 17, 62),
                                 .top = 5,
                                 .left = 17,
                                 .bottom = 20,
                                 .right = 62,
                                 .help = "wj_opt.hlp",
                                 .keys = HELP_BACK,
                                 .fields = SECUVOX_FIELDS,
                                 .texts = SECUVOX_TEXTS};
// The power up flags use all of bits 0 to 7, so no further toggle fits into that byte. The second
// external alarm and the alarm restart are bits 6 and 5 of OPTIONS_979, the tone is bit 5 of
// OPTIONS_981 and the squelch bit 0 of OPTIONS_992. In rows 11 and 12 each lower field belongs to
// the one above it: a state to scan, a level to squelch and a state to the key pad lock. The two
// fields labelled "State:" are thus different bits, 2 and 6. System and group names have separate
// checks.
const ScreenTable POWER_UP_SCREEN{.title = "Power Up Settings",
                                  .title_col = title_centred("Power Up Settings", 0, 79),
                                  .top = 5,
                                  .left = 0,
                                  .bottom = 20,
                                  .right = 79,
                                  .help = "pwr_up.hlp",
                                  .keys = HELP_BACK,
                                  .fields = POWER_UP_FIELDS};
// Declaring an emergency is bit 4 of OPTIONS_980, a byte that also holds auto login and ramp wrap
// from the hub. The other toggles are bits 0 to 5 of the supervisory flags, though not in screen
// order: dropping a group call is bit 2 but comes after bits 3 and 4. The three emergency timeouts
// differ in storage and help but share one check, so a changed limit applies to all of them and
// their prompts have to follow.
const ScreenTable SUPERVISORY_SCREEN{.title = "Supervisory Functions",
                                     .title_col = title_centred("Supervisory Functions", 0, 79),
                                     .top = 5,
                                     .left = 0,
                                     .bottom = 20,
                                     .right = 79,
                                     .help = "super.hlp",
                                     .keys = HELP_BACK,
                                     .fields = SUPERVISORY_FIELDS,
                                     .texts = SUPERVISORY_TEXTS};
// The side tone toggle is bit 0 of OPTIONS_979, which also carries two external alarm bits of the
// power up screen. Code that writes this byte has to preserve the bits it does not own. The window
// is narrower than the hub, from column 10 to 70, and the same two numbers centre the title.
const ScreenTable DTMF_SCREEN{.title = "Dtmf Options",
                              .title_col = title_centred("Dtmf Options", 10, 70),
                              .top = 5,
                              .left = 10,
                              .bottom = 20,
                              .right = 70,
                              .help = "dtmf.hlp",
                              .keys = HELP_BACK,
                              .fields = DTMF_FIELDS,
                              .texts = DTMF_TEXTS};
// There are no fixed texts here, so units appear only in the prompts: half seconds for the CCT
// time, milliseconds for the queued timeout. The individual call timeout takes only the listed
// values 0, 1, 10, 30 and 60 according to its prompt, not a continuous range. The entry mode
// timeouts for individual and phone calls share one check, so their limits change together.
const ScreenTable TIMEOUTS_SCREEN{.title = "Radio Timeouts",
                                  .title_col = title_centred("Radio Timeouts", 10, 69),
                                  .top = 5,
                                  .left = 10,
                                  .bottom = 20,
                                  .right = 69,
                                  .help = "timeout.hlp",
                                  .keys = HELP_BACK,
                                  .fields = TIMEOUT_FIELDS};
// Bits 0 to 4 of the data flags are edited here, and bit 5 of the same byte is the battery alarm
// on the QVR screen. The data field passes true to list_bit, so a set bit 4 reads "Enable ",
// whereas the battery alarm omits it and a set bit reads "Disable". The two PTT toggles name
// "Disabled" first, the reverse of the usual enable text, so their bits have the opposite sense.
// Stop bits and bits per character lie in OPTIONS_992 beside the power up squelch bit.
const ScreenTable DATA_OPTIONS_SCREEN{.title = "Radio Data Options",
                                      .title_col = title_centred("Radio Data Options", 9, 70),
                                      .top = 5,
                                      .left = 9,
                                      .bottom = 20,
                                      .right = 70,
                                      .help = "parm_win.hlp",
                                      .keys = HELP_BACK,
                                      .fields = DATA_FIELDS,
                                      .texts = DATA_TEXTS};

}  // namespace ed
