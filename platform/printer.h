// The printer ports LPT1..LPT3 as the machine map names them: a device path such as
// /dev/usb/lp0, or "|command words", a spool command run without a shell with the printed
// bytes on its standard input. This is the only code that opens a printer device or starts
// a spool command.
//
// Details:
// - A spool command is split into words at blanks and tabs (no quoting, no shell
//   expansion). A first word holding a '/' is taken as the program's path; a bare name is
//   looked up in the directories of PATH (/usr/bin:/bin when PATH is unset), the first
//   executable regular file winning. The check and the start resolve it the same way.
// - The command's standard output and standard error go to /dev/null (it must not write
//   over the screen); SIGPIPE, SIGINT and SIGQUIT have their default actions in it.
// - A device is opened for writing only, never created, never as a controlling terminal,
//   and appended to.
// - While a job is open SIGPIPE is ignored in this process, so a command that ends early
//   makes the write fail instead of killing the program.
#pragma once
#include <sys/types.h>

#include <csignal>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What stands behind a printer port.
enum PrinterPortState {
  PRINTER_READY = 0,       // the device is writable, or the command is an executable file
  PRINTER_NOT_MAPPED = 1,  // no such port, or the machine map leaves it empty
  PRINTER_NOT_FOUND = 2,   // the device, or the command's program, does not exist
  PRINTER_NOT_USABLE = 3,  // it exists but is not writable / not an executable file
};

// The state of LPT<n> (n = 1..3) in the machine map in force.
PrinterPortState printer_port_state(int lpt);

// The words of a spool command ("|lp -d office" without its '|').
std::vector<std::string> printer_command_words(std::string_view command);
// The program a command's first word names (see above); false when there is none that
// exists. *executable says whether the found file is an executable regular file.
bool printer_command_resolve(const std::string& word, std::string& path, bool* executable);

// True when the machine map's COM<n> (n = 1..8) names a device that exists.
bool printer_com_present(int com);

// One print job on one port.
class PrinterJob {
 public:
  PrinterJob() = default;
  ~PrinterJob();
  PrinterJob(const PrinterJob&) = delete;
  PrinterJob& operator=(const PrinterJob&) = delete;

  // Opens the device of LPT<n> or starts its spool command. False when it cannot.
  bool open(int lpt);
  // Writes all n bytes; false when they could not all be written (the job stays open
  // until finish).
  bool write(const void* data, size_t n);
  // Ends the job: closes the device, or closes the command's input and waits for it.
  // True when every byte was written and a command exited with status 0 (a command
  // killed by a signal is a failure).
  bool finish();
  bool is_open() const { return fd_ >= 0; }

 private:
  void restore_sigpipe();
  int fd_ = -1;
  pid_t pid_ = -1;
  bool failed_ = false;
  bool sigpipe_saved_ = false;
  struct sigaction old_sigpipe_ {};
};
