/*
 * Turns the state of a run into the inputs of an image build: file paths made from the settings,
 * and a codec context filled from the radio facts, the settings and the command-line options.
 * control_unit_default is the one step that changes the run. It writes the same setting that
 * codec_context_for_run copies into the context, so it has to come first for the default to reach
 * the build.
 */
#include "radio/io/build_step.h"

#include "shared/personality/utils.h"

namespace {
int io_message_sink(int type, std::string_view line1, std::string_view line2) {
  return radio_io_message(type, line1, line2);
}
}  // namespace

RoadPaths road_paths(const QvrioRun& run, const std::string& name) {
  namespace f = settings_field;
  const std::string dir = run.settings.text(f::PERSONALITY_DIR, f::DIR_WIDTH);
  RoadPaths p;
  path_build(p.personality, dir, name, run.settings.text(f::PERSONALITY_EXT, f::EXT_WIDTH));
  path_build(p.eeprom, dir, name, "EE");
  path_build(p.flash, dir, name, "FL");
  return p;
}

CodecContext codec_context_for_run(const QvrioRun& run, int level) {
  CodecContext ctx;
  ctx.radio_type = run.radio.radio_type;
  ctx.rom_generation = run.radio.rom_generation;
  ctx.flash_size_code = run.radio.flash_size_code;
  ctx.band_split_code = run.radio.band_split_code;
  ctx.code_group = run.radio.code_group;
  ctx.code_revision = run.radio.code_revision;
  // Unlike the radio facts around it, this comes from the settings, so it carries the value
  // control_unit_default may have put there.
  ctx.keypad_flag = run.settings.u8(settings_field::CONTROL_UNIT_CHOICE);
  ctx.level = level;
  const RunOptions& o = run.cl.options;
  ctx.options.rsd_filter = o.rsd_filter;
  ctx.options.sp_option = o.sp_option;
  ctx.options.spk_option = o.spk_option;
  ctx.options.sw_option = o.sw_option;
  ctx.options.keep_image_files = o.keep_image_files;
  ctx.options.file_only_radio = o.file_only_radio;
  ctx.options.special_config = o.special_config;
  ctx.options.special_config_name = o.special_config_name;
  ctx.options.special_keypad_config = o.special_keypad_config;
  ctx.options.special_keypad_config_name = o.special_keypad_config_name;
  ctx.sink = io_message_sink;
  ctx.program_dir = run.program_dir;
  return ctx;
}

void control_unit_default(QvrioRun& run) {
  namespace f = settings_field;
  // Both conditions are needed: a control unit already chosen is kept, and the name "NONE" leaves
  // the choice at 0.
  if (run.settings.text(f::KEYPAD_NAME, f::KEYPAD_NAME_WIDTH) != "NONE" &&
      run.settings.u8(f::CONTROL_UNIT_CHOICE) == 0)
    run.settings.set_u8(f::CONTROL_UNIT_CHOICE, 1);
}
