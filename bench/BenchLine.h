#pragma once
// The register's end of one pty for the benches: the device session of any
// framing can be put on the line in turn (each on a duplicate of the master,
// so the pty stays up between them), and a one-byte ping-pong through the
// same pacing measures the line's turnaround.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <stdexcept>

#include "common/ComPort.h"
#include "common/ComResolver.h"
#include "emulator/link/DeviceFrames.h"
#include "emulator/link/PtyLine.h"
#include "emulator/link/SessionFactory.h"

namespace zel::bench {

class TBenchLine {
 public:
  TBenchLine(int com, int rate, CommandHandler handler) : FCom(com), FRate(rate), FHandler(std::move(handler)) {
    FLine = OpenPtyLine();
    CreateComLink(com, FLine.SlavePath);
    // Held (never read) so the line never hangs up while one host closes the
    // port and the next opens it: a device that saw the hang-up would look
    // for its host again only after a pause.
    FHolder = open(FLine.SlavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  ~TBenchLine() {
    FSession.reset();
    RemoveComLink(FCom);
    if (FHolder >= 0) close(FHolder);
    close(FLine.Master);
  }
  TBenchLine(const TBenchLine&) = delete;
  TBenchLine& operator=(const TBenchLine&) = delete;

  // Puts the device side of a protocol type on the line (nothing when it is there).
  TDeviceSession& Serve(int protocolType) {
    if (FSession && FType == protocolType) return *FSession;
    FSession.reset();  // stops and joins the previous one
    const int fd = dup(FLine.Master);
    if (fd < 0) throw std::runtime_error("dup of the pty master failed");
    TSessionOptions options;
    options.BaudRate = FRate;
    FSession = CreateDeviceSession(protocolType, fd, FHandler, options);
    FSession->Start();
    FType = protocolType;
    return *FSession;
  }
  int Rate() const { return FRate; }
  const std::string& SlavePath() const { return FLine.SlavePath; }

  // One ENQ answered by NAK through the paced device; milliseconds, or a
  // negative value when the answer did not come.
  double PingPongMs(TComPort& port) {
    Serve(0);
    port.Purge();
    const auto t0 = std::chrono::steady_clock::now();
    port.Write(Bytes{enq::ENQ});
    std::uint8_t c = 0;
    const bool got = port.ReadChar(c);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return got && c == enq::NAK ? ms : -1;
  }
  // Wire time of n bytes at the line's rate (8N1), milliseconds.
  double WireMs(double bytes) const { return FRate > 0 ? bytes * 10.0 * 1000.0 / FRate : 0.0; }

 private:
  int FCom;
  int FRate;
  CommandHandler FHandler;
  TPtyLine FLine;
  int FHolder = -1;
  std::unique_ptr<TDeviceSession> FSession;
  int FType = -1;
};

}  // namespace zel::bench
