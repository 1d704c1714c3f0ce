// Exchange times of each host engine against the device side of its protocol
// over a pty, the device pacing its line at a chosen rate, beside the wire
// time of the same bytes and the limit the protocol allows: the wire time plus
// one line turnaround for each change of direction. The turnaround comes from
// a one-byte ping-pong on the same pty, measured in blocks that alternate
// with the exchanges, so a drift in the machine's speed reaches both alike.
//
//   zel-protocol-bench [--count N] [--rates 0,115200,9600] [--block B] [--deciles] [--trace] [--log FILE]
//
// Rate 0 runs the line at pty speed (no pacing). Prints only; never asserts.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchArgs.h"
#include "bench/BenchLine.h"
#include "bench/BenchStats.h"
#include "bench/IdleLatency.h"
#include "bench/TracedPort.h"
#include "common/LogFile.h"
#include "protocol/PrinterProtocolFactory.h"

namespace {

using namespace zel;
using namespace zel::bench;
using Clock = std::chrono::steady_clock;

constexpr int kCom = 201;
const Bytes kCommand{0x11, 0x1E, 0x00, 0x00, 0x00};  // status request with a password

Bytes StatusAnswer() {
  Bytes answer{0x11, 0x00};
  for (int i = 0; i < 48; ++i) answer.push_back(static_cast<std::uint8_t>(i * 7));
  return answer;
}

struct TProtocol {
  int Type;
  const char* Name;
  int DirectionChanges;  // per exchange: each wait for the device is two
};
// ENQ: ENQ / NAK, then frame / ACK and answer. Numbered: frame / answer.
// Multichannel: PSEL / accepted, then frame / answer.
constexpr TProtocol kProtocols[] = {{0, "ENQ", 4}, {1, "numbered", 2}, {2, "multichannel", 4}};

struct TRow {
  std::vector<double> Exchange, PingPong;  // ms
  // With a trace, per exchange in µs: host's own time between a byte read and
  // its next write (and before the first, after the last); the command's last
  // write to the device's handler beyond the wire time of its bytes; the rest
  // of the waits beyond the wire time (device pacing and host wake-ups).
  std::vector<double> HostUs, InboundUs, OtherUs;
  double BytesIn = 0, BytesOut = 0;        // per exchange, as the device counted them
  int Failures = 0;
};

using Us = std::chrono::duration<double, std::micro>;

// Splits one traced exchange; see TRow.
void Split(TRow& row, const std::vector<TTraceEvent>& events, TraceClock::time_point start,
           TraceClock::time_point end, TraceClock::time_point handled, double byteUs, double wireUs) {
  double host = 0, inbound = -1;
  auto last = start;
  bool afterRead = true;
  std::size_t lastWriteBytes = 0;
  auto lastWrite = start;
  for (const auto& e : events) {
    if (e.Kind == TTraceEvent::Write) {
      if (afterRead) host += Us(e.At - last).count();
      afterRead = false;
      if (e.At <= handled) lastWrite = e.At, lastWriteBytes = e.Bytes;
    } else {
      afterRead = true;
    }
    last = e.At;
  }
  host += Us(end - last).count();
  if (lastWriteBytes > 0) inbound = Us(handled - lastWrite).count() - lastWriteBytes * byteUs;
  row.HostUs.push_back(host);
  row.InboundUs.push_back(inbound);
  row.OtherUs.push_back(Us(end - start).count() - host - std::max(inbound, 0.0) - wireUs);
}

TRow Measure(const TProtocol& p, int rate, int count, int block, bool trace) {
  const Bytes answer = StatusAnswer();
  std::atomic<TraceClock::rep> handledAt{0};
  TBenchLine line(kCom, rate, [&](const Bytes&) {
    handledAt = TraceClock::now().time_since_epoch().count();
    return answer;
  });
  line.Serve(p.Type);

  auto params = std::make_shared<TConnectionParams>();
  params->Timeout = 1000;
  params->ProtocolType = p.Type;
  params->ComNumber = kCom;
  params->BaudRate = 6;
  auto port = std::make_shared<TComPort>(params);
  port->Open();
  std::vector<TTraceEvent> events;
  std::shared_ptr<ISerialPort> enginePort = port;
  if (trace) enginePort = std::make_shared<TTracedPort>(port, events);
  auto engine = GetProtocolFactory(p.Type).Instance(enginePort, params);

  TRow row;
  auto exchange = [&] {
    TCommandRec rec;
    rec.Command = kCommand;
    rec.Timeout = 2000;
    try {
      engine->Send(rec);
      return rec.Answer == answer;
    } catch (const std::exception&) {
      return false;
    }
  };
  auto ping = [&] {
    port->SetCmdTimeout(1000);
    return line.PingPongMs(*port);
  };
  for (int i = 0; i < 3; ++i) exchange();  // first sync, warm caches
  ping();

  // Blocks of exchanges and of ping-pongs take turns; the first of each block
  // after a switch of the device side is untimed.
  while (static_cast<int>(row.Exchange.size()) < count) {
    TDeviceSession& session = line.Serve(p.Type);
    exchange();
    const auto in0 = session.BytesIn(), out0 = session.BytesOut();
    const int n = std::min(block, count - static_cast<int>(row.Exchange.size()));
    for (int i = 0; i < n; ++i) {
      const auto inBefore = session.BytesIn(), outBefore = session.BytesOut();
      events.clear();
      const auto t = Clock::now();
      if (!exchange()) ++row.Failures;
      const auto done = Clock::now();
      row.Exchange.push_back(std::chrono::duration<double, std::milli>(done - t).count());
      if (trace) {
        const double bytes = static_cast<double>(session.BytesIn() - inBefore + session.BytesOut() - outBefore);
        const TraceClock::time_point handled{TraceClock::duration(handledAt.load())};
        Split(row, events, t, done, handled, line.WireMs(1) * 1000, line.WireMs(bytes) * 1000);
      }
    }
    row.BytesIn += static_cast<double>(session.BytesIn() - in0);
    row.BytesOut += static_cast<double>(session.BytesOut() - out0);
    ping();
    for (int i = 0; i < n; ++i)
      if (const double ms = ping(); ms >= 0) row.PingPong.push_back(ms);
  }
  row.BytesIn /= count;
  row.BytesOut /= count;
  engine.reset();
  port->Close();
  return row;
}

}  // namespace

int main(int argc, char** argv) {
  int count = 200;
  int block = 20;
  bool deciles = false;
  bool trace = false;
  bool idleAsIs = false;
  std::vector<int> rates{0, 115200, 9600};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--count" && i + 1 < argc) {
      count = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--block" && i + 1 < argc) {
      block = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--trace") {
      trace = true;
    } else if (arg == "--cpu-idle-as-is") {
      idleAsIs = true;
    } else if (arg == "--deciles") {
      deciles = true;
    } else if (arg == "--rates" && i + 1 < argc) {
      rates = ParseList(argv[++i]);
    } else if (arg == "--log" && i + 1 < argc) {  // traffic of both ends, for a look at retries
      LogFile().SetFileName(argv[++i]);
      LogFile().SetEnabled(true);
    } else {
      std::fprintf(stderr, "usage: %s [--count N] [--rates 0,115200,9600] [--block B] [--deciles] [--trace] [--log FILE] [--cpu-idle-as-is]\n", argv[0]);
      return 2;
    }
  }

  // COM links go to a private config folder, never the user's own.
  char dir[] = "/tmp/zel-bench-XXXXXX";
  if (!mkdtemp(dir)) {
    std::perror("mkdtemp");
    return 1;
  }
  setenv("XDG_CONFIG_HOME", dir, 1);

  const TIdleLatencyHold idleStates(!idleAsIs);
  std::printf("command %zu bytes, answer %zu bytes; load average at start: %s; scheduling: %s; idle states: %s\n",
              kCommand.size(), StatusAnswer().size(), LoadAverage().c_str(), Scheduling().c_str(),
              idleStates.Describe().c_str());
  std::printf("exchanges and one-byte ping-pongs alternate in blocks of %d; times are medians\n\n", block);
  std::printf("%-12s %6s %4s %6s %6s %8s %8s %8s %6s %8s %8s %8s %8s %4s\n", "protocol", "bit/s", "n", "in B",
              "out B", "wire ms", "ping ms", "turn ms", "turns", "limit ms", "exch ms", "vs limit", "p99 ms",
              "fail");
  int status = 0;
  for (int rate : rates) {
    for (const auto& p : kProtocols) {
      try {
        const int n = rate > 0 && rate < 38400 ? std::max(1, count / 4) : count;
        const TRow r = Measure(p, rate, n, std::max(1, std::min(block, n)), trace);
        const double byteMs = rate > 0 ? 10.0 * 1000.0 / rate : 0.0;
        const double wire = (r.BytesIn + r.BytesOut) * byteMs;
        const double ping = Median(r.PingPong);
        const double turn = std::max(0.0, (ping - 2 * byteMs) / 2);
        const double limit = wire + p.DirectionChanges * turn;
        const double exch = Median(r.Exchange);
        std::printf("%-12s %6s %4d %6.1f %6.1f %8.3f %8.3f %8.3f %6d %8.3f %8.3f %+7.1f%% %8.3f %4d\n", p.Name,
                    rate > 0 ? std::to_string(rate).c_str() : "pty", n, r.BytesIn, r.BytesOut, wire, ping, turn,
                    p.DirectionChanges, limit, exch, (exch / limit - 1.0) * 100.0, Quantile(r.Exchange, 0.99),
                    r.Failures);
        if (trace)
          std::printf("%-12s median us: host %.1f, command to the device beyond its wire time %.1f, other waits "
                      "beyond the wire %.1f\n",
                      "", Median(r.HostUs), Median(r.InboundUs), Median(r.OtherUs));
        if (deciles) {  // where the slow exchanges sit: whole scheduler ticks show here
          std::printf("%-12s deciles ms:", "");
          for (int q = 1; q <= 9; ++q) std::printf(" %.2f", Quantile(r.Exchange, q / 10.0));
          std::printf("\n");
        }
        std::fflush(stdout);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s at %d: %s\n", p.Name, rate, e.what());
        status = 1;
      }
    }
  }
  std::filesystem::remove_all(dir);
  return status;
}
