// The user's path through the driver library, in one run against one virtual
// register (zelvox-emu) on one pty: GetECRStatus called directly on the serial
// port (connection type 0), through the device server zelserv (type 1) and
// through ser2net forwarding the same pty to a TCP port (type 6); and the same
// command as raw bytes (ExchangeBytes) directly, through zelserv and from a
// bare JSON-RPC client of zelserv. The paths take turns (see PathRows), so a
// drift of the machine's speed reaches all of them alike. On a paced line a
// last row, "loopback floor", shows what any server in another process adds
// at the least (LoopbackFloor.h). Then the memory and threads of zelserv with
// many idle clients. Prints only.
//
//   zel-driver-bench [--count N] [--rates 0,115200] [--idle 500]
//
// zelvox-emu and zelserv are taken from this program's own folder; ser2net
// (Debian package ser2net) from the PATH.
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchArgs.h"
#include "bench/BenchClient.h"
#include "bench/BenchProcess.h"
#include "bench/BenchStats.h"
#include "bench/IdleLatency.h"
#include "bench/LoopbackFloor.h"
#include "zelvox/Zelvox.hpp"

namespace {

using namespace zel::bench;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kCom = 70;

int FreeTcpPort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

bool Accepts(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

// Whether a process has the file open.
bool Holds(pid_t pid, const std::string& path) {
  std::error_code ec;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec))
    if (fs::read_symlink(fd.path(), ec) == path) return true;
  return false;
}

// GetECRStatus's command (status request with the default password) from a
// bare client: opened, timed, closed. Microseconds, or -1 when it failed.
double BareCall(std::vector<double>& times, int serverPort) {
  try {
    TBenchClient client(serverPort);
    client.Call("OpenPort", "[" + std::to_string(kCom) + ",6,1000]");
    const auto t = Clock::now();
    client.SendOk("111e000000");
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - t).count();
    client.Call("ClosePort", "[]");
    times.push_back(us);
    return us;
  } catch (const std::exception&) {
    return -1;
  }
}

struct TPath {
  const char* Name;
  std::unique_ptr<zelvox::TZelvox> Driver;
  std::vector<double> Us;
  int Failures = 0;
};

void PathRows(int rate, int count, const fs::path& bin, int serverPort) {
  std::vector<std::string> emuArgs{(bin / "zelvox-emu").string(), "--com", std::to_string(kCom)};
  if (rate > 0) emuArgs.insert(emuArgs.end(), {"--baud", std::to_string(rate)});
  TBenchProcess emu(emuArgs);
  const std::string pty = emu.WaitLine("pty ");
  emu.WaitLine("ready");
  // Held, never read, so the register never sees its line hang up between
  // two paths (a register that did would look for its host again only after
  // a pause).
  const int holder = open(pty.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);

  // Two forwards of the same pty: ser2net with the settings of its example
  // configuration, and tuned for latency: TCP without Nagle's delay and
  // without its character delay (by default it holds what the line brings
  // for a while, to send it on in fewer, larger segments).
  const int forwardPort = FreeTcpPort();
  int fastPort = FreeTcpPort();
  while (fastPort == forwardPort) fastPort = FreeTcpPort();
  auto connection = [&](const char* name, const char* tcp, int port, const char* options) {
    return std::string("connection: &") + name + "#  accepter: " + tcp + ",127.0.0.1," + std::to_string(port) +
           "#  connector: serialdev," + pty + ",115200n81,local#  options:#    kickolduser: true" + options + "#";
  };
  const std::string yaml = connection("bench", "tcp", forwardPort, "") +
                           connection("fast", "tcp(nodelay)", fastPort, "#    chardelay: false");
  const std::string pidFile = (fs::path(std::getenv("XDG_CONFIG_HOME")) / "ser2net.pid").string();
  TBenchProcess forwarder({"ser2net", "-n", "-u", "-P", pidFile, "-Y", yaml});
  for (int i = 0; i < 500 && !(Accepts(forwardPort) && Accepts(fastPort)); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));

  TPath paths[4] = {{"direct serial (type 0)", std::make_unique<zelvox::TZelvox>(), {}, 0},
                    {"zelserv (type 1)", std::make_unique<zelvox::TZelvox>(), {}, 0},
                    {"ser2net (type 6)", std::make_unique<zelvox::TZelvox>(), {}, 0},
                    {"ser2net, tuned", std::make_unique<zelvox::TZelvox>(), {}, 0}};
  for (auto& p : paths) p.Driver->put_Timeout(1000);
  paths[0].Driver->put_ConnectionType(0);
  paths[0].Driver->put_ComNumber(kCom);
  paths[0].Driver->put_BaudRate(6);
  paths[1].Driver->put_ConnectionType(1);
  paths[1].Driver->put_ComputerName("127.0.0.1:" + std::to_string(serverPort));
  paths[1].Driver->put_ComNumber(kCom);
  paths[1].Driver->put_BaudRate(6);
  paths[2].Driver->put_ConnectionType(6);
  paths[2].Driver->put_IPAddress("127.0.0.1");
  paths[2].Driver->put_TCPPort(forwardPort);
  paths[3].Driver->put_ConnectionType(6);
  paths[3].Driver->put_IPAddress("127.0.0.1");
  paths[3].Driver->put_TCPPort(fastPort);

  // A direct or zelserv call holds the link from Connect to Disconnect,
  // outside the timing, so the next path finds the port free; those two take
  // turns call by call. ser2net keeps the pty open and reads it while a client
  // is connected, so it gets a block of calls on one connection (the first
  // untimed) between the pairs, and the next pair waits until it let go.
  // GetECRStatus, or (raw) ExchangeBytes with the same command: the driver's
  // thinnest call, without the status record's decoding into properties.
  auto call = [](TPath& p, bool timed, bool connect, bool raw = false) -> double {
    if (connect && p.Driver->Connect() != 0) {
      ++p.Failures;
      return -1;
    }
    if (raw) p.Driver->put_TransferBytes("111e000000");
    const auto t = Clock::now();
    const int code = raw ? p.Driver->ExchangeBytes() : p.Driver->GetECRStatus();
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - t).count();
    if (connect) p.Driver->Disconnect();
    if (code != 0) {
      ++p.Failures;
      return -1;
    }
    if (timed) p.Us.push_back(us);
    return us;
  };
  TPath raw[2] = {{"direct, ExchangeBytes", nullptr, {}, 0}, {"zelserv, ExchangeBytes", nullptr, {}, 0}};
  std::vector<double> pairs, rawPairs;  // zelserv minus direct, per pair
  std::vector<double> bare, barePairs;  // the bare client minus direct ExchangeBytes
  auto forwarded = [&](TPath& path, int calls, bool timed) {
    path.Driver->Connect();
    call(path, false, false);
    for (int i = 0; i < calls; ++i) call(path, timed, false);
    path.Driver->Disconnect();
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Holds(forwarder.Pid(), pty) && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  constexpr int kBlock = 10;
  for (int i = 0; i < 5; ++i) call(paths[0], false, true), call(paths[1], false, true);
  forwarded(paths[2], 2, false);
  forwarded(paths[3], 2, false);
  for (int done = 0; done < count;) {
    const int n = std::min(kBlock, count - done);
    for (int i = 0; i < n; ++i) {
      const bool directFirst = (done + i) % 2 == 0;  // neither always comes first
      const double first = call(paths[directFirst ? 0 : 1], true, true);
      const double second = call(paths[directFirst ? 1 : 0], true, true);
      if (first >= 0 && second >= 0) pairs.push_back(directFirst ? second - first : first - second);
      // The same command as raw bytes: directly, through the driver's server
      // transport and from a bare JSON-RPC client, in turns (the bare client
      // does none of the driver's work, so it is set against the direct raw call).
      double direct = -1, served = -1, client = -1;
      for (int k = 0; k < 3; ++k) switch ((done + i + k) % 3) {
          case 0: direct = call(paths[0], false, true, true); break;
          case 1: served = call(paths[1], false, true, true); break;
          default: client = BareCall(bare, serverPort); break;
        }
      if (direct >= 0) raw[0].Us.push_back(direct);
      if (served >= 0) raw[1].Us.push_back(served);
      if (direct >= 0 && served >= 0) rawPairs.push_back(served - direct);
      if (direct >= 0 && client >= 0) barePairs.push_back(client - direct);
    }
    forwarded(paths[2], n, true);
    forwarded(paths[3], n, true);
    done += n;
  }
  close(holder);

  auto row = [&](const char* name, const std::vector<double>& us, double direct, const std::vector<double>* pairUs,
                 int failures) {
    const double m = Median(us);
    char pair[32] = "";
    if (pairUs)
      std::snprintf(pair, sizeof pair, "%+.1f (%+.2f%%)", Median(*pairUs), Median(*pairUs) / direct * 100);
    std::printf("| %-22s | %6s | %5zu | %9.1f | %9.1f | %+9.1f | %6.3f | %-18s | %4d |\n", name,
                rate ? std::to_string(rate).c_str() : "pty", us.size(), m, Quantile(us, 0.99), m - direct,
                m / direct, pair, failures);
  };
  const double direct = Median(paths[0].Us), directRaw = Median(raw[0].Us);
  for (auto& p : paths) row(p.Name, p.Us, direct, &p == &paths[1] ? &pairs : nullptr, p.Failures);
  row(raw[0].Name, raw[0].Us, directRaw, nullptr, count - static_cast<int>(raw[0].Us.size()));
  row(raw[1].Name, raw[1].Us, directRaw, &rawPairs, count - static_cast<int>(raw[1].Us.size()));
  row("bare client, zelserv", bare, directRaw, &barePairs, count - static_cast<int>(bare.size()));
  if (rate > 0) {
    // What two hand-offs between processes cost here after a wait as long as the exchange.
    const double floor = LoopbackFloorUs(static_cast<long>(directRaw), count);
    char pair[32];
    std::snprintf(pair, sizeof pair, "%+.1f (%+.2f%%)", floor, floor / directRaw * 100);
    std::printf("| %-22s | %6d | %5d | %9s | %9s | %9s | %6s | %-18s | %4s |\n", "loopback floor", rate, count, "-",
                "-", "-", "-", pair, "-");
  }
  std::fflush(stdout);
}

void IdleClients(int clients, pid_t server, int serverPort) {
  const std::string rss0 = ProcStatus(server, "VmRSS"), threads0 = ProcStatus(server, "Threads");
  std::vector<std::unique_ptr<TBenchClient>> idle;
  for (int i = 0; i < clients; ++i) {
    idle.push_back(std::make_unique<TBenchClient>(serverPort));
    idle.back()->Call("FileVersion", "[]");  // accepted and served: its thread is up
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // let the figures settle; nothing is awaited
  std::printf("\nzelserv with idle clients (connected, one request each)\n\n"
              "| clients | resident memory | threads |\n|---------|-----------------|---------|\n"
              "| %7d | %15s | %7s |\n| %7d | %15s | %7s |\n",
              0, rss0.c_str(), threads0.c_str(), clients, ProcStatus(server, "VmRSS").c_str(),
              ProcStatus(server, "Threads").c_str());
}

}  // namespace

int main(int argc, char** argv) {
  int count = 300, idle = 500;
  bool idleAsIs = false;
  std::vector<int> rates{0, 115200};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--count" && i + 1 < argc) {
      count = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--rates" && i + 1 < argc) {
      rates = ParseList(argv[++i]);
    } else if (arg == "--idle" && i + 1 < argc) {
      idle = std::max(0, std::atoi(argv[++i]));
    } else if (arg == "--cpu-idle-as-is") {
      idleAsIs = true;
    } else {
      std::fprintf(stderr, "usage: %s [--count N] [--rates 0,115200] [--idle 500] [--cpu-idle-as-is]\n", argv[0]);
      return 2;
    }
  }
  const TIdleLatencyHold idleStates(!idleAsIs);  // before zelserv starts, which then runs under it too
  const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
  std::string dir = (fs::temp_directory_path() / "zel-driver-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) return 1;
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  int status = 0;
  try {
    // Loopback only (no access key), enough connections for the idle clients
    // and the driver's own.
    fs::create_directories(fs::path(dir) / "Veltrona");
    std::ofstream(fs::path(dir) / "Veltrona" / "Zelserv.ini")
        << "[Zelserv]\nNetwork\\BindAddress=127.0.0.1\nNetwork\\MaxConnections=" << idle + 16
        << "\nNetwork\\MaxConnectionsPerAddress=" << idle + 16 << "\n";
    const int serverPort = FreeTcpPort();
    TBenchProcess server({(bin / "zelserv").string(), "--headless", "/t" + std::to_string(serverPort)});
    server.WaitLine("zelserv: listening on");

    std::printf("## Driver paths: GetECRStatus against zelvox-emu on one pty (load average at start %s; scheduling: %s;\n"
                "idle states: %s)\n\n",
                LoadAverage().c_str(), Scheduling().c_str(), idleStates.Describe().c_str());
    std::printf("Direct and zelserv calls take turns one by one, ser2net calls come in blocks of ten on one\n"
                "connection between them; times in us, medians unless named; \"pairs\" is the median of each\n"
                "direct/zelserv pair's difference. The ExchangeBytes rows and the bare client (SendData from a\n"
                "plain JSON-RPC client) send the same command as raw bytes, in turns, and are set against the\n"
                "direct ExchangeBytes call.\n\n");
    std::printf("| %-22s | %6s | %5s | %9s | %9s | %9s | %6s | %-18s | %4s |\n", "path", "bit/s", "calls", "median",
                "p99", "vs direct", "ratio", "pairs", "fail");
    std::printf("|------------------------|--------|-------|-----------|-----------|-----------|--------|--------------------|------|\n");
    for (int rate : rates) PathRows(rate, rate > 0 ? std::max(1, count / 3) : count, bin, serverPort);
    if (idle > 0) IdleClients(idle, server.Pid(), serverPort);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench failed: %s\n", e.what());
    status = 1;
  }
  fs::remove_all(dir);
  return status;
}
