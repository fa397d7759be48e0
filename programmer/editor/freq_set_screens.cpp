// The frequency set screens: "Trunked Frequency Set" (25 frequencies three to a row) with
// "Trunked Set Options", and the two pages of "Conventional Frequency Set" with
// "Conventional Set Options".
#include <string>

#include "programmer/editor/screen_registry.h"
#include "programmer/editor/set_screens.h"
#include "programmer/utility_support.h"
#include "shared/forms/messages.h"
#include "shared/personality/lookups.h"

namespace ed {

namespace {

constexpr const char* YES_NO_PROMPT = "Press TAB to select Yes or No";
constexpr int MSG_FREQUENCY_OUT_OF_RANGE = 200, MSG_INVALID_TONELOCK = 207;
// The two priority numbers have to stay different: priority_channel_rule takes its check's code
// both as the message to show and as the sign of which field it is checking.
constexpr int MSG_PRIORITY1_CHANNEL = 204, MSG_PRIORITY2_CHANNEL = 205, DETAIL_IN_SET = 111;

// ---- check routines ---------------------------------------------------------------------------
// A frequency inside the personality's band split (the transmit or the receive limits);
// blank is no frequency.
bool in_band(CheckContext& ctx, F64Field low, F64Field high) {
  double v = 0;
  const PersonalityHeader& h = ctx.personality().header;
  const double lo = get(h, low), hi = get(h, high);
  // The && false turns the call into a refusal whatever it returns; text that is no number gets
  // the same message as a number out of range.
  if (!text_number(ctx.text, v)) return editor_message_show(MSG_FREQUENCY_OUT_OF_RANGE, 0) && false;
  // Zero passes as no frequency, and a split with both limits at 0 sets no limit. Both ends count
  // as inside: with limits of 806 and 825, 825 passes and 825.0125 is refused.
  if (v == 0 || (lo == 0 && hi == 0) || (v >= lo && v <= hi)) return true;
  editor_message_show(MSG_FREQUENCY_OUT_OF_RANGE, 0);
  return false;
}
bool tx_freq_rule(const Check&, CheckContext& ctx) {
  return in_band(ctx, hdr::BAND_TX_LOW, hdr::BAND_TX_HIGH);
}
bool rx_freq_rule(const Check&, CheckContext& ctx) {
  return in_band(ctx, hdr::BAND_RX_LOW, hdr::BAND_RX_HIGH);
}
constexpr Check TX_FREQ_CHECK{.fn = tx_freq_rule};
constexpr Check RX_FREQ_CHECK{.fn = rx_freq_rule};

// A Tonelock: an analog tone (with a period) of 67.0 to 210.7 Hz, or a digital code of
// digits; blank is none.
bool tonelock_rule(const Check&, CheckContext& ctx) {
  // On blank text find_last_not_of gives npos, and npos + 1 wraps to 0, so t is empty and the next
  // test takes it as no Tonelock.
  const std::string t = ctx.text.substr(0, ctx.text.find_last_not_of(' ') + 1);
  const size_t start = t.find_first_not_of(' ');
  if (start == std::string::npos) return true;
  const std::string code = t.substr(start);
  double v = 0;
  if (!text_number(code, v)) return editor_message_show(MSG_INVALID_TONELOCK, 0) && false;
  // The period decides which kind it is. "131" ends here as a digital code with no range applied;
  // "131.8" goes on as a tone and passes; "250.3" is refused.
  if (code.find('.') == std::string::npos) return true;
  if (v >= 67.0 && v <= 210.7) return true;
  return refuse_with("Error: Valid range for tone", "       Tonelocks is 67.0 Hz to 210.7 Hz.");
}
constexpr Check TONELOCK_CHECK{.fn = tonelock_rule};

// Serves the OS column of the trunked screen and of the second conventional page; both prompts
// repeat the 1-4 in their own text and have to follow a change here.
constexpr Check OS_CHECK = check_range(1, 4, "Valid entry is 1 to 4", nullptr, true);
constexpr Check SITE_CHECK = check_range_code(1, 31, 206, 255, true);

// Bit 0 set means 12.5 kHz. It is masked out alone, so the byte's other bits don't affect the
// answer.
bool narrow(std::span<const uint8_t> channel) {
  return (get(channel, vch::CHANNEL_BANDWIDTH) & 1) != 0;
}

// The voice key of a 12.5 kHz channel stays "DIS".
bool channel_key_rule(const Check&, CheckContext& ctx) {
  // rfind with position 0 is a test for a prefix, so "DIS" followed by padding passes as well. On
  // a wide channel any key passes.
  if (!narrow(ctx.record) || ctx.text.rfind("DIS", 0) == 0) return true;
  return refuse_with("WJ option cannot change from DIS if", "BW option is 12.5 KHz.");
}

// The bandwidth text and its bit; 12.5 kHz turns a voice key off after a yes.
bool channel_bandwidth_rule(const Check&, CheckContext& ctx) {
  // The direction comes from the text just chosen, while narrow() below still reads the bit of the
  // old choice; the bit must therefore be written last.
  const bool to_narrow = ctx.text.find("12.5") != std::string::npos;
  // The question comes up only when a wide channel with a voice key goes narrow. It is asked
  // before anything is written, so a no leaves both the key and the bit as they were. Key value 0
  // is "DIS", the one channel_key_rule accepts on a narrow channel.
  if (to_narrow && !narrow(ctx.record) && get(ctx.record, vch::KEY_SELECT) != 0) {
    if (!utility_ask_yes("Changing to 12.5 KHz will set the WJ option",
                         "to DIS. Press 'Y' to change, 'N' to continue."))
      return false;
    set(ctx.record, vch::KEY_SELECT, uint8_t(0));
  }
  // Only bit 0 moves: 0x06 becomes 0x07 for 12.5 kHz and 0x06 again for the other choice.
  const uint8_t bw = get(ctx.record, vch::CHANNEL_BANDWIDTH);
  set(ctx.record, vch::CHANNEL_BANDWIDTH, uint8_t(to_narrow ? bw | 1 : bw & ~1));
  return true;
}

// A priority channel: a channel of the set, not the other priority channel.
bool priority_channel_rule(const Check& c, CheckContext& ctx) {
  const SetEdit* e = set_edit();
  // Without a set being edited there is nothing to compare with, and an empty text means no
  // priority channel; both pass.
  if (!e || ctx.text.empty()) return true;
  if (conv_channel_index(*e->p, e->set, ctx.text, 0) < 0)
    return editor_message_show(c.code, DETAIL_IN_SET) && false;
  const auto rec = section_record(*e->p, set_section(e->kind), e->set);
  // The check on one priority field looks at the other one's stored value: code 204 picks
  // PRIORITY2_CHANNEL, 205 picks PRIORITY1_CHANNEL.
  const TextField other =
      c.code == MSG_PRIORITY1_CHANNEL ? vset::PRIORITY2_CHANNEL : vset::PRIORITY1_CHANNEL;
  if (get(rec, other) == ctx.text)
    return refuse_with("Priority 1 Channel must be different", "from Priority 2 Channel");
  return true;
}

// ---- key actions -----------------------------------------------------------------------------
int key_trunked_options(KeyContext& ctx) {
  // The options box takes columns 17 to 62 of the same rows as the set screen, so the set screen
  // is filled again once run_screen returns.
  run_screen(TRUNKED_OPTIONS_SCREEN, ctx.screen.personality());
  ctx.screen.fill();
  return 0;
}
int key_conventional_options(KeyContext& ctx) {
  run_screen(CONVENTIONAL_OPTIONS_SCREEN, ctx.screen.personality());
  ctx.screen.fill();
  return 0;
}
// One action serves both pages, since they share CONVENTIONAL_KEYS. The page is told by the
// address of its table, so this works only while the screen refers to the named table and not to a
// copy.
int key_switch(KeyContext& ctx) {
  return ctx.screen.switch_to(&ctx.screen.table() == &CONVENTIONAL_SET1_SCREEN
                                  ? CONVENTIONAL_SET2_SCREEN
                                  : CONVENTIONAL_SET1_SCREEN);
}

constexpr KeyDef HELP{" Help "}, BACK{" Back "};
constexpr KeyDef STORE{"Store ", key_set_store}, BAND{" Band ", nullptr, ScreenId::band_split_info};
// Entries stand in key order, F1 first, so Store is F5, Help F9 and Back F10. The empty entries
// hold places; dropping one would move the labels and actions after it to other keys.
constexpr KeyPage TRUNKED_KEYS[] = {
    {{{}, {}, {}, {}, STORE, {}, {"Option", key_trunked_options}, BAND, HELP, BACK}}};
constexpr KeyPage CONVENTIONAL_KEYS[] = {{{{"Switch", key_switch},
                                           {},
                                           {"Insert", key_page_insert},
                                           {"Remove", key_page_remove},
                                           STORE,
                                           {},
                                           {"Option", key_conventional_options},
                                           BAND,
                                           HELP,
                                           BACK}}};
constexpr KeyPage HELP_BACK_KEYS[] = {keys_help_back()};

// ---- "Trunked Frequency Set" -------------------------------------------------------------------
// One column group of the frequencies: frequency 3 x (row - 5) + group + 1 in each row.
constexpr FieldRow tx(uint8_t col, uint8_t last, uint8_t group) {
  // With a stride of 3, row 7 of group 1 is slot 1 + 3 x 2 = 7, counted from 0, which is frequency
  // 8. tx, rx and os need the same last and group to show one frequency side by side.
  return {.row = 5,
          .col = col,
          .label = "Tx Freq",
          .format = 'd',
          .width = 8,
          .flags = FK,
          .bind = row(tfrq::TX_FREQ),
          .check = TX_FREQ_CHECK,
          .help = "trkfrqt.hlp",
          .text = "Enter the transmit frequency for this channel",
          .last_row = last,
          .slot_first = group,
          .slot_stride = 3};
}
constexpr FieldRow rx(uint8_t col, uint8_t last, uint8_t group) {
  return {.row = 5,
          .col = col,
          .label = "Rx Freq",
          .format = 'd',
          .width = 8,
          .flags = FK,
          .bind = row(tfrq::RX_FREQ),
          .check = RX_FREQ_CHECK,
          .help = "trkfrqr.hlp",
          .text = "Enter the receive frequency for this channel",
          .last_row = last,
          .slot_first = group,
          .slot_stride = 3};
}
constexpr FieldRow os(uint8_t col, uint8_t last, uint8_t group) {
  return {.row = 5,
          .col = col,
          .label = "OS",
          .format = 'B',
          .width = 1,
          .bind = row(tfrq::OSC_SHIFT),
          .check = OS_CHECK,
          .help = "trkos.hlp",
          .text = "Enter the Oscillator Shift value (1-4)",
          .last_row = last,
          .slot_first = group,
          .slot_stride = 3};
}
// Group 0 runs to row 13 and has nine rows, the other two stop at row 12 and have eight: 9 + 8 + 8
// = 25 frequencies. The groups stand 25 columns apart, the same step number_at uses.
constexpr FieldRow TRUNKED_FIELDS[] = {
    {.row = 2, .col = 33, .kind = Kind::display, .width = 16, .show = set_name_line},
    tx(7, 13, 0),
    rx(16, 13, 0),
    os(25, 13, 0),
    tx(32, 12, 1),
    rx(41, 12, 1),
    os(50, 12, 1),
    tx(57, 12, 2),
    rx(66, 12, 2),
    os(75, 12, 2),
};
// The frequency numbers left of each column group.
constexpr char NUMBERS[] =
    " 1\0 2\0 3\0 4\0 5\0 6\0 7\0 8\0 9\0"
    "10\0"
    "11\0"
    "12\0"
    "13\0"
    "14\0"
    "15\0"
    "16\0"
    "17\0"
    "18\0"
    "19\0"
    "20\0"
    "21\0"
    "22\0"
    "23\0"
    "24\0"
    "25";
// Each number takes three bytes, two characters and a NUL, so entry n starts at 3n. For n = 13
// that is row 9, column 29 and offset 39, "14". In NUMBERS the two-digit entries are separate
// literals because \0 followed by a digit would be read as a longer octal escape; the last one
// ends with the literal's own NUL.
constexpr TextRow number_at(int n) {  // n = 0..24
  return {uint8_t(5 + n / 3), uint8_t(4 + 25 * (n % 3)), &NUMBERS[3 * n]};
}
// Each heading starts at its group's tx column, and its parts lie 0, 9 and 18 further on, over tx,
// rx and os. Moving a column means moving its heading by hand.
constexpr TextRow TRUNKED_TEXTS[] = {
    {4, 7, "Tx Freq  Rx Freq  OS"},
    {4, 32, "Tx Freq  Rx Freq  OS"},
    {4, 57, "Tx Freq  Rx Freq  OS"},
    number_at(0),
    number_at(1),
    number_at(2),
    number_at(3),
    number_at(4),
    number_at(5),
    number_at(6),
    number_at(7),
    number_at(8),
    number_at(9),
    number_at(10),
    number_at(11),
    number_at(12),
    number_at(13),
    number_at(14),
    number_at(15),
    number_at(16),
    number_at(17),
    number_at(18),
    number_at(19),
    number_at(20),
    number_at(21),
    number_at(22),
    number_at(23),
    number_at(24),
};

// These bind through set_field and not row, as each value belongs to the whole set and not to one
// frequency; hence no last_row or slots. The bandwidth choice is bit 0 of its byte, while CC
// Limits stores the index of one of four texts.
constexpr FieldRow TRUNKED_OPTION_FIELDS[] = {
    {.row = 5,
     .col = 25,
     .label = "Default Site ID:",
     .label_left = true,
     .format = 'B',
     .width = 2,
     .flags = FK,
     .bind = set_field(tset::DEFAULT_SITE_ID),
     .check = SITE_CHECK,
     .help = "defid.hlp",
     .text = "Enter the Site ID."},
    {.row = 8,
     .col = 18,
     .label = "CC Limits:",
     .label_left = true,
     .kind = Kind::choice,
     .width = 22,
     .flags = FK,
     .bind = set_field(tset::CC_LIMIT),
     .codec = list_index(CC_LIMITS, 4),
     .help = "cclim.hlp",
     .text = "Press TAB to toggle, F9 for help."},
    {.row = 10,
     .col = 18,
     .label = "Preamp:",
     .label_left = true,
     .kind = Kind::toggle,
     .width = 3,
     .bit = 0,
     .bind = set_field(tset::TRUNKED_SET_FLAGS),
     .help = "tpreamp.hlp",
     .text = "On /Off"},
    {.row = 12,
     .col = 27,
     .label = "Bandwidth Options:",
     .label_left = true,
     .kind = Kind::choice,
     .width = 4,
     .flags = FIELD_UPPER | FIELD_TRIM,
     .bind = set_field(tset::BANDWIDTH_FLAGS),
     .codec = list_bit(BANDWIDTHS, 0),
     .help = "freq_opt.hlp",
     .text = "Press tab to select frequency option."},
};

// ---- "Conventional Frequency Set" -------------------------------------------------------------
// The columns both pages share.
constexpr FieldRow CH_LINE{
    .row = 2, .col = 31, .kind = Kind::display, .width = 16, .show = set_name_line};
// Rows 5 to 12 give eight channels to a screenful. The other columns have to cover the same rows,
// or some channels would lack a value on screen.
constexpr FieldRow CH_NUMBER{.row = 5,
                             .col = 2,
                             .label = "Ch",
                             .kind = Kind::display,
                             .format = 'B',
                             .width = 2,
                             .flags = UTF,
                             .bind = row(vch::NUMBER),
                             .last_row = 12};
constexpr FieldRow CH_NAME{.row = 5,
                           .col = 5,
                           .label = "Name",
                           .width = 8,
                           .flags = UTF,
                           .bind = row(vch::NAME),
                           .help = "chname.hlp",
                           .text = "Enter Channel Name",
                           .last_row = 12};
constexpr FieldRow CH_TX{.row = 5,
                         .col = 14,
                         .label = "TX Freq",
                         .format = 'D',
                         .width = 8,
                         .flags = FK,
                         .bind = row(vch::TX_FREQ),
                         .check = TX_FREQ_CHECK,
                         .help = "cnvtx.hlp",
                         .text = "Enter the Transmit Frequency",
                         .last_row = 12};
constexpr FieldRow CH_RX{.row = 5,
                         .col = 23,
                         .label = "RX Freq",
                         .format = 'D',
                         .width = 8,
                         .flags = FK,
                         .bind = row(vch::RX_FREQ),
                         .check = RX_FREQ_CHECK,
                         .help = "cnvrx.hlp",
                         .text = "Enter the Receive Frequency",
                         .last_row = 12};
// Kept as text and not as a number, because tonelock_rule needs the period to tell an analog tone
// from a digital code: "100.0" is a tone, "100" a code. Five characters hold the highest tone,
// 210.7.
constexpr FieldRow CH_TX_TL{.row = 5,
                            .col = 32,
                            .label = "TX TL",
                            .width = 5,
                            .flags = UTF,
                            .bind = row(vch::TX_TONELOCK),
                            .check = TONELOCK_CHECK,
                            .help = "cnvtxtl.hlp",
                            .text = "Enter the Transmit Tonelock",
                            .last_row = 12};
constexpr FieldRow CH_RX_TL{.row = 5,
                            .col = 38,
                            .label = "RX TL",
                            .width = 5,
                            .flags = UTF,
                            .bind = row(vch::RX_TONELOCK),
                            .check = TONELOCK_CHECK,
                            .help = "cnvrxtl.hlp",
                            .text = "Enter the Receive Tonelock",
                            .last_row = 12};

// A Y/N toggle of a channel flag byte, rows first..last.
constexpr FieldRow flag(uint8_t first, uint8_t last, uint8_t col, const char* label, U8Field byte,
                        uint8_t bit, const char* help) {
  // slot_first follows the first row, so a column can be cut into pieces: a piece starting at row
  // 12 gets slot 7, the eighth channel. With slot 0 there it would show the first channel of the
  // screenful instead.
  return {.row = first,
          .col = col,
          .label = label,
          .kind = Kind::toggle,
          .width = 1,
          .bit = bit,
          .bind = row(byte),
          .help = help,
          .text = "Y/N",
          .last_row = last,
          .slot_first = uint8_t(first - 5)};
}
// Unlike flag, the value takes a whole byte and passes through the YES_NO_CODES list, so it has no
// bit number.
constexpr FieldRow yes_no(uint8_t col, const char* label, U8Field byte, const char* help) {
  return {.row = 5,
          .col = col,
          .label = label,
          .kind = Kind::choice,
          .width = 1,
          .flags = UF,
          .bind = row(byte),
          .codec = list_code(YES_NO_CODES),
          .help = help,
          .text = YES_NO_PROMPT,
          .last_row = 12};
}
constexpr FieldRow address(uint8_t col, const char* label, TextField f, const char* help,
                           const char* prompt) {
  return {.row = 5,
          .col = col,
          .label = label,
          .width = 2,
          .flags = UTF,
          .bind = row(f),
          .help = help,
          .text = prompt,
          .last_row = 12};
}

// The columns with like labels are different bits of CHANNEL_FLAGS_B: the first STE is bit 3, the
// one under the Q* heading bit 4. The key column stores an index into nine selections and runs
// channel_key_rule, which depends on the bandwidth bit set from the other page.
constexpr FieldRow CHANNEL1_FIELDS[] = {
    CH_LINE,
    CH_NUMBER,
    CH_NAME,
    CH_TX,
    CH_RX,
    CH_TX_TL,
    CH_RX_TL,
    flag(5, 12, 45, "STE", vch::CHANNEL_FLAGS_B, 3, "ste.hlp"),
    flag(5, 12, 49, "K83", vch::CHANNEL_FLAGS_A, 6, "k83.hlp"),
    yes_no(53, "Enc", vch::TONE_ENCODE, "encton.hlp"),
    yes_no(56, "Q*", vch::QSTAR_CHOICE, "qstar.hlp"),
    flag(5, 12, 59, "TL", vch::CHANNEL_FLAGS_B, 2, "cnvqstr.hlp"),
    flag(5, 12, 63, "STE", vch::CHANNEL_FLAGS_B, 4, "cnvqsste.hlp"),
    flag(5, 12, 67, "Amp", vch::CHANNEL_FLAGS_B, 5, "cpreamp.hlp"),
    {.row = 5,
     .col = 70,
     .label = "Key",
     .kind = Kind::choice,
     .width = 3,
     .flags = FK,
     .bind = row(vch::KEY_SELECT),
     .codec = list_index(KEY_SELECTIONS, 9),
     .check = {.fn = channel_key_rule},
     .help = "cnvdig.hlp",
     .text = TAB_PROMPT,
     .last_row = 12},
    address(74, "TX", vch::TX_OUTSIDE_ADDRESS, "cnvtxadr.hlp", "Enter the TX Outside Address"),
    address(77, "RX", vch::RX_OUTSIDE_ADDRESS, "cnvrxadr.hlp", "Enter the RX Outside Address"),
};
// Row 3 holds the upper half of the two-line headings, which is what tells the two STE columns
// apart. Several headings start a column left of their field, such as STE at 44 over the flag at
// 45.
constexpr TextRow CHANNEL1_TEXTS[] = {
    {3, 52, "Ton"},
    {3, 59, "Q*"},
    {3, 63, "Q*"},
    {3, 66, "Pre"},
    {3, 71, "WJ  OA"},
    {4, 2, "Ch Name"},
    {4, 14, "TX Freq  RX Freq"},
    {4, 32, "TX TL RX TL"},
    {4, 44, "STE"},
    {4, 48, "K83"},
    {4, 52, "Enc"},
    {4, 56, "Q*"},
    {4, 59, "TL"},
    {4, 62, "STE"},
    {4, 66, "Amp"},
    {4, 70, "Key"},
    {4, 74, "TX"},
    {4, 77, "RX"},
};

// Scn, Lt and the first Pwr are entered in pieces by row; together the pieces must cover rows 5 to
// 12 once each, with the same byte and bit. The first Pwr is bit 3 of CHANNEL_FLAGS_A and the
// second bit 5. Opt is bound to the stored text, and its check keeps the bandwidth bit, which
// narrow() reads, in step.
constexpr FieldRow CHANNEL2_FIELDS[] = {
    CH_LINE,
    CH_NUMBER,
    CH_NAME,
    CH_TX,
    CH_RX,
    CH_TX_TL,
    CH_RX_TL,
    {.row = 5,
     .col = 44,
     .label = "OS",
     .format = 'B',
     .width = 1,
     .bind = row(vch::OSC_SHIFT),
     .check = OS_CHECK,
     .help = "cnvos.hlp",
     .text = "Enter the Oscillator Shift value (1-4)",
     .last_row = 12},
    flag(5, 12, 48, "CCT", vch::CHANNEL_FLAGS_B, 0, "ccten.hlp"),
    flag(5, 5, 52, "Scn", vch::CHANNEL_FLAGS_A, 7, "cnvscn.hlp"),
    flag(12, 12, 52, "Scn", vch::CHANNEL_FLAGS_A, 7, "cnvscn.hlp"),
    flag(5, 5, 56, "Lt", vch::CHANNEL_FLAGS_B, 1, "bcklit.hlp"),
    flag(12, 12, 56, "Lt", vch::CHANNEL_FLAGS_B, 1, "bcklit.hlp"),
    flag(5, 12, 59, "Ton", vch::CHANNEL_FLAGS_A, 2, "alrton.hlp"),
    flag(5, 5, 63, "Pwr", vch::CHANNEL_FLAGS_A, 3, "cnvpwr.hlp"),
    flag(5, 12, 67, "Pwr", vch::CHANNEL_FLAGS_A, 5, "fixpwr.hlp"),
    flag(5, 12, 71, "Bsy", vch::CHANNEL_FLAGS_A, 4, "txbusy.hlp"),
    {.row = 5,
     .col = 74,
     .label = "Opt",
     .kind = Kind::choice,
     .width = 4,
     .flags = UF,
     .bind = row(vch::BANDWIDTH_TEXT),
     .codec = {.list = &BANDWIDTHS},
     .check = {.fn = channel_bandwidth_rule},
     .help = "freq_opt.hlp",
     .text = "Press tab to change frequency options.",
     .last_row = 12},
    flag(6, 11, 52, "Scn", vch::CHANNEL_FLAGS_A, 7, "cnvscn.hlp"),
    flag(6, 11, 56, "Lt", vch::CHANNEL_FLAGS_B, 1, "bcklit.hlp"),
    flag(6, 12, 63, "Pwr", vch::CHANNEL_FLAGS_A, 3, "txpwr.hlp"),
};
constexpr TextRow CHANNEL2_TEXTS[] = {
    {3, 62, "TX"},          {3, 66, "Fix"},    {3, 70, "TX"},
    {3, 74, "BW"},          {4, 2, "Ch Name"}, {4, 14, "TX Freq  RX Freq"},
    {4, 32, "TX TL RX TL"}, {4, 44, "OS"},     {4, 47, "CCT"},
    {4, 51, "Scn"},         {4, 55, "Lt"},     {4, 58, "Ton"},
    {4, 62, "Pwr"},         {4, 66, "Pwr"},    {4, 70, "Bsy"},
    {4, 74, "Opt"},
};

// One rule serves both fields and knows them by code alone. With the codes swapped, each field
// would be compared with its own stored value.
constexpr Check PRIORITY1_CHECK{.fn = priority_channel_rule, .code = MSG_PRIORITY1_CHANNEL};
constexpr Check PRIORITY2_CHECK{.fn = priority_channel_rule, .code = MSG_PRIORITY2_CHANNEL};
// Width and flags match CH_NAME, so a name typed here takes the same form as the channel name that
// priority_channel_rule looks for.
constexpr FieldRow CONVENTIONAL_OPTION_FIELDS[] = {
    {.row = 5,
     .col = 29,
     .label = "Priority Channel 1: ",
     .label_left = true,
     .width = 8,
     .flags = UTF,
     .bind = set_field(vset::PRIORITY1_CHANNEL),
     .check = PRIORITY1_CHECK,
     .help = "cvnpri1.hlp",
     .text = "Enter the Priority 1 Channel "},
    {.row = 7,
     .col = 29,
     .label = "Priority Channel 2: ",
     .label_left = true,
     .width = 8,
     .flags = UTF,
     .bind = set_field(vset::PRIORITY2_CHANNEL),
     .check = PRIORITY2_CHECK,
     .help = "cvnpri2.hlp",
     .text = "Enter the Priority 2 Channel"},
};

constexpr const char* FREQUENCY = "Frequency";

}  // namespace

const ScreenTable TRUNKED_SET_SCREEN{.title = "Trunked Frequency Set",
                                     .title_col = 29,
                                     .top = 5,
                                     .left = 0,
                                     .bottom = 20,
                                     .right = 79,
                                     .help = "trkset.hlp",
                                     .keys = TRUNKED_KEYS,
                                     .fields = TRUNKED_FIELDS,
                                     .texts = TRUNKED_TEXTS,
                                     .page = &TRUNKED_FREQUENCY_PAGE,
                                     .context = FREQUENCY};
// Field rows and columns count from the box's corner: title_col 13 centres the 19 characters of
// the title in the 46 columns from 17 to 62. No page is given, as the fields show one set and no
// list.
const ScreenTable TRUNKED_OPTIONS_SCREEN{.title = "Trunked Set Options",
                                         .title_col = 13,
                                         .top = 5,
                                         .left = 17,
                                         .bottom = 20,
                                         .right = 62,
                                         .help = "trkopt.hlp",
                                         .keys = HELP_BACK_KEYS,
                                         .fields = TRUNKED_OPTION_FIELDS,
                                         .context = FREQUENCY};
const ScreenTable CONVENTIONAL_SET1_SCREEN{.title = "Conventional Frequency Set",
                                           .title_col = 27,
                                           .top = 5,
                                           .left = 0,
                                           .bottom = 20,
                                           .right = 79,
                                           .help = "cnvset.hlp",
                                           .keys = CONVENTIONAL_KEYS,
                                           .fields = CHANNEL1_FIELDS,
                                           .texts = CHANNEL1_TEXTS,
                                           .page = &CHANNEL_PAGE,
                                           .context = FREQUENCY};
// Differs from the first page in fields and texts alone. The shared CHANNEL_PAGE and keys let
// Switch, Insert and Remove work alike from either page.
const ScreenTable CONVENTIONAL_SET2_SCREEN{.title = "Conventional Frequency Set",
                                           .title_col = 27,
                                           .top = 5,
                                           .left = 0,
                                           .bottom = 20,
                                           .right = 79,
                                           .help = "cnvset.hlp",
                                           .keys = CONVENTIONAL_KEYS,
                                           .fields = CHANNEL2_FIELDS,
                                           .texts = CHANNEL2_TEXTS,
                                           .page = &CHANNEL_PAGE,
                                           .context = FREQUENCY};
const ScreenTable CONVENTIONAL_OPTIONS_SCREEN{.title = "Conventional Set Options",
                                              .title_col = 10,
                                              .top = 5,
                                              .left = 17,
                                              .bottom = 20,
                                              .right = 62,
                                              .help = "cnv_opt.hlp",
                                              .keys = HELP_BACK_KEYS,
                                              .fields = CONVENTIONAL_OPTION_FIELDS,
                                              .context = FREQUENCY};

}  // namespace ed
