// The radio half of the write road: the session, the level check, the switchable check
// and the send drivers that keep or rewrite the radio's code.
#include "platform/dosfs.h"
#include "radio/codec/image/image_build.h"
#include "radio/io/keypad_road.h"
#include "radio/io/radio_code.h"
#include "radio/io/session.h"
#include "radio/io/write_road.h"
#include "radio/io/write_steps.h"
#include "radio/link/radio_blocks.h"
#include "shared/personality/personality.h"
#include "shared/personality/utils.h"

namespace {

namespace f = settings_field;

// Both types count as one kind here: they take a path of their own in keep_code_adi_same, and the
// two NONE drivers refuse them because the radio must hold a .dsp file.
bool is_kolib(int type) {
  return type == 0x60 || type == 0x61;
}

// The paths of one send, worked out once so that the drivers only compare strings and pass them
// on. adi may hold a bare word in place of a path, so it has to be compared with SAME and NONE
// before it is opened.
struct WritePaths {
  std::string code;    // radio code file (mode 1)
  std::string adi;     // "SAME", "NONE" or the ADI/DSP file
  std::string keypad;  // "NONE" or the keypad file
  std::string keypad_data;
  std::string group_data;  // empty unless the build asked for group data
  std::string eeprom, flash;
};

WritePaths write_paths(const QvrioRun& run, int write_mode, const RoadPaths& road) {
  const SettingsRecord& s = run.settings;
  WritePaths w;
  // In mode 0 the word SAME takes the place of the file name. The keep-code drivers do not read
  // code, so it needs to be a real file only when new code is sent.
  path_build(w.code, s.text(f::RADIO_CODE_DIR, f::DIR_WIDTH),
             write_mode == 0 ? PATH_SAME : s.text(f::RADIO_CODE_NAME, f::RADIO_CODE_NAME_WIDTH),
             s.text(f::RADIO_CODE_EXT, f::EXT_WIDTH));
  const std::string adi_name = s.text(f::ADI_CODE_NAME, f::ADI_CODE_NAME_WIDTH);
  // The two words are kept bare because write_road_send compares the whole string to pick a
  // driver. Joined to a directory, neither would match and the word would be opened as a file.
  if (adi_name == PATH_SAME || adi_name == PATH_NONE)
    w.adi = adi_name;
  else
    path_build(w.adi, s.text(f::ADI_CODE_DIR, f::DIR_WIDTH), adi_name,
               s.text(f::ADI_CODE_EXT, f::EXT_WIDTH));
  const std::string keypad_name = s.text(f::KEYPAD_NAME, f::KEYPAD_NAME_WIDTH);
  const std::string keypad_dir = s.text(f::KEYPAD_DIR, f::DIR_WIDTH);
  if (keypad_name == PATH_NONE)
    w.keypad = PATH_NONE;
  else
    path_build(w.keypad, keypad_dir, keypad_name, s.text(f::KEYPAD_EXT, f::EXT_WIDTH));
  // This path is formed even when the keypad name is NONE. That is harmless because the users of
  // it test keypad first.
  path_build(w.keypad_data, keypad_dir, keypad_name, "KTB");
  // radio_write_flow sets this option from the result of the build, so paths meant for sending
  // must be worked out after the build. The earlier call in write_road_radio_open uses only code.
  if (run.cl.options.group_data_needed) path_build(w.group_data, run.program_dir, "GDATA", "DAT");
  w.eeprom = road.eeprom;
  w.flash = road.flash;
  return w;
}

// The check of the radio's code that the keep-code drivers make first: an interrupted
// code download is completed, or the radio cannot be written.
int flash_code_check(QvrioRun& run) {
  const RadioBlocks& b = run.link.radio;
  // Either sign is enough: a code flag of 0, or group 153 together with type 0. Group 153 with
  // another type passes as long as the flag is not 0.
  const bool corrupt =
      radio_app_code_flag(b) == 0 || (radio_code_group(b) == 153 && radio_code_type(b) == 0);
  if (!corrupt) return 1;
  if (pending_flash_resume(run)) return 1;
  radio_io_message(MSG_WAIT, "The Radio Flash Code is corrupted. Use F2",
                   "to Rewrite the Flash code and personality");
  return 0;
}

// Keeps the radio's ADI/DSP code across a rewrite of its code: 1 with the block saved in
// the file named in adi, 2 when the radio holds none or cannot tell (adi is left as it
// is), 0 after a message when the directory cannot be read or the block not saved.
int adi_code_keep(QvrioRun& run, std::string& adi) {
  const int r = adi_directory_read(run, run.radio.rom_generation);
  if (r != 1) return r;
  if (!adi_code_save(run, adi) || !adi_code_read_step(run, adi, run.radio.rom_generation)) return 0;
  return 1;
}

// Runs the send steps in order and starts the radio's code only after the last one succeeds; the
// first failure returns 0 and skips the rest. keypad_first only moves the keypad data: the
// new-code drivers for NONE and for an ADI/DSP file send it last, the other callers first.
int send_all(QvrioRun& run, const WritePaths& w, bool keypad_first) {
  if (keypad_first && !keypad_data_write_step(run, w.keypad, w.keypad_data)) return 0;
  if (!flash_data_write_step(run, w.flash)) return 0;
  if (!eeprom_data_write_step(run, w.eeprom, w.group_data)) return 0;
  if (!keypad_first && !keypad_data_write_step(run, w.keypad, w.keypad_data)) return 0;
  radio_run_code(run);
  return 1;
}

int keep_code_adi_same(QvrioRun& run, const WritePaths& w) {
  const int type = run.radio.radio_type;
  if (is_kolib(type)) {
    if (flash_data_write_step(run, w.flash) &&
        eeprom_data_write_step(run, w.eeprom, w.group_data)) {
      radio_run_code(run);
      return 1;
    }
  }
  if (!code_group_supported_check(run, type) || !flash_code_check(run)) return 0;
  // The ADI/DSP path is empty here because this branch leaves the radio's own block where it is
  // and sends only the images.
  if (flash_size_check(run, FIT_BESIDE_CODE, "", w.flash, "", w.keypad)) {
    if (!flash_data_write_step(run, w.flash)) return 0;
    if (!eeprom_data_write_step(run, w.eeprom, w.group_data)) return 0;
    if (!keypad_data_write_step(run, w.keypad, w.keypad_data)) return 0;
    radio_run_code(run);
    return 1;
  }
  // The images do not fit beside the radio's code: the code is rewritten, with the radio's
  // ADI/DSP code saved first and restored afterwards. When the ADI/DSP code cannot be
  // saved, the road stops before the radio's code is touched.
  std::string adi = PATH_NONE;
  // After a 1, adi names the saved file that is written back below. After a 2 it still says NONE,
  // which the fit check counts as no block.
  const int r = adi_code_keep(run, adi);
  if (r == 0) return 0;
  // Now the ADI/DSP block is counted as well, since it has to go back in after the rewrite. This
  // check must pass before the code is rewritten, as later there would be no way back.
  if (!flash_size_check(run, FIT_REWRITE_CODE, "", w.flash, adi, w.keypad)) return 0;
  if (!radio_code_find_and_flash(run)) return 0;
  if (r == 1) adi_code_write_step(run, adi);
  return send_all(run, w, true);
}

int keep_code_adi_none(QvrioRun& run, const WritePaths& w) {
  const int type = run.radio.radio_type;
  if (is_kolib(type)) {
    radio_io_message(MSG_WAIT, "ERROR - Radio must contain", "a .dsp file to operate properly");
    return 0;
  }
  // The group check comes first, so an unsupported group ends the road before flash_code_check can
  // resume a pending download.
  if (!code_group_supported_check(run, type) || !flash_code_check(run)) return 0;
  const int r = adi_directory_read(run, run.radio.rom_generation);
  if (r == 0) return 0;
  // The setting asks for no ADI/DSP code, so a radio that holds some (r is 1) gets its code
  // rewritten even if the images would fit. Only with r at 2 does the fit beside the code decide.
  if (r == 1 || !flash_size_check(run, FIT_BESIDE_CODE, "", w.flash, "", w.keypad)) {
    if (!flash_size_check(run, FIT_REWRITE_CODE, "", w.flash, "", w.keypad)) return 0;
    if (!radio_code_find_and_flash(run)) return 0;
  }
  return send_all(run, w, true);
}

int keep_code_adi_file(QvrioRun& run, const WritePaths& w) {
  if (!code_group_supported_check(run, run.radio.radio_type) || !flash_code_check(run)) return 0;
  if (run.radio.rom_generation == 6) {
    radio_io_message(MSG_WAIT, "Warning: Can not write ADI Code to Radio.",
                     "    Rom-6 Radios do not support ADI Code.");
    return 0;
  }
  // The ADI/DSP file counts in both checks because it is sent whether or not the code is
  // rewritten.
  if (!flash_size_check(run, FIT_BESIDE_CODE, "", w.flash, w.adi, w.keypad)) {
    if (!flash_size_check(run, FIT_REWRITE_CODE, "", w.flash, w.adi, w.keypad)) return 0;
    if (!radio_code_find_and_flash(run)) return 0;
  }
  if (!adi_code_write_step(run, w.adi)) return 0;
  return send_all(run, w, true);
}

// Besides checking, this writes the code: the last step flashes it once the file's ID block, the
// hardware match and the fit have passed. A caller that gets 1 has to go on and send the images.
// adi is the file to count in the fit, empty for none.
int new_code_checks(QvrioRun& run, const WritePaths& w, const std::string& adi) {
  uint8_t block[6] = {};
  if (!radio_code_file_id_read(w.code, block)) return 0;
  if (!radio_code_hardware_check(run, block, run.radio.radio_type)) return 0;
  if (!flash_size_check(run, FIT_NEW_CODE, w.code, w.flash, adi, w.keypad)) return 0;
  return radio_code_flash(run, w.code);
}

// Follows the steps of new_code_checks but saves the radio's ADI/DSP block in the middle. The save
// has to come before the fit check, which needs its size, and before the new code is flashed.
int new_code_adi_same(QvrioRun& run, const WritePaths& w) {
  uint8_t block[6] = {};
  if (!radio_code_file_id_read(w.code, block)) return 0;
  if (!radio_code_hardware_check(run, block, run.radio.radio_type)) return 0;
  std::string adi = PATH_NONE;
  const int r = adi_code_keep(run, adi);
  if (r == 0) return 0;
  if (!flash_size_check(run, FIT_NEW_CODE, w.code, w.flash, adi, w.keypad)) return 0;
  if (!radio_code_flash(run, w.code)) return 0;
  if (r == 1) adi_code_write_step(run, adi);
  return send_all(run, w, true);
}

int new_code_adi_none(QvrioRun& run, const WritePaths& w) {
  if (is_kolib(run.radio.radio_type)) {
    radio_io_message(MSG_WAIT, "ERROR - Radio must contain", "a .dsp file to operate properly");
    return 0;
  }
  if (!new_code_checks(run, w, "")) return 0;
  return send_all(run, w, false);
}

int new_code_adi_file(QvrioRun& run, const WritePaths& w) {
  if (!new_code_checks(run, w, w.adi)) return 0;
  adi_code_write_step(run, w.adi);
  return send_all(run, w, false);
}

}  // namespace

// The image level follows the code group the radio will have after the write, so with new code the
// group is taken from the code file. On 0 the caller must not close the session; on 1 it stays
// open until write_road_radio_close.
int write_road_radio_open(QvrioRun& run, int write_mode, int& level) {
  if (!radio_session_open(run)) return 0;
  int group = run.radio.code_group;
  const bool from_status =
      write_mode == 0 ||
      run.settings.text(f::RADIO_CODE_NAME, f::RADIO_CODE_NAME_WIDTH) == PATH_SAME;
  if (!from_status) {
    const WritePaths w = write_paths(run, write_mode, RoadPaths{});
    uint8_t block[6] = {};
    // Group and revision in run.radio are replaced as well, so later steps see the new code's
    // values. If the ID block cannot be read, the radio's own group stands, and the new-code
    // drivers stop when they read the file again.
    if (radio_code_file_id_read(w.code, block)) {
      group = block[1];
      run.radio.code_group = block[1];
      run.radio.code_revision = block[3];
    }
  }
  level = image_level_for_code_group(group, run.radio.radio_type);
  // Type 'P' goes on with whatever level was found; other types need at least 2.
  if (level < 2 && run.radio.radio_type != 'P') {
    radio_io_message(MSG_WAIT, "Error:  Can not create personality for this radio code",
                     "        Please update Radio Code to Group 5.");
    radio_session_close(run);
    return 0;
  }
  return 1;
}

void write_road_radio_close(QvrioRun& run) {
  radio_session_close(run);
}

// Refuses only a type E, F or P radio outside the listed band splits whose personality mixes
// narrow and wide channels. A header band index of 1 passes without looking at the channels.
int write_road_switchable_ok(const QvrioRun& run, const RoadPaths&) {
  const int type = run.radio.radio_type;
  if (type != 'E' && type != 'F' && type != 'P') return 1;
  // radio_write_flow sets the personality only when its read succeeds, so null must be ruled out
  // before it is dereferenced below.
  if (run.cl.options.keep_image_files || !run.personality) return 1;
  const Personality& p = *run.personality;
  if (get(p.header, hdr::BAND_INDEX) == 1) return 1;
  switch (run.radio.band_split_code) {
    case 2:
    case 3:
    case 5:
    case 8:
    case 9:
    case 11:
      return 1;
    default:
      break;
  }
  // Bit 0 of each record sets one of the two flags. A trunked set with the bit on and a
  // conventional channel with it off set both, giving 0; records that all agree, or no records,
  // give 1.
  bool narrow = false, wide = false;
  for (int i = 0; i < section_count(p, Section::trunked_sets); ++i) {
    (get(p.trunked_sets[size_t(i)], tset::BANDWIDTH_FLAGS) & 1 ? narrow : wide) = true;
  }
  for (int k = 0; k < section_count(p, Section::conv_sets); ++k) {
    const MemberRange r = set_members(p, SetKind::conventional, k);
    for (int c = r.first; c < r.end(); ++c)
      (get(p.conv_channels[size_t(c)], vch::CHANNEL_BANDWIDTH) & 1 ? narrow : wide) = true;
  }
  return narrow && wide ? 0 : 1;
}

int write_road_send(QvrioRun& run, int write_mode, const RoadPaths& road) {
  const WritePaths w = write_paths(run, write_mode, road);
  // A value of adi that is neither word is taken as a file path, so the file drivers come last in
  // both halves.
  if (write_mode == 0) {
    if (w.adi == PATH_SAME) return keep_code_adi_same(run, w);
    if (w.adi == PATH_NONE) return keep_code_adi_none(run, w);
    return keep_code_adi_file(run, w);
  }
  if (w.adi == PATH_SAME) return new_code_adi_same(run, w);
  if (w.adi == PATH_NONE) return new_code_adi_none(run, w);
  return new_code_adi_file(run, w);
}

void write_road_file_only_extras(QvrioRun& run, const std::string& name) {
  if (!key_encryption_file_create(run, name))
    radio_io_message(MSG_STANDBY, "Could not create key encryption file");
  // Only the keypad paths are used here. They come from the settings alone, so mode 0 and empty
  // road paths are enough.
  const WritePaths w = write_paths(run, 0, RoadPaths{});
  if (run.radio.radio_type == 'P' && w.keypad != PATH_NONE) {
    namespace f = settings_field;
    if (!keypad_data_make(run, w.keypad, w.keypad_data,
                          run.settings.text(f::KEYPAD_NAME, f::KEYPAD_NAME_WIDTH)))
      radio_io_message(MSG_WAIT, "Error: Unable to create Keypad Data.");
  }
}
