// The DOS file-name check: a name (with an optional drive and path) that the suite will
// create or open. The first fault found is shown in a waiting message box.
#include "shared/personality/utils.h"

namespace {

// Names that DOS takes as devices; a base name made of one of them and an extension is
// refused.
const char* const DEVICE_WORDS[] = {"CON.", "PRN.", "COM1.", "COM2.", "LPT1.", "LPT2.", "AUX."};

bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The fault of a name, or nullptr when it passes.
const char* file_name_fault(std::string_view text) {
  if (text.empty()) return "Must specify a file name";

  const size_t slash = text.rfind('\\');
  const std::string_view base = slash == std::string_view::npos ? text : text.substr(slash + 1);
  const size_t period = base.rfind('.');
  const std::string_view name = period == std::string_view::npos ? base : base.substr(0, period);
  const size_t ext_len = period == std::string_view::npos ? 0 : base.size() - period;
  if (name.size() > 8) return "File name invalid, too many chars.";
  if (name.empty()) return "Must specify a file name";
  if (ext_len > 4) return "Extension invalid, too many chars.";

  bool seen_period = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (is_letter(c) || is_digit(c) || c == '-' || c == '_') continue;
    if (c == '.') {
      if (seen_period) return "Multiple periods not allowed";
      seen_period = true;
    } else if (c == ':') {
      if (i != 1 || !is_letter(text[0])) return "Invalid drive specified.";
    } else if (c == '\\') {
      if (seen_period || (i + 1 < text.size() && text[i + 1] == '\\'))
        return "Invalid path specified.";
    } else {
      return "Invalid characters in file name.";
    }
  }

  for (const char* word : DEVICE_WORDS)
    if (base.starts_with(word)) return "Invalid file name.";
  return nullptr;
}

int report(const char* fault, MessageSink sink) {
  if (!fault) return 1;
  (sink ? sink : message_box_sink)(MSG_WAIT, fault, {});
  return 0;
}

}  // namespace

int file_name_check_to(std::string_view text, MessageSink sink) {
  return report(file_name_fault(text), sink);
}

int file_name_check(std::string_view text) {
  return file_name_check_to(text, message_box_sink);
}

int file_base_name_check(std::string_view text, MessageSink sink) {
  const char* fault = file_name_fault(text);
  if (!fault && text.find_first_of("\\/:") != std::string_view::npos)
    fault = "Invalid characters in file name.";
  return report(fault, sink);
}
