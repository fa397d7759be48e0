/*
 * Builds the argument lists for the child programs from the programmer options. The radio
 * program's list comes from tables: one gives the operation word, another is scanned in order for
 * the option words, and the settings name closes the list. The utilities share a common beginning,
 * to which two of them add words of their own. Nothing is started here and no state is kept.
 */
#include "programmer/child_args.h"

#include <iterator>

namespace {

struct OperationEntry {
  const char* word;
  const char* standby;
};

// The operation number is the index, so the rows must stay in the order of RadioIoOperation.
constexpr OperationEntry OPERATIONS[] = {
    {"/WSC", "Performing Write Function"},
    {"/WNC", "Performing Write Function"},
    {"/R", "Performing Read Function"},
    {"/RINFO", "Checking Radio information"},
    {"/RSIZE", "Calculating Personality Size information"},
    {"/RC", "Performing Read Function"},
};

const OperationEntry* operation_entry(int operation) {
  // Numbers outside the table, negative ones included, give null, which radio_io_argv turns into
  // an empty list.
  if (operation < 0 || operation >= static_cast<int>(std::size(OPERATIONS))) return nullptr;
  return &OPERATIONS[operation];
}

// The flag options forwarded to QVRIO, in the order they are passed.
struct FlagWord {
  // A pointer to member lets one loop read a different option for each row.
  int ProgrammerOptions::*flag;
  int when;  // the flag's value that asks for the word
  const char* word;
};

// An option with several settings has one row for each value, so at most one of them matches:
// file_only_radio 3 gives only /TAVEN. The first row works the other way round and adds /NJ when
// jump_to_code is 0.
constexpr FlagWord FLAG_WORDS[] = {
    {&ProgrammerOptions::jump_to_code, 0, "/NJ"},
    {&ProgrammerOptions::keep_image_files, 1, "/ND"},
    {&ProgrammerOptions::sp_option, 1, "/SP"},
    {&ProgrammerOptions::sw_option, 1, "/SW"},
    {&ProgrammerOptions::spk_option, 1, "/SPK4471"},
    {&ProgrammerOptions::nce_option, 1, "/NCE"},
    {&ProgrammerOptions::nqz_option, 1, "/NOGRPEDIT"},
    {&ProgrammerOptions::dtr_on, 1, "/DTRC"},
    {&ProgrammerOptions::rom6_hardware, 1, "/HW1"},
    {&ProgrammerOptions::rom6_hardware, 2, "/HW2"},
    {&ProgrammerOptions::rsd_filter, 1, "/RSD"},
    {&ProgrammerOptions::file_only_radio, 1, "/QVR1"},
    {&ProgrammerOptions::file_only_radio, 2, "/QVR2"},
    {&ProgrammerOptions::file_only_radio, 4, "/QVRS"},
    {&ProgrammerOptions::file_only_radio, 3, "/TAVEN"},
    {&ProgrammerOptions::file_only_radio, 5, "/KOLIB"},
};

struct ChildEntry {
  const char* program_word;
};

// Indexed by ChildProgram, so the order must match the enum.
constexpr ChildEntry CHILDREN[] = {{"QVRPRINT.EXE"}, {"QVRMAINT.EXE"}, {"QVRKEYS.EXE"}};

}  // namespace

const char* radio_io_operation_word(int operation) {
  const OperationEntry* e = operation_entry(operation);
  return e ? e->word : nullptr;
}

const char* radio_io_standby_text(int operation) {
  const OperationEntry* e = operation_entry(operation);
  return e ? e->standby : nullptr;
}

std::vector<std::string> radio_io_option_words(const ProgrammerOptions& o) {
  std::vector<std::string> words{"/SPAWN"};
  for (const FlagWord& f : FLAG_WORDS)
    if (o.*f.flag == f.when) words.emplace_back(f.word);
  if (o.special_config == 1) {
    words.emplace_back("/SC");
    // The name follows as a separate word, so it stays one argument even if it contains spaces.
    words.push_back(o.special_config_name);
  }
  if (o.special_keypad_config == 1) {
    words.emplace_back("/SK");
    words.push_back(o.special_keypad_config_name);
  }
  words.emplace_back("/U");
  words.push_back(o.settings_name);
  return words;
}

std::vector<std::string> radio_io_argv(const std::string& name, int operation,
                                       const ProgrammerOptions& o) {
  const char* word = radio_io_operation_word(operation);
  if (word == nullptr) return {};
  std::vector<std::string> argv{"QVRIO.EXE", word, name};
  // The words can be moved because the list is a temporary that lives until the loop ends.
  for (std::string& w : radio_io_option_words(o)) argv.push_back(std::move(w));
  return argv;
}

std::vector<std::string> child_argv(ChildProgram which, const ProgrammerOptions& o,
                                    const std::string& personality_name,
                                    const MaintOptions& maint) {
  std::vector<std::string> argv{CHILDREN[which].program_word, "/U", o.settings_name};
  if (which == CHILD_QVRPRINT) {
    argv.emplace_back("/PERS");
    // The name is added even when it is empty, so /PERS is always followed by a word.
    argv.push_back(personality_name);
  } else if (which == CHILD_QVRMAINT) {
    // The maintenance options count only for this program; QVRKEYS gets just the three common
    // words.
    if (maint.no_code_edit) argv.emplace_back("/NOCODEEDIT");
    if (maint.no_group_edit) argv.emplace_back("/NOGRPEDIT");
    if (maint.dtr_on) argv.emplace_back("/DTRC");
  }
  return argv;
}
