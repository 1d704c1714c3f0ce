// A registration, a receipt with two positions and a Z report, recorded by
// the driver and by the virtual register on a pty, and by zelserv in front of
// the register: tshark finds the commands by name, the positions' prices and
// the result codes in each capture, and the two ends of one line agree.
#include <gtest/gtest.h>

#include <algorithm>

#include "driver/Zelvox.h"
#include "tests/capture/Tshark.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EmuProcess.h"
#include "tests/support/TempConfig.h"

namespace zel {
namespace {

constexpr int kCom = 93;

void Call(TZelvox& drv, const char* method, int (TZelvox::*call)()) {
  ASSERT_EQ((drv.*call)(), 0) << method << ": " << drv.get_ResultCodeDescription();
}

void Set(TZelvox& drv, const char* name, const std::string& value) {
  ASSERT_TRUE(drv.SetPropertyText(name, value)) << name;
}

// Registration, a shift, a receipt of bread at 123.45 and milk at 67.89, the Z report.
void Session(TZelvox& drv) {
  Set(drv, "Timeout", "10000");
  Set(drv, "ReportTypeInt", "0");
  Call(drv, "FNBeginRegistrationReport", &TZelvox::FNBeginRegistrationReport);
  Set(drv, "TagNumber", "1021");
  Set(drv, "TagType", "7");
  Set(drv, "TagValueStr", "Кассир Иванов");
  Call(drv, "FNSendTag", &TZelvox::FNSendTag);
  Set(drv, "INN", "7707083893");
  Set(drv, "KKTRegistrationNumber", "0000000001012345");
  Set(drv, "TaxType", "1");
  Set(drv, "WorkMode", "0");
  Call(drv, "FNBuildRegistrationReport", &TZelvox::FNBuildRegistrationReport);
  Call(drv, "OpenSession", &TZelvox::OpenSession);
  for (const auto& [item, price] : {std::pair{"Хлеб", "123.45"}, std::pair{"Молоко", "67.89"}}) {
    Set(drv, "CheckType", "1");
    Set(drv, "Price", price);
    Set(drv, "Quantity", "1");
    Set(drv, "Summ1Enabled", "0");
    Set(drv, "StringForPrinting", item);
    Call(drv, "FNOperation", &TZelvox::FNOperation);
  }
  Set(drv, "Summ1", "200");
  Set(drv, "StringForPrinting", "");
  Call(drv, "FNCloseCheckEx", &TZelvox::FNCloseCheckEx);
  Call(drv, "PrintReportWithCleaning", &TZelvox::PrintReportWithCleaning);
}

struct TDecoded {
  std::vector<std::string> Requests;  // command names toward the register, in order
  std::vector<std::string> Prices;    // of the FNOperation requests
  std::vector<std::string> Results;   // of the answers
  std::vector<std::string> Texts;     // of the FNOperation requests
};

TDecoded Decode(const std::string& capture) {
  TDecoded d;
  const auto rows = test::TsharkFields(
      capture, {"zelvox.direction", "zelvox.command", "zelvox.field.Price", "zelvox.result", "zelvox.field.StringForPrinting"},
      "zelvox.command");
  for (const auto& row : rows) {
    if (row.at(0) == "0") {
      d.Requests.push_back(row.at(1));
      if (row.at(1) == "FNOperation") {
        d.Prices.push_back(row.at(2));
        d.Texts.push_back(row.at(4));
      }
    } else {
      d.Results.push_back(row.at(1) + "=" + row.at(3));
    }
  }
  return d;
}

// The session's commands in their order, as a capture of it shows them.
void ExpectTheSession(const TDecoded& d) {
  const std::vector<std::string> wanted{"FNBeginRegistrationReport", "FNBuildRegistrationReport", "OpenSession",
                                        "FNOperation", "FNOperation", "FNCloseCheckEx", "PrintReportWithCleaning"};
  auto at = d.Requests.begin();
  for (const auto& name : wanted) {
    at = std::find(at, d.Requests.end(), name);
    ASSERT_NE(at, d.Requests.end()) << name << " missing or out of order";
  }
  EXPECT_EQ(d.Prices, (std::vector<std::string>{"123.45", "67.89"}));
  EXPECT_EQ(d.Texts, (std::vector<std::string>{"Хлеб", "Молоко"}));
  for (const auto& name : wanted)
    EXPECT_NE(std::find(d.Results.begin(), d.Results.end(), name + "=0"), d.Results.end()) << name;
}

class CaptureSession : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test::TsharkProgram().empty()) GTEST_SKIP() << "tshark is not installed (scripts/deps installs it)";
  }
  test::ScopedConfigHome FHome;  // COM links and zelserv's settings stay the test's
};

TEST_F(CaptureSession, TheDriverAndTheVirtualRegisterRecordTheSameSession) {
  const std::string registerFile = FHome.Path() + "/register.pcapng", driverFile = FHome.Path() + "/driver.pcapng";
  test::TEmuProcess emu({"--com", std::to_string(kCom), "--capture", registerFile});
  {
    TZelvox drv;
    drv.put_ComNumber(kCom);
    Set(drv, "CaptureFile", driverFile);
    Session(drv);
  }
  ASSERT_EQ(emu.Terminate(), 0);

  const TDecoded driver = Decode(driverFile), device = Decode(registerFile);
  ExpectTheSession(driver);
  EXPECT_EQ(device.Requests, driver.Requests) << "both ends of the line saw the same commands";
  EXPECT_EQ(device.Results, driver.Results);
  // The documented filters: by command, and answers that carry a refusal.
  EXPECT_EQ(test::TsharkFields(driverFile, {"frame.number"}, "zelvox.command == \"FNOperation\"").size(), 4u);
  EXPECT_TRUE(test::TsharkFields(driverFile, {"frame.number"}, "zelvox.result != 0").empty());
}

TEST_F(CaptureSession, ZelservRecordsEachPortInItsFolder) {
  const std::string folder = FHome.Path() + "/captures";
  FHome.WriteFile("Veltrona/Zelserv.ini",
                  "[Zelvox]\nA4\\Params\\TCPPort=0\nA4\\Params\\TCPEnabled=1\n"
                  "[Zelserv]\nNetwork\\BindAddress=127.0.0.1\n");
  test::TEmuProcess emu({"--com", std::to_string(kCom)});
  test::TChildProcess server(ZEL_SERVER_PROGRAM, {"--headless", "--capture", folder},
                             test::TChildProcess::EOutput::StdoutAndStderr, {"DISPLAY", "WAYLAND_DISPLAY"});
  const std::string listening = server.LineContaining("listening on 127.0.0.1:", 10000);
  ASSERT_FALSE(listening.empty()) << server.Output();
  const std::string port = listening.substr(listening.find("127.0.0.1:") + 10);
  {
    TZelvox drv;
    Set(drv, "ConnectionType", "1");
    Set(drv, "ComputerName", "127.0.0.1:" + std::to_string(std::stoi(port)));
    drv.put_ComNumber(kCom);
    Session(drv);
  }
  ASSERT_EQ(server.Terminate(10000), 0) << server.Output();
  ExpectTheSession(Decode(folder + "/COM" + std::to_string(kCom) + ".pcapng"));
}

}  // namespace
}  // namespace zel
