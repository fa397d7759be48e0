// Test helpers of the image codec: a message recorder, a temporary drive C:, small
// personalities built from the new-personality defaults, a reference CRC and contexts.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "radio/codec/image/image.h"
#include "shared/personality/personality.h"

// ---- messages ----
struct CodecMessage {
  int type;
  std::string line1, line2;
};
std::vector<CodecMessage>& codec_messages();
// Records every message; waiting boxes answer Enter.
int codec_recording_sink(int type, std::string_view line1, std::string_view line2);
// The messages as "line1|line2" ("line1" alone when line 2 is empty).
std::vector<std::string> codec_message_texts();

// ---- a temporary drive ----
// A directory from mkdtemp mapped as C:, with settings whose personality directory is C:\.
// Undone (and removed) on destruction.
class CodecTempDrive {
 public:
  CodecTempDrive();
  ~CodecTempDrive();
  CodecTempDrive(const CodecTempDrive&) = delete;
  CodecTempDrive& operator=(const CodecTempDrive&) = delete;
  const SettingsRecord& settings() const { return settings_; }
  // The bytes of C:\name (empty when it does not exist); whether it exists.
  std::vector<uint8_t> read(const std::string& name) const;
  bool exists(const std::string& name) const;
  std::vector<std::string> files() const;

 private:
  std::string dir_;
  SettingsRecord settings_;
};

// A new personality (defaults) for a band code, its band index, kind and edges set from the
// band table (heap-allocated).
std::unique_ptr<Personality> codec_personality(int band_code = 20);
// Appends records (the counts in the header follow).
void add_system(Personality& p, const std::string& name, uint8_t type);
// A system whose sets exist, as the build requires: a conventional one on the conventional
// set VSET, any other on the trunked set TSET and the group set GSET; a set missing is
// added with one member (a channel or frequency at the band's TX low edge, group GRP1).
void add_system_on_sets(Personality& p, const std::string& name, uint8_t type);
void add_conv_channel(Personality& p, const std::string& name, double tx, double rx = 0.0);
// A trunked set owning the given TX frequencies (RX 0 unless given).
void add_trunked_set(Personality& p, const std::string& name, const std::vector<double>& tx,
                     const std::vector<double>& rx = {});
void add_group_set(Personality& p, const std::string& name, int16_t members);
// A conventional set owning the next `members` channels.
void add_conv_set(Personality& p, const std::string& name, int16_t members);
void add_phone_call(Personality& p, const std::string& name, const std::string& number);

// The CRC-16/X.25 computed independently of the codec.
uint16_t reference_crc(std::span<const uint8_t> bytes);

// A context for a QVR-2 radio of band split 14 (band code 20) at level 4, recording
// messages; the message record is cleared.
CodecContext codec_test_context();
// A cleared image state on the heap.
std::unique_ptr<ImageState> codec_image();
