// The systems section of the printout, for both editions: Brief (one line a system) or
// Full (a block a system with its options, and in the current edition its OPT button
// functions).
#include <string>

#include "print/printout.h"
#include "print/printout_system_lines.h"
#include "print/printout_text.h"
#include "print/printout_v3.h"

namespace {

// Prints each system of a personality through a writer chosen by system type, edition and Brief or
// Full form. The section entry points pass a conventional and a trunked writer to systems_with,
// which walks the systems in order and calls one of them for each. A writer copies the record's
// texts into a SystemTexts, prints the shared line head, which leaves its line open, then adds its
// own columns and advances the listing by the lines it printed. The Brief writers are templates
// over both editions, while Full has separate writers because the 3.0 block has fewer columns and
// no button functions.
constexpr const char* SYSTEM_MODES[] = {"DIS  ", "NIMBR", " WJ  "};
// The first two codes are not key numbers, so a numbered key is stored one higher than printed:
// code 4 shows as 3. Group and channel lines elsewhere subtract one for the same reason.
constexpr const char* WJ_KEYS[] = {"DIS", "DIG", " 1 ", " 2 ", " 3 ", " 4 ", " 5 ", " 6 ", " 7 "};
// The fourth, empty name gives code 3 an entry, because the caller masks the code to two bits.
constexpr const char* POWER_MODES[] = {"LOW ", "HIGH", "AUTO", ""};
// The three button tables number their functions differently, so a code has a meaning only with
// its own table: 6 is Special Calls here, No Data for QVR-2 and Revision for TAVEN. Names are
// found by position, so a new one inserted in the middle would shift the rest.
constexpr const char* OPT_QVR1[] = {"No Function  ", "Scan         ", "2nd Bank     ",
                                    "Private      ", "Talkaround   ", "Hi/Low Power ",
                                    "Special Calls", "No Data      ", "XQP1Scan     ",
                                    "Display Keys ", "Home         "};
constexpr const char* OPT_QVR2[] = {"No Function  ", "Scan         ", "2nd Bank     ",
                                    "Private      ", "Talkaround   ", "Hi/Low Power ",
                                    "No Data      ", "XQP1Scan     ", "Display Keys ",
                                    "Home         ", "Indv Calls   ", "Phone Calls  "};
constexpr const char* OPT_TAVEN[] = {
    "No Function  ", "Private      ", "Talkaround   ", "No Data      ", "Indv Calls   ",
    "Phone Calls  ", "Revision     ", "Ext Alarm    ", "Ext Speaker  ", "PA           ",
    "Sys/Grp Key 1", "Sys/Grp Key 2", "Sys/Grp Key 3", "Sys/Grp Key 4", "Sys/Grp Key 5",
    "XQP1Scan     ", "Display Keys ", "Home         "};

constexpr const char* OPT_BLANK = "             ";
constexpr TextTable SYSTEM_MODE_TABLE{SYSTEM_MODES, "     "};
constexpr TextTable WJ_KEY_TABLE{WJ_KEYS, "   "};
constexpr TextTable POWER_MODE_TABLE{POWER_MODES, "    "};
constexpr TextTable OPT_QVR1_TABLE{OPT_QVR1, OPT_BLANK};
constexpr TextTable OPT_QVR2_TABLE{OPT_QVR2, OPT_BLANK};
constexpr TextTable OPT_TAVEN_TABLE{OPT_TAVEN, OPT_BLANK};

using system_lines::conv_head;
using system_lines::trunked_head;
const char* off_on(uint8_t flags, int bit) {
  return bit_off_on(flags, bit);
}
const char* on_off(uint8_t flags, int bit) {
  return bit_on_off(flags, bit);
}

// Both editions keep the power level text at the same place.
struct SystemTexts : system_lines::SystemTexts {
  // The strings own copies of the texts, so the pointers handed to format stay valid as long as
  // this object lives.
  template <class Rec>
  explicit SystemTexts(const Rec& s) : system_lines::SystemTexts(s, sys::POWER_LEVEL) {}
};

// Starts with its own line feed and leaves the line open, so the caller ends it and counts the
// line. The names are padded to 13 characters already; %-3s neither pads nor cuts them.
void opt1_texts(Listing& out, const SystemRecord& s) {
  out.format("\n                             %-3s %-3s %-3s",
             table_text(OPT_QVR1_TABLE, get(s, sys::OPT1_QVR1)),
             table_text(OPT_QVR2_TABLE, get(s, sys::OPT1_QVR2)),
             table_text(OPT_TAVEN_TABLE, get(s, sys::OPT1_TAVEN)));
}

// P is settled by the printout argument, which then picks the matching instance when a writer
// template such as brief_conv is passed. A writer for the other edition does not compile.
template <class P>
using SystemWriter = void (*)(PrintoutOf<P>&, int);

template <class P>
int systems_with(PrintoutOf<P>& pr, SystemWriter<P> conv, SystemWriter<P> trunked) {
  const int count = section_count(pr.p, Section::systems);
  // Only the trunked type is tested, so a record of any other type goes to the conventional
  // writer. With no systems nothing is printed and the result is still 1.
  for (int i = 0; i < count; ++i)
    (get(pr.p.systems[size_t(i)], sys::TYPE) == sys::TYPE_TRUNKED ? trunked : conv)(pr, i);
  return 1;
}

template <class P>
void brief_conv(PrintoutOf<P>& pr, int system) {
  const auto& s = pr.p.systems[size_t(system)];
  // The temporary SystemTexts lives until conv_head returns, which is long enough because the head
  // prints at once.
  conv_head(pr.out, s, SystemTexts(s));
  pr.out.text("\n");
  pr.out.advance_lines(1);
}

template <class P>
void brief_trunked(PrintoutOf<P>& pr, int system) {
  const auto& s = pr.p.systems[size_t(system)];
  trunked_head(pr.out, s, SystemTexts(s));
  pr.out.text("\n");
  pr.out.advance_lines(1);
}

// The heads of a 3.0 system's Full block, and E/A, E/D and Pwr, the start of both of its
// value lines.
void full_heads_v3(Listing& out, const char* columns, uint8_t flags) {
  out.text("\n                                            Pwr  Bck  Alt");
  // The caller's column heads must begin with a line feed, since the line before is left open.
  // They are printed as plain text, not as a format.
  out.text(columns);
  out.text("\n                             --------------------------------------");
  // Power comes from flag bit 5 here, where the current edition reads a separate transmit power
  // field. The line stays open for the caller's remaining columns.
  out.format("\n                             %-3s  %-3s  %-3s", off_on(flags, 0), off_on(flags, 1),
             bit_text(flags, 5, "Low", "Hi "));
}

}  // namespace

// Prints one system on its own; the index counts from 0 and is not checked, so it must be below
// the number of systems.
void printout_system_brief_conv(Printout& pr, int system) {
  brief_conv(pr, system);
}
void printout_system_brief_trunked(Printout& pr, int system) {
  brief_trunked(pr, system);
}

// Prints the head, one line of option values and the functions of both OPT buttons. The system
// index is used unchecked, as in the Brief writers.
void printout_system_full_conv(Printout& pr, int system) {
  Listing& out = pr.out;
  const SystemRecord& s = pr.p.systems[size_t(system)];
  const SystemTexts t(s);
  const uint8_t flags = get(s, sys::SYSTEM_FLAGS);
  conv_head(out, s, t);
  out.text("\n                             Pwr  Bck  Alt                 WJ       Ton");
  out.text("\n                             Lev  Lit  Ton  DTMF K83  Mode Key Bank Seq");
  out.text("\n                             -----------------------------------------");
  out.text("\n                           ");
  // The last two columns, DTMF and K83, go through on_off and the two before them through off_on;
  // keep each bit with its helper and its heading.
  out.format("  %-3s  %-3s  %-3s  %-3s  %-3s  ", t.power_level.c_str(), off_on(flags, 2),
             off_on(flags, 3), on_off(flags, 6), on_off(flags, 4));
  out.format("%-3s", table_text(SYSTEM_MODE_TABLE, get(s, sys::VOICE_MODE)));
  out.format("%-3s", table_text(WJ_KEY_TABLE, get(s, sys::WJ_KEY)));
  // Unlike the key, the bank is printed as stored, with 0 meaning disabled. Both branches fill
  // four characters for a one-digit bank, so Seq stays in its column.
  const uint8_t bank = get(s, sys::KEY_BANK);
  if (bank == 0)
    out.text("DIS ");
  else
    out.format("  %d ", bank);
  // The first character of the chosen text is printed with %c; neither text may be empty.
  out.format("   %c", bit_text(get(s, sys::TONE_SEQ_FLAGS), 0, "B", "A")[0]);
  out.text("\n\n             OPT-1 Button:   QVR-1            QVR-2            TAVEN");
  out.text("\n                             ------------------------------------------");
  opt1_texts(out, s);
  out.text("\n             OPT-2 Button:   QVR-2            TAVEN");
  out.text("\n                             ------------------------------------------");
  out.format("\n                             %-3s %-3s",
             table_text(OPT_QVR2_TABLE, get(s, sys::OPT2_QVR2)),
             table_text(OPT_TAVEN_TABLE, get(s, sys::OPT2_TAVEN)));
  out.text("\n\n");
  // Thirteen line feeds have been printed since the head, which has none of its own. A change to
  // the layout above must change this number.
  out.advance_lines(13);
}

void printout_system_full_trunked(Printout& pr, int system) {
  Listing& out = pr.out;
  const SystemRecord& s = pr.p.systems[size_t(system)];
  const SystemTexts t(s);
  const uint8_t flags = get(s, sys::SYSTEM_FLAGS);
  trunked_head(out, s, t);
  out.text("\n                                            Pwr  Bck  Alt       WJ       Ton");
  out.text("\n                             E/A  E/D  Pwr  Lev  Lit  Ton  Mode Key Bank Seq");
  out.text("\n                             -----------------------------------------------");
  // The mask keeps the lookup within the four power names: a stored 6 gives 2, which is AUTO. Code
  // 3 prints four spaces through %-4s.
  out.format("\n                             %-3s  %-3s  %-4s", off_on(flags, 0), off_on(flags, 1),
             table_text(POWER_MODE_TABLE, get(s, sys::TX_POWER) & 3u));
  out.format(" %-3s  %-3s  %-3s ", t.power_level.c_str(), off_on(flags, 2), off_on(flags, 3));
  out.format("%-5s ", table_text(SYSTEM_MODE_TABLE, get(s, sys::VOICE_MODE)));
  out.format("%-3s ", table_text(WJ_KEY_TABLE, get(s, sys::WJ_KEY)));
  const uint8_t bank = get(s, sys::KEY_BANK);
  if (bank == 0)
    out.text(" DIS");
  else
    out.format(" %-3d", bank);
  out.text("   ");
  out.text("\n\n                             QVR-1            QVR-2            TAVEN");
  out.text("\n                             ------------------------------------------");
  opt1_texts(out, s);
  out.text("\n\n");
  // Ten rather than thirteen lines, as a trunked system has no OPT-2 part.
  out.advance_lines(10);
}

int printout_section_systems_brief(Printout& pr) {
  return systems_with(pr, brief_conv, brief_trunked);
}

int printout_section_systems_full(Printout& pr) {
  return systems_with(pr, printout_system_full_conv, printout_system_full_trunked);
}

// Any format other than zero selects Full.
int printout_section_systems(Printout& pr) {
  return pr.format ? printout_section_systems_full(pr) : printout_section_systems_brief(pr);
}

// Has the E/A, E/D and Pwr columns that the current edition prints for trunked systems only, and
// no voice mode, key, bank or button lines.
void printout_system_full_conv_v3(PrintoutV3& pr, int system) {
  Listing& out = pr.out;
  const SystemRecordV3& s = pr.p.systems[size_t(system)];
  const SystemTexts t(s);
  const uint8_t flags = get(s, sys::SYSTEM_FLAGS);
  conv_head(out, s, t);
  full_heads_v3(out, "\n                             E/A  E/D  Pwr  Lev  Lit  Ton  DTMF K83",
                flags);
  // Continues the line that full_heads_v3 left open, so it starts with the two spaces that
  // separate the columns.
  out.format("  %-3s  %-3s  %-3s  %-3s  %-3s", t.power_level.c_str(), off_on(flags, 2),
             off_on(flags, 3), on_off(flags, 6), on_off(flags, 4));
  out.text("\n\n");
  out.advance_lines(6);
}

void printout_system_full_trunked_v3(PrintoutV3& pr, int system) {
  Listing& out = pr.out;
  const SystemRecordV3& s = pr.p.systems[size_t(system)];
  const SystemTexts t(s);
  const uint8_t flags = get(s, sys::SYSTEM_FLAGS);
  trunked_head(out, s, t);
  full_heads_v3(out, "\n                             E/A  E/D  Pwr  Lev  Lit  Ton", flags);
  out.format("  %-3s  %-3s  %-3s", t.power_level.c_str(), off_on(flags, 2), off_on(flags, 3));
  out.text("\n\n");
  // Four line feeds come from full_heads_v3, one of them inside the column heads passed to it, and
  // two from the text above.
  out.advance_lines(6);
}

int printout_section_systems_brief_v3(PrintoutV3& pr) {
  return systems_with(pr, brief_conv, brief_trunked);
}

// In this file the 3.0 edition has no function that picks between Brief and Full; the caller
// chooses one of the two.
int printout_section_systems_full_v3(PrintoutV3& pr) {
  return systems_with(pr, printout_system_full_conv_v3, printout_system_full_trunked_v3);
}
