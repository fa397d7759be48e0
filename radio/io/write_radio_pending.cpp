// The radio half of the write road until the link is wired in.
#include "radio/io/write_road.h"
#include "shared/personality/utils.h"

int write_road_radio_open(QvrioRun&, int, int&) {
  radio_io_message(MSG_WAIT, "Error: This process is not available yet:", "write to a radio");
  return 0;
}
void write_road_radio_close(QvrioRun&) {}
int write_road_switchable_ok(const QvrioRun&, const RoadPaths&) { return 1; }
int write_road_send(QvrioRun&, int, const RoadPaths&) { return 0; }
void write_road_file_only_extras(QvrioRun&, const std::string&) {}
