// The radio options screens through the editor: each screen edits its byte of the radio
// options and the saved personality still builds; the hub's four key pages open every
// screen; what the fields show for stored values; the checks' ranges and messages; the
// rules between fields; the scan options side by side.
#include "programmer/editor/radio_options_screens.h"

#include <functional>
#include <string>
#include <vector>

#include "programmer/editor/editor_testutil.h"
#include "programmer/editor/screen.h"
#include "programmer/editor/screen_registry.h"
#include "programmer/editor/session.h"
#include "shared/personality/upgrade.h"
#include "tools/samples/samples.h"

namespace {

using ed::ScreenTable;

// The form index of a table's field (by its label, or its column heading) and the number
// of Enter presses that bring the cursor there from the first field.
struct FieldAt {
  // Stays -1 when no field matched, which marks the result as unusable as a form index.
  int index = -1;
  // Counts only the editable fields that come before the wanted one, so 0 means the cursor already
  // starts on it.
  int enters = 0;
  // The place on the whole screen, not within the form: the table's top and left are added to the
  // field's row and column, so text_at can read the field straight from a captured screen.
  int screen_row = 0, screen_col = 0, width = 0;
};
// Builds a Screen over a blank throwaway personality just to get the table's form, then walks the
// fields in form order. The instance count drops only on a label match, because the && tests run
// left to right: "CUE Data" with instance 3 passes three matches and returns the fourth.
FieldAt field_at(const ScreenTable& t, const std::string& label, int instance = 0) {
  Personality p;
  ed::Screen s(t, p);
  FieldAt at;
  int editable = 0;
  for (int i = 0; i < s.form().field_count; ++i) {
    const FieldDescriptor& f = s.form().fields[i];
    const ed::FieldRow* r = s.row_of(i);
    if (r && r->label && label == r->label && instance-- == 0) {
      at = {i, editable, t.top + f.row, t.left + f.col, f.width};
      return at;
    }
    // The cursor stops on editable fields only, so a display-only field costs no Enter and must
    // not be counted.
    if (field_is_editable(f)) ++editable;
  }
  // This failure does not stop the test: the caller gets the default result and carries on, with
  // the missing label named in the output.
  ADD_FAILURE() << "no field " << label;
  return at;
}

// Options bytes at which two blocks differ.
std::vector<size_t> differing(const RadioOptionsBlock& a, const RadioOptionsBlock& b) {
  // Gathers every differing offset rather than stopping at the first, so a failing save test can
  // name each byte that changed.
  std::vector<size_t> at;
  for (size_t i = 0; i < a.b.size(); ++i)
    if (a.b[i] != b.b[i]) at.push_back(i);
  return at;
}

// The value of options bytes off.. as the field holds it: 1, 2 or 4 bytes unsigned, 8 an f64.
double value_at(const RadioOptionsBlock& o, size_t off, int bytes) {
  // Any size other than 1, 2 or 4 is read as an f64, a size of 0 included. The check rows that
  // carry 0 are all refusals, and those never get here.
  switch (bytes) {
    case 1:
      return get(o, U8Field{off});
    case 2:
      return get(o, U16Field{off});
    case 4:
      return get(o, U32Field{off});
    default:
      return get(o, F64Field{off});
  }
}

// Tests queue all their keys first and then run a screen, which reads them as it goes. An empty
// fake->keys afterwards shows that the screens took the whole sequence and did not close early.
class RadioOptionsScreens : public EditorTest {
 protected:
  // Starts an editor session named DEMO on the given personality, or on a fresh sample when none
  // is passed. The session takes over ownership of the pointer.
  void begin(std::unique_ptr<Personality> p = nullptr) {
    ed::session_begin(p ? std::move(p) : sample_personality(programmer.settings), "DEMO");
  }
  // Keys that edit the field: Enter to it, then the edit (a text typed over it, or TAB).
  void edit(const FieldAt& at, const char* typed) {
    // The Enter count is taken from the first field, so these must be the first keys a newly
    // opened screen reads. The edit leaves the cursor in the field; the caller queues the Enter or
    // function key that follows.
    for (int i = 0; i < at.enters; ++i) keys({BIOS_ENTER});
    if (typed) {
      keys({BIOS_CTRL_X});
      type(typed);
    } else {
      keys({BIOS_TAB});
    }
  }
};

// ---- edits through the editor, saved, built
// ---------------------------------------------------------
struct SaveCase {
  // Serves both as the trace label and as the text that must have appeared on the screen, so it
  // has to match the screen's title exactly, as with the two spaces in "Scan  Options".
  const char* what;
  std::vector<int> to_screen;  // keys from the hub to the screen
  const ScreenTable* table;    // null: the agency screen (its cursor starts on the count)
  const char* label;
  const char* typed;  // null: TAB
  size_t off;
  // Gives the width to read and also the span allowed to change: offset 1042 with 8 bytes permits
  // differences at 1042 to 1049 only.
  int bytes;
  double expected;
};

// Each case runs a whole editing session on a fresh DEMO file: open, edit one field, back out,
// save. It then reads the file back, checks the one value and that no other options byte moved,
// and builds the personality.
TEST_F(RadioOptionsScreens, EachScreenSavesItsEditedBytesAndThePersonalityStillBuilds) {
  const int F8 = bios_f(8);
  // A null typed text toggles the field with TAB, as for Parity and Scan After TX. The expected
  // number is the whole stored value: Scan After TX expects byte 1084 to be 8, so its other bits
  // must be clear too. The trunked row needs three keys: F6 opens the pair, F1 moves to the right
  // side, F2 changes it to trunked.
  const SaveCase cases[] = {
      {"Radio Options", {}, &ed::RADIO_OPTIONS_SCREEN, "Minimum Volume:", "7", 1060, 1, 7},
      {"Secuvox Options",
       {F8, bios_f(4)},
       &ed::SECUVOX_SCREEN,
       "TX Attack Delay:",
       "2500",
       2216,
       4,
       2500},
      {"Power Up Settings", {bios_f(5)}, &ed::POWER_UP_SCREEN, "Level:", "12", 2448, 1, 12},
      {"Supervisory Functions",
       {bios_f(7)},
       &ed::SUPERVISORY_SCREEN,
       "Key Press Delay:",
       "2.5",
       1018,
       8,
       2.5},
      {"Dtmf Options", {bios_f(4)}, &ed::DTMF_SCREEN, "0-9 Tone Length:", "120", 2184, 2, 120},
      {"Radio Timeouts",
       {F8, F8, bios_f(2)},
       &ed::TIMEOUTS_SCREEN,
       "CCT Timeout:",
       "30.5",
       1042,
       8,
       30.5},
      {"Radio Data Options",
       {F8, F8, bios_f(3)},
       &ed::DATA_OPTIONS_SCREEN,
       "Parity:",
       nullptr,
       1000,
       1,
       1},
      {"Scan  Options",
       {bios_f(6)},
       &ed::SCAN_OPTIONS_SCREEN,
       "Scan Hang Time:",
       "5.5",
       1050,
       8,
       5.5},
      {"Conventional Scan Options",
       {bios_f(6), bios_f(1)},
       &ed::CONVENTIONAL_SCAN_SCREEN,
       "Scan After TX:",
       nullptr,
       1084,
       1,
       8},
      {"Trunked Scan Options",
       {bios_f(6), bios_f(1), bios_f(2)},
       &ed::TRUNKED_SCAN_SCREEN,
       "TX Data Lockout:",
       "12.5",
       2222,
       8,
       12.5},
      {"Agency Partition Data", {F8, F8, bios_f(1)}, nullptr, nullptr, "4", 0, 2, 4},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.what);
    write_sample("DEMO");
    // Read back from the file just written, so the comparison below starts from what saving and
    // loading really give.
    const auto before = read_back("DEMO");
    keys({bios_f(1), bios_f(7)});  // Change/Edit File, then Option
    for (int k : c.to_screen) keys({k});
    if (c.table) {
      edit(field_at(*c.table, c.label), c.typed);
      keys({BIOS_ENTER});
    } else {
      keys({BIOS_CTRL_X});
      type(c.typed);
    }
    // The hub is itself the screen edited in the first case, so that case needs one F10 fewer. An
    // extra one would reach the system list and put the remaining keys out of step.
    if (c.table != &ed::RADIO_OPTIONS_SCREEN)
      keys({bios_f(10)});           // the screen, back to Radio Options
    keys({bios_f(10),               // Radio Options, back to the system list
          bios_f(10), bios_f(1)});  // Back: Save  File, yes
    // The save warns that the agencies differ from the settings' (and saves).
    if (!c.table) keys({BIOS_ENTER});
    // Everything queued above is read inside this call, so the order of the keys has to match the
    // order in which the screens and prompts ask for them.
    EXPECT_EQ(ed::editor_change("DEMO"), 0);
    EXPECT_TRUE(fake->keys.empty());
    EXPECT_TRUE(seen(c.what));

    const auto after = read_back("DEMO");
    EXPECT_EQ(value_at(after->options, c.off, c.bytes), c.expected);
    // Catches an edit that spills into neighbouring options, for example a field written with the
    // wrong width or a flag update that disturbs another byte.
    for (size_t at : differing(before->options, after->options))
      EXPECT_TRUE(at >= c.off && at < c.off + size_t(c.bytes)) << "options +" << at << " changed";

    std::string why;
    EXPECT_TRUE(builds("DEMO", &why)) << why;  // qvrio /QVR2 /WSC DEMO /ND
  }
}

// From Radio Options the agency screen edits the personality's partition, not the
// settings' (which new personalities take).
TEST_F(RadioOptionsScreens, AgencyFromRadioOptionsEditsThePersonality) {
  begin();
  // A copy taken before the edit, compared byte for byte at the end to show that the settings' own
  // partition was not touched.
  const SettingsRecord settings = programmer.settings;
  set(p().options, opt::AGENCY_COUNT, uint16_t(2));
  set(p().options, opt::AGENCY_FLEETS.at(32), uint16_t(77));  // the word the screen does not show
  // Static storage lets the lambda below write to it without a capture.
  static std::string help_file;
  form_help_install([](Window*, const char* file, int) { help_file = file; });
  // F8 twice turns to the third key page and F1 opens the agency screen. Shift-F9 then asks for
  // help, which records the file name, and Ctrl-X clears the agency count ready for typing.
  keys({bios_f(8), bios_f(8), bios_f(1), bios_shift_f(9), BIOS_CTRL_X});
  type("4");
  keys({BIOS_ENTER});  // agency 0
  type("16");
  // The first F10 closes the agency screen and the second closes the hub.
  keys({bios_f(10), bios_f(10)});
  ed::open_screen(ed::ScreenId::radio_options, nullptr);
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_TRUE(seen("Agency Partition Data"));
  EXPECT_EQ(help_file, "agncyper.hlp");
  EXPECT_EQ(get(p().options, opt::AGENCY_COUNT), 4);
  EXPECT_EQ(get(p().options, opt::AGENCY_FLEETS.at(0)), 16);
  // The screen has no field for this word, so it must carry the old value through when it stores
  // the partition. A screen that rebuilt the whole array from its fields would lose the 77.
  EXPECT_EQ(get(p().options, opt::AGENCY_FLEETS.at(32)), 77);
  EXPECT_EQ(programmer.settings.raw, settings.raw);
}

// ---- the hub's key pages
// ------------------------------------------------------------------------------
TEST_F(RadioOptionsScreens, TheFourKeyPagesOpenEveryScreen) {
  // Walks all four key pages in one run, noting for each key which captured screen should show its
  // text, and checks the captures once the run is over.
  begin();
  using ed::ScreenId;
  // Per key page, F1.. in order (none: no key there).
  const std::vector<std::vector<ScreenId>> pages = {
      {ScreenId::portable_options, ScreenId::taven_options, ScreenId::programmable_menus,
       ScreenId::dtmf_options, ScreenId::power_up, ScreenId::scan_options, ScreenId::supervisory},
      {ScreenId::vorn83, ScreenId::system_scan, ScreenId::qzstar, ScreenId::secuvox,
       ScreenId::programmable_phone_calls, ScreenId::programmable_icalls, ScreenId::macros},
      {ScreenId::agency_partition, ScreenId::timeouts, ScreenId::data_options,
       ScreenId::status_message_keys, ScreenId::p1_scan, ScreenId::band_split_info,
       ScreenId::text_window},
      {ScreenId::tone_encode, ScreenId::diagnostics},
  };
  // What a screen that has no title of its own shows.
  auto shown_by = [](ScreenId id) -> std::string {
    if (id == ScreenId::text_window) return "User Defined Text:";
    if (id == ScreenId::macros) return "Macro 1";
    return ed::screen_entry(id).name;
  };
  struct Expect {
    std::string text;
    size_t read;  // the key read at which the screen (or its message) shows
  };
  std::vector<Expect> expected;
  // One screen is captured per key read, so this count is also the index of the next capture. The
  // 23 entries take two reads each and the four F8 presses one each, which makes 50; the closing
  // F10 is the 51st.
  size_t reads = 0;  // key reads so far
  for (size_t page = 0; page < pages.size(); ++page) {
    for (size_t k = 0; k < pages[page].size(); ++k) {
      const ed::ScreenEntry& e = ed::screen_entry(pages[page][k]);
      // An entry with neither a table nor an opener has no screen, so the hub shows a "not
      // available yet" message in its place.
      const bool built = e.table || e.opener;
      // The key at index reads is pressed while the hub is still showing, so the opened screen is
      // first captured one read later. For the third entry of the first page reads is 4 and its
      // text is looked for in capture 5.
      expected.push_back(
          {built ? shown_by(e.id) : std::string(e.name) + " is not available yet", reads + 1});
      // A real screen is left with F10, a message with Enter. Either way it is one key, which
      // keeps the count at two reads per entry.
      keys({bios_f(int(k) + 1), built ? bios_f(10) : BIOS_ENTER});
      reads += 2;
    }
    // Turns to the next key page. After the fourth it comes round to the first, which the last
    // capture confirms.
    keys({bios_f(8)});
    reads += 1;
  }
  keys({bios_f(10)});
  ed::open_screen(ScreenId::radio_options, nullptr);
  EXPECT_TRUE(fake->keys.empty());
  // Stops the test on a mismatch, because the loop below indexes the captures by the predicted
  // read numbers.
  ASSERT_EQ(fake->screens_at_read.size(), reads + 1);
  for (const Expect& x : expected)
    EXPECT_NE(fake->screens_at_read[x.read].find(x.text), std::string::npos) << x.text;
  // The key bar of each page, and F8 from the fourth back to the first.
  for (const char* label : {"PRTBLS", " K83  ", "Agency", "DGNTST"})
    EXPECT_TRUE(seen(label)) << label;
  // The last capture is the hub as it waits for the closing F10, after the fourth F8, so it must
  // show the first page's keys again.
  EXPECT_NE(fake->screens_at_read.back().find("PRTBLS"), std::string::npos);
  EXPECT_TRUE(seen("Radio Options"));
}

// ---- what fields show
// ---------------------------------------------------------------------------------
struct ShowCase {
  const ScreenTable* table;
  const char* label;
  size_t off;  // one options byte set to value first
  uint8_t value;
  // Padded with blanks to the full field width, since the comparison covers the whole field:
  // "Muted  " is as long as "Audible".
  const char* shown;
};

TEST_F(RadioOptionsScreens, FieldsShowTheirStoredValues) {
  const ShowCase cases[] = {
      {&ed::SCAN_OPTIONS_SCREEN, "TX Select:", 980, 8, "Selected"},
      {&ed::SCAN_OPTIONS_SCREEN, "TX Select:", 980, 0, "Scanned "},
      {&ed::DTMF_SCREEN, "Dtmf Side Tone:", 979, 1, "Muted  "},
      {&ed::DTMF_SCREEN, "Dtmf Side Tone:", 979, 0, "Audible"},
      {&ed::DATA_OPTIONS_SCREEN, "Stop bits:", 992, 2, "2"},
      {&ed::DATA_OPTIONS_SCREEN, "Stop bits:", 992, 0, "1"},
      {&ed::DATA_OPTIONS_SCREEN, "Bits per char:", 992, 4, "7"},
      {&ed::DATA_OPTIONS_SCREEN, "Bits per char:", 992, 0, "8"},
      {&ed::DATA_OPTIONS_SCREEN, "Data:", 2303, 0x10, "Enable "},
      {&ed::DATA_OPTIONS_SCREEN, "Data:", 2303, 0x00, "Disable"},
      {&ed::DATA_OPTIONS_SCREEN, "PTT TX Data:", 2303, 0x04, "Disabled"},
      {&ed::DATA_OPTIONS_SCREEN, "Parity:", 1000, 2, "None"},
      {&ed::DATA_OPTIONS_SCREEN, "Parity:", 1000, 3, "    "},  // beyond the list: no text
      {&ed::DATA_OPTIONS_SCREEN, "Baud Rate:", 1001, 4, "9600 "},
      {&ed::SECUVOX_SCREEN, "Encrypt Mode:", 1080, 1, "Autoselect"},
      {&ed::SECUVOX_SCREEN, "Encrypt Mode:", 1080, 0, "Forced On "},
      {&ed::SCAN_OPTIONS_SCREEN, "Scan List:", 1154, 1, "Fixed     "},
      {&ed::SCAN_OPTIONS_SCREEN, "Scan List:", 1154, 7, "          "},
      {&ed::SCAN_OPTIONS_SCREEN, "P1 Programming:", 1155, 2, "Selected"},
      {&ed::RADIO_OPTIONS_SCREEN, "I-Call Min Ring Volume:", 1152, 255, "OFF"},
      {&ed::RADIO_OPTIONS_SCREEN, "I-Call Min Ring Volume:", 1152, 12, "12 "},
      {&ed::POWER_UP_SCREEN, "Ext Alarm Restart:", 979, 0x20, "Enabled "},
      {&ed::POWER_UP_SCREEN, "State:", 982, 0x04, "On "},
  };
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " " + std::to_string(c.value));
    auto p = sample_personality(programmer.settings);
    // Overwrites the whole byte, so any other flags in it become 0. Stop bits and Bits per char
    // share byte 992: value 2 shows 2 stop bits, value 4 shows 7 bits per char, and 0 shows 1 and
    // 8.
    p->options.b[c.off] = c.value;
    // Drops the captures of the previous case so that index 0 below is this case's first screen.
    fake->screens_at_read.clear();
    // F10 is the only key, so the screen is captured once as first drawn and closes with nothing
    // edited.
    keys({bios_f(10)});
    ed::run_screen(*c.table, *p);
    const FieldAt at = field_at(*c.table, c.label);
    EXPECT_EQ(text_at(0, at.screen_row, at.screen_col, at.width), c.shown);
  }
  // A new personality (transmit select default 8) shows "Selected".
  auto fresh = std::make_unique<Personality>();
  personality_new_defaults(*fresh, programmer.settings);
  fake->screens_at_read.clear();
  keys({bios_f(10)});
  ed::run_screen(ed::SCAN_OPTIONS_SCREEN, *fresh);
  const FieldAt tx = field_at(ed::SCAN_OPTIONS_SCREEN, "TX Select:");
  EXPECT_EQ(text_at(0, tx.screen_row, tx.screen_col, tx.width), "Selected");
  // Data lockouts in four characters.
  set(fresh->options, opt::TX_DATA_LOCKOUT, 12.5);
  set(fresh->options, opt::RX_DATA_LOCKOUT, 25.5);
  fake->screens_at_read.clear();
  keys({bios_f(10)});
  ed::run_screen(ed::TRUNKED_SCAN_SCREEN, *fresh);
  const FieldAt txl = field_at(ed::TRUNKED_SCAN_SCREEN, "TX Data Lockout:");
  const FieldAt rxl = field_at(ed::TRUNKED_SCAN_SCREEN, "RX Data Lockout:");
  EXPECT_EQ(text_at(0, txl.screen_row, txl.screen_col, 4), "12.5");
  EXPECT_EQ(text_at(0, rxl.screen_row, rxl.screen_col, 4), "25.5");
}

// ---- checks
// -------------------------------------------------------------------------------------------
struct CheckCase {
  const ScreenTable* table;
  const char* label;
  // Picks among fields that share a label, counted from 0.
  int instance;
  std::function<void(Personality&)> before;  // other options the rule reads
  const char* typed;
  const char* refusal;  // null: accepted
  // The offset, size and stored value are used only when the entry is accepted; a refused row is
  // checked against the whole block.
  size_t off;
  int bytes;
  double stored;  // when accepted
};

// Types one value per case into a field. A refusal must show its message and leave the options
// block as it was; an accepted value must be stored at its offset.
TEST_F(RadioOptionsScreens, ChecksAcceptWhatTheRadioHoldsAndRefuseTheRestWithTheirMessages) {
  const auto none = [](Personality&) {};
  // The two limits depend on each other: with key size 16 the highest bank is 4 instead of 8. Bank
  // 5 is therefore refused under key16, and size 16 is refused under bank6.
  const auto key16 = [](Personality& q) { set(q.options, opt::KEY_SIZE, uint8_t(16)); };
  const auto bank6 = [](Personality& q) { set(q.options, opt::MAX_KEY_BANK, uint8_t(6)); };
  // A power-up group is checked against the chosen system, so the group cases need one set first:
  // ROADS is refused under METRO and FIRE under SIMPLEX.
  const auto metro = [](Personality& q) { set(q.options, opt::POWER_UP_SYSTEM, "METRO"); };
  const auto simplex = [](Personality& q) { set(q.options, opt::POWER_UP_SYSTEM, "SIMPLEX"); };
  // The minimum must stay strictly below the maximum. With 5 and 20 stored, a new minimum of 20 is
  // refused and 19 accepted, and a new maximum of 5 is refused.
  const auto alerts_5_20 = [](Personality& q) {
    set(q.options, opt::MIN_ALERT_VOLUME, uint8_t(5));
    set(q.options, opt::MAX_ALERT_VOLUME, uint8_t(20));
  };
  const ScreenTable* HUB = &ed::RADIO_OPTIONS_SCREEN;
  const ScreenTable* WJ = &ed::SECUVOX_SCREEN;
  const ScreenTable* PWR = &ed::POWER_UP_SCREEN;
  const ScreenTable* SUP = &ed::SUPERVISORY_SCREEN;
  const ScreenTable* TIME = &ed::TIMEOUTS_SCREEN;
  const ScreenTable* DTMF = &ed::DTMF_SCREEN;
  const ScreenTable* SCAN = &ed::SCAN_OPTIONS_SCREEN;
  const ScreenTable* TRK = &ed::TRUNKED_SCAN_SCREEN;
  // Many rows come in pairs on either side of a limit. The timeouts also test the step apart from
  // the range: 12.3 is within 0 to 127 but not a multiple of 0.5, while 127.5 is a multiple but
  // too large.
  const CheckCase cases[] = {
      {HUB, "Minimum Volume:", 0, none, "16", "Valid Range is 0 to 15", 1060, 1, 0},
      {HUB, "Minimum Volume:", 0, none, "15", nullptr, 1060, 1, 15},
      {HUB, "I-Call Min Ring Volume:", 0, none, "off", nullptr, 1152, 1, 255},
      {HUB, "I-Call Min Ring Volume:", 0, none, "32", "Valid range is 0 to 31, or OFF", 1152, 1, 0},
      {HUB, "I-Call Min Ring Volume:", 0, none, "31", nullptr, 1152, 1, 31},
      {HUB, "Min Alert Tone Volume:", 0, alerts_5_20, "32", "Valid Range is 0 to 31", 974, 1, 0},
      {HUB, "Min Alert Tone Volume:", 0, alerts_5_20, "20",
       "Invalid Alert Tone values.  Minimum Alert Tone", 974, 1, 0},
      {HUB, "Min Alert Tone Volume:", 0, alerts_5_20, "19", nullptr, 974, 1, 19},
      {HUB, "Max Alert Tone Volume:", 0, alerts_5_20, "5",
       "must be less than the Maximum Alert Tone.", 975, 1, 0},
      {HUB, "Max Alert Tone Volume:", 0, alerts_5_20, "31", nullptr, 975, 1, 31},
      {HUB, "Minimum LID:", 0, none, "16383", "Valid Range is 0 to 16382", 984, 2, 0},
      {HUB, "Maximum LID:", 0, none, "0", "Invalid LID values.  Minimum LID must", 986, 2, 0},
      {HUB, "Maximum LID:", 0, none, "16382", nullptr, 986, 2, 16382},
      {WJ, "TX Attack Delay:", 0, none, "5001", "Valid range is 0 to 5000 msecs", 2216, 4, 0},
      {WJ, "TX Attack Delay:", 0, none, "5000", nullptr, 2216, 4, 5000},
      {WJ, "CUE Data", 3, none, "G1", "Invalid hex characters entered.", 0, 0, 0},
      {WJ, "MAX Key Bank:", 0, key16, "5", "the MAX Key Bank valid range is 0 to 4. ", 2190, 1, 0},
      {WJ, "MAX Key Bank:", 0, none, "9", "the MAX Key Bank valid range is 0 to 8.", 2190, 1, 0},
      {WJ, "MAX Key Bank:", 0, none, "8", nullptr, 2190, 1, 8},
      {WJ, "Encryption Key Size:", 0, none, "12", "Valid values are 8 and 16", 2191, 1, 0},
      {WJ, "Encryption Key Size:", 0, bank6, "16", "Error: If the Encryption Key Size is 16,", 2191,
       1, 0},
      {WJ, "Encryption Key Size:", 0, none, "16", nullptr, 2191, 1, 16},
      {PWR, "Inverted Contrast:", 0, none, "9", "Valid Range is 1 to 8", 1081, 1, 0},
      {PWR, "Normal Contrast:", 0, none, "0", "Valid Range is 1 to 8", 1082, 1, 0},
      {PWR, "Normal Contrast:", 0, none, "8", nullptr, 1082, 1, 8},
      {PWR, "System:", 0, none, "NOSUCH", "Invalid Power Up System.  Must be a ", 0, 0, 0},
      {PWR, "Group:", 0, none, "FIRE", "       before entering a Power Up GroupChannel", 0, 0, 0},
      {PWR, "Group:", 0, metro, "ROADS", "Power Up Group/Channel is Invalid. Must", 0, 0, 0},
      {PWR, "Group:", 0, simplex, "FIRE", "be a valid Group/Channel in the System ", 0, 0, 0},
      {PWR, "Level:", 0, none, "17", "Valid range is 1 to 16", 2448, 1, 0},
      {PWR, "Level:", 0, none, "16", nullptr, 2448, 1, 16},
      {SUP, "Autokey Timeout:", 0, none, "127.5", "Valid range is 0 to 127 seconds.", 1034, 8, 0},
      {SUP, "Autokey Timeout:", 0, none, "127", nullptr, 1034, 8, 127},
      {SUP, "Autokey Timeout:", 0, none, "1.3", "Valid range is 0 to 127 seconds.", 1034, 8, 0},
      {SUP, "Key Press Delay:", 0, none, "2.5", nullptr, 1018, 8, 2.5},
      {TIME, "CCT Timeout:", 0, none, "12.3", "In half (.5) second increments. ", 1042, 8, 0},
      {TIME, "CCT Timeout:", 0, none, "127.5", "Valid range is 0 to 127 seconds.", 1042, 8, 0},
      {TIME, "CCT Timeout:", 0, none, "0.5", nullptr, 1042, 8, 0.5},
      {TIME, "Indv. Call Timeout:", 0, none, "5", "Valid entry is 0, 1, 10, 30 or 60 seconds", 1059,
       1, 0},
      {TIME, "Indv. Call Timeout:", 0, none, "60", nullptr, 1059, 1, 60},
      {TIME, "Phone Call Entry Mode:", 0, none, "60.5",
       "Valid range is 0 to 60 in increments of .5", 1094, 8, 0},
      {TIME, "Phone Call Entry Mode:", 0, none, "59.5", nullptr, 1094, 8, 59.5},
      {TIME, "Queued Timeout:", 0, none, "251", "Valid range is 0 to 250 msecs", 2220, 1, 0},
      {DTMF, "0-9 Tone Length:", 0, none, "15", "Valid range is 0 to 2550 in 10 msec increments",
       2184, 2, 0},
      {DTMF, "Interdigit Delay:", 0, none, "2560", "Valid range is 0 to 2550 in 10 msec increments",
       1016, 2, 0},
      {DTMF, "Interdigit Delay:", 0, none, "2550", nullptr, 1016, 2, 2550},
      {DTMF, "Dtmf Hang Delay:", 0, none, "125", "Valid range is 0 to 12750 in 50 msec increments",
       2188, 2, 0},
      {DTMF, "Dtmf Attack Delay:", 0, none, "12750", nullptr, 1014, 2, 12750},
      {SCAN, "Scan Hang Time:", 0, none, "20.5",
       "Valid range is 0 to 20 sec. in increments of 500ms", 1050, 8, 0},
      {SCAN, "Scan Hang Time:", 0, none, "0.5", nullptr, 1050, 8, 0.5},
      {TRK, "TX Data Lockout:", 0, none, "0.3", "Valid range is 0 to 25.6 in increments of 0.1",
       2222, 8, 0},
      {TRK, "TX Data Lockout:", 0, none, "25.6", "Valid range is 0 to 25.6 in increments of 0.1",
       2222, 8, 0},
      {TRK, "RX Data Lockout:", 0, none, "25.5", nullptr, 2230, 8, 25.5},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " \"" + c.typed + "\"");
    auto p = sample_personality(programmer.settings);
    // Runs before the copy below is taken, so the options set up for the rule are not counted as a
    // change.
    c.before(*p);
    const RadioOptionsBlock was = p->options;
    const FieldAt at = field_at(*c.table, c.label, c.instance);
    // What the field showed, typed back after a refusal, leaves it unchanged.
    std::string shown;
    {
      // A separate Screen filled from the same personality gives the field's text in the form the
      // field itself shows. It is needed before the run because all keys are queued in advance.
      ed::Screen s(*c.table, *p);
      s.fill();
      shown = s.field_text(at.index);
    }
    fake->screens_at_read.clear();
    edit(at, c.typed);
    // Leaving the field with Enter is what sets off its check.
    keys({BIOS_ENTER});
    if (c.refusal) {
      keys({BIOS_ENTER, BIOS_CTRL_X});  // the message read away; the typed text cleared
      type(shown);
    }
    keys({bios_f(10)});
    ed::run_screen(*c.table, *p);
    EXPECT_TRUE(fake->keys.empty());
    if (c.refusal) {
      EXPECT_TRUE(seen(c.refusal));
      // Compares the entire block, so a refused entry must leave every other option alone as well.
      EXPECT_EQ(p->options.b, was.b);
    } else {
      EXPECT_FALSE(seen("Valid"));
      EXPECT_EQ(value_at(p->options, c.off, c.bytes), c.stored);
    }
  }
}

TEST_F(RadioOptionsScreens, CueDataAndPowerUpNamesAreStoredAsText) {
  auto p = sample_personality(programmer.settings);
  edit(field_at(ed::SECUVOX_SCREEN, "CUE Data", 3), "1f");
  keys({BIOS_ENTER, bios_f(10)});
  ed::run_screen(ed::SECUVOX_SCREEN, *p);
  // Typed as "1f" and stored in capitals. The entry before it must keep its own value, which shows
  // that the right one of the repeated fields was written.
  EXPECT_EQ(get(p->options, opt::CUE_DATA.at(3)), "1F");
  EXPECT_EQ(get(p->options, opt::CUE_DATA.at(2)), "AA");

  // The system has to be entered before the group, because the group is looked up in it.
  const FieldAt system = field_at(ed::POWER_UP_SCREEN, "System:");
  edit(system, "simplex");
  keys({BIOS_ENTER});
  // The Enter after the system name has already moved the cursor one field on, so counting starts
  // at system.enters + 1. If System were at 2 and Group at 4, one more Enter would be needed.
  for (int i = system.enters + 1; i < field_at(ed::POWER_UP_SCREEN, "Group:").enters; ++i)
    keys({BIOS_ENTER});
  type("TAC2");
  keys({BIOS_ENTER, bios_f(10)});
  ed::run_screen(ed::POWER_UP_SCREEN, *p);
  EXPECT_EQ(get(p->options, opt::POWER_UP_SYSTEM), "SIMPLEX");
  EXPECT_EQ(get(p->options, opt::POWER_UP_GROUP), "TAC2");
}

// ---- rules between fields
// -------------------------------------------------------------------------------
TEST_F(RadioOptionsScreens, ScannedTransmitSelectNeedsScanAfterTransmit) {
  for (const bool scan_after_tx : {false, true}) {
    SCOPED_TRACE(scan_after_tx);
    auto p = sample_personality(programmer.settings);
    set(p->options, opt::SCAN_FLAGS, uint8_t(scan_after_tx ? 0x08 : 0));
    fake->screens_at_read.clear();
    edit(field_at(ed::SCAN_OPTIONS_SCREEN, "TX Select:"), nullptr);  // -> "Scanned "
    keys({BIOS_ENTER});
    // The refusal leaves the cursor in the field, so one Enter dismisses the message and TAB
    // switches the value back, after which F10 can close the screen.
    if (!scan_after_tx) keys({BIOS_ENTER, BIOS_TAB});  // refused: back to "Selected"
    keys({bios_f(10)});
    ed::run_screen(ed::SCAN_OPTIONS_SCREEN, *p);
    EXPECT_TRUE(fake->keys.empty());
    EXPECT_EQ(seen("Error: If Scanned is selected for TX SELECT"), !scan_after_tx);
    // Bit 0x08 set means "Selected" and clear means "Scanned", so the accepted change clears it
    // and the refused one leaves it set.
    EXPECT_EQ(get(p->options, opt::OPTIONS_980) & 0x08, scan_after_tx ? 0 : 0x08);
  }
  // A "Scanned" stored already is left as it is.
  auto p = sample_personality(programmer.settings);
  set(p->options, opt::OPTIONS_980, uint8_t(0));
  fake->screens_at_read.clear();
  // Moves on one field and closes without editing, to show that the rule does not object to a
  // stored value nobody changed.
  keys({BIOS_ENTER, bios_f(10)});
  ed::run_screen(ed::SCAN_OPTIONS_SCREEN, *p);
  EXPECT_FALSE(seen("Error: If Scanned"));
}

// Data is the first field of its screen, so the edits need no Enter to reach it. Turning it on
// asks a question first; only a yes, in either case of the letter, switches data on.
TEST_F(RadioOptionsScreens, TurningDataOnAsksAndClearsTheDiagnosticsTestMode) {
  struct Case {
    std::vector<int> edit;  // from the Data field
    const char* typed;
    int answer;  // 0: no question expected
    bool data_on;
  };
  const Case cases[] = {
      {{BIOS_CTRL_X}, "enable", 'N', false},
      {{BIOS_CTRL_X}, "enable", 'y', true},
      {{BIOS_TAB}, "", 'Y', true},  // Disable -> Enable by TAB
      {{BIOS_CTRL_X}, "disable", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    auto p = sample_personality(programmer.settings);
    set(p->options, opt::OPTIONS_5351, uint8_t(0x03));
    fake->screens_at_read.clear();
    for (int k : c.edit) keys({k});
    type(c.typed);
    keys({BIOS_ENTER});
    // Queued only where the question is expected, since a stray answer would be read by the form
    // as an ordinary key.
    if (c.answer) keys({c.answer});
    keys({bios_f(10)});
    ed::run_screen(ed::DATA_OPTIONS_SCREEN, *p);
    EXPECT_TRUE(fake->keys.empty());
    EXPECT_EQ(seen("Enabling data will disable diagnostics."), c.answer != 0);
    EXPECT_EQ(bit_is_set(p->options, opt::DATA_FLAGS, 4), c.data_on);
    // The byte starts as 0x03. A yes clears only the lowest bit and leaves 0x02, so the
    // neighbouring flag survives; a no, or choosing Disable, leaves 0x03.
    EXPECT_EQ(get(p->options, opt::OPTIONS_5351), c.data_on ? 0x02 : 0x03);
  }
  // Any other text is refused.
  auto p = sample_personality(programmer.settings);
  // Types a word that is neither choice, dismisses the message with the second Enter, then clears
  // the field and types a valid word so that F10 can close the screen.
  keys({BIOS_CTRL_X});
  type("ON");
  keys({BIOS_ENTER, BIOS_ENTER, BIOS_CTRL_X});
  type("Disable");
  keys({bios_f(10)});
  ed::run_screen(ed::DATA_OPTIONS_SCREEN, *p);
  EXPECT_TRUE(seen("Press Tab to toggle Enable or Disable"));
  EXPECT_FALSE(bit_is_set(p->options, opt::DATA_FLAGS, 4));
}

// ---- the scan options side by side
// ---------------------------------------------------------------------
TEST_F(RadioOptionsScreens, ScanOptionsSitBesideTheConventionalOrTrunkedScanOptions) {
  auto p = sample_personality(programmer.settings);
  // Each capture shows the screen before its key takes effect, so a change made by one key appears
  // in the next capture: F2 is the second key, and the trunked options first show in capture 2.
  keys({bios_f(1),  // to the right: conventional
        bios_f(2),  // trunked
        bios_f(1),  // to the left
        bios_f(1),  // to the right again: still trunked
        bios_f(2),  // conventional
        bios_f(10)});
  ed::scan_options_run(*p);
  EXPECT_TRUE(fake->keys.empty());
  const std::vector<std::string> right = {"Conventional Scan Options", "Conventional Scan Options",
                                          "Trunked Scan Options",      "Trunked Scan Options",
                                          "Trunked Scan Options",      "Conventional Scan Options"};
  // Must hold before the loop and the checks after it index the captures.
  ASSERT_EQ(fake->screens_at_read.size(), right.size());
  for (size_t n = 0; n < right.size(); ++n) {
    SCOPED_TRACE(n);
    const std::string& s = fake->screens_at_read[n];
    // The two spaces tell the left title apart from the right-hand titles, which contain "Scan
    // Options" with a single space.
    EXPECT_NE(s.find("Scan  Options"), std::string::npos);
    EXPECT_NE(s.find(right[n]), std::string::npos);
  }
  // The key bar of the side with the cursor.
  EXPECT_NE(fake->screens_at_read[2].find("CNVSCN"), std::string::npos);
  // The F2 label names the side it would change to, not the one on view: TRKSCN while the
  // conventional options show, and CNVSCN once the trunked ones do.
  EXPECT_NE(fake->screens_at_read[1].find("TRKSCN"), std::string::npos);
}

}  // namespace
