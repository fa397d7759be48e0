// The TAB pickers of the second Program Radio form: each steps its settings name field
// to the next radio code, ADI/DSP code or keypad file of its directory, wrapping around,
// and redraws the form. Each returns 0 (the cursor stays in the field).
#pragma once

int radio_code_file_next();
int adi_code_file_next();
int keypad_file_next();
