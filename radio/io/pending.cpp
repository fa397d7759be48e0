// Processes whose roads are not part of this build yet: each says so and fails.
#include "radio/io/processes.h"
#include "radio/io/qvrio.h"
#include "shared/personality/utils.h"

namespace {
int not_available(const char* what) {
  radio_io_message(MSG_WAIT, "Error: This process is not available yet:", what);
  return 0;
}
}  // namespace

int radio_code_read_process() { return not_available("read radio code"); }
