#include "programmer/options.h"

#include <strings.h>

#include <cstring>
#include <iterator>

namespace {

enum OptionId {
  ND,
  SPK4471,
  SW,
  SP,
  MONO,
  QVR1,
  TAVEN,
  QVR2,
  QVRS,
  KOLIB,
  NCE,
  NQZ,
  DTRC,
  D,
  RSD,
  NJ,
  HW1,
  HW2,
  SC,
  SK,
  U
};

struct OptionWord {
  const char* word;
  OptionId id;
};

// In matching order: a longer word that starts like a shorter one comes first.
constexpr OptionWord OPTION_WORDS[] = {
    {"/ND", ND},     {"/SPK4471", SPK4471}, {"/SW", SW},     {"/SP", SP},     {"/MONO", MONO},
    {"/QVR1", QVR1}, {"/TAVEN", TAVEN},     {"/QVR2", QVR2}, {"/QVRS", QVRS}, {"/KOLIB", KOLIB},
    {"/NCE", NCE},   {"/NQZ", NQZ},         {"/DTRC", DTRC}, {"/D", D},       {"/RSD", RSD},
    {"/NJ", NJ},     {"/HW1", HW1},         {"/HW2", HW2},   {"/SC", SC},     {"/SK", SK},
    {"/U", U},
};

const OptionWord* option_match(const char* arg) {
  for (const OptionWord& w : OPTION_WORDS)
    if (strncasecmp(arg, w.word, std::strlen(w.word)) == 0) return &w;
  return nullptr;
}

// The value of a name option: the next argument cut to 8 characters; false when it
// contains a '.', a backslash or a drive colon (the names become parts of DOS paths, so
// only bare base names are taken; '/' is refused by the DOS file layer itself, and a
// value such as "/ND" must still be taken, as the option word it also is).
bool option_value(const char* next, std::string& out) {
  out = std::string(next).substr(0, 8);
  return out.find_first_of(".\\:") == std::string::npos;
}

constexpr const char* NO_EXTENSION = "Filename can not include '.' or extension.";

}  // namespace

int programmer_options_parse(int argc, const char* const* argv, ProgrammerOptions& o,
                             MessageSink sink) {
  for (int i = 1; i < argc; ++i) {
    const OptionWord* w = option_match(argv[i]);
    if (w == nullptr) continue;
    const bool has_value = i + 1 < argc;
    switch (w->id) {
      case ND:
        o.keep_image_files = 1;
        break;
      case SPK4471:
        o.spk_option = 1;
        break;
      case SW:
        o.sw_option = 1;
        break;
      case SP:
        o.sp_option = 1;
        break;
      case MONO:
        o.screen_mode = 7;
        break;
      case QVR1:
        o.file_only_radio = 1;
        break;
      case TAVEN:
        o.file_only_radio = 3;
        break;
      case QVR2:
        o.file_only_radio = 2;
        break;
      case QVRS:
        o.file_only_radio = 4;
        break;
      case KOLIB:
        o.file_only_radio = 5;
        break;
      case NCE:
        o.nce_option = 1;
        break;
      case NQZ:
        o.nqz_option = 1;
        break;
      case DTRC:
        o.dtr_on = 1;
        break;
      case D:
        o.refresh_personality_dir = 1;
        break;
      case RSD:
        o.rsd_filter = 1;
        break;
      case NJ:
        o.jump_to_code = 0;
        break;
      case HW1:
        o.rom6_hardware = 1;
        break;
      case HW2:
        o.rom6_hardware = 2;
        break;
      case SC:
        if (!has_value) break;
        o.special_config = 1;
        if (!option_value(argv[i + 1], o.special_config_name)) {
          sink(MSG_WAIT, "Invalid Filename entered with /SC option.", NO_EXTENSION);
          return 0;
        }
        break;
      case SK:
        if (!has_value) break;
        o.special_keypad_config = 1;
        if (!option_value(argv[i + 1], o.special_keypad_config_name)) {
          sink(MSG_WAIT, "Invalid Filename entered with /SK option.", NO_EXTENSION);
          return 0;
        }
        break;
      case U:
        if (!has_value) break;
        if (!option_value(argv[i + 1], o.settings_name)) {
          sink(MSG_WAIT, "Invalid Filename entered with /U option.", NO_EXTENSION);
          o.settings_name = "OVRLAY";
        }
        break;
    }
  }
  return 1;
}
