// The printout's radio options section (the options common to the radios, the QVR only
// options and the drawings of four radio front panels with the key functions of their
// keys) and the QVR-1 knob options section, whose entries both editions print alike.
//
// The frames of the drawings are box-drawing characters of the PC character set (code
// page 437); the listing holds those bytes, as a printer of the PC character set and the
// listing viewer's screen layer both expect.
#include <iterator>
#include <string>

#include "print/printout.h"
#include "print/printout_text.h"
#include "print/printout_v3.h"

namespace {

constexpr const char* VEHICULAR_CHARGERS[] = {"Clear/Monitor ", "Option Button ", "Scan          ",
                                              "Encrypt/Clear ", "Talkaround    ", "High/Low Power",
                                              "Ramp Up       ", "No Function   "};
constexpr TextTable VEHICULAR_CHARGER_TABLE{VEHICULAR_CHARGERS, "              "};

constexpr const char* FRAME_TOP =
    "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF";
constexpr const char* FRAME_SIDE = "\xB3";
constexpr const char* FRAME_BOTTOM =
    "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9";

// The 27 key-function names of one key map, each bounded by its slot.
struct KeyMap {
  KeyMap(const RadioOptionsBlock& o, const ArrayField<TextField>& map) {
    for (size_t k = 0; k < std::size(slot); ++k) slot[k] = get(o, map.at(k));
  }
  const char* operator[](int k) const { return slot[k].c_str(); }
  std::string slot[opt::KEY_MAP_SLOTS];
};

// "                           %-5s   %-5s   %-5s\n": the three keys of one keypad row.
void keys3(Listing& out, const KeyMap& m, int a, int b, int c) {
  out.format("                           %-5s   %-5s   %-5s\n", m[a], m[b], m[c]);
}

void common_options(Listing& out, const RadioOptionsBlock& o) {
  const uint8_t o980 = get(o, opt::OPTIONS_980);
  const uint8_t o981 = get(o, opt::OPTIONS_981);
  out.text("\n                     ***   Radio Options   ***\n\n");
  out.format("         Auto Login:         %s   Minimum Volume:         %d\n", bit_enable(o980, 0),
             get(o, opt::MIN_VOLUME));
  out.format("         Ramp Wrap:          %s   I-Call Min Ring Volume: ", bit_enable(o980, 1));
  const uint8_t ring = get(o, opt::ICALL_MIN_RING_VOLUME);
  if (ring == 255)
    out.text("OFF\n");
  else
    out.format("%d \n", ring);
  out.format("\n         Access Alert Tone:  %s   Min Alert Tone Volume:  %d\n",
             bit_enable(o981, 1), get(o, opt::MIN_ALERT_VOLUME));
  out.format("         Receive Alert Tone: %s   Max Alert Tone Volume:  %d\n", bit_enable(o981, 2),
             get(o, opt::MAX_ALERT_VOLUME));
  out.format("\n         Minimum LID:        %-5d     Backlight Brightness:   %d\n",
             get(o, opt::MIN_LID), get(o, opt::BACKLIGHT_BRIGHTNESS));
  out.format("         Maximum LID:        %-5d     Dynamic Regroup:        %s\n\n",
             get(o, opt::MAX_LID), bit_enable(get(o, opt::REGROUP_FLAGS), 0));
  out.advance_lines(13);
}

void qvr_options(Listing& out, const RadioOptionsBlock& o) {
  const uint8_t data = get(o, opt::DATA_FLAGS);
  out.text("\n                    ***  QVR Only Radio Options  ***\n");
  out.format("\n                    External MIC Gain:  %s",
             bit_text(get(o, opt::SCAN_FLAGS), 6, "High  ", "Normal"));
  out.format("\n                    Vehicular Charger:  %s",
             table_text(VEHICULAR_CHARGER_TABLE, get(o, opt::VEHICULAR_CHARGER)));
  out.format("\n                    Battery Alarm:      %s",
             bit_text(data, 5, "Disabled", "Enabled"));
  if ((data >> 5) & 1)
    out.text("\n");
  else
    out.format("\n                    Repeat Time:        %d\n", get(o, opt::BATTERY_ALARM_REPEAT));
  out.advance_lines(8);
}

void qvr1_drawing(Listing& out, const KeyMap& a) {
  out.text("\n                    ***     QVR-1 Key Map    ***\n");
  out.format("\n                           %-5s   %-5s   %-5s\n", a[20], a[21], a[19]);
  out.format("                          %s\n", FRAME_TOP);
  out.format("                    %-5s %s                    %s\n", a[15], FRAME_SIDE, FRAME_SIDE);
  out.format("                          %s TX/Bat Bsy/Scn Opt %s\n", FRAME_SIDE, FRAME_SIDE);
  out.format("                    %-5s %s\n\n", a[11], FRAME_BOTTOM);
  out.format("                    %-5s\n\n", a[7]);
  out.advance_lines(11);
}

// The display and the keys around it, as the QVR-II, QVR-Scan and KOLIB drawings share.
void display_panel(Listing& out, const KeyMap& m) {
  out.format("\n                           %-5s   %-5s   %-5s\n", m[20], m[21], m[19]);
  out.format("                          %s\n", FRAME_TOP);
  out.format("                    %-5s %s System Name        %s\n", m[15], FRAME_SIDE, FRAME_SIDE);
  out.format("                          %s Group Name         %s\n", FRAME_SIDE, FRAME_SIDE);
  out.format("                    %-5s %s\n", m[11], FRAME_BOTTOM);
  keys3(out, m, 18, 17, 16);
}

// The ten lines of the QVR-II drawing after its title (the KOLIB drawing repeats them).
void keypad_panel(Listing& out, const KeyMap& b) {
  display_panel(out, b);
  out.format("\n                    %-5s  %-5s   %-5s   %-5s\n", b[7], b[14], b[13], b[12]);
  keys3(out, b, 10, 9, 8);
  keys3(out, b, 6, 5, 4);
  out.format("                           %-5s   %-5s   %-5s\n\n", b[2], b[1], b[0]);
}

void qvr2_drawing(Listing& out, const KeyMap& b) {
  out.text("\n                    ***     QVR-II Key Map    ***\n");
  keypad_panel(out, b);
  out.advance_lines(16);
}

void qvr_scan_drawing(Listing& out, const KeyMap& c) {
  out.text("\n                    ***     QVR-Scan Key Map    ***\n");
  display_panel(out, c);
  out.format("\n                    %-5s  %-5s   %-5s   %-5s\n", c[7], c[6], c[5], c[4]);
  out.advance_lines(11);
}

void kolib_drawing(Listing& out, const KeyMap& b) {
  out.text("\n\n                    ***     KOLIB Key Map    ***\n");
  keypad_panel(out, b);
  out.advance_lines(16);
}

template <class Options>
bool knob_in_use(const Options& o, int e) {
  return !text_empty(o, opt::KNOB_SYSTEM.at(static_cast<size_t>(e)));
}

// One knob entry: in the left column, or beside the entry to its left.
template <class Options>
void knob_entry(Listing& out, const Options& o, int e, bool beside) {
  const auto at = static_cast<size_t>(e);
  const std::string system = get(o, opt::KNOB_SYSTEM.at(at)),
                    group = get(o, opt::KNOB_GROUP.at(at));
  const std::string type = get(o, opt::KNOB_TYPE.at(at)), call = get(o, opt::KNOB_CALL.at(at));
  out.text(beside ? "  " : "   ");
  out.format("%-2u %-8s %-8s  %-4s %-8s", static_cast<unsigned>(e) + 1, system.c_str(),
             group.c_str(), type.c_str(), call.c_str());
}

// The knob table: the column heads, then only the leading entries in use, in two
// columns: the first half down the left, the rest beside them.
template <class Options>
void knob_table(Listing& out, const Options& o) {
  out.text("\n  Sys System   Group    Type  Call     Sys System   Group    Type  Call\n");
  out.rule_line(1, 75);
  out.advance_lines(3);
  int n = 0;
  while (n < opt::KNOB_ENTRIES && knob_in_use(o, n)) ++n;
  const int rows = (n + 1) / 2;
  for (int d = 0; d < rows; ++d) {
    knob_entry(out, o, d, false);
    if (d + rows < n) knob_entry(out, o, d + rows, true);
    out.text("\n");
    out.advance_lines(1);
  }
}

constexpr const char* KNOB_BUTTONS_V3[] = {"Scan               ", "2nd Bank selection ",
                                           "Encryption(Private)", "Talkaround         ",
                                           "Special Calls      ", "Hi/Low Power       "};
constexpr TextTable KNOB_BUTTON_TABLE_V3{KNOB_BUTTONS_V3, "                   "};
constexpr U8Field KNOB_BUTTON_V3{2180};

}  // namespace

int printout_section_radio_options(Printout& pr) {
  const RadioOptionsBlock& o = pr.p.options;
  common_options(pr.out, o);
  qvr_options(pr.out, o);
  const KeyMap a(o, opt::KEY_MAP_A), b(o, opt::KEY_MAP_B), c(o, opt::KEY_MAP_C);
  qvr1_drawing(pr.out, a);
  qvr2_drawing(pr.out, b);
  qvr_scan_drawing(pr.out, c);
  kolib_drawing(pr.out, b);
  return 1;
}

int printout_section_knob_options(Printout& pr) {
  Listing& out = pr.out;
  const RadioOptionsBlock& o = pr.p.options;
  out.advance_lines(4);
  if (!knob_in_use(o, 0)) {
    out.text("\n                   *** No QVR-1 Knob Options defined ***\n");
    out.advance_lines(3);
    return 1;
  }
  out.text("\n\n                    ***  QVR-1 Knob Options  ***\n");
  knob_table(out, o);
  return 1;
}

// The 3.0 section names the option button first and always has its title.
int printout_section_knob_options_v3(PrintoutV3& pr) {
  Listing& out = pr.out;
  const OptionsBlockV3& o = pr.p.options;
  out.text("\n                    ***  QVR-1 Knob Options  ***\n");
  out.format("\n  Option Button: %-20s\n",
             table_text(KNOB_BUTTON_TABLE_V3, get(o, KNOB_BUTTON_V3)));
  out.advance_lines(4);
  if (!knob_in_use(o, 0)) {
    out.text("\n   *** No QVR-1 Knob Options defined ***\n");
    out.advance_lines(3);
    return 1;
  }
  knob_table(out, o);
  return 1;
}
