// Runs a built program of the suite from a private program directory: the binary is
// copied into a fresh temporary directory (the program directory is where the binary
// lies), which also holds MACHINE.CFG mapping drive C: to a work tree inside it.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/host_file_testutil.h"

struct ProgramRun {
  int status = -1;  // exit status, or -1 when killed by a signal
  std::string out;  // standard output
  std::string err;  // standard error
};

class ProgramDir {
 public:
  // Copies SUITE_BIN_DIR/<program> into <tmp>/DRIVE_C/PROG and makes <tmp>/DRIVE_C/WORK;
  // <tmp>/DRIVE_C is mapped as C: (the program directory is C:\PROG) and C:\WORK is the working
  // directory of every run.
  explicit ProgramDir(const std::string& program);
  ~ProgramDir();
  // Runs the program with args (each one argument word), standard input from /dev/null.
  ProgramRun run(const std::vector<std::string>& args, int timeout_seconds = 30) const;
  std::string prog_dir() const { return root_ + "/DRIVE_C/PROG"; }
  std::string drive_c() const { return root_ + "/DRIVE_C"; }
  std::string work_dir() const { return root_ + "/DRIVE_C/WORK"; }
  // Appends a line to MACHINE.CFG.
  void machine_line(const std::string& line) const;
  // Later runs start in this host directory instead of the work directory.
  void set_run_dir(const std::string& host_dir) { run_dir_ = host_dir; }
  // Later runs get this environment variable ("NAME=value"), replacing one of that name.
  void set_env(const std::string& entry) { env_.push_back(entry); }
  std::string root() const { return root_; }

 private:
  std::string root_;
  std::string program_;
  std::string run_dir_;
  std::vector<std::string> env_;
};

// The simulated radio as a program on a pseudo-terminal (build/bin/radiosim), stopped
// when the object goes.
class SimProcess {
 public:
  // Starts radiosim with args (e.g. {"--profile", "qvr2", "--state", dir}); pty() is the
  // terminal it answers on, empty when it did not start.
  explicit SimProcess(const std::vector<std::string>& args);
  ~SimProcess();
  const std::string& pty() const { return pty_; }

 private:
  int pid_ = -1;
  std::string pty_;
};

// The bytes of the flash block that holds the personality image, from a simulator state
// directory ("" when there is none), and the EEPROM personality.
std::string sim_state_flash_personality(const std::string& state_dir);
std::string sim_state_eeprom_personality(const std::string& state_dir);

// A program directory with the sample personality C:\WORK\DEMO.QVR and a state directory
// for the simulated radio; radio() starts the simulator and maps its terminal as COM1.
class RadioProgramTest : public ::testing::Test {
 protected:
  RadioProgramTest();
  ~RadioProgramTest() override;
  std::unique_ptr<SimProcess> radio(std::vector<std::string> args);
  std::string work(const std::string& name) const { return dir_.work_dir() + "/" + name; }

  ProgramDir dir_;
  std::string state_;
};
