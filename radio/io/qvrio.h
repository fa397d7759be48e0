// QVRIO, the radio I/O program: one process a run between a personality file and a radio
// (or image files). This header holds the state of one run, which every process reads.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "radio/io/options.h"
#include "radio/link/link.h"
#include "shared/personality/settings.h"

// What the run knows of the radio: the presets of the command line, overwritten by what a
// connected radio reports.
struct Personality;

struct RadioFacts {
  int radio_type = 0;        // status block byte 31
  int code_group = 0;        // status byte 26
  int code_type_letter = 0;  // status byte 27
  int code_revision = 0;     // status byte 29
  int rom_generation = 8;    // identity byte 1
  int band_split_code = 0;   // identity byte 6
  int flash_size_code = 4;   // identity byte 8
};

struct QvrioRun {
  CommandLine cl;
  SettingsRecord settings;
  std::string program_dir;  // DOS form
  RadioFacts radio;
  Link link;  // the radio session of the run
  // The personality of a write, read once the images are built (for the checks that
  // need its records).
  std::shared_ptr<Personality> personality;
  // The radio's ADI/DSP directory entry, kept from the last directory read that found one.
  std::array<uint8_t, 12> adi_entry{};
  bool adi_entry_kept = false;
};

// The run in progress (one a process).
QvrioRun& qvrio_run();

// Every message of QVRIO: the direct-video box when messages are shown, else nothing.
// Returns the key for a waiting box (Enter when nothing was shown).
int radio_io_message(int type, std::string_view line1, std::string_view line2 = {});

// The program: 1 after any process that ran and after the usage screen; 0 when no valid
// process was named.
int qvrio_main(const std::vector<std::string>& argv);

int rsize_report(const std::string& name);
int rinfo_report();
void usage_screen();
