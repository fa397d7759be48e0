/*
 * Holds the run record shared process-wide and, when its options silence messages, answers
 * MSG_WAIT with BIOS_ENTER.
 */
#include "platform/keys.h"
#include "radio/io/qvrio.h"
#include "shared/personality/utils.h"

QvrioRun& qvrio_run() {
  static QvrioRun run;
  return run;
}

int radio_io_message(int type, std::string_view line1, std::string_view line2) {
  if (!qvrio_run().cl.options.messages_shown) return type == MSG_WAIT ? BIOS_ENTER : 0;
  return message_box(type, line1, line2);
}
