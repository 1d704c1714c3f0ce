// The TCP service under abuse and at its edges: bounded client timeouts,
// connections that hog slots, a stop while clients keep coming, a connection
// thread that cannot start, a port's timer behind another port's long
// exchange, and a client that leaves in the middle of a batch.
#include <gtest/gtest.h>

#include <QJsonObject>

#include <atomic>
#include <system_error>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/tls/PskKey.h"
#include "common/tls/TlsChannel.h"
#include "server/core/PrinterPort.h"
#include "server/core/TcpServer.h"
#include "server/core/Zelserv.h"
#include "tests/server/FakeDevice.h"
#include "tests/server/RpcClient.h"
#include "tests/server/TestEnv.h"

namespace zel {
namespace {

using namespace std::chrono_literals;
using test::TRpcClient;
using test::WaitFor;

class HardeningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FPort = test::ListenOnLoopback(FServer);
    ASSERT_GT(FPort, 0);
  }
  int Sends(int port) {
    auto& device = FFakes.Device(port);
    std::lock_guard lock(device.CS);
    return device.Sends;
  }
  void SetDelay(int port, int ms) {
    auto& device = FFakes.Device(port);
    std::lock_guard lock(device.CS);
    device.DelayMs = ms;
  }
  // A client that says who it is, opens port 1 and gets an answer.
  bool RealClientWorks() {
    try {
      TRpcClient c(FPort, 3000);
      if (c.Code("Connect", R"([77,"till","DESK"])") != 0 || c.Code("OpenPort", "[1,2,100]") != 0) return false;
      return c.Result("SendData", R"([1000,"1100"])").toObject().value("retval").toString() == "110000";
    } catch (const std::exception&) {
      return false;  // refused while the slots are taken
    }
  }

  test::TFakeFactory FFakes;
  TPrinterPortsLink FPorts;
  TTCPServer FServer;
  int FPort = 0;
};

TEST_F(HardeningTest, TimeoutsOutsideTheirCapsAreRefusedWithTheirTexts) {
  TRpcClient c(FPort);
  ASSERT_EQ(c.Code("Connect", R"([1,"a","b"])"), 0);
  const struct {
    const char* method;
    const char* params;
    const char* text;
  } cases[] = {
      {"OpenPort", "[1,2,-1]", "Недопустимый таймаут связи: допустимо от 0 до 60000 мс"},
      {"OpenPort", "[1,2,60001]", "Недопустимый таймаут связи: допустимо от 0 до 60000 мс"},
      {"SendData", R"([-1,"10"])", "Недопустимый таймаут команды: допустимо от 0 до 600000 мс"},
      {"SendData", R"([1000000000,"10"])", "Недопустимый таймаут команды: допустимо от 0 до 600000 мс"},
  };
  for (const auto& k : cases) {
    const QJsonValue result = c.Result(k.method, k.params);
    const int code = result.isObject() ? result.toObject().value("ResultCode").toInt() : result.toInt();
    EXPECT_EQ(code, -8) << k.method << k.params;
    EXPECT_EQ(c.Result("ResultDescription").toString().toStdString(), k.text) << k.method << k.params;
  }
  EXPECT_EQ(Sends(1), 0) << "nothing reached the register";
  // The caps themselves are allowed.
  EXPECT_EQ(c.Code("OpenPort", "[1,2,60000]"), 0);
  EXPECT_EQ(c.Result("SendData", R"([600000,"10"])").toObject().value("ResultCode").toInt(), 0);
}

TEST_F(HardeningTest, SlotHoggersAreDroppedAndARealClientGetsIn) {
  FServer.SetMaxPerAddress(1000);  // every client here is 127.0.0.1: the global cap is the one under test
  FServer.SetConnectLimit(1000ms);
  FServer.SetIdleLimit(1500ms);
  FServer.SetIdleCheck(200ms);

  // 200 that never call Connect: 64 take every slot, the rest are turned away.
  {
    std::vector<std::unique_ptr<TRpcClient>> silent;
    for (int i = 0; i < 200; ++i) silent.push_back(std::make_unique<TRpcClient>(FPort));
    EXPECT_TRUE(WaitFor([&] { return RealClientWorks(); }, 20000));
  }
  ASSERT_TRUE(WaitFor([&] { return FServer.ConnectionCount() == 0; }, 10000));

  // 64 that call Connect, then send a blank line or a trickled byte now and
  // then: no whole request, so the idle limit frees their slots.
  std::vector<std::unique_ptr<TRpcClient>> trickle;
  for (int i = 0; i < 64; ++i) {
    trickle.push_back(std::make_unique<TRpcClient>(FPort));
    ASSERT_EQ(trickle.back()->Code("Connect", R"([1,"hog","X"])"), 0);
  }
  std::atomic<bool> stop{false};
  std::thread sender([&] {
    while (!stop) {
      for (std::size_t i = 0; i < trickle.size(); ++i) {
        try {
          trickle[i]->SendRaw(i % 2 ? "\n" : " ");
        } catch (const std::exception&) {
          // dropped by the server, as it should be
        }
      }
      std::this_thread::sleep_for(300ms);  // the hoggers' pace, not a wait of the test
    }
  });
  EXPECT_TRUE(WaitFor([&] { return RealClientWorks(); }, 20000));
  stop = true;
  sender.join();
}

TEST_F(HardeningTest, ConnectIsAskedOnlyOfAnIdleClient) {
  FServer.SetConnectLimit(300ms);
  TRpcClient busy(FPort);
  const auto end = std::chrono::steady_clock::now() + 1500ms;
  while (std::chrono::steady_clock::now() < end) {
    ASSERT_EQ(busy.Code("OpenPort", "[1,2,100]"), 0) << "a client at work is kept without Connect";
    std::this_thread::sleep_for(100ms);  // the client's pace
  }
  EXPECT_TRUE(busy.ClosedByServer(5000)) << "once idle, it goes";
}

TEST_F(HardeningTest, AnExchangeNotStartedWhenTheStopBeginsIsNotSent) {
  SetDelay(1, 1500);
  FServer.SetStopTimeout(10000ms);
  TRpcClient running(FPort), queued(FPort);
  ASSERT_EQ(running.Code("OpenPort", "[1,2,100]"), 0);
  ASSERT_EQ(queued.Code("OpenPort", "[1,2,100]"), 0);
  const std::string exchange = R"({"jsonrpc":"2.0","id":9,"method":"SendData","params":[1000,"10"]})" "\n";
  running.SendRaw(exchange);
  ASSERT_TRUE(WaitFor([&] { return FFakes.Device(1).InFlight == 1; }));
  // The second waits for the port (or is still being read): either way it
  // has not started when the stop begins, and it never reaches the device.
  queued.SendRaw(exchange);
  FServer.Stop();
  EXPECT_EQ(Sends(1), 1);
}

TEST_F(HardeningTest, PerAddressCapAnswersTheNextClientAndClosesIt) {
  FServer.SetMaxPerAddress(2);
  TRpcClient a(FPort), b(FPort);
  ASSERT_EQ(a.Code("Connect", R"([1,"a","A"])"), 0);
  ASSERT_EQ(b.Code("Connect", R"([2,"b","B"])"), 0);
  TRpcClient third(FPort);
  EXPECT_NE(third.ReadLine().find("\"code\":-32000"), std::string::npos);
  EXPECT_TRUE(third.ClosedByServer(5000));
  EXPECT_EQ(a.Code("AdminUnlockPorts"), 0) << "the others keep working";
}

TEST_F(HardeningTest, FailedConnectionThreadRefusesThatClientOnly) {
  std::atomic<int> starts{0};
  FServer.SetThreadStarter([&](std::function<void()> body) {
    if (starts++ == 0) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return std::thread(std::move(body));
  });
  TRpcClient refused(FPort);
  EXPECT_TRUE(refused.ClosedByServer(5000));
  TRpcClient next(FPort);
  EXPECT_EQ(next.Code("Connect", R"([1,"a","A"])"), 0);
  EXPECT_EQ(FServer.ConnectionCount(), 1);
}

TEST(HardeningStopTest, ClientsConnectingWhileTheServerStopsNeverHoldTheStopUp) {
  test::TFakeFactory fakes;
  for (int round = 0; round < 50; ++round) {
    TTCPServer server;
    const int port = test::ListenOnLoopback(server);
    ASSERT_GT(port, 0);
    std::atomic<bool> stop{false};
    std::atomic<int> connected{0};
    std::thread clients([&] {
      while (!stop) {
        try {
          TRpcClient c(port, 2000);
          if (c.Code("Connect", R"([1,"loop","L"])") == 0) ++connected;
        } catch (const std::exception&) {
          // refused or dropped by the stop
        }
      }
    });
    ASSERT_TRUE(WaitFor([&] { return connected > 0; }, 10000));
    EXPECT_NO_THROW(server.Stop()) << "round " << round;
    EXPECT_FALSE(server.Active());
    stop = true;
    clients.join();
  }
}

Bytes StatusAnswer(std::uint8_t mode) {
  Bytes a(2 + TStatusRec::kSize, 0);
  a[0] = 0x11;
  a[2 + TStatusRec::kModeFrOffset] = mode;
  return a;
}

bool Cancelled(test::TFakeDevice& device) {
  std::lock_guard lock(device.CS);
  for (const Bytes& c : device.Commands)
    if (!c.empty() && c[0] == 0x88) return true;
  return false;
}

TEST(HardeningTimerTest, AnotherPortsLongExchangeDoesNotDelayACancel) {
  test::TFakeFactory fakes;
  test::TScopedSettings scoped(test::PortCloseSettings(true, true, 300));
  for (int port : {1, 2})
    fakes.Device(port).Responder = [](const Bytes& cmd) {
      return cmd.at(0) == 0x11 ? StatusAnswer(8) : Bytes{cmd.at(0), 0};
    };
  TZelserv busy, idle;
  ASSERT_EQ(busy.OpenPort(1, 2, 100), 0);
  auto delay = [&](int ms) {
    std::lock_guard lock(fakes.Device(1).CS);
    fakes.Device(1).DelayMs = ms;
  };
  delay(5000);
  std::thread exchange([&] {
    int rc = 0;
    busy.SendData(10000, "10", rc);
  });
  ASSERT_TRUE(WaitFor([&] { return fakes.Device(1).InFlight == 1; }));
  delay(0);  // later exchanges (the timer's own) are quick
  // Declared now (by another client of port 1: a client object serves one
  // call at a time), so no timer event of port 1 ran its own slow exchange before.
  TZelserv cashier;
  ASSERT_EQ(cashier.OpenCheck(1, 30), 0);
  // Port 2's timer starts now, so its first event is due after port 1's,
  // which finds port 1 busy.
  ASSERT_EQ(idle.OpenPort(2, 2, 100), 0);
  ASSERT_EQ(idle.OpenCheck(2, 30), 0);
  ASSERT_EQ(idle.LockPort(2), 0);

  // Port 2's receipt is cancelled and its lock dropped while port 1 is still busy.
  EXPECT_TRUE(WaitFor([&] { return Cancelled(fakes.Device(2)) && !idle.Port()->Locked(); }, 4000));
  EXPECT_EQ(fakes.Device(1).InFlight, 1) << "port 1's exchange was still running";
  exchange.join();
  // Port 1's own cancel came once its exchange was over.
  EXPECT_TRUE(WaitFor([&] { return Cancelled(fakes.Device(1)); }, 5000));
}

TEST_F(HardeningTest, AClientGoneMidBatchGetsNoMoreCommandsSent) {
  const struct {
    const char* name;
    bool batch;
  } cases[] = {{"batch", true}, {"pipelined lines", false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // the previous case's last client (and its lock) gone first
    ASSERT_TRUE(WaitFor([&] { return FServer.ConnectionCount() == 0; }, 10000));
    FFakes.Device(1).TakeCommands();
    const int before = Sends(1);
    SetDelay(1, 100);
    {
      TRpcClient c(FPort);
      ASSERT_EQ(c.Code("Connect", R"([1,"batch","B"])"), 0);
      ASSERT_EQ(c.Code("OpenPort", "[1,2,100]"), 0);
      ASSERT_EQ(c.Code("LockPort", "[1]"), 0);
      std::string text = k.batch ? "[" : "";
      for (int i = 0; i < 100; ++i) {
        if (k.batch && i > 0) text += ",";
        text += R"({"jsonrpc":"2.0","id":)" + std::to_string(100 + i) + R"(,"method":"SendData","params":[1000,"10"]})";
        if (!k.batch) text += "\n";
      }
      c.SendRaw(k.batch ? text + "]\n" : text);
      if (k.batch)
        ASSERT_TRUE(WaitFor([&] { return Sends(1) > before; }));
      else
        c.ReadLine();  // the first answer
    }  // the client leaves
    const int atClose = Sends(1);
    ASSERT_TRUE(WaitFor([&] { return FServer.ConnectionCount() == 0; }, 10000));
    EXPECT_LT(atClose - before, 100) << "the client left before its requests ran out";
    EXPECT_LE(Sends(1) - atClose, 1) << "at most the exchange that was starting as it left";
    SetDelay(1, 0);
    TRpcClient other(FPort);
    EXPECT_EQ(other.Code("LockPort", "[1]"), 0) << "the leaver's lock is gone";
  }
}

// One JSON-RPC exchange over TLS with key; the answer line, or "" when the
// handshake or the exchange fails.
std::string TlsCall(int port, const Bytes& key, const std::string& request) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string line;
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    TTlsChannel tls(fd, TTlsChannel::ERole::Client, key);
    std::string error;
    const std::string text = request + "\n";
    if (tls.Handshake(5000, error) && tls.Write(text.data(), text.size(), 5000) == TTlsChannel::EIo::Done) {
      char buf[4096];
      std::size_t n = 0;
      while (line.find('\n') == std::string::npos && tls.Read(buf, sizeof buf, n, 5000) == TTlsChannel::EIo::Done)
        line.append(buf, n);
    }
    tls.Shutdown();
  }
  close(fd);
  return line;
}

TEST(HardeningTlsTest, EveryAddressServesTheKeyOverTlsAndFileVersionToOthers) {
  test::TFakeFactory fakes;
  test::TConfigHome home;
  const std::string keyFile = home.Path() + "/Zelserv.key";
  std::string error;
  ASSERT_TRUE(CreatePskFile(keyFile, error)) << error;
  const std::optional<Bytes> key = LoadPskFile(keyFile, error);
  ASSERT_TRUE(key) << error;
  TTCPServer server;
  server.SetBindAddress("");
  server.SetPort(0);
  server.SetEnabled(true);
  server.SetAccess(keyFile, false);
  ASSERT_TRUE(server.Update());
  ASSERT_TRUE(server.Secured());
  const int port = server.BoundPort();

  const std::string connect = R"({"jsonrpc":"2.0","id":1,"method":"Connect","params":[1,"tls","T"]})";
  EXPECT_EQ(TlsCall(port, *key, connect), "{\"id\":1,\"jsonrpc\":\"2.0\",\"result\":0}\n");
  Bytes wrong = *key;
  wrong[0] ^= 1;
  EXPECT_EQ(TlsCall(port, wrong, connect), "") << "another key: no handshake";

  TRpcClient plain(port);
  EXPECT_TRUE(plain.Result("FileVersion").isString());
  EXPECT_EQ(plain.Call("Connect", R"([1,"plain","P"])").value("error").toObject().value("code").toInt(), -32001);
  EXPECT_EQ(plain.Call("OpenPort", "[1,2,100]").value("error").toObject().value("code").toInt(), -32001);
  EXPECT_EQ(fakes.Device(1).Opens, 0) << "no register opened for a stranger";
}

}  // namespace
}  // namespace zel
