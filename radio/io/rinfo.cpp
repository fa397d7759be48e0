// /RINFO: identifies the connected radio and hands its model and hardware flag back
// through the settings file.
#include "radio/io/qvrio.h"
#include "radio/io/session.h"
#include "radio/link/radio_blocks.h"
#include "shared/personality/utils.h"

namespace {

// The settings' radio model of a radio type; 0 for a type it does not know.
int radio_model_of(int type) {
  switch (type) {
    case 'D':
      return 1;
    case 'E':
      return 2;
    case 'P':
      return 3;
    case 'F':
      return 4;
    case 0x60:
      return 5;
    case 0x61:
      return 6;
    default:
      return 0;
  }
}

}  // namespace

int rinfo_report() {
  QvrioRun& run = qvrio_run();
  namespace f = settings_field;
  if (!radio_session_open(run)) {
    // Shown even though this process is otherwise silent.
    message_box(MSG_WAIT, "Warning - Radio serial communication failed ",
                "        radio type is unknown or is in-correct.  ");
    run.settings.set_u8(f::RADIO_ANSWERED, 0);
    run.settings.set_u8(f::RADIO_MODEL, 0);
    run.settings.set_u8(f::RADIO_HARDWARE, 0);
    settings_save(run.settings, run.program_dir, run.cl.options.settings_name);
    return 0;
  }
  run.settings.set_u8(f::RADIO_ANSWERED, 1);
  const int model = radio_model_of(run.radio.radio_type);
  if (model)
    run.settings.set_u8(f::RADIO_MODEL, static_cast<uint8_t>(model));
  else
    radio_io_message(MSG_WAIT, "Error: Invalid radio type, radio type is unknown");
  const bool big = run.radio.rom_generation == 8 && run.radio.flash_size_code >= 4;
  run.settings.set_u8(f::RADIO_HARDWARE, big ? 0 : 2);
  settings_save(run.settings, run.program_dir, run.cl.options.settings_name);
  radio_session_close(run);
  return 1;
}
