// The machine map, MACHINE.CFG in the program directory: what stands in for the PC's
// hardware. Lines:
//   C=/host/dir          a drive letter A..Z and its host directory
//   COM1=/dev/ttyUSB0    a serial port, 1..8
//   LPT1=/dev/usb/lp0    a printer device, or LPT1=|lp -d office (a spool command, run
//                        without a shell with the listing on standard input), LPT1..LPT3
//   PC=AT or PC=XT       the PC class that sets the serial rate ceiling
// Blank lines are ignored, and '#' at the start of a line or after white space starts a
// comment that runs to the end of the line; a bad line is an error naming its line number.
// Only a regular file is read (a FIFO, a device or a directory of that name is an error).
#pragma once
#include <map>
#include <string>

struct MachineMap {
  std::map<char, std::string> drives;  // 'A'..'Z' -> host directory
  std::string com[9];                  // [1..8] -> serial device
  std::string lpt[4];                  // [1..3] -> device, or "|command words"
  bool pc_xt = false;                  // PC=XT
};

// The defaults: C= the home directory ($HOME; the program directory when it is unset or
// not absolute), Z=/ (so every host path stays reachable), COMn=/dev/ttyS(n-1),
// LPT1=/dev/lp0, LPT2=/dev/lp1, LPT3=/dev/lp2, AT. A C= line replaces the home directory;
// Z=/ stays unless a Z= line says otherwise.
MachineMap machine_map_defaults();
// Parses the text of a MACHINE.CFG over the defaults. False with a message naming the
// line number in *error.
bool machine_map_parse(const std::string& text, MachineMap& out, std::string* error);
// Reads <host_dir>/MACHINE.CFG (any letter case) if present; absent gives the defaults.
bool machine_map_load(const std::string& host_dir, MachineMap& out, std::string* error);

// The map in force for this program (the defaults until one is set).
const MachineMap& machine_map();
// Sets the map in force and maps its drives in the DOS file layer.
void machine_map_install(const MachineMap& m);
