// Test helpers for code that reads and writes personalities: a temporary drive C: with a
// fake clock, a message recorder, test settings, a populated sample personality and a
// builder of personality files of any version and record sizes.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "shared/personality/personality.h"

// ---- messages ----
struct RecordedMessage {
  int type;
  std::string line1, line2;
  bool operator==(const RecordedMessage&) const = default;
};
// A MessageSink that records every message (and returns Enter for waiting boxes).
int recording_sink(int type, std::string_view line1, std::string_view line2);
std::vector<RecordedMessage>& recorded_messages();
// The recorded messages as "line1|line2" texts (line2 left out when empty).
std::vector<std::string> recorded_texts();

// ---- a temporary drive ----
// mkdtemp under /tmp mapped as drive C: (the process directory is not changed), a FakeClock dated
// 03/07/2024 installed; everything undone (and the directory removed) on destruction.
class TempDrive {
 public:
  TempDrive();
  ~TempDrive();
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;
  const std::string& host_dir() const { return dir_; }
  // "C:\NAME.QVR" for name "NAME.QVR".
  static std::string dos(const std::string& name) { return "C:\\" + name; }
  std::string host(const std::string& name) const { return dir_ + "/" + name; }
  void write_host(const std::string& name, const std::vector<uint8_t>& bytes) const;
  std::vector<uint8_t> read_host(const std::string& name) const;
  bool exists(const std::string& name) const;
  // Names of the regular files in the directory, sorted.
  std::vector<std::string> files() const;
  FakeClock& clock() { return clock_; }

 private:
  std::string dir_;
  FakeClock clock_;
};

// Settings with band code 20 and its limits, and two agencies.
SettingsRecord test_settings();

// ---- personalities ----
// A new personality from test_settings() (heap-allocated).
std::unique_ptr<Personality> personality_test_new();
// A populated personality: systems T, C, T (named SYS1, CONV2, SYS3) with their sets;
// two group sets of 3 and 2 groups, two conventional sets of 4 and 3 channels, one
// trunked set of 2 frequencies, one individual-call set of 2 calls, one phone-call set of
// 2 calls, two alternate Tonelock records, programmable calls, macros and knob entries.
std::unique_ptr<Personality> personality_test_sample();

// ---- files of any version ----
// How a personality file is laid out: the version and each section's record size in the
// file. Records are cut to (or zero-padded to) the given size.
struct FileLayout {
  int version = PERSONALITY_VERSION;
  std::array<int, 12> record_size{88, 50, 18, 16, 24, 26, 20, 60, 56, 14, 45, 23};
  int options_size = RadioOptionsBlock::SIZE;
  int menu_length = ProgrammableMenu::SIZE;
  // The alternate Tonelock count written (-1: the header's count as it stands).
  int alt_tonelock_count = ALT_TONELOCK_CAPACITY;
  bool fix_checksum = true;
  int& size_of(Section s) { return record_size[static_cast<size_t>(s)]; }
};
// The bytes of a personality file holding p's header (kind, name, dates, counts and band
// fields as they stand) and sections laid out as `layout` says, in file order, with the
// presence rules of the reader (set sections only with sets; members only with members).
std::vector<uint8_t> personality_file_build(const Personality& p, const FileLayout& layout);
// The file offset where each section starts in a file built with that layout (index by
// Section; the radio options, wide scan and menu at the end: see the .cpp).
struct FileOffsets {
  size_t systems, group_sets, groups, call_sets, calls, trunked_sets, trunked_freqs, conv_sets,
      conv_channels, options, wide_scan, phone_sets, phone_calls, alt_tonelocks, menu, end;
};
FileOffsets personality_file_offsets(const Personality& p, const FileLayout& layout);
