// The image files NAME.EE and NAME.FL, and the road from a personality file to them.
#include "platform/dosfs.h"
#include "radio/codec/image/codec_workspace.h"
#include "radio/codec/image/image_build.h"
#include "radio/codec/pools/band_plan.h"
#include "shared/personality/personality.h"

namespace {

// The EEPROM image holds the radio's descriptor and work data: its file is private, also
// when it replaces a wider one. The flash image is an ordinary file.
constexpr unsigned EEPROM_FILE_MODE = DOSFS_MODE_PRIVATE;
constexpr unsigned FLASH_FILE_MODE = DOSFS_MODE_ORDINARY;

// What the write loop needs to know about one image: where its bytes come from, the file extension
// and mode, the standby text before the write and the error text after a failed one.
struct ImageFileKind {
  Store store;
  const char* ext;
  const char* creating;
  const char* failed;
  unsigned mode;
};

// The rows are written in this order, EEPROM first. The `written` array in image_files_write has
// one place per row, so a further row needs a larger array.
constexpr ImageFileKind FILE_KINDS[] = {
    {Store::eeprom, "EE", "Creating Eprom data file", "Error: Writing Eprom File to disk",
     EEPROM_FILE_MODE},
    {Store::flash, "FL", "Creating Flash data file", "Error: Writing Flash File to disk",
     FLASH_FILE_MODE},
};

// Stands in for a null ctx.sink where a function takes the sink itself instead of the context.
int silent_sink(int, std::string_view, std::string_view) {
  return 0;
}

}  // namespace

int image_files_write(const CodecContext& ctx, ImageState& image, std::string_view dir,
                      std::string_view name, ImageFiles* out) {
  // The trailer has to be in place before the loop asks for image_length; otherwise the files and
  // the reported sizes would lack it.
  image_trailer_append(image);
  ImageFiles files;
  std::string written[2];
  int count = 0;
  for (const ImageFileKind& kind : FILE_KINDS) {
    std::string path;
    path_build(path, dir, name, kind.ext);
    codec_message(ctx, MSG_STANDBY, kind.creating);
    // A view of the used front part of the image buffer, not a copy; the unused rest of the buffer
    // is not written.
    const auto bytes =
        image_bytes(image, kind.store).first(size_t(image_length(image, kind.store)));
    // An empty path counts as a failed write and does not reach dosfs_write_file.
    if (path.empty() || !dosfs_write_file(path, bytes, kind.mode, ctx.image_files_kept)) {
      codec_message(ctx, MSG_WAIT, kind.failed);
      // A lone file of this call would pair with another call's file: remove it.
      for (int i = 0; i < count; ++i) dosfs_remove(written[i]);
      return 0;
    }
    // Recorded only after a whole write. When the flash write fails, count is 1 and the new EEPROM
    // file is removed; when the EEPROM write fails, count is 0 and there is nothing to remove.
    written[count++] = path;
    if (kind.store == Store::eeprom) {
      files.eeprom_path = path;
      files.eeprom_size = int64_t(bytes.size());
    } else {
      files.flash_path = path;
      files.flash_size = int64_t(bytes.size());
    }
  }
  // Filled only once both files exist, so after a failure the caller's structure is unchanged.
  if (out) *out = files;
  return 1;
}

// Moves set records and lowers the set count, but leaves the group members alone; that suits
// personality_list_compact, which removes only sets that own none.
int personality_list_remove_at(Personality& p, int i) {
  const int n = section_count(p, Section::group_sets);
  if (i < 0 || i >= n) return 0;
  for (int k = i; k + 1 < GROUP_SET_CAPACITY; ++k)
    p.group_sets[size_t(k)] = p.group_sets[size_t(k + 1)];
  p.group_sets[GROUP_SET_CAPACITY - 1] = GroupSetRecord{};
  section_count_set(p, Section::group_sets, n - 1);
  return 1;
}

int personality_list_compact(Personality& p) {
  // The index stays put after a removal because the next set has moved into the same slot. With
  // member counts 0, 0, 5, slot 0 is removed twice, then the set with 5 members is kept and the
  // loop ends at a count of 1.
  int i = 0;
  while (i < section_count(p, Section::group_sets)) {
    // A negative member count owns no members, like 0.
    if (get(p.group_sets[size_t(i)], gset::MEMBER_COUNT) <= 0)
      personality_list_remove_at(p, i);
    else
      ++i;
  }
  return 1;
}

int personality_to_image_files(CodecContext& ctx, const SettingsRecord& settings,
                               std::string_view path, std::string_view name, ImageFiles* out) {
  if (!dosfs_is_file(path)) {
    codec_message(ctx, MSG_WAIT, "Error: Could not find file.", path);
    return 0;
  }
  CodecWorkspace w;
  if (!codec_workspace_new(ctx, w)) return 0;
  ImageState& image = *w.image;
  Personality& p = *w.personality;
  const MessageSink sink = ctx.sink ? ctx.sink : silent_sink;
  if (!personality_read(p, path, name, settings, sink)) return 0;
  // Works on the workspace copy, before the build, so empty sets do not reach the images and the
  // personality file on disk stays as it was.
  personality_list_compact(p);
  if (!band_split_check(ctx, p)) return 0;
  // image_build has already shown the cause; this adds what it means for the user. The files are
  // written only after this point, so a failed check or build leaves none behind.
  if (!image_build(ctx, image, p)) {
    codec_message(ctx, MSG_WAIT, "Warning: Radio not programmed  ",
                  "         Write to radio aborted");
    return 0;
  }
  const std::string dir = settings.text(settings_field::PERSONALITY_DIR, settings_field::DIR_WIDTH);
  return image_files_write(ctx, image, dir, name, out);
}
