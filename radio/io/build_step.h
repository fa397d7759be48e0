// The image build as QVRIO runs it: the codec context made from the run's options and the
// radio facts, and the paths of the personality and its image files.
#pragma once
#include <string>

#include "radio/codec/image/image_build.h"
#include "radio/io/qvrio.h"

struct RoadPaths {
  std::string personality;  // personality_dir\NAME.personality_ext
  std::string eeprom;       // personality_dir\NAME.EE
  std::string flash;        // personality_dir\NAME.FL
};

RoadPaths road_paths(const QvrioRun& run, const std::string& name);

// A codec context for a build at `level` with the run's options and radio facts; messages
// go through radio_io_message.
CodecContext codec_context_for_run(const QvrioRun& run, int level);

// When a keypad file is chosen and no control unit is, the keypad takes control unit A
// (in memory only).
void control_unit_default(QvrioRun& run);
