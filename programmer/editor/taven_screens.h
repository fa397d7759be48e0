// The options of the Taven radio: "TAVEN Only Radio Options" and the screens its keys open
// ("Siren and Lights", "TAVEN Speaker & Alarm Options", "TAVEN Network Configuration" with
// its "TAVEN Master Radio Configuration"; "System / Group  Keys" is among the key screens).
#pragma once
#include "programmer/editor/screen_table.h"
#include "shared/personality/options.h"

namespace ed {

extern const ScreenTable TAVEN_OPTIONS_SCREEN;
extern const ScreenTable SIREN_SCREEN;
extern const ScreenTable TAVEN_SPEAKER_ALARM_SCREEN;
extern const ScreenTable TAVEN_NETWORK_SCREEN;
extern const ScreenTable TAVEN_MASTER_SCREEN;

// The rules of the outputs together (the speaker and alarm screen's Back): 1 when they
// hold, else 0 after the message of the first one broken.
int taven_outputs_check(const RadioOptionsBlock& o);

}  // namespace ed
