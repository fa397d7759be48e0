// Keypad data until the keypad module is part of the build: a personality that needs it
// is refused, so a radio is never written with part of its data missing.
#include "radio/io/keypad_road.h"

int keypad_data_make(QvrioRun&, const std::string&, const std::string&, const std::string&) {
  return 0;
}
