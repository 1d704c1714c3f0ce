// The TCP service on every address with an access key, under a flood of
// connections that never authenticate: keyed clients keep being served,
// every refusal reaches the driver as its own code and the log as a few
// counted lines.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <regex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "catalogue/ErrorCodes.h"
#include "common/DriverError.h"
#include "common/tls/PskKey.h"
#include "common/tls/TlsChannel.h"
#include "driver/ServerTransport.h"
#include "server/core/KeyRing.h"
#include "server/core/NetFilter.h"
#include "server/core/PrinterPort.h"
#include "server/core/TcpServer.h"
#include "server/core/Zelserv.h"
#include "tests/server/FakeDevice.h"
#include "tests/server/TestEnv.h"
#include "tests/support/LoopbackPorts.h"

namespace zel {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::WaitFor;

// A TCP connection to 127.0.0.1:port from the loopback address source
// (127.0.0.x); -1 when it cannot be made.
int ConnectFrom(const char* source, int port) {
  // Binding to a chosen 127.0.0.x source before connecting lets one test process appear as several
  // client addresses, which the server counts and limits apart.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  inet_pton(AF_INET, source, &from.sin_addr);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // When either bind or connect fails, the socket is closed and -1 is returned, so callers just
  // skip that attempt.
  if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// True when the server has closed fd (read side) within timeoutMs.
bool Closed(int fd, int timeoutMs) {
  // Data that arrives is read and thrown away and the wait goes on, so only end of stream or a
  // receive error (recv returning 0 or less) counts as closed. A server that writes an error line
  // and then closes still gives true once both have been read.
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    pollfd p{fd, POLLIN, 0};
    // A poll that times out or fails means the socket was not closed in time. The time left is
    // clamped at 0, so a late pass still does one check without waiting.
    if (poll(&p, 1, static_cast<int>(std::max<long long>(left, 0))) <= 0) return false;
    char buf[256];
    const ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n <= 0) return true;
  }
}

// A listener on every address that wants the key in keyFile, over fake devices.
class SecuredServerTest : public ::testing::Test {
 protected:
  // An empty bind address with port 0 asks for every address on a port the system picks. SetAccess
  // with the key file and false is the keyed mode that Start asserts through Secured(). Refusal
  // lines are collected through Logged.
  void SetUp() override {
    FKeyFile = FHome.Path() + "/Zelserv.key";
    std::string error;
    ASSERT_TRUE(CreatePskFile(FKeyFile, error)) << error;
    FServer.SetRefusalLog([this](const std::string& line) { Logged(line); }, 60s);
    FServer.SetBindAddress("");
    FServer.SetPort(0);
    FServer.SetEnabled(true);
    FServer.SetAccess(FKeyFile, false);
  }
  // Update applies everything set so far, so limits and thread starters must be set before Start.
  // BoundPort then gives the real port behind port 0.
  void Start() {
    ASSERT_TRUE(FServer.Update());
    ASSERT_TRUE(FServer.Secured());
    FPort = FServer.BoundPort();
  }
  // Called from server threads, so the lines are guarded by FCS. Lines returns a copy, so the test
  // can scan it without holding the lock.
  void Logged(const std::string& line) {
    std::lock_guard lock(FCS);
    FLines.push_back(line);
  }
  std::vector<std::string> Lines() {
    std::lock_guard lock(FCS);
    return FLines;
  }
  // FPort is read on each call, so the refusal test can point later links at another listener just
  // by changing FPort.
  TServerLinkSettings Link(const std::string& keyFile) const {
    TServerLinkSettings s;
    s.ComputerName = "127.0.0.1:" + std::to_string(FPort);
    s.ComNumber = 1;
    s.Timeout = 1000;
    s.ConnectTimeout = 3000;
    s.KeyFile = keyFile;
    return s;
  }
  // The driver's result code for opening the link and one exchange: 0 when served.
  int DriverCode(const std::string& keyFile, int connectTimeoutMs = 3000) {
    // The fake device answers this two-byte request with 11 00 00. Any other answer becomes
    // kOtherFailure. A driver error returns its own code and keeps its text in FLastText for the
    // assertion message.
    TServerLinkSettings settings = Link(keyFile);
    settings.ConnectTimeout = connectTimeoutMs;
    TServerTransport link(settings);
    try {
      link.Open();
      const Bytes answer = link.Send(Bytes{0x11, 0x00}, 1000);
      link.Close();
      return answer == Bytes{0x11, 0x00, 0x00} ? 0 : kOtherFailure;
    } catch (const EDriverError& e) {
      FLastText = e.what();
      return e.ErrorCode();
    }
  }

  test::TFakeFactory FFakes;
  TPrinterPortsLink FPorts;
  test::TConfigHome FHome;
  std::string FKeyFile;
  std::mutex FCS;
  std::vector<std::string> FLines;
  std::string FLastText;
  // Declared last, so it is destroyed before the config folder, the port list and the fake devices
  // it uses.
  TTCPServer FServer;
  int FPort = 0;
};

TEST_F(SecuredServerTest, AKeyedClientIsServedWithinASecondThroughAKeylessFlood) {
  Start();
  std::atomic<bool> stop{false};
  std::vector<std::thread> attackers;
  // 64 keyless sockets from four addresses, each one closed and made again every second.
  for (int a = 0; a < 4; ++a)
    attackers.emplace_back([&, a] {
      const std::string source = "127.0.0." + std::to_string(2 + a);
      // Each flooder holds 16 sockets, 64 in all, and every round closes and reopens each one, so
      // the server keeps meeting fresh connections that never authenticate. A failed connect
      // leaves -1 and is tried again next round.
      std::vector<int> fds(16, -1);
      while (!stop) {
        for (int& fd : fds) {
          if (fd >= 0) close(fd);
          fd = ConnectFrom(source.c_str(), FPort);
        }
        // The one-second pause is cut into 50 ms sleeps, so a set stop is seen within about 50 ms.
        for (int i = 0; i < 20 && !stop; ++i) std::this_thread::sleep_for(50ms);  // the flood's pace
      }
      for (int fd : fds)
        if (fd >= 0) close(fd);
    });
  // A client that trickles a TLS hello a byte at a time never gets a fresh
  // window: it is gone within the handshake bound from accept.
  std::atomic<int> slowDropped{0}, slowKeptTooLong{0};
  attackers.emplace_back([&] {
    while (!stop) {
      const int fd = ConnectFrom("127.0.0.9", FPort);
      if (fd < 0) continue;
      const auto accepted = Clock::now();
      // Each of these 11 bytes is sent alone and followed by a closure check of up to 400 ms.
      // Sending them all can take up to 4.4 s, longer than the 4 s bound, so a server that
      // restarted its handshake timer on each byte would keep this client too long.
      const std::uint8_t hello[] = {0x16, 0x03, 0x01, 0x01, 0x00, 0x01, 0x00, 0x00, 0xfc, 0x03, 0x03};
      bool closed = false;
      for (std::uint8_t byte : hello) {
        // The loop ends at the first failed send or at closure; the assignment inside the
        // condition records which one happened.
        if (stop || send(fd, &byte, 1, MSG_NOSIGNAL) != 1 || (closed = Closed(fd, 400))) break;
      }
      // If every byte went out and the connection is still open, the server gets up to 5 s more to
      // drop it.
      if (!closed && !stop) closed = Closed(fd, 5000);
      // Only closures seen before stop are counted: one under 4 s after connecting counts as
      // dropped in time, a later one as kept too long, and a connection never closed counts in
      // neither.
      if (closed && !stop) ++(Clock::now() - accepted < 4s ? slowDropped : slowKeptTooLong);
      close(fd);
    }
  });

  std::vector<double> seconds;
  int failures = 0;
  std::string failure;
  // The keyed client calls for 8 s, once every 200 ms plus the call's own time. Each timing covers
  // opening, handshake and one exchange.
  const auto end = Clock::now() + 8s;
  while (Clock::now() < end) {
    const auto t0 = Clock::now();
    const int code = DriverCode(FKeyFile);
    seconds.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    if (code != 0) {
      ++failures;
      failure = std::to_string(code) + " " + FLastText;
    }
    std::this_thread::sleep_for(200ms);  // the client's pace
  }
  // Stop is set before joining, so each attacker leaves its loop and the flooders close their
  // sockets.
  stop = true;
  for (auto& t : attackers) t.join();

  EXPECT_EQ(failures, 0) << failure;
  ASSERT_FALSE(seconds.empty());
  const double worst = *std::max_element(seconds.begin(), seconds.end());
  // The slowest single call, not an average, has to stay under one second.
  EXPECT_LT(worst, 1.0) << "slowest of " << seconds.size() << " calls";
  // The slow client must have been dropped at least once, and never kept for 4 s or more.
  EXPECT_GT(slowDropped.load(), 0);
  EXPECT_EQ(slowKeptTooLong.load(), 0);
  std::cout << seconds.size() << " calls, slowest " << worst << " s\n";
}

TEST(ClientGroupTest, AnIpv6HostCountsByItsSlash64) {
  // Fills a sockaddr_storage with whichever family the text parses as. Text that parses as neither
  // leaves family 0.
  auto group = [](const char* text) {
    sockaddr_storage s{};
    if (inet_pton(AF_INET, text, &reinterpret_cast<sockaddr_in&>(s).sin_addr) == 1)
      s.ss_family = AF_INET;
    else if (inet_pton(AF_INET6, text, &reinterpret_cast<sockaddr_in6&>(s).sin6_addr) == 1)
      s.ss_family = AF_INET6;
    return ClientGroup(reinterpret_cast<sockaddr*>(&s));
  };
  // Both addresses share their first four 16-bit groups (2001:db8:1:2), so they fall in one group.
  EXPECT_EQ(group("2001:db8:1:2::1"), group("2001:db8:1:2:ffff:1:2:3"));
  EXPECT_NE(group("2001:db8:1:2::1"), group("2001:db8:1:3::1"));
  // An IPv4-mapped IPv6 address groups under its plain IPv4 text, so the same host counts once
  // whichever way it arrives.
  EXPECT_EQ(group("::ffff:10.1.2.3"), "10.1.2.3");
  EXPECT_NE(group("10.1.2.3"), group("10.1.2.4"));
}

TEST_F(SecuredServerTest, AFullPoolOfSilentConnectionsMakesRoomForAKeyedClient) {
  // The first figure caps the whole pool, so four silent sockets from one address fill it
  // completely.
  FServer.SetUnauthenticatedLimits(4, 100);
  Start();
  std::vector<int> silent;
  for (int i = 0; i < 4; ++i) silent.push_back(ConnectFrom("127.0.0.2", FPort));
  // Waiting until all four are accepted makes sure the keyed client finds the pool full, not a
  // free place.
  ASSERT_TRUE(WaitFor([&] { return FServer.ConnectionCount() == 4; }, 10000));
  EXPECT_EQ(DriverCode(FKeyFile), 0) << FLastText;
  int dropped = 0;
  for (int fd : silent) {
    // Each silent socket gets 100 ms to show closure. Exactly one must be gone: the server frees
    // one place for the keyed client and evicts no more.
    dropped += Closed(fd, 100) ? 1 : 0;
    close(fd);
  }
  EXPECT_EQ(dropped, 1) << "one silent connection gave its place";
}

// What the driver tells the user for each way the server turns it away.
TEST_F(SecuredServerTest, TheDriverTellsEachRefusalApart) {
  const std::string wrongKey = FHome.Path() + "/other.key";
  std::string error;
  ASSERT_TRUE(CreatePskFile(wrongKey, error)) << error;
  std::atomic<bool> failThread{false};
  // While failThread is set, starting a connection's thread throws resource_unavailable_try_again,
  // which the driver must report as kServerNoThread.
  FServer.SetThreadStarter([&](std::function<void()> body) {
    if (failThread) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return std::thread(std::move(body));
  });
  FServer.SetUnauthenticatedLimits(64, 1);
  Start();

  EXPECT_EQ(DriverCode(FKeyFile), 0) << FLastText;
  EXPECT_EQ(DriverCode(wrongKey), kServerAccessDenied) << FLastText;
  // The refused connection must be gone first, or it would still hold the one place of 127.0.0.1.
  ASSERT_TRUE(WaitFor([&] { return FServer.ConnectionCount() == 0; }, 10000)) << "the refused one has gone";
  {
    const int hog = ConnectFrom("127.0.0.1", FPort);  // the one unauthenticated place of 127.0.0.1
    ASSERT_TRUE(WaitFor([&] { return FServer.ConnectionCount() == 1; }, 10000));
    EXPECT_EQ(DriverCode(FKeyFile), kServerBusy) << FLastText;
    close(hog);
  }
  // The hog has to be gone before the thread case, or that call would be refused as busy again.
  ASSERT_TRUE(WaitFor([&] { return FServer.ConnectionCount() == 0; }, 10000));
  failThread = true;
  EXPECT_EQ(DriverCode(FKeyFile), kServerNoThread) << FLastText;
  failThread = false;
  FServer.SetLimits("10.0.0.0/8", 64, 65536);
  EXPECT_EQ(DriverCode(FKeyFile), kServerNotAllowed) << FLastText;

  // A stalled server: the connection is taken, the handshake never answered.
  std::uint16_t stalledPort = 0;
  // A bare listening socket completes the TCP connect through its backlog but never answers the
  // handshake. The 1000 ms connect timeout keeps that wait short.
  const int stalled = test::BoundLoopbackSocket(SOCK_STREAM, stalledPort);
  ASSERT_EQ(listen(stalled, 4), 0);
  FPort = stalledPort;
  EXPECT_EQ(DriverCode(FKeyFile, 1000), kServerHandshakeTimeout) << FLastText;
  close(stalled);

  // Only the key's own refusal speaks of the key.
  for (int code : {kServerBusy, kServerHandshakeTimeout, kServerNoThread, kServerNotAllowed}) {
    // Every refusal that is not about the key must read differently from the access-denied text
    // and must not use its key phrase.
    EXPECT_EQ(std::string(ErrorText(code)).find("ключ доступа"), std::string::npos) << code;
    EXPECT_NE(std::string(ErrorText(code)), ErrorText(kServerAccessDenied));
  }
}

// One key per client: each its own file, its own rights; removing a file
// refuses that client at once, new connection or old, and no other.
TEST_F(SecuredServerTest, RemovingOneNamedKeyRefusesItsClientOnly) {
  // The per-client keys live in the folder derived from the main key file, which must not exist
  // yet. till-2 is limited to ports 1, 5 and 6, and the true flag on office gives it the admin
  // rights checked below.
  const std::string folder = KeyFolderOf(FKeyFile);
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  std::string error;
  ASSERT_TRUE(CreatePskFile(folder + "/till-1.key", error, "till-1")) << error;
  ASSERT_TRUE(CreatePskFile(folder + "/till-2.key", error, "till-2", false, "1,5-6")) << error;
  ASSERT_TRUE(CreatePskFile(folder + "/office.key", error, "office", true)) << error;
  Start();
  // Turns a driver call into 0 or the driver's error code, so each step can be compared directly.
  auto code = [](const std::function<void()>& call) {
    try {
      call();
      return 0;
    } catch (const EDriverError& e) {
      return e.ErrorCode();
    }
  };
  TServerTransport one(Link(folder + "/till-1.key")), two(Link(folder + "/till-2.key"));
  ASSERT_EQ(code([&] { one.Open(); }), 0);
  ASSERT_EQ(code([&] { two.Open(); }), 0);
  EXPECT_EQ(code([&] { one.Send(Bytes{0x11, 0x00}, 1000); }), 0);
  {
    // Lock and Unlock bracket the reads of Count and Items so the shared list cannot change
    // meanwhile. Only the two opened clients show up, sorted by key name.
    TClientsLink link;  // what the window's client list shows
    std::vector<std::string> keys;
    link.Owner().Lock();
    for (int i = 0; i < link.Owner().Count(); ++i) keys.push_back(link.Owner().Items(i)->KeyName());
    link.Owner().Unlock();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"till-1", "till-2"}));
  }

  // Rights: the administrator members need an admin key, a port list holds.
  EXPECT_EQ(code([&] { two.AdminUnlockPorts(); }), kServerAccessDenied);
  TServerTransport office(Link(folder + "/office.key"));
  EXPECT_EQ(code([&] { office.AdminUnlockPorts(); }), 0);
  TServerLinkSettings com2 = Link(folder + "/till-2.key");
  com2.ComNumber = 2;
  TServerTransport elsewhere(com2);
  // COM 2 is outside till-2's list, so Open is refused, and the fake device 2 is never opened.
  EXPECT_EQ(code([&] { elsewhere.Open(); }), kServerAccessDenied);
  EXPECT_EQ(FFakes.Device(2).Opens, 0);

  // The client still has the same key in its own file, so any refusal that follows comes from
  // deleting the server's copy alone.
  ASSERT_EQ(unlink((folder + "/till-1.key").c_str()), 0);
  const std::string copy = FHome.Path() + "/till-1.key";  // the client's copy of its key
  ASSERT_TRUE(CreatePskFile(copy, error, "till-1")) << error;
  EXPECT_EQ(code([&] { one.Send(Bytes{0x11, 0x00}, 1000); }), kServerAccessDenied) << "connected before";
  EXPECT_EQ(DriverCode(copy), kServerAccessDenied) << "connecting anew";
  EXPECT_EQ(code([&] { two.Send(Bytes{0x11, 0x00}, 1000); }), 0) << "the other key still served";
  EXPECT_EQ(DriverCode(folder + "/till-2.key"), 0) << FLastText;
  FServer.Stop();
  bool logged = false;
  // The revocation line has to give the reason, the client address and the key name.
  for (const auto& line : Lines()) logged |= line.find("(key revoked): 127.0.0.1: key \"till-1\"") != std::string::npos;
  EXPECT_TRUE(logged) << ::testing::PrintToString(Lines());
}

// The log keeps up with a flood of wrong keys in a few lines with counts.
TEST_F(SecuredServerTest, ManyWrongKeysGiveAFewLinesWithTheirCount) {
  constexpr int kHandshakes = 10000;
  Start();
  std::string error;
  // Flipping the lowest bit of the first byte keeps the key's length but makes sure it differs
  // from the right key.
  std::optional<Bytes> wrong = LoadPskFile(FKeyFile, error);
  ASSERT_TRUE(wrong) << error;
  (*wrong)[0] ^= 1;
  // The two threads share next, so together they start kHandshakes attempts.
  std::atomic<int> next{0}, refused{0};
  std::vector<std::thread> clients;
  for (int t = 0; t < 2; ++t)
    clients.emplace_back([&] {
      while (next++ < kHandshakes) {
        const int fd = ConnectFrom("127.0.0.3", FPort);
        if (fd < 0) continue;
        TTlsChannel tls(fd, TTlsChannel::ERole::Client, *wrong);
        std::string why;
        if (!tls.Handshake(10000, why)) ++refused;
        close(fd);
      }
    });
  for (auto& t : clients) t.join();
  ASSERT_EQ(refused.load(), kHandshakes);
  // The server may count a refusal after the client has already seen its handshake fail, so wait
  // until its total reaches 10000.
  ASSERT_TRUE(WaitFor([&] { return FServer.Refusals().Total() >= kHandshakes; }, 20000));
  FServer.Stop();

  const std::regex counted(R"(^<4>zelserv: refused (\d+) more from 127\.0\.0\.3 \(wrong key\))");
  long total = 0;
  const auto lines = Lines();
  for (const auto& line : lines) {
    std::smatch m;
    if (std::regex_search(line, m, counted))
      total += std::stol(m[1]);
    else if (line.find("refused 127.0.0.3 (wrong key)") != std::string::npos)
      ++total;
  }
  EXPECT_LE(lines.size(), 4u);
  EXPECT_EQ(total, kHandshakes) << ::testing::PrintToString(lines);
}

}  // namespace
}  // namespace zel
