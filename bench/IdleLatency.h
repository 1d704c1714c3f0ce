#pragma once
// The machine's idle states during a run.
//
// A thread that sleeps through a paced exchange is woken on a core that has
// gone idle meanwhile; on some machines (virtual ones that halt an idle core
// at once and wake it through the host) that wake-up alone costs tens of
// microseconds, more than the software being measured. While a process holds
// /dev/cpu_dma_latency open with 0 written to it, the kernel keeps idle cores
// in states that wake at once (the kernel's CPU latency request; latency
// benchmarks commonly hold it). It is held for the whole run, so the programs
// a bench starts see it too; `--cpu-idle-as-is` measures the machine as it idles.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

namespace zel::bench {

class TIdleLatencyHold {
 public:
  explicit TIdleLatencyHold(bool hold) {
    if (!hold) {
      Description = "as the machine sets them";
      return;
    }
    Fd = ::open("/dev/cpu_dma_latency", O_WRONLY | O_CLOEXEC);
    const std::int32_t microseconds = 0;
    if (Fd >= 0 && ::write(Fd, &microseconds, sizeof microseconds) == sizeof microseconds) {
      Description = "held to 0 us wake-up latency (/dev/cpu_dma_latency)";
      return;
    }
    Description = std::string("as the machine sets them (/dev/cpu_dma_latency: ") + std::strerror(errno) + ")";
    if (Fd >= 0) ::close(Fd);
    Fd = -1;
  }
  ~TIdleLatencyHold() {
    if (Fd >= 0) ::close(Fd);  // closing drops the request
  }
  TIdleLatencyHold(const TIdleLatencyHold&) = delete;
  TIdleLatencyHold& operator=(const TIdleLatencyHold&) = delete;

  // For the bench's header: "idle states: ...".
  const std::string& Describe() const { return Description; }

 private:
  int Fd = -1;
  std::string Description;
};

}  // namespace zel::bench
