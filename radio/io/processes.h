// The processes QVRIO dispatches to, each in its own module.
#pragma once
#include <string>

// The write road: write mode 0 keeps the radio's code (/WSC), 1 writes radio code from
// the settings first (/WNC). 1 after a complete write.
int radio_write_flow(const std::string& name, int write_mode);
// The read road (/R). 1 after a complete read.
int radio_read_flow(const std::string& name);
// Image files to a personality file (/RHEX).
int image_files_to_personality(const std::string& image_name, const std::string& name);
// Reads the radio's code into a code file (/RC).
int radio_code_read_process();
