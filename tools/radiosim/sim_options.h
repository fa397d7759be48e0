// The radiosim program's command line.
#pragma once
#include <string>
#include <vector>

#include "tools/radiosim/radiosim.h"

struct SimOptions {
  SimProfile profile;
  SimFaults faults;
  std::string state_dir;   // --state
  std::string trace_path;  // --trace
  bool help = false;
};

// Parses the arguments after the program name. "--name value" and "--name=value" are
// both accepted; --profile is applied before every other option wherever it stands.
// The program paces its output only with --pace. 1, or 0 with a message in error.
int sim_options_parse(const std::vector<std::string>& args, SimOptions& out, std::string& error);
const char* sim_options_usage();
