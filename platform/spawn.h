// Child programs: a program of the program directory started without a shell and
// waited for.
//
// The program is named by its DOS path ("C:\PROG\QVRIO.EXE"): the directory is
// translated by the DOS file layer and the DOS name X.EXE becomes the program `x` there
// (the file is matched case-insensitively). A path that starts with '/' is taken as a
// host path as it is. The arguments go to the child word by word (argv[0] included), and
// the child inherits the terminal. While it runs the caller ignores SIGINT and SIGQUIT;
// both are put back after waitpid, and the child starts with their default actions.
#pragma once
#include <string>
#include <string_view>
#include <vector>

enum class SpawnOutcome {
  EXITED,          // the child ran and exited; the status holds its exit status
  NOT_FOUND,       // no such program
  CANNOT_EXECUTE,  // the file is there but cannot be run
  NO_MEMORY,       // the system had no memory or process slot for it
  NO_SPACE,        // no space left on a device
  START_FAILED,    // any other failure to start it (or to wait for it)
  SIGNALLED,       // the child was killed by a signal: a failure, never a success
};

// The host path of a program given by its DOS path as above; false when the directory
// cannot be translated.
bool spawn_host_path(std::string_view program, std::string& host);
// True when the program exists as a regular file that may be executed.
bool spawn_program_accessible(std::string_view program);
// Starts the program with the argument words and waits for it. *status (may be null)
// receives the exit status when the outcome is EXITED, the signal number when
// SIGNALLED, and the system error number otherwise.
SpawnOutcome spawn_wait(std::string_view program, const std::vector<std::string>& argv,
                        int* status);
