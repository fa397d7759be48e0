// The option scan: each word is tried against the option words in table order; a word
// matches an option word when it begins with it, ignoring ASCII letter case.
#include "radio/io/options.h"

#include <cctype>
#include <string_view>

#include "shared/personality/utils.h"

namespace {

enum Action {
  OPT_ND,
  OPT_SPAWN,
  OPT_QVR1,
  OPT_RSD,
  OPT_SPK,
  OPT_SW,
  OPT_SP,
  OPT_HW1,
  OPT_HW2,
  OPT_HW4,
  OPT_NE,
  OPT_NJ,
  OPT_QVR2,
  OPT_QVRS,
  OPT_TAVEN,
  OPT_KOLIB,
  OPT_NCE,
  OPT_NQZ,
  OPT_DTRC,
  OPT_U,
  OPT_WSC,
  OPT_WNC,
  OPT_RINFO,
  OPT_RSIZE,
  OPT_RHEX,
  OPT_RC,
  OPT_R,
  OPT_SC,
  OPT_SK,
  OPT_HELP,
};

struct OptionWord {
  const char* word;
  int values;  // how many following words the option takes
  Action action;
};

// The order matters: the first option word that matches decides ("/SPAWN" before "/SP",
// "/RINFO" before "/R").
constexpr OptionWord OPTION_WORDS[] = {
    {"/ND", 0, OPT_ND},       {"/SPAWN", 0, OPT_SPAWN}, {"/QVR1", 0, OPT_QVR1},
    {"/RSD", 0, OPT_RSD},     {"/SPK4471", 0, OPT_SPK}, {"/SW", 0, OPT_SW},
    {"/SP", 0, OPT_SP},       {"/HW1", 0, OPT_HW1},     {"/HW2", 0, OPT_HW2},
    {"/HW4", 0, OPT_HW4},     {"/NE", 0, OPT_NE},       {"/NJ", 0, OPT_NJ},
    {"/QVR2", 0, OPT_QVR2},   {"/QVRS", 0, OPT_QVRS},   {"/TAVEN", 0, OPT_TAVEN},
    {"/KOLIB", 0, OPT_KOLIB}, {"/NCE", 0, OPT_NCE},     {"/NQZ", 0, OPT_NQZ},
    {"/DTRC", 0, OPT_DTRC},   {"/U", 1, OPT_U},         {"/WSC", 1, OPT_WSC},
    {"/WNC", 1, OPT_WNC},     {"/RINFO", 1, OPT_RINFO}, {"/RSIZE", 1, OPT_RSIZE},
    {"/RHEX", 2, OPT_RHEX},   {"/RC", 0, OPT_RC},       {"/R", 1, OPT_R},
    {"/SC", 1, OPT_SC},       {"/SK", 1, OPT_SK},       {"/?", 0, OPT_HELP},
};

// True when option is a prefix of word, so "/NDX" matches "/ND" but "/SPK" is too short for
// "/SPK4471". The casts keep toupper defined for bytes above 127, which a signed char would pass
// as negative values.
bool word_matches(std::string_view word, std::string_view option) {
  if (word.size() < option.size()) return false;
  for (size_t i = 0; i < option.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(word[i])) !=
        std::toupper(static_cast<unsigned char>(option[i])))
      return false;
  }
  return true;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Presets a radio that is not connected. Image files are kept because they are what such a run
// produces. The ROM generation and flash size are left alone, so they keep their defaults or what
// a /HW word set.
void file_only(CommandLine& cl, int radio, int band_split, int type) {
  cl.options.file_only_radio = radio;
  cl.options.keep_image_files = 1;
  cl.preset.band_split_code = band_split;
  cl.preset.radio_type = type;
}

// Starts at 1 to pass over the program's name. Runs of blanks and blanks at either end give no
// empty words: " /SPAWN /NE /U  OTHER " becomes four words.
std::vector<std::string> split_words(const std::vector<std::string>& argv) {
  std::vector<std::string> words;
  for (size_t i = 1; i < argv.size(); ++i) {
    std::string cur;
    for (char c : argv[i]) {
      if (c == ' ' || c == '\t') {
        if (!cur.empty()) words.push_back(cur);
        cur.clear();
      } else {
        cur.push_back(c);
      }
    }
    // A word that ends with its argument has no blank after it to push it.
    if (!cur.empty()) words.push_back(cur);
  }
  return words;
}

// Applies one matched option; v points at its value words.
void apply(CommandLine& cl, Action a, const std::string* v) {
  RunOptions& o = cl.options;
  switch (a) {
    case OPT_ND:
      o.keep_image_files = 1;
      break;
    case OPT_SPAWN:
      cl.standby = true;
      break;
    case OPT_QVR1:
      file_only(cl, FILE_ONLY_QVR1, 14, 'D');
      break;
    case OPT_RSD:
      o.rsd_filter = 1;
      break;
    case OPT_SPK:
      o.spk_option = 1;
      break;
    case OPT_SW:
      o.sw_option = 1;
      break;
    case OPT_SP:
      o.sp_option = 1;
      break;
    case OPT_HW1:
    case OPT_HW2:
      cl.preset.rom_generation = 6;
      cl.preset.flash_size_code = 2;
      break;
    case OPT_HW4:
      cl.preset.rom_generation = 8;
      cl.preset.flash_size_code = 8;
      break;
    case OPT_NE:
      o.end_messages = 0;
      break;
    case OPT_NJ:
      o.jump_to_code = 0;
      break;
    case OPT_QVR2:
      file_only(cl, FILE_ONLY_QVR2, 14, 'E');
      break;
    case OPT_QVRS:
      file_only(cl, FILE_ONLY_QVRS, 14, 'F');
      break;
    case OPT_TAVEN:
      file_only(cl, FILE_ONLY_TAVEN, 14, 'P');
      break;
    case OPT_KOLIB:
      file_only(cl, FILE_ONLY_KOLIB, 7, 0x60);
      cl.preset.flash_size_code = 8;
      break;
    case OPT_NCE:
      o.nce_option = 1;
      break;
    case OPT_NQZ:
      o.nqz_option = 1;
      break;
    case OPT_DTRC:
      o.dtr_on = 1;
      break;
    case OPT_U:
      // Cut to eight characters before command_line_names_check sees it, so a longer name is
      // shortened, not refused.
      o.settings_name = v[0].substr(0, 8);
      break;
    case OPT_WSC:
      // The process words share one field, so the last one applied decides: "/WSC a /R b" ends as
      // a read into B.
      cl.process = PROCESS_WSC;
      cl.personality_name = v[0];
      break;
    case OPT_WNC:
      cl.process = PROCESS_WNC;
      cl.personality_name = v[0];
      break;
    case OPT_RINFO:
      cl.process = PROCESS_RINFO;
      // Silences radio_io_message; no other option word turns it back on.
      o.messages_shown = 0;
      cl.personality_name = v[0];
      break;
    case OPT_RSIZE:
      cl.process = PROCESS_RSIZE;
      o.messages_shown = 0;
      cl.personality_name = v[0];
      break;
    case OPT_RHEX:
      cl.process = PROCESS_RHEX;
      cl.image_name = v[0];
      // Only the personality name goes to upper case; the image name stays as typed.
      cl.personality_name = upper(v[1]);
      break;
    case OPT_RC:
      cl.process = PROCESS_RC;
      break;
    case OPT_R:
      cl.process = PROCESS_READ;
      cl.personality_name = upper(v[0]);
      break;
    case OPT_SC:
      o.special_config = 1;
      o.special_config_name = v[0].substr(0, 8);
      break;
    case OPT_SK:
      o.special_keypad_config = 1;
      o.special_keypad_config_name = v[0].substr(0, 8);
      break;
    case OPT_HELP:
      cl.usage = true;
      break;
  }
}

}  // namespace

// Starts from the defaults in CommandLine and applies the words from left to right, so a later
// word overrides an earlier one that sets the same field. A word that matches no row changes
// nothing and raises no message.
CommandLine command_line_parse(const std::vector<std::string>& argv) {
  CommandLine cl;
  const std::vector<std::string> words = split_words(argv);
  for (size_t i = 0; i < words.size(); ++i) {
    for (const OptionWord& ow : OPTION_WORDS) {
      if (!word_matches(words[i], ow.word)) continue;
      // An option whose value words are missing is ignored entirely. Value words are not
      // consumed: the scan examines them too.
      if (i + ow.values < words.size()) apply(cl, ow.action, &words[i + 1]);
      // Leaves the table even when the option was ignored, so a bare "/RSIZE" is not tried again
      // as "/R". For "/RHEX images" the test is 0 + 2 < 2, which is false, and the word is
      // dropped.
      break;
    }
    if (cl.usage) break;  // "/?" stops the scan
  }
  return cl;
}

namespace {

// Personality names live in 12-byte fields and the /RHEX image name in a 14-byte one.
int name_check(const std::string& name, size_t max_len) {
  // max_len is one less than the field size: 11 for 12 bytes, 13 for 14. message_box is called
  // directly, so this refusal appears even when /RSIZE has turned messages off.
  if (name.size() > max_len) {
    message_box(MSG_WAIT, "File name invalid, too many chars.");
    return 0;
  }
  return file_base_name_check(name);
}

}  // namespace

// The settings name is checked on every run because it has a default. The /SC and /SK names are
// empty until their flag is set, so they are checked only then.
int command_line_names_check(const CommandLine& cl) {
  const RunOptions& o = cl.options;
  if (!file_base_name_check(o.settings_name)) return 0;
  if (o.special_config && !file_base_name_check(o.special_config_name)) return 0;
  if (o.special_keypad_config && !file_base_name_check(o.special_keypad_config_name)) return 0;
  switch (cl.process) {
    case PROCESS_WSC:
    case PROCESS_WNC:
    case PROCESS_READ:
    case PROCESS_RSIZE:
      return name_check(cl.personality_name, 11);
    case PROCESS_RHEX:
      // The && stops at a bad image name, so the personality name is not checked after it and adds
      // no second message.
      return name_check(cl.image_name, 13) && name_check(cl.personality_name, 11);
    default:
      return 1;
  }
}
