// Sample personalities for demonstrations and end-to-end tests: complete, plausible
// 800 MHz personalities that every radio road can build, send and read back.
#pragma once
#include <memory>

#include "shared/personality/personality.h"
#include "shared/personality/settings.h"

// Two trunked systems and one conventional system, with group sets, a trunked frequency
// set of 800 MHz frequencies, a conventional set of 800 MHz channels, individual and phone
// calls. Band code 20 (806-825 / 851-870 MHz).
std::unique_ptr<Personality> sample_personality(const SettingsRecord& settings,
                                                const char* name = "DEMO");
// A large personality for measurements: twelve trunked systems with a group set of 16
// groups each, a trunked set of 20 frequencies, and a conventional system with 48 channels.
std::unique_ptr<Personality> sample_personality_large(const SettingsRecord& settings,
                                                      const char* name = "BIG");
