// Test fixture for TRAXO3's shell: a temporary drive C: (mapped in the DOS file layer)
// with a program directory C:\PROG and a personality directory C:\WORK, the program state
// reset and pointing at them, and helpers to put child programs into C:\PROG.
#pragma once
#include <string>
#include <vector>

#include "platform/host_file_testutil.h"
#include "shared/personality/utils.h"

class ProgrammerDir {
 public:
  ProgrammerDir();
  ~ProgrammerDir();
  ProgrammerDir(const ProgrammerDir&) = delete;
  ProgrammerDir& operator=(const ProgrammerDir&) = delete;

  std::string drive_c() const { return root_ + "/DRIVE_C"; }
  std::string prog_dir() const { return drive_c() + "/PROG"; }
  std::string work_dir() const { return drive_c() + "/WORK"; }
  // A shell-script child program `name` (lower case) in the program directory; `body`
  // runs with the arguments as "$@" and the work directory current.
  void script(const std::string& name, const std::string& body, bool executable = true) const;
  // Copies the built program SUITE_BIN_DIR/<name> into the program directory, with a
  // MACHINE.CFG that maps C: as this fixture does.
  void copy_program(const std::string& name) const;

 private:
  std::string root_;
};

struct Personality;
// Makes the systems in use conventional on one set (VSET) of one channel (CH1, at the
// band's TX low edge): a personality the image build takes.
void systems_on_one_conventional_set(Personality& p);

// A MessageSink that records "line1|line2" of every box.
int recording_message_sink(int type, std::string_view line1, std::string_view line2);
extern std::vector<std::string> recorded_messages;
