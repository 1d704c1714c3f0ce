// The zelserv program in headless mode: --help, --version, serving from the
// settings file, and a clean stop on SIGTERM with every port closed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/server/RpcClient.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TempConfig.h"

namespace zel {
namespace {

// A child zelserv, without a display, its stdout and stderr on a pipe.
class TServerProcess : public test::TChildProcess {
 public:
  // Both output streams share one pipe, so a WaitLine pattern can match text the server writes to
  // either of them.
  explicit TServerProcess(const std::vector<std::string>& args)
      : TChildProcess(ZELSERV_PATH, args, EOutput::StdoutAndStderr, {"DISPLAY", "WAYLAND_DISPLAY"}) {}
  // The first line that matches; "" when none comes within 10 s.
  std::string WaitLine(const std::regex& pattern) { return LineMatching(pattern, 10000); }
  // Sends the given signal and returns the exit status. The tests expect 0 after both SIGTERM and
  // SIGINT, so a clean stop is status 0.
  int Stop(int signal) { return Terminate(15000, signal); }
  int Wait() { return TChildProcess::Wait(15000); }
};

// A service manager's notify socket for the children started while it lives.
class TNotifySocket {
 public:
  // Set NOTIFY_SOCKET in this test process before the server is started, so the child inherits it.
  // A TNotifySocket must therefore be built before the TServerProcess it is meant to observe.
  explicit TNotifySocket(const std::string& path) {
    FFd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // The path is cut to one byte short of sun_path. The zeroed address then keeps a terminating
    // zero.
    path.copy(a.sun_path, sizeof a.sun_path - 1);
    bind(FFd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    setenv("NOTIFY_SOCKET", path.c_str(), 1);
  }
  ~TNotifySocket() {
    // Unset the variable before closing, so later children are not pointed at a socket that no
    // longer exists.
    unsetenv("NOTIFY_SOCKET");
    close(FFd);
  }
  // The next message, "" when none comes within timeoutMs.
  std::string Next(int timeoutMs) {
    pollfd p{FFd, POLLIN, 0};
    // poll returns 0 on timeout and a negative value on error. Both cases give "".
    if (poll(&p, 1, timeoutMs) <= 0) return {};
    char buf[256];
    // On a datagram socket, a message longer than buf arrives cut to 256 bytes.
    const ssize_t n = recv(FFd, buf, sizeof buf, 0);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
  }

 private:
  int FFd = -1;
};

// --version must print exactly one line, "zelserv " followed by ZEL_VERSION, and exit 0. --help
// must mention --headless.
TEST(HeadlessTest, HelpAndVersion) {
  TServerProcess version({"--version"});
  EXPECT_FALSE(version.WaitLine(std::regex("^zelserv " ZEL_VERSION "$")).empty()) << version.Output();
  EXPECT_EQ(version.Wait(), 0);
  TServerProcess help({"--help"});
  EXPECT_FALSE(help.WaitLine(std::regex("--headless")).empty());
  EXPECT_EQ(help.Wait(), 0);
}

TEST(HeadlessTest, ServesFromTheSettingsFileAndStopsCleanlyOnSigterm) {
  test::ScopedConfigHome home;
  // TCPPort=0 lets the system pick a free port. The test reads the chosen port back from the
  // server's "listening on" line.
  home.WriteFile("Veltrona/Zelserv.ini",
                 "[Zelvox]\n"
                 "A4\\Params\\TCPPort=0\n"
                 "A4\\Params\\TCPEnabled=1\n"
                 "[Zelserv]\n"
                 "Network\\BindAddress=127.0.0.1\n");
  test::PtyPair device;
  // 7 is the port number that the OpenPort and LockPort calls below name.
  test::LinkCom(7, device.SlavePath());

  TNotifySocket manager(home.Path() + "/notify");
  TServerProcess server({"--headless"});
  std::smatch m;
  const std::string line = server.WaitLine(std::regex("listening on 127\\.0\\.0\\.1:(\\d+)"));
  ASSERT_FALSE(line.empty()) << server.Output();
  // The readiness message must reach the manager once the listening line has appeared.
  EXPECT_EQ(manager.Next(10000), "READY=1") << "ready once listening";
  EXPECT_FALSE(server.WaitLine(std::regex("^<5>zelserv: exposed to every program on this machine; allow-list: everyone"))
                   .empty())
      << server.Output();
  const std::regex portPattern(":(\\d+)$");
  ASSERT_TRUE(std::regex_search(line, m, portPattern));
  const int port = std::stoi(m[1]);

  test::TRpcClient client(port);
  ASSERT_EQ(client.Code("Connect", R"([1,"test","here"])"), 0);
  ASSERT_EQ(client.Code("OpenPort", "[7,2,100]"), 0);
  ASSERT_EQ(client.Code("LockPort", "[7]"), 0);
  {
    const int fd = open(device.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // A fresh open gets its own file description, so this nonblocking flock collides with a lock
    // the server holds on the device.
    EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0) << "the server holds the port";
    close(fd);
  }

  // The stop is checked in order: exit status 0, STOPPING=1, a summary with no clients and no open
  // ports, the client's connection closed by the server, and finally a free device lock.
  EXPECT_EQ(server.Stop(SIGTERM), 0) << server.Output();
  EXPECT_EQ(manager.Next(10000), "STOPPING=1");
  EXPECT_FALSE(server.WaitLine(std::regex("stopped; clients 0, open ports 0")).empty()) << server.Output();
  EXPECT_TRUE(client.ClosedByServer(5000));
  const int fd = open(device.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0) << "the port was closed";
  close(fd);
}

TEST(HeadlessTest, SwitchesReplaceStoredSettingsAndAreSaved) {
  test::ScopedConfigHome home;
  // The checks below expect /t0 to turn TCP off, /a to store AutoPortClose=1 and /p3 to store
  // CloseTimeout=3000.
  TServerProcess server({"--headless", "/t0", "/a", "/p3"});
  EXPECT_FALSE(server.WaitLine(std::regex("TCP is off")).empty()) << server.Output();
  EXPECT_EQ(server.Stop(SIGINT), 0) << server.Output();
  // The file is read only after the server has exited, so everything it saved is on disk.
  const std::string text = test::ReadFile(home.Path() + "/Veltrona/Zelserv.ini");
  EXPECT_NE(text.find("A4\\Params\\AutoPortClose=1"), std::string::npos) << text;
  EXPECT_NE(text.find("A4\\Params\\CloseTimeout=3000"), std::string::npos) << text;
}

TEST(HeadlessTest, ABadSettingEndsTheStartAndLeavesTheFileAsItWas) {
  test::ScopedConfigHome home;
  const std::string text =
      "[Zelvox]\n"
      "A4\\Params\\TCPPort=2l1\n"
      "A4\\Params\\TCPEnabled=1\n"
      "A4\\Params\\AutoPortClose=1\n"
      "; a comment the server must not drop\n";
  // "2l1" holds a letter, so it is not a number. The server must quote the full key and the value,
  // exit nonzero and leave the file byte for byte, comment included.
  home.WriteFile("Veltrona/Zelserv.ini", text);
  TServerProcess server({"--headless"});
  EXPECT_FALSE(server.WaitLine(std::regex(R"(Zelvox\\A4\\Params\\TCPPort: "2l1")")).empty()) << server.Output();
  EXPECT_NE(server.Wait(), 0) << server.Output();
  EXPECT_EQ(test::ReadFile(home.Path() + "/Veltrona/Zelserv.ini"), text);
}

}  // namespace
}  // namespace zel
