// Test equipment for the radio code and ADI/DSP routines: code images, a scratch drive C:
// with the radio code directory and the program directory, the simulated radio in-process
// on a fake clock with the run's link open to it, and a page that records the messages.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/video.h"
#include "radio/io/qvrio.h"
#include "tools/radiosim/radiosim.h"

using Bytes = std::vector<uint8_t>;

// A code file of size bytes: "SIM" header, the identity at 4..7, the end address
// (0x40000 + size, 0x200 + size above 'P') at 8..11, then a fill pattern.
Bytes code_image(uint8_t type, uint8_t group, uint8_t version, uint8_t revision,
                 size_t size = 4096);
// An ADI/DSP block: name, 6 identity bytes, then a fill pattern.
Bytes adi_image(const char name[4], const uint8_t identity[6], size_t size = 1024);

// The page of a FakeVideo that also keeps every message box's two lines, in order.
class RecordingVideo : public FakeVideo {
 public:
  void flush() override;
  bool saw(const std::string& line) const;
  std::vector<std::string> lines;
};

// A drive C: on a fresh temporary directory holding C:\BIN (radio code and ADI/DSP
// directory) and C:\PROG (program directory); the run (qvrio_run()) is reset to use them.
class CodeDrive {
 public:
  CodeDrive();
  ~CodeDrive();
  CodeDrive(const CodeDrive&) = delete;
  CodeDrive& operator=(const CodeDrive&) = delete;
  std::string host(const std::string& dos_rest) const;  // "BIN\X.BIN" -> host path
  bool put(const std::string& dos, const Bytes& bytes) const;
  Bytes get(const std::string& dos) const;
  QvrioRun& run;
  RecordingVideo video;

 private:
  std::string root_;
};

// The simulated radio in-process with the run's link open to it.
class CodeRadio {
 public:
  explicit CodeRadio(QvrioRun& run, const SimProfile& profile = SimProfile{},
                     const SimFaults& faults = {});
  ~CodeRadio();
  // Connects and checks the status as a session does; the status check's result.
  int open();
  // How many commands with this key the radio acted on.
  int count(int key) const;
  FakeClock clock;
  std::unique_ptr<RadioSim> sim;

 private:
  QvrioRun& run_;
};
