// The driver against the zelvox-emu program: a registration over a pty (as a
// COM number) and over TCP, the registration kept by the state file across a
// restart, and injected faults coming back as the right codes in time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "driver/Zelvox.h"
#include "tests/support/EmuProcess.h"

namespace zel {
namespace {

using namespace std::chrono_literals;
using test::TEmuProcess;

// Each test runs in its own config folder, named by process id. XDG_CONFIG_HOME points there, and
// TearDown removes it.
class EmulatorE2ETest : public ::testing::Test {
 protected:
  void SetUp() override {
    FHome = ::testing::TempDir() + "/zelvox-e2e-" + std::to_string(::getpid());
    // Clears anything a previous run with the same pid left behind before the folder is made
    // again.
    std::filesystem::remove_all(FHome);
    std::filesystem::create_directories(FHome);
    ::setenv("XDG_CONFIG_HOME", FHome.c_str(), 1);  // COM links and state stay in the test's folder
  }
  void TearDown() override { std::filesystem::remove_all(FHome); }

  // The registration sequence: begin the report, send tag 1021 as type 7 with a cashier string,
  // then build the report from INN, registration number, tax type and work mode.
  static void Register(TZelvox& drv) {
    drv.put_ReportTypeInt(0);
    ASSERT_EQ(drv.FNBeginRegistrationReport(), 0) << drv.get_ResultCodeDescription();
    drv.put_TagNumber(1021);
    drv.put_TagType(7);
    drv.put_TagValueStr("Кассир Иванов");
    ASSERT_EQ(drv.FNSendTag(), 0) << drv.get_ResultCodeDescription();
    drv.put_INN("7707083893");
    drv.put_KKTRegistrationNumber("0000000001012345");
    drv.put_TaxType(1);
    drv.put_WorkMode(0);
    // The build step gets a 10000 timeout, more room than the other calls here.
    drv.put_Timeout(10000);
    ASSERT_EQ(drv.FNBuildRegistrationReport(), 0) << drv.get_ResultCodeDescription();
    // INN is cleared so that the values checked after FNGetFiscalizationResult must come back from
    // the register, not from the earlier put.
    drv.put_INN("");
    ASSERT_EQ(drv.FNGetFiscalizationResult(), 0);
    EXPECT_EQ(drv.get_INN(), "7707083893");
    EXPECT_EQ(drv.get_KKTRegistrationNumber(), "0000000001012345");
    EXPECT_EQ(drv.get_TaxType(), 1);
  }

  std::string FHome;
};

// The inner scope ends the first emulator and its driver. A second emulator then starts on the
// same COM number with the same state file, so fiscal mode and the INN can only come from that
// file.
TEST_F(EmulatorE2ETest, RegistrationOverAComNumberIsKeptAcrossARestart) {
  const std::string state = FHome + "/register.state";
  {
    TEmuProcess emu({"--com", "71", "--state", state});
    TZelvox drv;
    drv.put_ComNumber(71);
    drv.put_BaudRate(6);
    Register(drv);
    drv.Disconnect();
  }
  TEmuProcess emu({"--com", "71", "--state", state});
  TZelvox drv;
  drv.put_ComNumber(71);
  ASSERT_EQ(drv.FNGetStatus(), 0) << drv.get_ResultCodeDescription();
  EXPECT_EQ(drv.get_FNLifeState(), 3);  // still in fiscal mode
  ASSERT_EQ(drv.FNGetFiscalizationResult(), 0);
  EXPECT_EQ(drv.get_INN(), "7707083893");
}

TEST_F(EmulatorE2ETest, RegistrationStraightOverTcp) {
  // "--tcp 0" lets the emulator choose its port, which TcpPort reports. A value above 0 shows it
  // is listening.
  TEmuProcess emu({"--tcp", "0"});
  ASSERT_GT(emu.TcpPort(), 0);
  TZelvox drv;
  drv.put_ConnectionType(6);
  drv.put_IPAddress("127.0.0.1");
  drv.put_TCPPort(emu.TcpPort());
  Register(drv);
}

TEST_F(EmulatorE2ETest, EveryFrameProtocolOverAComNumber) {
  // Each protocol gets its own emulator and driver, and the driver's ProtocolType is set to the
  // same number as the emulator's --protocol.
  for (const char* protocol : {"0", "1", "2"}) {
    SCOPED_TRACE(protocol);
    TEmuProcess emu({"--com", "72", "--protocol", protocol});
    TZelvox drv;
    drv.put_ComNumber(72);
    drv.put_ProtocolType(std::atoi(protocol));
    ASSERT_EQ(drv.GetDeviceMetrics(), 0) << drv.get_ResultCodeDescription();
    EXPECT_EQ(drv.get_UDescription(), "ZELVOX-01F");
    drv.put_TableNumber(10);
    drv.put_RowNumber(1);
    drv.put_FieldNumber(10);
    ASSERT_EQ(drv.ReadTable(), 0) << drv.get_ResultCodeDescription();
    EXPECT_EQ(drv.get_FieldName(), "Таймаут ФН");
  }
}

TEST_F(EmulatorE2ETest, InjectedFaultsGiveTheirCodesInTime) {
  struct Case {
    std::vector<std::string> Args;
    int Code;
  };
  // A busy register answers 80 unless --busy-code sets the code, as with 75. Silence gives -1, no
  // answer.
  const std::vector<Case> cases = {
      {{"--busy", "1"}, 80},
      {{"--busy", "1", "--busy-code", "75"}, 75},
      {{"--silence", "100"}, -1},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--tcp", "0"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    TEmuProcess emu(args);
    TZelvox drv;
    drv.put_ConnectionType(6);
    drv.put_IPAddress("127.0.0.1");
    drv.put_TCPPort(emu.TcpPort());
    // The short 300 timeout, with the 5s bound below, checks that each fault comes back as a code
    // quickly rather than after long retries.
    drv.put_Timeout(300);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(drv.Beep(), c.Code) << c.Args[0];
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << c.Args[0];
  }
}

TEST_F(EmulatorE2ETest, AnUnpluggedRegisterIsNoLink) {
  // After one answered command the emulator unplugs. WaitForLine waits for it to print
  // "unplugged", so the second Beep surely meets the unplugged port.
  TEmuProcess emu({"--com", "73", "--unplug-after", "1"});
  TZelvox drv;
  drv.put_ComNumber(73);
  drv.put_Timeout(300);
  EXPECT_EQ(drv.Beep(), 0);
  ASSERT_TRUE(emu.WaitForLine("unplugged"));
  const auto start = std::chrono::steady_clock::now();
  const int code = drv.Beep();
  EXPECT_LT(code, 0) << drv.get_ResultCodeDescription();  // -1 no answer, or -2 once the port is gone
  // After the failed call the driver reports the link as down.
  EXPECT_FALSE(drv.get_Connected());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

}  // namespace
}  // namespace zel
