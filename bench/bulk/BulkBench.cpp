// Bulk work against the virtual register on a pty paced at the rates asked:
// each operation's time beside its limit, the wire time of every byte the
// line carried plus one turnaround for each change of the line's direction
// (both counted by the device during the same run; the turnaround is the
// median one-byte ping-pong through the same pacing, taken just before and
// just after the operation). Each operation runs with the machine's idle
// states held to wake at once and again as the machine sets them.
//
//   zel-bulk-bench [--rates 115200,9600] [--scale F] [--only N,...] [--cpu-idle-as-is]
//
// --scale shrinks every count (0.1: a tenth) for a quick look; --only runs the
// operations of those row numbers (1-based, with what they need before them).
// Prints only; never asserts.
#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <set>
#include <string>

#include "bench/BenchArgs.h"
#include "bench/BenchStats.h"
#include "bench/IdleLatency.h"
#include "bench/bulk/BulkOperations.h"
#include "qtkit/Dialogs.h"

namespace {

using namespace zel;
using namespace zel::bench;
using Clock = std::chrono::steady_clock;

constexpr int kCom = 231;
constexpr int kPings = 15;

struct TMeasure {
  bool Ok = false;
  std::string Error;
  TBulkOutcome Outcome;
  double Seconds = 0, BytesIn = 0, BytesOut = 0, Turns = 0, TurnMs = 0, HostS = 0, DeviceS = 0, ModelS = 0;
};

TMeasure Measure(TBulkWorld& w, const TBulkOperation& op, int rate, double scale, bool holdIdle) {
  TMeasure m;
  try {
    w.Pace(0);
    op.Prepare(w, scale);
    TIdleLatencyHold idle(holdIdle);
    w.Pace(rate);
    const double pingBefore = w.PingPongMs(kPings);
    TDeviceSession& s = w.Session();
    double in0 = 0, out0 = 0, turns0 = 0, host0 = 0, device0 = 0, model0 = 0;
    Clock::time_point start{};
    m.Outcome = op.Run(w, scale, [&] {
      in0 = static_cast<double>(s.BytesIn());
      out0 = static_cast<double>(s.BytesOut());
      turns0 = static_cast<double>(s.DirectionChanges());
      host0 = static_cast<double>(s.HostWaitNs());
      device0 = static_cast<double>(s.DeviceWaitNs());
      model0 = static_cast<double>(w.ModelNs());
      start = Clock::now();
    });
    if (start == Clock::time_point{}) throw std::logic_error("the operation did not start its clock");
    m.Seconds = std::chrono::duration<double>(Clock::now() - start).count();
    m.BytesIn = static_cast<double>(s.BytesIn()) - in0;
    m.BytesOut = static_cast<double>(s.BytesOut()) - out0;
    m.Turns = static_cast<double>(s.DirectionChanges()) - turns0;
    m.HostS = (static_cast<double>(s.HostWaitNs()) - host0) / 1e9;
    m.DeviceS = (static_cast<double>(s.DeviceWaitNs()) - device0) / 1e9;
    m.ModelS = (static_cast<double>(w.ModelNs()) - model0) / 1e9;
    const double ping = (pingBefore + w.PingPongMs(kPings)) / 2;
    m.TurnMs = std::max(0.0, (ping - 2 * 10.0 * 1000.0 / rate) / 2);
    m.Ok = true;
  } catch (const std::exception& e) {
    m.Error = e.what();
  }
  w.Pace(0);
  return m;
}

void PrintRow(int number, const TBulkOperation& op, int rate, const char* idle, const TMeasure& m) {
  if (!m.Ok) {
    std::printf("| %2d | %-22s | %6d | %-7s | failed: %s\n", number, op.Name, rate, idle, m.Error.c_str());
    return;
  }
  const double wire = (m.BytesIn + m.BytesOut) * 10.0 / rate;
  const double limit = wire + m.Turns * m.TurnMs / 1000.0 + m.Outcome.PrescribedMs / 1000.0;
  std::printf("| %2d | %-22s | %6d | %-7s | %6lld %-13s | %9.0f | %9.0f | %7.0f | %7.1f | %9.3f | %9.3f | %10.3f | %7.3f | %9.3f | %9.3f | %+7.2f%% |\n",
              number, op.Name, rate, idle, m.Outcome.Items, op.Unit, m.BytesOut, m.BytesIn, m.Turns, m.TurnMs * 1000,
              wire, m.HostS, m.DeviceS, m.ModelS, limit, m.Seconds, (m.Seconds / limit - 1) * 100);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> rates{115200, 9600};
  double scale = 1;
  std::set<int> only;
  bool idleAsIsOnly = false;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (!std::strcmp(argv[i], "--rates") && hasValue) rates = ParseList(argv[++i]);
    else if (!std::strcmp(argv[i], "--scale") && hasValue) scale = std::stod(argv[++i]);
    else if (!std::strcmp(argv[i], "--only") && hasValue) {
      for (int n : ParseList(argv[++i])) only.insert(n);
    } else if (!std::strcmp(argv[i], "--cpu-idle-as-is")) idleAsIsOnly = true;
    else {
      std::fprintf(stderr, "usage: zel-bulk-bench [--rates 115200,9600] [--scale F] [--only N,...] [--cpu-idle-as-is]\n");
      return 2;
    }
  }
  QTemporaryDir home;
  if (!home.isValid()) return 2;
  setenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit().constData(), 1);
  setenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit().constData(), 1);
  if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  dialogs::SetScripted(true);

  std::string held = "not run";
  if (!idleAsIsOnly) held = TIdleLatencyHold(true).Describe();  // released at once: each row holds its own
  std::printf("## Bulk work against the virtual register on a paced pty (load average at start %s; scheduling: %s;\n"
              "idle states: \"held\" rows %s, \"as is\" rows as the machine sets them)\n\n",
              LoadAverage().c_str(), Scheduling().c_str(), held.c_str());
  std::printf(
      "Limit: wire time of the bytes both ways (8N1) + turns x turnaround (+ waits the operation prescribes);\n"
      "times in seconds; bytes as the device counted them (out: to the host). \"turn us\" is half the median\n"
      "ping-pong beyond its wire time. Between the bytes the line waited for the host (\"host's\": from the byte\n"
      "before to the host's next one, the device's wake-up included) or for the device (\"device's\"), of which\n"
      "\"model\" is the virtual register's own work on the commands.\n\n");
  std::printf("|  # | operation              |  bit/s | idle    | count                | bytes out |  bytes in |   turns | turn us |    wire s |  host's s | device's s | model s |   limit s |    time s | vs limit |\n");
  std::printf("|----|------------------------|--------|---------|----------------------|-----------|-----------|---------|---------|-----------|-----------|------------|---------|-----------|-----------|----------|\n");
  int failures = 0;
  const auto& ops = BulkOperations();
  for (int rate : rates) {
    if (rate <= 0) continue;
    TBulkWorld world(kCom, home.path().toStdString());
    try {
      world.Register();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "setting up the register failed: %s\n", e.what());
      return 1;
    }
    for (std::size_t i = 0; i < ops.size(); ++i) {
      const int number = static_cast<int>(i) + 1;
      if (!only.empty() && !only.count(number)) {
        if (number == 1) ops[0].Prepare(world, scale);  // the documents the later rows read
        continue;
      }
      for (const bool held : {true, false}) {
        if (held && idleAsIsOnly) continue;
        const TMeasure m = Measure(world, ops[i], rate, scale, held);
        failures += !m.Ok;
        PrintRow(number, ops[i], rate, held ? "held" : "as is", m);
      }
    }
  }
  return failures ? 1 : 0;
}
