// "Scan  Options" (the left half of the screen) and, beside it, "Conventional Scan
// Options" or "Trunked Scan Options" (the right half). F1 "Switch" moves between the two
// sides, F2 "TRKSCN"/"CNVSCN" changes the right side; F10 on either side goes back to
// "Radio Options". The side left stays drawn while the other is edited.
#include "programmer/editor/option_rules.h"
#include "programmer/editor/radio_options_screens.h"
#include "programmer/editor/screen.h"
#include "shared/forms/engine.h"
#include "shared/forms/form.h"
#include "shared/personality/options.h"

namespace ed {

namespace {

// Two alternatives around the slash, each padded to seven characters to fill the toggle's width of
// 7.
constexpr const char* ENABLE = "Enable /Disable";

// The right side the Switch key goes to from the left.
const ScreenTable* g_right = &CONVENTIONAL_SCAN_SCREEN;

// The table now on the screen tells which side the cursor is on. From the left it goes to g_right;
// from either right-hand table it goes back to the left. switch_to only records the target and
// answers F10, so the current field is checked first and a refusal there cancels the move.
int key_switch(KeyContext& ctx) {
  const bool left = &ctx.screen.table() == &SCAN_OPTIONS_SCREEN;
  return ctx.screen.switch_to(left ? *g_right : SCAN_OPTIONS_SCREEN);
}
// g_right is changed before the switch so that a later F1 from the left comes back to the trunked
// side, not to the side shown before.
int key_trunked(KeyContext& ctx) {
  g_right = &TRUNKED_SCAN_SCREEN;
  return ctx.screen.switch_to(*g_right);
}
int key_conventional(KeyContext& ctx) {
  g_right = &CONVENTIONAL_SCAN_SCREEN;
  return ctx.screen.switch_to(*g_right);
}

// HELP and BACK carry no function, because Screen installs handlers for F1 to F8 alone and leaves
// F9 and F10 to the form engine.
constexpr KeyDef HELP{" Help "}, BACK{" Back "}, SWITCH{"Switch", key_switch};
constexpr KeyPage LEFT_KEYS[] = {{{SWITCH, {}, {}, {}, {}, {}, {}, {}, HELP, BACK}}};
constexpr KeyPage CONVENTIONAL_KEYS[] = {
    {{SWITCH, {"TRKSCN", key_trunked}, {}, {}, {}, {}, {}, {}, HELP, BACK}}};
constexpr KeyPage TRUNKED_KEYS[] = {
    {{SWITCH, {"CNVSCN", key_conventional}, {}, {}, {}, {}, {}, {}, HELP, BACK}}};

// Builds a row for a decimal number of seconds. The label ends one column before the field: "Scan
// Hang Time:" has 15 characters, so with the field at column 24 it starts at 24 - 15 - 1 = 8.
constexpr FieldRow seconds(uint8_t row, uint8_t col, const char* label, uint8_t width, F64Field f,
                           Check check, const char* help, const char* prompt) {
  return {.row = row,
          .col = col,
          .label = label,
          .label_left = true,
          .format = 'D',
          .width = width,
          .flags = FK,
          .bind = options(f),
          .check = check,
          .help = help,
          .text = prompt};
}
// A list of three items (the byte holds 0, 1 or 2).
constexpr FieldRow choice(uint8_t row, uint8_t col, const char* label, uint8_t width, U8Field f,
                          const ChoiceList& list, const char* help) {
  return {.row = row,
          .col = col,
          .label = label,
          .label_left = true,
          .kind = Kind::choice,
          .width = width,
          .bind = options(f),
          .codec = list_index(list, 3),
          .help = help,
          .text = TAB_PROMPT};
}

// P1 Always Scan takes bit 2 of SCAN_FLAGS, while the conventional side's toggles take bits 0, 3
// and 1 of the same byte, so a new toggle there needs a bit that neither table uses.
constexpr FieldRow LEFT_FIELDS[] = {
    seconds(4, 24, "Scan Hang Time:", 5, opt::SCAN_HANG_TIME, SCAN_HANG_CHECK, "scnhng.hlp",
            "Enter the Scan Hang Time (0-20)"),
    option_toggle(6, 24, "TX Select:", 8, 3, opt::OPTIONS_980, "txsel.hlp", "Selected/Scanned ",
                  TX_SELECT_CHECK),
    choice(8, 24, "Scan List:", 10, opt::SCAN_LIST, SCAN_LIST, "scnlst.hlp"),
    choice(10, 24, "P1 Programming:", 8, opt::P1_PROGRAMMING, P1_PROGRAMMING, "scnp1prg.hlp"),
    option_toggle(11, 24, "P1 Always Scan:", 3, 2, opt::SCAN_FLAGS, "p1scen.hlp", "Yes/No "),
};

constexpr FieldRow CONVENTIONAL_FIELDS[] = {
    option_toggle(4, 28, "Scan with TL:", 7, 0, opt::SCAN_FLAGS, "scnwtl.hlp", ENABLE),
    option_toggle(6, 28, "Scan After TX:", 7, 3, opt::SCAN_FLAGS, "scntx.hlp", ENABLE),
    option_toggle(9, 28, "Selected Channel:", 3, 1, opt::SCAN_FLAGS, "scnsel.hlp", "Yes/No "),
};
// Heads the "Selected Channel:" toggle on the row below, whose label starts two columns further
// in, at 28 - 17 - 1 = 10.
constexpr TextRow CONVENTIONAL_TEXTS[] = {{8, 8, "Always Scan:"}};

// Four characters hold every half second up to 25.5 ("12.5").
constexpr FieldRow TRUNKED_FIELDS[] = {
    seconds(5, 26, "TX Data Lockout:", 4, opt::TX_DATA_LOCKOUT, DATA_LOCKOUT_CHECK, "txdata.hlp",
            "Enter the TX Data Lockout"),
    seconds(7, 26, "RX Data Lockout:", 4, opt::RX_DATA_LOCKOUT, DATA_LOCKOUT_CHECK, "rxdata.hlp",
            "Enter the RX Data Lockout"),
};

}  // namespace

// Ends at column 38 and the right side starts at 39, over the same rows 5 to 20, so neither half
// draws over the other.
const ScreenTable SCAN_OPTIONS_SCREEN{.title = "Scan  Options",
                                      .title_col = title_centred("Scan  Options", 0, 38),
                                      .top = 5,
                                      .left = 0,
                                      .bottom = 20,
                                      .right = 38,
                                      .help = "scan.hlp",
                                      .keys = LEFT_KEYS,
                                      .fields = LEFT_FIELDS};
const ScreenTable CONVENTIONAL_SCAN_SCREEN{
    .title = "Conventional Scan Options",
    .title_col = title_centred("Conventional Scan Options", 39, 79),
    .top = 5,
    .left = 39,
    .bottom = 20,
    .right = 79,
    .help = "cnvscan.hlp",
    .keys = CONVENTIONAL_KEYS,
    .fields = CONVENTIONAL_FIELDS,
    .texts = CONVENTIONAL_TEXTS};
// Must keep the rectangle of CONVENTIONAL_SCAN_SCREEN, since F2 draws one in place of the other.
const ScreenTable TRUNKED_SCAN_SCREEN{.title = "Trunked Scan Options",
                                      .title_col = title_centred("Trunked Scan Options", 39, 79),
                                      .top = 5,
                                      .left = 39,
                                      .bottom = 20,
                                      .right = 79,
                                      .help = "trkscan.hlp",
                                      .keys = TRUNKED_KEYS,
                                      .fields = TRUNKED_FIELDS};

int scan_options_run(Personality& p) {
  // g_right outlives the screen, so it is reset here; otherwise a visit that ended on the trunked
  // side would open the next one with that side too.
  g_right = &CONVENTIONAL_SCAN_SCREEN;
  {
    // The right side drawn first, so that both halves show from the start.
    Screen right(*g_right, p);
    // This screen is drawn but never run, so it takes no keys and does not become the active
    // screen. If its form can't be opened, the left side still runs.
    if (form_open(&right.form())) {
      // Comes after form_open because fill draws only into an open window.
      right.fill();
      form_close(&right.form());
    }
  }
  return run_screen(SCAN_OPTIONS_SCREEN, p);
}

}  // namespace ed
