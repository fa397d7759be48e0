// Test helpers for the 3.0 personality: a message recorder, a populated sample and a
// builder of 3.0 personality files with any version, record sizes and counts.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "print/personality_v3.h"

// A MessageSink that records every message as "line1|line2" (line2 left out when empty).
int recording_sink_v3(int type, std::string_view line1, std::string_view line2);
std::vector<std::string>& recorded_v3();

// Settings with band code 20, agency count 2 and agency words 0x1111, 0x2222, ...
SettingsRecordV3 test_settings_v3();

// A populated personality "SAMPLE" (band code 20): 3 systems (trunked "TRK1",
// conventional "CNV2", trunked "TRK3"), 2 group sets of 2 and 1 groups, 1 call set of 2
// calls, 1 trunked set of 2 frequencies, 2 conventional sets of 2 and 1 channels, 1 phone
// set of 2 calls and 20 tonelock records. Every record's bytes are a recognisable
// pattern (see the .cpp); the counts are in the header.
std::unique_ptr<PersonalityV3> sample_v3();

// The sections in file order (the options block and the matrix have no record size).
enum class SectionV3 {
  systems,
  group_sets,
  groups,
  call_sets,
  calls,
  trunked_sets,
  trunked_freqs,
  conv_sets,
  conv_channels,
  phone_sets,
  phone_calls,
  alt_tonelocks
};

struct FileLayoutV3 {
  int version = 5;
  std::array<int, 12> record_size{64, 50, 18, 16, 24, 24, 20, 60, 42, 14, 45, 23};
  int options_size = int(OPTIONS_SIZE_V3);
  bool fix_checksum = true;
  int& size_of(SectionV3 s) { return record_size[size_t(s)]; }
};

// Where each section starts in a built file, and its end.
struct FileOffsetsV3 {
  size_t systems, group_sets, groups, call_sets, calls, trunked_sets, trunked_freqs, conv_sets,
      conv_channels, options, wide_scan, phone_sets, phone_calls, alt_tonelocks, end;
};

// The bytes of a 3.0 file: p's header (counts, kind, name, band code as they stand) with
// the layout's version and sizes and the checksum, then the sections in file order, with
// the reader's presence rules. Records are cut or zero-padded to the layout's size;
// records beyond a section's capacity (a count too large) are zero bytes.
std::vector<uint8_t> file_build_v3(const PersonalityV3& p, const FileLayoutV3& layout);
FileOffsetsV3 file_offsets_v3(const PersonalityV3& p, const FileLayoutV3& layout);
