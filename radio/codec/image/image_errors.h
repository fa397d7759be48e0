// Image error codes and their two-line messages.
//
// Codec operations do not show their own failures: they record a code in the image state
// and return 0; the build or the read-back shows the recorded code once through
// image_error_report. New codes continue the numbering and get a row in the message table
// (image_errors.cpp).
#pragma once
#include <string>

#include "radio/codec/image/image.h"

enum ImageError : int {
  IMAGE_ERROR_NONE = 0,
  IMAGE_ERROR_FLASH_SIZE = 20,
  IMAGE_ERROR_EEPROM_SIZE = 21,
  IMAGE_ERROR_FREQ_POOL_FULL = 22,
  IMAGE_ERROR_MENU_NAMES = 23,
  IMAGE_ERROR_SYSTEM_NAMES = 24,
  IMAGE_ERROR_TRUNK_SET_NAMES = 25,
  IMAGE_ERROR_GROUP_SET_NAMES = 26,
  IMAGE_ERROR_GROUP_NAMES = 27,
  IMAGE_ERROR_ICALL_NAMES = 28,
  IMAGE_ERROR_PHONE_NAMES = 29,
  IMAGE_ERROR_CHANNEL_NAMES = 30,
  IMAGE_ERROR_TONELOCK_POOL_FULL = 31,
  IMAGE_ERROR_ALT_CHANNEL_NAMES = 32,
  IMAGE_ERROR_DESCRIPTOR_CRC = 33,
  IMAGE_ERROR_READ_POSITION = 34,
  IMAGE_ERROR_TRUNKED_UNSUPPORTED = 35,  // reserved
  IMAGE_ERROR_TABLE_READ = 36,
  IMAGE_ERROR_OBJECT_HEADER = 37,
  IMAGE_ERROR_BETA_FORMAT = 38,
  IMAGE_ERROR_NEWER_FORMAT = 39,  // reserved
  IMAGE_ERROR_CONV_SET_NAMES = 40,
  IMAGE_ERROR_ICALL_SET_NAMES = 41,
  IMAGE_ERROR_PHONE_SET_NAMES = 42,
  IMAGE_ERROR_NO_MEMORY = 43,
  IMAGE_ERROR_STATUS_NAMES = 44,
  IMAGE_ERROR_MESSAGE_NAMES = 45,
  IMAGE_ERROR_TEXT_POOL_FULL = 46,
  IMAGE_ERROR_FREQ_OUTSIDE_PLAN = 47,
  IMAGE_ERROR_SET_TOO_LARGE = 48,       // a set's members do not fit a one-byte count
  IMAGE_ERROR_TONELOCK_CODE = 49,       // a Tonelock code that cannot be encoded
  IMAGE_ERROR_DIAL_CHARACTER = 50,      // a phone number character that does not dial
  IMAGE_ERROR_FREQ_SET_MISSING = 51,    // a system's frequency set names no set
  IMAGE_ERROR_GROUP_SET_MISSING = 52,   // a trunked system's group set names no set
  IMAGE_ERROR_DUPLICATE_SET_NAME = 53,  // two sets of one kind share a name
};

// Records a code (the last one recorded before the report wins). Returns 0, so that
// `return image_error_set(image, ...)` ends a failing operation.
int image_error_set(ImageState& image, int code);

// What a message's "%u" and "%s" stand for.
enum class ErrorSubject : uint8_t {
  table,   // %u: the table being read
  system,  // %u: the 1-based system (error_system)
  set,     // %s, %s: the set kind and name (error_set_kind, error_set_name)
};

struct ImageErrorText {
  int code;
  const char* line1;
  const char* line2;  // nullptr: a one-line message
  ErrorSubject subject = ErrorSubject::table;
};

// The two lines of a code, with "%u" replaced by the table identifier; a code without a
// row gives the single line "Error creating Personality Flash and Eprom.".
void image_error_lines(int code, int table, std::string& line1, std::string& line2);
// The two lines of the recorded code with the subject the image state names.
void image_error_lines(const ImageState& image, std::string& line1, std::string& line2);

// Shows the recorded code (type 1, waiting) through the context's sink. Does not clear it.
// Returns 1.
int image_error_report(const CodecContext& ctx, const ImageState& image);
