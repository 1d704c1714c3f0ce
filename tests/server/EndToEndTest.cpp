// The whole road over 127.0.0.1 TCP, the real engines and serial ports, and
// the device side of the frame protocols on ptys.
#include <gtest/gtest.h>

#include <QJsonObject>

#include <atomic>
#include <cstdio>
#include <thread>

#include "server/core/PrinterPort.h"
#include "server/core/TcpServer.h"
#include "tests/server/PtyDevice.h"
#include "tests/server/RpcClient.h"
#include "tests/server/TestEnv.h"
#include "tests/support/TempConfig.h"

namespace zel {
namespace {

using test::TPtyDevice;
using test::TRpcClient;
using test::WaitFor;

// Members are destroyed in reverse order, so the server stops before the ports link and the test's
// config home go.
class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FPort = test::ListenOnLoopback(FServer);
    ASSERT_GT(FPort, 0);
  }
  // The first SendData parameter is the command timeout in milliseconds; hex goes into the JSON
  // unescaped, so it must hold only hex digits.
  static QJsonObject Send(TRpcClient& c, const std::string& hex) {
    return c.Result("SendData", "[2000,\"" + hex + "\"]").toObject();
  }
  static int SendCode(TRpcClient& c, const std::string& hex) { return Send(c, hex).value("ResultCode").toInt(); }

  test::ScopedConfigHome FHome;  // COM links of this test only
  TPrinterPortsLink FPorts;
  TTCPServer FServer;
  int FPort = 0;
};

TEST_F(EndToEndTest, TwoClientsShareALockedPortAndAKilledHolderLetsGo) {
  TPtyDevice device(3);
  auto a = std::make_unique<TRpcClient>(FPort);
  TRpcClient b(FPort);
  ASSERT_EQ(a->Code("Connect", R"([11,"till","SHOP"])"), 0);
  ASSERT_EQ(a->Code("OpenPort", "[3,2,100]"), 0);
  ASSERT_EQ(b.Code("OpenPort", "[3,2,100]"), 0);
  ASSERT_EQ(a->Code("LockPort", "[3]"), 0);
  // Another client's lock refuses B with -18, and the description names the holder from its
  // Connect call: 11, "till", "SHOP".
  EXPECT_EQ(b.Code("LockPort", "[3]"), -18);
  EXPECT_EQ(b.Result("ResultDescription").toString().toStdString(), "Порт заблокирован SHOP.11.'till'");

  const QJsonObject answer = Send(*a, "111e000000");
  EXPECT_EQ(answer.value("ResultCode").toInt(), 0);
  // The 52 answer bytes come back as 104 hex characters; B's "10aabb" is echoed with 00 after the
  // first byte.
  EXPECT_EQ(answer.value("retval").toString().size(), 2 * 52);
  EXPECT_EQ(Send(b, "10aabb").value("retval").toString(), "1000aabb") << "B still sends";
  EXPECT_FALSE(a->Result("RawTxData").toString().isEmpty());
  EXPECT_EQ(device.TakeCommands(), (std::vector<Bytes>{{0x11, 0x1e, 0, 0, 0}, {0x10, 0xaa, 0xbb}}));

  // Only after the server has dropped A's connection may B take the lock and reopen the port.
  a->Abort();  // a client killed while it holds the lock
  EXPECT_TRUE(WaitFor([&] { return FServer.ConnectionCount() == 1; }));
  EXPECT_EQ(b.Code("LockPort", "[3]"), 0);
  EXPECT_EQ(SendCode(b, "10"), 0) << "the port closed by A's release opens again";
}

TEST_F(EndToEndTest, AnUnpluggedPortFailsOnlyItsOwnClientsAndRecoversWhenBack) {
  TPtyDevice first(11), second(12);
  TRpcClient a(FPort), b(FPort);
  ASSERT_EQ(a.Code("OpenPort", "[11,2,100]"), 0);
  ASSERT_EQ(b.Code("OpenPort", "[12,2,100]"), 0);
  ASSERT_EQ(SendCode(a, "10"), 0);
  ASSERT_EQ(SendCode(b, "10"), 0);

  first.Unplug();
  // The exchange that meets the hang-up reports no link; once the port has
  // noticed the removal and closed, reopening the vanished line is refused.
  const int code = SendCode(a, "10");
  const std::string text = a.Result("ResultDescription").toString().toStdString();
  // Depending on when the hang-up is noticed, either -1 or -2 with its own text is accepted;
  // ResultCode then repeats that last code.
  EXPECT_TRUE((code == -1 && text == "Нет связи") || (code == -2 && text == "СOM порт недоступен"))
      << code << " " << text;
  EXPECT_EQ(a.Code("ResultCode"), code);
  EXPECT_EQ(SendCode(b, "10"), 0) << "the other port keeps working";

  // No explicit OpenPort: the next command alone must bring the port back.
  first.Plug();
  EXPECT_EQ(SendCode(a, "10"), 0) << "the next command after re-plugging";
  EXPECT_EQ(a.Code("ResultCode"), 0);
}

TEST_F(EndToEndTest, SilenceCancelsTheOpenReceiptOnTheDevice) {
  test::TScopedSettings scoped(test::PortCloseSettings(true, true, 300));
  TPtyDevice device(4);
  device.SetMode(8);
  TRpcClient c(FPort);
  ASSERT_EQ(c.Code("OpenPort", "[4,2,100]"), 0);
  ASSERT_EQ(c.Code("OpenCheck", "[4,30]"), 0);
  ASSERT_EQ(c.Code("LockPort", "[4]"), 0);
  // Waits up to 10 s for port 4's lock to drop. The device must by then have seen the 0x11 command
  // and then the 0x88 one, both carrying the 30 from OpenCheck.
  ASSERT_TRUE(WaitFor([&] { return !FPorts.Owner().ItemByPortNumber(4)->Locked(); }, 10000));
  auto commands = device.TakeCommands();
  ASSERT_GE(commands.size(), 2u);
  EXPECT_EQ(commands[0], (Bytes{0x11, 30, 0, 0, 0}));
  EXPECT_EQ(commands[1], (Bytes{0x88, 30, 0, 0, 0}));
}

TEST_F(EndToEndTest, FiftyClientsOverFourPortsEachGetTheirOwnAnswers) {
  constexpr int kClients = 50, kCommands = 200, kPorts = 4;
  FServer.SetMaxPerAddress(kClients);  // every client here is 127.0.0.1
  std::vector<std::unique_ptr<TPtyDevice>> devices;
  // Device 21+p uses protocol p % 3, and client i opens port 21 + i % 4 with protocol i % 4 % 3,
  // the same value; for example client 5 gets port 22 with protocol 1.
  for (int p = 0; p < kPorts; ++p) devices.push_back(std::make_unique<TPtyDevice>(21 + p, p % 3));
  std::atomic<int> wrong{0}, failures{0};
  std::vector<std::thread> threads;
  // A generous answer timeout: on a loaded machine a device thread may wait its turn
  // for long; what the test checks is that no client gets another client's answer.
  for (int i = 0; i < kClients; ++i)
    threads.emplace_back([&, i] {
      try {
        TRpcClient c(FPort, 60000);
        if (c.Code("Connect", "[" + std::to_string(i) + R"(,"till","SHOP"])") != 0) ++failures;
        c.Result("ProtocolType", "[" + std::to_string(i % kPorts % 3) + "]");
        if (c.Code("OpenPort", "[" + std::to_string(21 + i % kPorts) + ",6,5000]") != 0) ++failures;
        for (int n = 0; n < kCommands; ++n) {
          char tx[16], expected[16];
          // Each command is unique to its client and turn: client 5, command 10 sends "3005000a"
          // and expects "300005000a". Values of i up to 49 and n up to 199 fit the two and four
          // hex digits and the 16-byte buffers.
          std::snprintf(tx, sizeof tx, "30%02x%04x", i, n);
          std::snprintf(expected, sizeof expected, "3000%02x%04x", i, n);
          const QJsonObject r = Send(c, tx);
          if (r.value("retval").toString().toStdString() != expected || r.value("ResultCode").toInt() != 0) ++wrong;
        }
      } catch (const std::exception&) {
        // Caught inside the thread, since an exception leaving a thread would end the process; the
        // count is checked after join.
        ++failures;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(wrong, 0);
  std::uint64_t total = 0;
  for (auto& d : devices) total += d->CommandCount();
  // All 50 × 200 = 10000 commands must reach the devices, none lost and none sent twice.
  EXPECT_EQ(total, static_cast<std::uint64_t>(kClients * kCommands));
}

}  // namespace
}  // namespace zel
