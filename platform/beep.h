// The speaker: a short beep on the terminal.
#pragma once

void platform_beep();
// How many beeps this process has sounded (for tests).
int platform_beep_count();
