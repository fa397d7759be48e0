// The program directory (the directory of /proc/self/exe, case kept) and the start-up
// that every program runs before anything else.
#pragma once
#include <string>

// Host path of the program directory (no trailing slash).
std::string program_host_dir();

// Loads MACHINE.CFG from the program directory and installs it, then checks that the
// current directory has a DOS form (inside a mapped drive, at most 80 bytes). On failure
// *error holds a message for the operator (two lines: what is wrong, and the drive line
// that would mend it) and the program should exit with status 1.
bool platform_start(std::string* error);

// The program directory in DOS form; false (with the same kind of two-line message) when
// it is outside every mapped drive or too long.
bool program_dos_dir(std::string& dos, std::string* error = nullptr);
