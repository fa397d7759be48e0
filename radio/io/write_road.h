// The radio half of the write road: the session around the build, the checks that need
// the radio, and the send drivers.
#pragma once
#include <string>

#include "radio/io/build_step.h"
#include "radio/io/qvrio.h"

// Opens the session, reads the radio's facts into run.radio and chooses the image level.
// 0 (the session closed, messages shown) when the radio cannot be written.
int write_road_radio_open(QvrioRun& run, int write_mode, int& level);
void write_road_radio_close(QvrioRun& run);
// 1 when the personality may go into this radio (the switchable-personality check).
int write_road_switchable_ok(const QvrioRun& run, const RoadPaths& paths);
// Runs the send driver of the write mode and the ADI/DSP setting. 1 after a complete send.
int write_road_send(QvrioRun& run, int write_mode, const RoadPaths& paths);
// File-only mode: the key encryption data file and, for Taven, the keypad data file.
void write_road_file_only_extras(QvrioRun& run, const std::string& name);
