// The keypad data record (KTB) built from the chosen keypad file, with the special keypad
// configuration file of /SK when one was named.
#include "radio/codec/keypad/keypad_data.h"
#include "radio/io/build_step.h"
#include "radio/io/keypad_road.h"

int keypad_data_make(QvrioRun& run, const std::string& keypad_path,
                     const std::string& keypad_data_path, const std::string& keypad_name) {
  const CodecContext ctx = codec_context_for_run(run, 4);
  return keypad_data_build(ctx, keypad_path, keypad_data_path, keypad_name);
}
