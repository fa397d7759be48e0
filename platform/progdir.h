// The program directory (the directory of /proc/self/exe, case kept) and the start-up
// that every program runs before anything else.
#pragma once
#include <string>

// Host path of the program directory (no trailing slash).
std::string program_host_dir();

// Loads MACHINE.CFG from the program directory and installs it. On failure *error holds
// a message for the operator and the program should exit with status 1.
bool platform_start(std::string* error);

// The program directory in DOS form; false (with a message) when it is outside every
// mapped drive or too long.
bool program_dos_dir(std::string& dos, std::string* error = nullptr);
