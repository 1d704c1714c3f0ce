// OFD link set-up end to end: the virtual register served on a TCP port of 127.0.0.1,
// the settings written through the driver, the register restarted, and the connection
// check reaching it with a driver of its own.
#include <gtest/gtest.h>

#include "emulator/app/EmuServer.h"
#include "tests/support/DriverOverTcp.h"
#include "wizard/flow/device/LANCheck.h"
#include "wizard/flow/device/NetworkLink.h"
#include "wizard/flow/device/OFDLink.h"

namespace zel::wiz {
namespace {

class LinkE2E : public ::testing::Test {
 protected:
  LinkE2E() : emu(Options()) {
    emu.Start();
    port = std::to_string(emu.TcpPort());
    test::ConnectOverTcp(drv, emu.TcpPort());
  }
  ~LinkE2E() override { emu.Stop(); }

  static emu::TEmuOptions Options() {
    emu::TEmuOptions o;
    o.tcpPort = 0;
    o.listenAddress = "127.0.0.1";
    return o;
  }
  TNetSettings Fixed(ENetKind kind) {
    TNetSettings s;
    s.Kind = kind;
    s.DHCP = false;
    s.IP = "127.0.0.1";
    s.Mask = "255.0.0.0";
    s.Gateway = "127.0.0.1";
    s.Port = port;
    return s;
  }
  void Check(const TCheckTarget& target, std::uint64_t dhcpTimeoutMs = 5000) {
    TLANCheckOptions o;
    o.DhcpTimeoutMs = dhcpTimeoutMs;
    o.ConnectTimeoutMs = 3000;
    RunLANCheck(dev, state, target, o);
  }

  emu::TEmuServer emu;
  std::string port;
  TZelvox drv;
  TDeviceTables dev{drv};
  TTaskState state;
};

TEST_F(LinkE2E, EthernetWithFixedAddressIsReachedAfterTheRestart) {
  TRegParams r;
  r.OFDServer = "ofd.example";
  r.OFDPort = 7790;
  WriteOFDLink(dev, r, true, kFFD105);
  const TCheckTarget t = ApplyNetSettings(dev, Fixed(ENetKind::Ethernet));
  EXPECT_TRUE(emu.Model().NetworkRestartPending());
  emu.Model().Restart();
  Check(t);
  EXPECT_TRUE(state.Succeeded()) << state.Text();
  EXPECT_EQ(state.Text(), "Связь успешно установлена: 127.0.0.1:" + port + "\r\nНажмите \"Далее\"");
  EXPECT_EQ(dev.ReadStr(19, 1, 1), "ofd.example");
  EXPECT_EQ(dev.ReadInt(19, 1, 2), 7790);
}

TEST_F(LinkE2E, EthernetWithDhcpWaitsForTheLeaseThenConnects) {
  ApplyNetSettings(dev, Fixed(ENetKind::Ethernet));  // the address the lease will give
  TNetSettings dhcp;
  dhcp.Port = port;
  ApplyNetSettings(dev, dhcp);
  emu.Model().SetDhcpDelay(200);
  emu.Model().Restart();
  Check({});
  EXPECT_TRUE(state.Succeeded()) << state.Text();
  EXPECT_NE(state.Text().find("127.0.0.1:" + port), std::string::npos);

  emu.Model().SetDhcpState(2);  // the lease never comes
  emu.Model().Restart();
  Check({}, 300);
  EXPECT_FALSE(state.Succeeded());
  EXPECT_EQ(state.Text(), "Не удается получить IP по DHCP 2");
}

TEST_F(LinkE2E, RndisUsesTheTypedAddressAfterTheRestart) {
  const TCheckTarget t = ApplyNetSettings(dev, Fixed(ENetKind::RNDIS));
  EXPECT_EQ(dev.ReadInt(21, 1, 9), 1);
  const int before = emu.Model().Restarts();
  emu.Model().Restart();
  EXPECT_EQ(emu.Model().Restarts(), before + 1);
  Check(t);
  EXPECT_TRUE(state.Succeeded()) << state.Text();
}

// The WiFi check reaches the address of the WiFi interface, whatever the wired one
// holds: wired unreachable and WiFi reachable succeeds, the reverse fails.
TEST_F(LinkE2E, WiFiCheckReadsTheWiFiInterface) {
  const auto Setup = [&](const char* wired, const char* wifi) {
    TNetSettings e = Fixed(ENetKind::Ethernet);
    e.IP = wired;
    ApplyNetSettings(dev, e);
    TNetSettings w = Fixed(ENetKind::WiFi);
    w.IP = wifi;
    w.WiFiName = "net";
    w.WiFiPassword = "secret";
    const TCheckTarget t = ApplyNetSettings(dev, w);
    EXPECT_TRUE(t.IsWiFi);
    emu.Model().Restart();
    return t;
  };
  // Only 127.0.0.1 is listened on: 127.0.0.2 stands for an interface that is down.
  Check(Setup("127.0.0.2", "127.0.0.1"));
  EXPECT_TRUE(state.Succeeded()) << state.Text();
  EXPECT_EQ(state.Text(), "Связь успешно установлена: 127.0.0.1:" + port + "\r\nНажмите \"Далее\"");

  Check(Setup("127.0.0.1", "127.0.0.2"));
  EXPECT_FALSE(state.Succeeded());
  EXPECT_EQ(state.Text().rfind("Ошибка подключения к : 127.0.0.2:" + port, 0), 0u) << state.Text();

  // With DHCP the address the register reports for WiFi is waited for: none
  // while DHCP has no lease, the address it leased once it has one.
  TNetSettings dhcp;
  dhcp.Kind = ENetKind::WiFi;
  dhcp.WiFiName = "net";
  dhcp.Port = port;
  ApplyNetSettings(dev, dhcp);
  emu.Model().SetDhcpState(2);  // the lease never comes
  emu.Model().Restart();
  Check({"", 0, false, true}, 300);
  EXPECT_FALSE(state.Succeeded());
  EXPECT_EQ(state.Text(), "Не удается получить IP по DHCP для WiFi");
  emu.Model().SetDhcpState(10);  // address obtained, the register's default
  emu.Model().Restart();
  Check({"", 0, false, true}, 300);
  EXPECT_TRUE(state.Succeeded()) << state.Text();
  EXPECT_EQ(state.Text(), "Связь успешно установлена: 127.0.0.1:" + port + "\r\nНажмите \"Далее\"");
}

}  // namespace
}  // namespace zel::wiz
