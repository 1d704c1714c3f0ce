// The TCP listener over 127.0.0.1 with fake devices behind the ports.
#include <gtest/gtest.h>

#include <QJsonObject>

#include <atomic>
#include <cstdio>
#include <thread>

#include "server/core/PrinterPort.h"
#include "server/core/TcpServer.h"
#include "tests/server/FakeDevice.h"
#include "tests/server/RpcClient.h"
#include "tests/server/TestEnv.h"

namespace zel {
namespace {

using test::TRpcClient;
using test::WaitFor;

// Each test gets a loopback listener over fake devices. FServer is declared after the devices and
// ports, so it is destroyed before them.
class TcpServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ListenOnLoopback gives 0 when the server does not listen, which fails the setup.
    FPort = test::ListenOnLoopback(FServer);
    ASSERT_GT(FPort, 0);
  }
  // Returns the hex reply in "retval" and, when rc is given, stores the call's ResultCode there
  // too.
  std::string SendResult(TRpcClient& c, const std::string& hex, int* rc = nullptr) {
    const QJsonObject r = c.Result("SendData", "[1000,\"" + hex + "\"]").toObject();
    if (rc) *rc = r.value("ResultCode").toInt();
    return r.value("retval").toString().toStdString();
  }

  test::TFakeFactory FFakes;
  TPrinterPortsLink FPorts;
  TTCPServer FServer;
  int FPort = 0;
};

TEST_F(TcpServerTest, LockContentionAndAKilledHolderReleasesItsLock) {
  // Held by pointer so the test can Abort it, cutting the connection without a normal close.
  auto a = std::make_unique<TRpcClient>(FPort);
  TRpcClient b(FPort);
  EXPECT_EQ(a->Code("Connect", R"([501,"Cash desk","TILL-1"])"), 0);
  EXPECT_EQ(b.Code("Connect", R"([502,"Office","TILL-2"])"), 0);
  EXPECT_EQ(a->Code("OpenPort", "[3,2,100]"), 0);
  EXPECT_EQ(a->Code("LockPort", "[3]"), 0);
  // -18 means the port is locked by another client. The description names the holder from the
  // host, number and name it gave in Connect.
  EXPECT_EQ(b.Code("LockPort", "[3]"), -18);
  EXPECT_EQ(b.Result("ResultDescription").toString().toStdString(), "Порт заблокирован TILL-1.501.'Cash desk'");
  int rc = -1;
  // The lock blocks LockPort only: b can still exchange data over port 3.
  EXPECT_EQ(SendResult(b, "1100", &rc), "110000");
  EXPECT_EQ(rc, 0);

  a->Abort();
  // The count falls to 1 once the server has noticed that a is gone, and a's lock goes with it.
  EXPECT_TRUE(WaitFor([&] { return FServer.ConnectionCount() == 1; }));
  EXPECT_EQ(b.Code("LockPort", "[3]"), 0);
}

TEST_F(TcpServerTest, MalformedInputGetsErrorsAndTheServerKeepsServing) {
  // The third figure is the line length limit, 1024 bytes, used by the overlong cases below.
  FServer.SetLimits("", 64, 1024);
  TRpcClient bad(FPort);
  const struct {
    std::string line;
    int code;
  } cases[] = {
      {"hello there", -32700},
      {std::string("\0\x01\x02\xff", 4), -32700},
      {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"OpenPort\",\"params\":[\"x\",1,1]}", -32602},
      {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"SendData\",\"params\":{\"TxData\":1}}", -32602},
      {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"DropTables\"}", -32601},
      {"[1,2]", -32600},
      {"{\"jsonrpc\":\"2.0\",\"id\":{},\"method\":\"ClosePort\"}", -32600},
  };
  for (const auto& c : cases) {
    bad.SendRaw(c.line + "\r\n");
    const std::string reply = bad.ReadLine();
    EXPECT_NE(reply.find("\"code\":" + std::to_string(c.code)), std::string::npos) << reply;
  }
  EXPECT_EQ(bad.Code("OpenPort", "[1,2,100]"), 0) << "the connection still works";

  // 5000 bytes exceed the 1024-byte limit, so the server answers "too long" and then closes.
  bad.SendRaw(std::string(5000, 'x') + "\n");
  EXPECT_NE(bad.ReadLine().find("too long"), std::string::npos);
  EXPECT_TRUE(bad.ClosedByServer(5000));

  TRpcClient endless(FPort);
  // The server must drop a line past the limit even though no line end ever comes.
  endless.SendRaw(std::string(3000, '{'));  // no newline, ever
  EXPECT_TRUE(endless.ClosedByServer(5000));

  TRpcClient good(FPort);
  EXPECT_EQ(good.Code("OpenPort", "[1,2,100]"), 0);
  EXPECT_EQ(SendResult(good, "10"), "1000");
}

TEST_F(TcpServerTest, AllowListAndConnectionCapTurnClientsAway) {
  FServer.SetLimits("10.0.0.0/8", 64, 1024);
  TRpcClient outsider(FPort);
  EXPECT_TRUE(outsider.ClosedByServer(5000));

  // A space also separates list entries. At most two connections are allowed, so the third gets
  // the "Too many connections" line and is closed, while the first is still served.
  FServer.SetLimits("192.168.0.0/16 127.0.0.0/8", 2, 1024);
  TRpcClient first(FPort), second(FPort);
  EXPECT_EQ(first.Code("ProtocolType"), 0);
  EXPECT_EQ(second.Code("ProtocolType"), 0);
  TRpcClient third(FPort);
  EXPECT_NE(third.ReadLine().find("Too many connections"), std::string::npos);
  EXPECT_TRUE(third.ClosedByServer(5000));
  EXPECT_EQ(first.Code("ProtocolType"), 0);
}

TEST_F(TcpServerTest, IdleClientIsDisconnectedAndReleased) {
  // The 200 ms idle limit is checked every 50 ms. Closing the idle client also releases its lock,
  // and the port's item then disappears.
  FServer.SetIdleLimit(std::chrono::milliseconds(200));
  FServer.SetIdleCheck(std::chrono::milliseconds(50));
  TRpcClient idle(FPort);
  ASSERT_EQ(idle.Code("LockPort", "[2]"), 0);
  ASSERT_TRUE(FPorts.Owner().ItemByPortNumber(2)->Locked());
  EXPECT_TRUE(idle.ClosedByServer(5000));
  EXPECT_TRUE(WaitFor([&] { return FPorts.Owner().ItemByPortNumber(2) == nullptr; }));
}

TEST_F(TcpServerTest, UpdateRestartsOnlyWhenPortOrStateChanged) {
  TRpcClient a(FPort), b(FPort);
  ASSERT_EQ(a.Code("LockPort", "[1]"), 0);
  int asked = 0;
  auto decline = [&](int connections) {
    asked = connections;
    return false;
  };
  // With unchanged settings, Update keeps the listener and never asks the callback.
  EXPECT_TRUE(FServer.Update(decline)) << "unchanged settings";
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(a.Code("UnlockPort"), 0) << "clients kept their connection and lock";

  // Picks a port different from the current one, so the settings really change.
  FServer.SetPort(FPort == 65000 ? 65001 : 65000);
  // The callback is asked with the 2 open connections. Declining makes Update return false and
  // keeps the old port and clients.
  EXPECT_FALSE(FServer.Update(decline));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(FServer.BoundPort(), FPort);
  EXPECT_EQ(b.Code("ProtocolType"), 0);

  FServer.SetPort(0);
  FServer.SetEnabled(false);
  // Disabling with a callback that agrees stops the listener and closes both clients.
  EXPECT_TRUE(FServer.Update([](int) { return true; }));
  EXPECT_FALSE(FServer.Active());
  EXPECT_TRUE(a.ClosedByServer(5000));
  EXPECT_TRUE(b.ClosedByServer(5000));
}

TEST_F(TcpServerTest, StopReportsConnectionsStillBusyAndSucceedsLater) {
  // The exchange takes 1500 ms against a 100 ms stop timeout, so Stop must give up and throw.
  FFakes.Device(1).DelayMs = 1500;
  FServer.SetStopTimeout(std::chrono::milliseconds(100));
  TRpcClient c(FPort);
  ASSERT_EQ(c.Code("OpenPort", "[1,2,100]"), 0);
  std::thread slow([&] {
    try {
      c.Call("SendData", "[1000,\"10\"]");
    } catch (...) {
    }
  });
  // Waiting until the device has the exchange in hand makes Stop meet it mid-call.
  ASSERT_TRUE(WaitFor([&] { return FFakes.Device(1).InFlight == 1; }));
  try {
    FServer.Stop();
    ADD_FAILURE() << "Stop returned while an exchange was running";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Истек таймаут. Не удается закрыть COM вызов");
  }
  // The listener went first: nothing new is accepted while the exchange ends.
  EXPECT_FALSE(FServer.Active());
  // With the listener closed, a new client cannot connect within 1000 ms.
  EXPECT_THROW(TRpcClient(FPort, 1000), std::exception);
  slow.join();
  // Once the exchange ends, a repeated Stop succeeds; the loop retries until it does.
  EXPECT_TRUE(WaitFor([&] {
    try {
      FServer.Stop();
      return true;
    } catch (...) {
      return false;
    }
  }));
  EXPECT_FALSE(FServer.Active());
}

TEST_F(TcpServerTest, FiftyClientsOverFourPortsEachGetTheirOwnAnswers) {
  constexpr int kClients = 50, kCommands = 200, kPorts = 4;
  FServer.SetMaxPerAddress(kClients);
  std::atomic<int> wrong{0}, failures{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kClients; ++i)
    threads.emplace_back([&, i] {
      try {
        TRpcClient c(FPort, 30000);
        if (c.Code("Connect", "[" + std::to_string(i) + ",\"load\",\"HOST\"]") != 0) ++failures;
        if (c.Code("OpenPort", "[" + std::to_string(1 + i % kPorts) + ",2,100]") != 0) ++failures;
        for (int n = 0; n < kCommands; ++n) {
          char tx[16];
          // The data holds the client and command numbers, and the fake answers with 00 after the
          // first byte. For i=5 and n=3 the request is 30050003 and the answer 3000050003, so any
          // crossed answer shows up as wrong.
          std::snprintf(tx, sizeof tx, "30%02x%04x", i, n);
          char expected[16];
          std::snprintf(expected, sizeof expected, "3000%02x%04x", i, n);
          int rc = -1;
          if (SendResult(c, tx, &rc) != expected || rc != 0) ++wrong;
        }
      } catch (const std::exception&) {
        ++failures;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(wrong, 0);
  int sends = 0;
  for (int p = 1; p <= kPorts; ++p) {
    sends += FFakes.Device(p).Sends;
    // A MaxInFlight of 1 means no two exchanges ever ran on one port at the same time.
    EXPECT_EQ(FFakes.Device(p).MaxInFlight, 1) << "port " << p;
  }
  EXPECT_EQ(sends, kClients * kCommands);
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

TEST(NetFilterTest, ParsesCidrListsAndMatchesMappedAddresses) {
  // Commas, semicolons and whitespace all separate entries, and a bare address stands for one
  // host.
  const TNetFilter filter = TNetFilter::Parse("192.168.10.0/24, 10.1.2.3 ; fd00::/8\t::1");
  const struct {
    const char* address;
    bool allowed;
  } cases[] = {
      {"192.168.10.200", true}, {"192.168.11.1", false}, {"10.1.2.3", true},   {"10.1.2.4", false},
      {"fd12::5", true},        {"fe80::1", false},      {"::1", true},        {"::ffff:192.168.10.7", true},
      {"::ffff:10.1.2.4", false}, {"not an address", false},
  };
  // IPv4-mapped IPv6 addresses are checked against the IPv4 entries, and text that is not an
  // address is never allowed.
  for (const auto& c : cases) EXPECT_EQ(filter.Allows(c.address), c.allowed) << c.address;
  EXPECT_TRUE(TNetFilter::Parse(" , ").Allows("8.8.8.8")) << "an empty list lets everyone in";
  // Out-of-range prefixes, an empty or trailing-junk prefix, host names and bad octets all throw
  // invalid_argument.
  for (const char* bad : {"10.0.0.0/33", "::/129", "10.0.0.0/", "10.0.0.0/8x", "host.example", "300.1.1.1"})
    EXPECT_THROW(TNetFilter::Parse(bad), std::invalid_argument) << bad;
}

TEST(TcpListenerTest, EveryAddressListenerTakesIpv4ClientsThroughTheAllowList) {
  test::TFakeFactory fakes;
  TTCPServer server;
  server.SetPort(0);
  server.SetEnabled(true);
  server.SetLimits("127.0.0.0/8", 8, 1024);
  // With no key, Secured is false, the warning mentions --insecure, and even the admin call
  // succeeds without a key.
  server.SetAccess("", true);  // every address without a key: --insecure
  ASSERT_TRUE(server.Update());
  EXPECT_FALSE(server.Secured());
  EXPECT_NE(server.Warning().find("--insecure"), std::string::npos);
  test::TRpcClient client(server.BoundPort());
  EXPECT_EQ(client.Code("AdminUnlockPorts"), 0);
  EXPECT_THROW(server.SetLimits("127.0.0.0/99", 8, 1024), std::invalid_argument);
}

}  // namespace
}  // namespace zel
