// The image build: descriptor, frequency pool, the tables in write order, the special
// configuration, the descriptor CRC and the size checks.
#include "radio/codec/image/image_build.h"

#include <memory>
#include <new>

#include "radio/codec/image/image_errors.h"
#include "radio/codec/pools/band_plan.h"
#include "radio/codec/pools/pool_ops.h"
#include "radio/codec/tables/table_codecs.h"
#include "shared/personality/lookups.h"
#include "shared/personality/personality.h"

int image_level_slots(int level) {
  switch (level) {
    case 1:
      return 50;
    case 2:
      return 52;
    case 3:
      return 54;
    case 4:
      return TABLE_COUNT;
    default:
      return 0;
  }
}

int image_level_for_code_group(int code_group, int radio_type) {
  if (radio_type == 'P') return code_group <= 1 ? 1 : 4;
  if (radio_is_kolib(radio_type)) return 4;
  if (code_group < 5) return 1;
  if (code_group == 5) return 2;
  if (code_group == 6) return 3;
  return 4;
}

namespace {

bool one_of(int v, std::initializer_list<int> set) {
  for (int x : set)
    if (v == x) return true;
  return false;
}

// The set rules the editor checks as well (every system's sets exist, no two sets of one
// kind share a name): a personality that breaks one would program the radio with another
// set's frequencies or groups, or read back under other names. 1, or 0 with error 51, 52
// or 53 recorded.
int set_rules_check(ImageState& image, const Personality& p) {
  SetRuleFault fault;
  if (set_reference_fault(p, fault)) {
    image.error_system = fault.system_number;
    return image_error_set(image, fault.rule == SetRule::freq_set_missing
                                      ? IMAGE_ERROR_FREQ_SET_MISSING
                                      : IMAGE_ERROR_GROUP_SET_MISSING);
  }
  if (duplicate_set_name_fault(p, fault)) {
    image.error_set_kind = set_kind_title(fault.kind);
    image.error_set_name = fault.name;
    return image_error_set(image, IMAGE_ERROR_DUPLICATE_SET_NAME);
  }
  return 1;
}

}  // namespace

void build_flags_compute(CodecContext& ctx, const PersonalityHeader& h) {
  const int type = ctx.radio_type;
  const int band_code = get(h, hdr::BAND_CODE);
  const int band_index = get(h, hdr::BAND_INDEX);
  const bool wide_band =
      (ctx.options.sw_option == 1 && one_of(band_code, {17, 21, 7, 8, 23, 22})) ||
      one_of(ctx.band_split_code, {2, 3, 5, 8, 9, 11});
  if (type == 'P' || radio_is_kolib(type))
    ctx.tx_code_direct = 1;
  else if (type == 'E' || type == 'F')
    ctx.tx_code_direct = wide_band ? 1 : 0;
  else
    ctx.tx_code_direct = 0;
  const bool no_partner = radio_is_kolib(type) || band_index == 1 ||
                          ((band_index == 5 || band_index == 6) && type != 'P');
  ctx.rx_code_partner = no_partner ? 0 : 1;
}

int image_build(CodecContext& ctx, ImageState& image, const Personality& personality) {
  const int n = image_level_slots(ctx.level);
  if (n == 0) {
    codec_message(ctx, MSG_WAIT, "Error:  Can not create personality for this radio code",
                  "        Please update to newer version of radio code.");
    return 0;
  }
  if (!set_rules_check(image, personality)) {
    image_error_report(ctx, image);
    return 0;
  }
  // The table writers change what they write from: they get a copy.
  std::unique_ptr<Personality> work(new (std::nothrow) Personality(personality));
  if (!work) {
    image_error_set(image, IMAGE_ERROR_NO_MEMORY);
    image_error_report(ctx, image);
    return 0;
  }
  CodecRun run{ctx, image, *work};

  descriptor_header_write(image, n,
                          fixed_text(work->header.b.data() + hdr::NAME.off, hdr::NAME.width));
  band_plan_setup(image, work->header, ctx.radio_type);
  if (!freq_pool_build(image, *work)) {
    image_error_report(ctx, image);
    return 0;
  }
  build_flags_compute(ctx, work->header);

  for (int position = 1; position <= n; ++position) {
    if (!table_write_dispatch(run, position)) {
      image_error_report(ctx, image);
      return 0;
    }
    if (!image_size_check(ctx, image)) return 0;
  }
  if (ctx.options.special_config) special_config_apply(run, ctx.options.special_config_name, 0);
  descriptor_crc_store(image);
  return image_size_check(ctx, image);
}
