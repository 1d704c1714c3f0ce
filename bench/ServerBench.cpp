// Device server figures, printed only:
// - what the server adds to an exchange: the same command made directly with
//   the engine on the pty and through the server by a bare JSON-RPC client,
//   alternating one by one on the same device, so a drift of the machine's
//   speed reaches both paths alike; medians of each and of the pairs;
// - ports served at once, one paced device and one client per port;
// - clients sharing one paced port: exchanges per second, the wait of a
//   request and how evenly the exchanges went round.
//
//   zel-server-bench [--count N] [--seconds S] [--ports 1,2,4,8] [--clients 1,10,100,500]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchArgs.h"
#include "bench/BenchClient.h"
#include "bench/BenchLine.h"
#include "bench/BenchStats.h"
#include "bench/IdleLatency.h"
#include "protocol/PrinterProtocolFactory.h"
#include "server/core/PrinterPort.h"
#include "server/core/TcpServer.h"

using namespace zel;
using namespace zel::bench;
using Clock = std::chrono::steady_clock;

namespace {

// Status-like command: code, 4 password bytes; the answer carries 52 bytes.
const Bytes kCommand{0x11, 0x1e, 0x00, 0x00, 0x00};
// kCommand spelt as hex digits, as the client's SendOk takes it, so the direct and served paths
// send the same five bytes.
const char* const kCommandHex = "111e000000";

// The device side's handler: 52 bytes, all zero except the first, which echoes the command's first
// byte. kCommand gets 0x11 and 51 zeros; an empty command gets 52 zeros.
Bytes Answer(const Bytes& command) {
  Bytes a(52, 0);
  a[0] = command.empty() ? 0 : command[0];
  return a;
}

double UsSince(Clock::time_point t) { return std::chrono::duration<double, std::micro>(Clock::now() - t).count(); }

// Indexed by protocol type, so AddedCost must only get types 0, 1 and 2.
const char* const kProtocolNames[] = {"ENQ", "numbered", "multichannel"};

// Direct and served exchanges take turns on one device; each path opens the
// port before its exchange and closes it after, outside the timing.
void AddedCost(int serverPort, int protocolType, int rate, int count) {
  constexpr int kCom = 40;
  TBenchLine line(kCom, rate, Answer);
  // The session lives as long as line; its byte counters are read before and after the timed
  // pairs.
  TDeviceSession& session = line.Serve(protocolType);

  auto params = std::make_shared<TConnectionParams>();
  params->ComNumber = kCom;
  params->BaudRate = 6;
  // OpenPort on the served path passes the same 40, 6 and 100 as these fields, so both paths open
  // the device alike.
  params->Timeout = 100;
  params->ProtocolType = protocolType;
  auto serial = std::make_shared<TComPort>(params);
  auto engine = GetProtocolFactory(protocolType).Instance(serial, params);
  // Only Send is timed; opening and closing stay outside. An exception from Send leaves AddedCost
  // and reaches main's catch, which ends the whole bench.
  auto direct = [&] {
    serial->Open();
    TCommandRec rec;
    rec.Command = kCommand;
    rec.Timeout = 5000;
    const auto t = Clock::now();
    engine->Send(rec);
    const double us = UsSince(t);
    serial->Close();
    return us;
  };
  TBenchClient client(serverPort);
  // The protocol type is set once on the server; every served exchange then opens the port, times
  // SendOk and closes it again.
  client.Call("ProtocolType", "[" + std::to_string(protocolType) + "]");
  auto served = [&] {
    client.Call("OpenPort", "[" + std::to_string(kCom) + ",6,100]");
    const auto t = Clock::now();
    client.SendOk(kCommandHex);
    const double us = UsSince(t);
    client.Call("ClosePort", "[]");
    return us;
  };

  for (int i = 0; i < 10; ++i) direct(), served();  // warm-up; the numbered engines synchronise
  std::vector<double> a, b, added;
  // Counters are taken after the warm-up so only the timed pairs count.
  const auto in0 = session.BytesIn(), out0 = session.BytesOut();
  for (int i = 0; i < count; ++i) {
    // The order inside a pair alternates too: neither path always comes first.
    double x, y;
    if (i % 2 == 0) {
      x = direct();
      y = served();
    } else {
      y = served();
      x = direct();
    }
    a.push_back(x);
    b.push_back(y);
    // The median of these differences can differ from the difference of the two medians; both are
    // printed.
    added.push_back(y - x);
  }
  // Each pair makes two exchanges with the same device, hence 2 * count. With count 1000 and
  // 120000 bytes counted in and out, that is 60 bytes per exchange.
  const double bytes = static_cast<double>(session.BytesIn() - in0 + session.BytesOut() - out0) / (2.0 * count);
  const double wireUs = line.WireMs(bytes) * 1000;
  // At rate 0 the line is unpaced and its wire time means nothing, so the column shows "-".
  char wire[32] = "-";
  if (rate > 0) std::snprintf(wire, sizeof wire, "%.1f", wireUs);
  const double da = Median(a), db = Median(b), dd = Median(added);
  // Columns: median direct, median served, their difference, median of pair differences, served /
  // direct, and that median as a share of direct. For da 400, db 460 and dd 58 this gives 60.0,
  // 1.150 and +14.50%.
  std::printf("| %-12s | %6s | %5d | %8s | %9.1f | %9.1f | %9.1f | %9.1f | %6.3f | %+6.2f%% |\n",
              kProtocolNames[protocolType], rate ? std::to_string(rate).c_str() : "pty", count, wire, da, db,
              db - da, dd, db / da, dd / da * 100.0);
  std::fflush(stdout);
}

// One client per port, all ports at once, for `seconds`.
double PortsAtOnce(int serverPort, int ports, int rate, double seconds) {
  std::vector<std::unique_ptr<TBenchLine>> lines;
  std::vector<std::unique_ptr<TBenchClient>> clients;
  for (int p = 0; p < ports; ++p) {
    // Lines use COM numbers 41 upward, all serving type 0. Each client makes one untimed exchange
    // before the timed run.
    lines.push_back(std::make_unique<TBenchLine>(41 + p, rate, Answer));
    lines.back()->Serve(0);
    clients.push_back(std::make_unique<TBenchClient>(serverPort));
    clients.back()->Call("OpenPort", "[" + std::to_string(41 + p) + ",6,100]");
    clients.back()->SendOk(kCommandHex);
  }
  std::atomic<long> done{0};
  std::atomic<int> failures{0};
  const auto start = Clock::now();
  const auto end = start + std::chrono::duration<double>(seconds);
  std::vector<std::thread> threads;
  for (int p = 0; p < ports; ++p)
    threads.emplace_back([&, p] {
      try {
        // An exchange that starts before end is counted even if it finishes after it; the rate
        // divides by the measured elapsed time, which includes that overrun.
        while (Clock::now() < end) {
          clients[p]->SendOk(kCommandHex);
          ++done;
        }
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        // A thread that throws stops only its own loop; after the join any failure throws, and no
        // rate is returned.
        ++failures;
      }
    });
  for (auto& t : threads) t.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  for (auto& c : clients) c->Call("ClosePort", "[]");
  if (failures) throw std::runtime_error("exchanges failed");
  // Exchanges per second over all ports together. For example, 4 ports making 12000 exchanges in
  // 3.0 s give 4000.
  return static_cast<double>(done) / elapsed;
}

// Results for one client count: exchanges per second, the median and 99th percentile of a
// request's time, and the fewest, most and mean exchanges per client.
struct TShare {
  double PerSecond, WaitP50Ms, WaitP99Ms;
  long Fewest, Most;
  double Mean;
};

// `clients` clients on one paced port, each sending its own commands as fast
// as its answers come, for `seconds`; only exchanges that ended in time count.
TShare ClientsOnOnePort(int serverPort, int clients, int rate, double seconds) {
  constexpr int kCom = 60;
  TBenchLine line(kCom, rate, Answer);
  line.Serve(0);
  std::vector<std::unique_ptr<TBenchClient>> conns;
  for (int c = 0; c < clients; ++c) {
    conns.push_back(std::make_unique<TBenchClient>(serverPort));
    conns.back()->Call("OpenPort", "[" + std::to_string(kCom) + ",6,100]");
  }
  // One untimed exchange through the first client before the threads start.
  conns.front()->SendOk(kCommandHex);
  // Each slot is written only by its own thread and read after the join, so these need no atomics.
  std::vector<long> counts(clients, 0);
  std::vector<std::vector<double>> waits(clients);
  std::atomic<int> failures{0}, ready{0};
  std::atomic<bool> go{false};
  // Set only after every thread has started and just before go is stored. The threads read end
  // after they see go, so thread start-up is kept out of the window.
  Clock::time_point start, end;
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&, c] {
      ++ready;
      while (!go) std::this_thread::yield();
      try {
        while (Clock::now() < end) {
          const auto t = Clock::now();
          conns[c]->SendOk(kCommandHex);
          // An answer that came after end is dropped, so the counts fit the nominal window used at
          // 455.
          if (Clock::now() > end) break;
          waits[c].push_back(UsSince(t) / 1000);
          ++counts[c];
        }
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        ++failures;
      }
    });
  while (ready < clients) std::this_thread::yield();
  start = Clock::now();
  end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  go = true;
  for (auto& t : threads) t.join();
  for (auto& c : conns) c->Call("ClosePort", "[]");
  if (failures) throw std::runtime_error("exchanges failed");
  std::vector<double> all;
  for (const auto& w : waits) all.insert(all.end(), w.begin(), w.end());
  const long total = std::accumulate(counts.begin(), counts.end(), 0L);
  TShare s{};
  // Divides by the nominal seconds, not by the measured time.
  s.PerSecond = static_cast<double>(total) / seconds;
  s.WaitP50Ms = Median(all);
  s.WaitP99Ms = Quantile(all, 0.99);
  s.Fewest = *std::min_element(counts.begin(), counts.end());
  s.Most = *std::max_element(counts.begin(), counts.end());
  // Fewest / Mean near 1 means the exchanges went round evenly.
  s.Mean = static_cast<double>(total) / clients;
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  int count = 1000;
  double seconds = 3;
  std::vector<int> portCounts{1, 2, 4, 8}, clientCounts{1, 10, 100, 500};
  bool idleAsIs = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--count" && i + 1 < argc) {
      // At least 2, so the paced runs, which get count / 4, still make two pairs.
      count = std::max(2, std::atoi(argv[++i]));
    } else if (arg == "--seconds" && i + 1 < argc) {
      seconds = std::max(0.5, std::atof(argv[++i]));
    } else if (arg == "--ports" && i + 1 < argc) {
      portCounts = ParseList(argv[++i]);
    } else if (arg == "--clients" && i + 1 < argc) {
      clientCounts = ParseList(argv[++i]);
    } else if (arg == "--cpu-idle-as-is") {
      idleAsIs = true;
    } else {
      std::fprintf(stderr, "usage: %s [--count N] [--seconds S] [--ports 1,2,4,8] [--clients 1,10,100,500] [--cpu-idle-as-is]\n",
                   argv[0]);
      return 2;
    }
  }
  // mkdtemp fills in the Xs in place, so dir then holds the real folder that remove_all deletes.
  // On failure the bench returns 1 without a message.
  std::string dir = (std::filesystem::temp_directory_path() / "zelserv-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) return 1;
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  try {
    TPrinterPortsLink ports;
    TTCPServer server;
    server.SetBindAddress("127.0.0.1");
    // Port 0 lets the system pick a free port; BoundPort reads it back after Update.
    server.SetPort(0);
    server.SetEnabled(true);
    server.SetLimits("", 2000, 65536);
    server.SetMaxPerAddress(2000);  // every client comes from this machine
    server.Update();
    const int port = server.BoundPort();
    // Taken after the server is set up and held until the end of the try block, over every
    // measurement.
    const TIdleLatencyHold idleStates(!idleAsIs);
    std::printf("## Device server (%u hardware threads; load average at start %s; scheduling: %s; idle states: %s)\n",
                std::thread::hardware_concurrency(), LoadAverage().c_str(), Scheduling().c_str(),
                idleStates.Describe().c_str());

    std::printf("\nAdded cost: a 5-byte command, a 52-byte answer; direct and served exchanges alternate one by one\n"
                "on the same device (times in us, medians; \"pairs\" is the median of each pair's difference)\n\n");
    std::printf("| %-12s | %6s | %5s | %8s | %9s | %9s | %9s | %9s | %6s | %7s |\n", "protocol", "bit/s", "pairs",
                "wire us", "direct", "served", "added", "pairs", "ratio", "pairs %");
    std::printf("|--------------|--------|-------|----------|-----------|-----------|-----------|-----------|--------|---------|\n");
    for (int rate : {0, 115200})
      for (int type : {0, 1, 2}) AddedCost(port, type, rate, rate ? std::max(2, count / 4) : count);

    std::printf("\nPorts served at once, one device paced at 115200 bit/s and one client per port, ENQ frames, %.0f s each\n\n",
                seconds);
    std::printf("| ports | exchanges/s | per port | vs one port |\n|-------|-------------|----------|-------------|\n");
    double one = 0;
    for (int n : portCounts) {
      const double rate = PortsAtOnce(port, n, 115200, seconds);
      // The baseline is the first entry in the list, per port, even if it is not 1. For the list
      // 2,4: 8000/s on 2 ports gives 4000, and 14000/s on 4 ports then shows 3.50x.
      if (n == portCounts.front()) one = rate / n;
      std::printf("| %5d | %11.1f | %8.1f | %10.2fx |\n", n, rate, rate / n, rate / one);
      std::fflush(stdout);
    }

    std::printf("\nClients on one port, device paced at 115200 bit/s, ENQ frames, each client sending its own commands\n\n");
    std::printf("| clients | seconds | exchanges/s | vs one client | wait p50 ms | wait p99 ms | fewest | most | fewest / mean |\n"
                "|---------|---------|-------------|---------------|-------------|-------------|--------|------|---------------|\n");
    double single = 0;
    for (int n : clientCounts) {
      // Long enough for every client to get a fair number of turns.
      const double s = std::max(seconds, n * 10 / 150.0);
      const TShare r = ClientsOnOnePort(port, n, 115200, s);
      // The first client count that gives a nonzero rate becomes the 100% mark.
      if (single == 0) single = r.PerSecond;
      std::printf("| %7d | %7.1f | %11.1f | %12.1f%% | %11.2f | %11.2f | %6ld | %4ld | %13.2f |\n", n, s, r.PerSecond,
                  r.PerSecond / single * 100, r.WaitP50Ms, r.WaitP99Ms, r.Fewest, r.Most, r.Fewest / r.Mean);
      std::fflush(stdout);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench failed: %s\n", e.what());
    // The settings folder is removed on failure as well.
    std::filesystem::remove_all(dir);
    return 1;
  }
  std::filesystem::remove_all(dir);
  return 0;
}
