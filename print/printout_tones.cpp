// The last sections of the printout: the radio texts, the tone encode settings and the
// two tone sequences. The tone sections are not counted, and the listing ends with the
// last line of tone sequence B.
#include <iterator>
#include <span>
#include <string>

#include "print/printout.h"
#include "print/printout_text.h"
#include "print/printout_v3.h"

namespace {

constexpr const char* TRIGGER_BLANK = "         ";
// The system-based trigger of the tone encode settings, codes 1 to 6 at 0 to 5 (code 0
// means the tone is chosen by its own trigger).
constexpr const char* SYSTEM_TRIGGERS[] = {"   PTT   ", " ENCODE1 ", " ENCODE2 ",
                                           " HOOKSW  ", "ALTHOOKSW", "  EMER   "};
constexpr TextTable SYSTEM_TRIGGER_TABLE{SYSTEM_TRIGGERS, TRIGGER_BLANK};

// Encoding types 0 (K83) and 1 (generic) store tone frequencies, 2 (5/1) tone numbers.
constexpr uint8_t ENCODING_5_1 = 2;
constexpr U16Field REPEAT_TONE{86};
constexpr const char* ENCODING_TYPES[] = {"K83 Encode", " Generic  ", "5/1 Encode"};
constexpr TextTable ENCODING_TYPE_TABLE{ENCODING_TYPES, "          "};
constexpr const char* K83_TRIGGERS[] = {"   PTT   ", " ENCODE1 ", " ENCODE2 ", " HOOKSW  ",
                                        "ALTHOOKSW"};
constexpr const char* GENERIC_TRIGGERS[] = {"   PTT   ", " ENCODE1 ", " ENCODE2 ",
                                            " HOOKSW  ", "ALTHOOKSW", "  EMER   "};
constexpr const char* FIVE_ONE_TRIGGERS[] = {" ENCODE1 ", " ENCODE2 ", "  EMER   "};
// The trigger texts of each encoding type; a type beyond them has none.
constexpr TextTable ENCODING_TRIGGER_TABLES[] = {{K83_TRIGGERS, TRIGGER_BLANK},
                                                 {GENERIC_TRIGGERS, TRIGGER_BLANK},
                                                 {FIVE_ONE_TRIGGERS, TRIGGER_BLANK}};
static_assert(std::size(ENCODING_TRIGGER_TABLES) == std::size(ENCODING_TYPES));

constexpr int RADIO_TEXTS = 6;
constexpr unsigned SEQUENCE_TONES = 10;

const char* encoding_trigger_text(uint8_t type, uint8_t code) {
  if (type >= std::size(ENCODING_TRIGGER_TABLES)) return TRIGGER_BLANK;
  return table_text(ENCODING_TRIGGER_TABLES[type], code);
}

void tone_sequence(Listing& out, std::span<const uint8_t> seq, const char* letter) {
  const uint8_t type = get(seq, tseq::ENCODING_TYPE);
  out.fresh_page_above(52);
  out.format("\n\n  Tone Sequence %s", letter);
  out.format("\n\n Encoding Type: %-10s", table_text(ENCODING_TYPE_TABLE, type));
  out.format("\n Encoding Trigger: %-9s",
             encoding_trigger_text(type, get(seq, tseq::TRIGGER_CODE)));
  out.format("\n Trigger Polarity: %-7s",
             bit_text(get(seq, tseq::TRIGGER_FLAGS), 6, "Release", "Press"));
  out.format("\n Tones Audible at TX: %-3s",
             bit_text(get(seq, tseq::AUDIBLE_FLAGS), 0, "Yes", "No"));
  out.format("\n Start Delay:\t%-1.2f", double{get(seq, tseq::START_DELAY)});
  out.format("\n End Delay: %-1.2f", double{get(seq, tseq::END_DELAY)});
  out.format("\n Repeat Tone:\t%u", unsigned{get(seq, REPEAT_TONE)});
  out.text("\n\n\tFreq\t\tLength\t\tDelay");
  // A count above the ten stored tones lists the ten.
  unsigned tones = get(seq, tseq::TONE_COUNT);
  if (tones > SEQUENCE_TONES) tones = SEQUENCE_TONES;
  for (unsigned k = 0; k < tones; ++k) {
    const unsigned length = get(seq, tseq::TONE_LENGTH.at(k));
    const int delay = get(seq, tseq::TONE_DELAY.at(k));
    // A type beyond the three is listed with frequencies, as types 0 and 1 are.
    if (type == ENCODING_5_1)
      out.format("\n%u\t  %-4u\t\t%-4u\t\t %d", k, unsigned{get(seq, tseq::TONE_NUMBER.at(k))},
                 length, delay);
    else
      out.format("\n%u\t  %-4.2f\t\t%-4u\t\t %d", k, double{get(seq, tseq::TONE_FREQUENCY.at(k))},
                 length, delay);
  }
}

}  // namespace

namespace {

// Both editions keep the radio texts at the same places.
template <class P>
int radio_text(PrintoutOf<P>& pr) {
  Listing& out = pr.out;
  const auto& o = pr.p.options;
  out.fresh_page_above(52);
  bool any = false;
  for (int i = 0; i < RADIO_TEXTS; ++i) any = any || !text_empty(o, opt::RADIO_TEXT.at(size_t(i)));
  if (!any) return 1;
  out.text("\n\n                             ** Radio Text **\n");
  out.rule_line(17, 60);
  out.advance_lines(4);
  for (int i = 0; i < RADIO_TEXTS; ++i) {
    if (text_empty(o, opt::RADIO_TEXT.at(size_t(i)))) continue;
    const std::string t = get(o, opt::RADIO_TEXT.at(size_t(i)));
    out.format("                       %s\n", t.c_str());
    out.advance_lines(1);
  }
  return 1;
}

}  // namespace

int printout_section_radio_text(Printout& pr) {
  return radio_text(pr);
}
int printout_section_radio_text_v3(PrintoutV3& pr) {
  return radio_text(pr);
}

int printout_section_tone_encode(Printout& pr) {
  Listing& out = pr.out;
  const RadioOptionsBlock& o = pr.p.options;
  out.fresh_page_above(52);
  out.text("\n\n\n***Tone Encode Settings*** \n\n");
  const uint8_t trigger = get(o, opt::TONE_TRIGGER);
  if (trigger == 0) {
    out.format("   Select tone based on: %-7s", "TRIGGER");
    return 1;
  }
  // The polarity of the system-based trigger is kept in the trigger flags byte of
  // sequence A.
  const uint8_t polarity = get(bytes(o, opt::TONE_SEQUENCE_A), tseq::TRIGGER_FLAGS);
  out.format("   Select tone based on: %-7s", "SYSTEM ");
  out.format("\n\n    System based trigger: %-9s", table_text(SYSTEM_TRIGGER_TABLE, trigger - 1u));
  out.format("\n    Trigger Polarity: %-7s", bit_text(polarity, 6, "Release", "Press"));
  return 1;
}

int printout_section_tone_sequence(Printout& pr) {
  pr.out.text("\n\n***Tone Sequence Settings***\n\n");
  tone_sequence(pr.out, bytes(pr.p.options, opt::TONE_SEQUENCE_A), "A");
  tone_sequence(pr.out, bytes(pr.p.options, opt::TONE_SEQUENCE_B), "B");
  return 1;
}
