// The image error messages and their reporter.
#include "radio/codec/image/image_errors.h"

#include "shared/personality/lookups.h"

namespace {

// One row per code, in code order. Later codes are appended in the same form.
constexpr ImageErrorText IMAGE_ERROR_TEXTS[] = {
    {20, "Error: Personality size too large.", "       Flash size exceeds 10K.   "},
    {21, "Error: Personality size too large.", "       Eprom size exceeds 2K.    "},
    {22, "Error: Building Frequency Pooled table. Number",
     "       of different Frequencies exceeds 255.  "},
    {23, "Error: Building Menu Alpha table. Number of",
     "       different Alpha names exceeds 254.   "},
    {24, "Error: Building System Alpha table. Number of",
     "       different Alpha names exceeds 254.     "},
    {25, "Error: Building Trunk Set Alpha table. Number",
     "       of different Alpha names exceeds 254. "},
    {26, "Error: Building Group Set Alpha table. Number",
     "       of different Alpha names exceeds 254.  "},
    {27, "Error: Building Group Alpha table. Number   ",
     "       of different Alpha names exceeds 254."},
    {28, "Error: Building ICall Alpha table. Number   ",
     "       of different Alpha names exceeds 254."},
    {29, "Error: Building Phone Alpha table. Number   ",
     "       of different Alpha names exceeds 254."},
    {30, "Error: Building Channel Alpha table. Number ",
     "       of different Alpha names exceeds 254."},
    {31, "Error: Building Tonelock table. Number of", "       different tonelocks exceeds 254.  "},
    {32, "Error: Building Alternate Channel Alpha table.",
     "Number of different Alpha names exceeds 254.  "},
    {33, "Error reading personality from   ", "radio. Descriptor CRC is invalid."},
    {34, "Error: Converting personality tables.   ", "Encountered invalid table in conversion."},
    {35, "Error:  The SOLO1 P.C. Programmer does", "        not support trunked systems.  "},
    {36, "Error:  Reading Data from personality.", "        Table ID: %u               "},
    {37, "Error:  Reading Object Header.", "        Table ID: %u"},
    {38, "Error:  This beta version of the radio personality",
     "        is not supported by the read function.    "},
    {39, "Error:  This radio personality was created by a newer",
     "version of the P.C. Programmer and is a newer format."},
    {40, "Error: Building Conventional Set Alpha table.",
     "Number of different Alpha names exceeds 254. "},
    {41, "Error: Building ICall Set Alpha table.", "Number of different Alpha names exceeds 15. "},
    {42, "Error: Building Phone Set Alpha table.", "Number of different Alpha names exceeds 15. "},
    {43, "Error: Could not allocate memory. Program", "requires more memory to run correctly.   "},
    {44, "Error: Building Status/Message Alpha table. ",
     "Number of different Alpha names exceeds 10."},
    {45, "Error: Building Status/Message Alpha table. ",
     "Number of different Alpha names exceeds 10."},
    {46, "Error: Building Phone Number table. Number of",
     "       different phone numbers exceeds 254.  "},
    {47, "Error: Building Frequency Pooled table.",
     "       Frequency outside the radio's band plan."},
    {48, "Error: Building Personality tables. A set", "       holds more than 255 members."},
    {49, "Error: Building Tonelock table. Invalid", "       tonelock code in personality."},
    {50, "Error: Building Dial String table. Invalid", "       character in a phone number."},
    // The set rules, with the editor's texts (shared/personality/lookups.h).
    {51, SET_RULE_FREQ_SET_TEXT, nullptr, ErrorSubject::system},
    {52, SET_RULE_GROUP_SET_TEXT, nullptr, ErrorSubject::system},
    {53, SET_RULE_DUPLICATE_TEXT_1, SET_RULE_DUPLICATE_TEXT_2, ErrorSubject::set},
};

// Code 0 has no row either, so a failure reported while image.error is still IMAGE_ERROR_NONE
// shows this text rather than an empty message.
constexpr const char* UNKNOWN_ERROR_TEXT = "Error creating Personality Flash and Eprom.";

// Searches by code, not by index: the numbering starts at 20, so code 22 sits at index 2. The
// result points into the static table, so it is not freed; it is null for a code without a row,
// and callers have to test for that.
const ImageErrorText* error_row(int code) {
  for (const ImageErrorText& row : IMAGE_ERROR_TEXTS)
    if (row.code == code) return &row;
  return nullptr;
}

void lines_of(int code, unsigned number, std::initializer_list<std::string_view> words,
              std::string& line1, std::string& line2) {
  const ImageErrorText* row = error_row(code);
  if (!row) {
    line1 = UNKNOWN_ERROR_TEXT;
    line2.clear();
    return;
  }
  line1 = message_fill(row->line1, number, words);
  // Rows 51 and 52 carry a null second line. The test keeps that pointer out of message_fill and
  // gives an empty string instead.
  line2 = row->line2 ? message_fill(row->line2, number, words) : std::string();
}

}  // namespace

// Stores the code alone. The table, system or set that the message names is read from the image
// when the report is made, so the failing operation must leave those fields filled in as well.
int image_error_set(ImageState& image, int code) {
  image.error = code;
  return 0;
}

// Uses `table` as the number whatever subject the row has, and supplies no words. Codes 51 to 53,
// which speak of a system or a set, get their subject from the image only through the overload
// below.
void image_error_lines(int code, int table, std::string& line1, std::string& line2) {
  lines_of(code, unsigned(table), {}, line1, line2);
}

void image_error_lines(const ImageState& image, std::string& line1, std::string& line2) {
  const ImageErrorText* row = error_row(image.error);
  // A code without a row falls back to the table subject; the choice has no effect there, because
  // the fixed text takes no number.
  const ErrorSubject subject = row ? row->subject : ErrorSubject::table;
  // With code 51 and error_system 3 the number is 3; with code 36 and current_table 17 it is 17.
  const int number = subject == ErrorSubject::system ? image.error_system : image.current_table;
  // The word list is written inside the call on purpose: the array behind a braced
  // initializer_list lasts only until the call ends, so assigning one to an existing variable
  // first would leave it dangling.
  if (subject == ErrorSubject::set)
    lines_of(image.error, unsigned(number), {image.error_set_kind, image.error_set_name}, line1,
             line2);
  else
    lines_of(image.error, unsigned(number), {}, line1, line2);
}

// The return value 1 means that the message was handed on, not that the operation succeeded: a
// caller still has to return its own 0, as image_to_personality does. Since the code stays
// recorded, a second call would show the same message again.
int image_error_report(const CodecContext& ctx, const ImageState& image) {
  std::string line1, line2;
  image_error_lines(image, line1, line2);
  codec_message(ctx, MSG_WAIT, line1, line2);
  return 1;
}
