// The argument words of TRAXO3's child programs. Each option is its own word (a value
// such as the settings name is the word after its option), never one string of options.
#pragma once
#include <string>
#include <vector>

#include "programmer/options.h"

enum RadioIoOperation {
  RADIO_IO_WRITE_KEEP_CODE = 0,
  RADIO_IO_WRITE_NEW_CODE = 1,
  RADIO_IO_READ = 2,
  RADIO_IO_READ_INFO = 3,
  RADIO_IO_READ_SIZE = 4,
  RADIO_IO_READ_CODE = 5,
};

// The operation word ("/WSC" ...) and its stand-by text; null for an unknown number.
const char* radio_io_operation_word(int operation);
const char* radio_io_standby_text(int operation);

// The option words for QVRIO: "/SPAWN", then each option the flags ask for, in a fixed
// order, and always "/U" and the settings name.
std::vector<std::string> radio_io_option_words(const ProgrammerOptions& o);
// The whole argument list: "QVRIO.EXE", the operation word, the name, the option words.
// Empty for an unknown operation.
std::vector<std::string> radio_io_argv(const std::string& name, int operation,
                                       const ProgrammerOptions& o);

// The utility programs the editor's screens start.
enum ChildProgram { CHILD_QVRPRINT, CHILD_QVRMAINT, CHILD_QVRKEYS };
// Extra options of QVRMAINT (each added only when asked for).
struct MaintOptions {
  bool no_code_edit = false;   // /NOCODEEDIT
  bool no_group_edit = false;  // /NOGRPEDIT
  bool dtr_on = false;         // /DTRC
};
// "QVRPRINT.EXE" "/U" settings "/PERS" name; "QVRMAINT.EXE" "/U" settings and the
// maintenance options; "QVRKEYS.EXE" "/U" settings.
std::vector<std::string> child_argv(ChildProgram which, const ProgrammerOptions& o,
                                    const std::string& personality_name = {},
                                    const MaintOptions& maint = {});
