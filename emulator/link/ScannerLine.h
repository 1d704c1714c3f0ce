#pragma once
// Serves the virtual marking scanner on a pty master: frames in, answers out,
// on a thread of its own until Stop().
#include <atomic>
#include <thread>

#include "emulator/model/marking/VirtualScanner.h"

namespace zel::emu {

class TScannerLine {
 public:
  // Takes the master descriptor.
  TScannerLine(int master, TVirtualScanner& scanner);
  ~TScannerLine();
  TScannerLine(const TScannerLine&) = delete;
  TScannerLine& operator=(const TScannerLine&) = delete;

  void Start();
  void Stop();

 private:
  void Loop();
  void Answer(Bytes& buffer);  // every whole frame in buffer

  int master_;
  int wake_[2] = {-1, -1};
  TVirtualScanner& scanner_;
  std::thread thread_;
};

}  // namespace zel::emu
