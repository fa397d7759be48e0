// Loading the image files, and the roads from image files to a personality file.
#include "platform/dosfs.h"
#include "radio/codec/image/codec_workspace.h"
#include "radio/codec/image/image_read.h"
#include "shared/personality/personality.h"

namespace {

// Describes one image file to the shared loader: its buffer, the largest length accepted and the
// three failure texts. missing_names_path decides whether the path appears as the second line when
// the file cannot be opened.
struct ImageFileRead {
  Store store;
  int limit;
  const char* missing;
  bool missing_names_path;
  const char* too_large;
  const char* short_read;
};

constexpr ImageFileRead EEPROM_FILE = {Store::eeprom,
                                       EEPROM_FILE_LIMIT,
                                       "Error: Eprom file does not exist.",
                                       true,
                                       "Error: Eprom file is too large.",
                                       "Error: Problem reading Eprom file."};
constexpr ImageFileRead FLASH_FILE = {Store::flash,
                                      FLASH_FILE_LIMIT,
                                      "Error: Flash file does not exist.",
                                      false,
                                      "Error: Flash file is too large.",
                                      "Error: Problem reading Flash file."};

int silent_sink(int, std::string_view, std::string_view) {
  return 0;
}
// For functions that take a MessageSink directly and so need one that can be called even when the
// context has none.
MessageSink sink_of(const CodecContext& ctx) {
  return ctx.sink ? ctx.sink : silent_sink;
}

int image_file_read(const CodecContext& ctx, ImageState& image, std::string_view path,
                    const ImageFileRead& kind) {
  // The loaded length is cleared before anything can fail. A failed read may leave part of the
  // file in the buffer, but the length of 0 tells later steps that there is nothing to use.
  int& loaded = kind.store == Store::eeprom ? image.eeprom_loaded : image.flash_loaded;
  loaded = 0;
  DosFile file;
  if (!file.open_read(path)) {
    codec_message(ctx, MSG_WAIT, kind.missing, kind.missing_names_path ? path : "");
    return 0;
  }
  const int64_t length = file.length();
  // Tested before a byte is stored, because the loop below writes up to `length`. The image
  // buffers therefore have to hold at least `limit` bytes.
  if (length > kind.limit) {
    codec_message(ctx, MSG_WAIT, kind.too_large);
    return 0;
  }
  const std::span<uint8_t> buffer = image_bytes(image, kind.store);
  int64_t got = 0;
  // One read may return less than was asked for, so the loop continues from `got`: a 2050-byte
  // file delivered as 2048 and then 2 bytes is complete. A result of 0 or less ends it early and
  // is caught by the test below.
  while (length > 0 && got < length) {
    const long n = file.read(buffer.data() + got, size_t(length - got));
    if (n <= 0) break;
    got += n;
  }
  // A negative length passes the limit test and skips the loop, so it is caught here. An empty
  // file is not an error at this level: it loads with length 0, and descriptor_read then refuses
  // an EEPROM image that short.
  if (length < 0 || got < length) {
    codec_message(ctx, MSG_WAIT, kind.short_read);
    return 0;
  }
  loaded = int(length);
  return 1;
}

}  // namespace

int image_ee_file_read(const CodecContext& ctx, ImageState& image, std::string_view path) {
  return image_file_read(ctx, image, path, EEPROM_FILE);
}

int image_fl_file_read(const CodecContext& ctx, ImageState& image, std::string_view path) {
  return image_file_read(ctx, image, path, FLASH_FILE);
}

int personality_from_images(CodecContext& ctx, const SettingsRecord& settings,
                            std::string_view personality_path, std::string_view name,
                            std::string_view eeprom_path, std::string_view flash_path) {
  CodecWorkspace w;
  if (!codec_workspace_new(ctx, w)) return 0;
  // Both references point into the workspace `w` and are valid only until this function returns.
  ImageState& image = *w.image;
  Personality& p = *w.personality;
  // The order matters: the conversion needs both images loaded, and the first failure stops the
  // chain. That step has already shown its own message, so the user sees the specific cause first
  // and the general warning after it.
  if (!image_ee_file_read(ctx, image, eeprom_path) || !image_fl_file_read(ctx, image, flash_path) ||
      !image_to_personality(ctx, image, p, settings)) {
    codec_message(ctx, MSG_WAIT, "Warning: Could not read radio personality",
                  "         Read from radio aborted         ");
    return 0;
  }
  return personality_write(p, personality_path, name, sink_of(ctx));
}

int image_files_to_personality_codec(CodecContext& ctx, const SettingsRecord& settings,
                                     std::string_view image_name,
                                     std::string_view personality_name) {
  const MessageSink sink = sink_of(ctx);
  // Both names are checked before they become part of a path. The personality name comes first,
  // and if it fails the image name is not looked at.
  if (!file_base_name_check(personality_name, sink) || !file_base_name_check(image_name, sink))
    return 0;
  const std::string dir = settings.text(settings_field::PERSONALITY_DIR, settings_field::DIR_WIDTH);
  const std::string ext = settings.text(settings_field::PERSONALITY_EXT, settings_field::EXT_WIDTH);
  std::string personality_path, eeprom_path, flash_path;
  path_build(personality_path, dir, personality_name, ext);
  // The image extensions are fixed and match those image_files_write uses; only the personality's
  // extension comes from the settings.
  path_build(eeprom_path, dir, image_name, "EE");
  path_build(flash_path, dir, image_name, "FL");
  codec_message(ctx, MSG_STANDBY, "Converting personality");
  return personality_from_images(ctx, settings, personality_path, personality_name, eeprom_path,
                                 flash_path);
}
