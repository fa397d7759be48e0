// Running one write or read position: pre-passes, the table's codec, list releases.
#include "radio/codec/image/image_errors.h"
#include "radio/codec/pools/pool_ops.h"
#include "radio/codec/tables/table_codecs.h"

namespace {

// Runs one position of the write or read order: list pre-passes, then the table's codec, then the
// release of the name lists that position names. Positions count from 1, and WRITE_ORDER and
// READ_ORDER map them to tables. Releases also happen after a failure or a skipped table, so every
// path past the position check ends the same way.
template <size_t K>
void release(ImageState& image, const std::array<int8_t, K>& lists) {
  for (int8_t id : lists)
    if (id >= 0 && id < NAME_LIST_COUNT) name_list_free(image.lists[NameListId(id)]);
}

// Format and revision are 0 after image_init, so the versioned conditions hold only once a
// descriptor's values have been set.
bool read_condition_holds(const ImageState& image, ReadCondition c) {
  switch (c) {
    case ReadCondition::always:
      return true;
    case ReadCondition::format_3:
      return image.descriptor_format >= 3;
    case ReadCondition::revision_4:
      return image.descriptor_revision >= 4;
    case ReadCondition::revision_5:
      return image.descriptor_revision >= 5;
    case ReadCondition::never:
      return false;
  }
  return false;
}

}  // namespace

int table_write_dispatch(CodecRun& run, int position) {
  if (position < 1 || position > TABLE_COUNT) {
    codec_message(run.ctx, MSG_WAIT, "ERROR: There is no table to write",
                  "       for the descriptor number.");
    return 0;
  }
  const WritePosition& pos = WRITE_ORDER[size_t(position - 1)];
  int result = 1;
  for (int8_t id : pos.prepasses) {
    if (id < 0 || id >= NAME_LIST_COUNT) continue;
    // The first failed pre-pass stops the rest and keeps the writer from running on incomplete
    // lists.
    if (!alpha_prepass(run, NameListId(id))) {
      result = 0;
      break;
    }
  }
  if (result) {
    const TableWriter writer = codec_table(run.ctx)[size_t(pos.table - 1)].writer;
    if (pos.no_writer || !writer) {
      // The table still needs an entry, marked absent; a slot outside the descriptor returns 0 and
      // fails the position.
      result = descriptor_entry_set_absent(run.image, pos.table);
    } else {
      // Cleared for each table, so the test below sees just this writer's refused stores.
      run.image.store_overflow = false;
      result = writer(run);
      // A store refused at an image's limit fails the table even when its writer went on.
      if (run.image.store_overflow) result = 0;
    }
  }
  release(run.image, pos.releases);
  return result;
}

int table_read_dispatch(CodecRun& run, int position) {
  if (position < 1 || position > TABLE_COUNT)
    return image_error_set(run.image, IMAGE_ERROR_READ_POSITION);
  const ReadPosition& pos = READ_ORDER[size_t(position - 1)];
  int result = 1;
  // A table the descriptor's version does not provide counts as success, as does one with no
  // reader.
  if (read_condition_holds(run.image, pos.condition)) {
    const TableReader reader = codec_table(run.ctx)[size_t(pos.table - 1)].reader;
    if (reader) result = reader(run);
  }
  release(run.image, pos.releases);
  return result;
}
