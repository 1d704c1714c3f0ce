// A registration, a receipt with two positions and a Z report, recorded by
// the driver and by the virtual register on a pty, and by zelserv in front of
// the register: tshark finds the commands by name, the positions' prices and
// the result codes in each capture, and the two ends of one line agree. And
// zelserv's capture of many clients sharing one port, in each framing.
#include <gtest/gtest.h>

#include <QJsonObject>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <thread>

#include "driver/Zelvox.h"
#include "tests/capture/Tshark.h"
#include "tests/server/RpcClient.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EmuProcess.h"
#include "tests/support/TempConfig.h"

namespace zel {
namespace {

constexpr int kCom = 93;
constexpr char kPiError[] = "8388608";  // expert severity "error"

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
  // Starts zelserv on an ephemeral port of 127.0.0.1, capturing into folder;
  // network: more lines of its [Zelserv] group. The port it listens on.
  int StartZelserv(const std::string& folder, const std::string& network = "") {
    FHome.WriteFile("Veltrona/Zelserv.ini",
                    "[Zelvox]\nA4\\Params\\TCPPort=0\nA4\\Params\\TCPEnabled=1\n"
                    "[Zelserv]\nNetwork\\BindAddress=127.0.0.1\n" + network);
    FServer = std::make_unique<test::TChildProcess>(ZEL_SERVER_PROGRAM, std::vector<std::string>{"--headless", "--capture", folder},
                                                    test::TChildProcess::EOutput::StdoutAndStderr,
                                                    std::vector<std::string>{"DISPLAY", "WAYLAND_DISPLAY"});
    const std::string listening = FServer->LineContaining("listening on 127.0.0.1:", 10000);
    if (listening.empty()) ADD_FAILURE() << FServer->Output();
    return listening.empty() ? 0 : std::stoi(listening.substr(listening.find("127.0.0.1:") + 10));
  }
  // Ends zelserv, which closes its captures; true when it ended well.
  ::testing::AssertionResult StopZelserv() {
    if (FServer->Terminate(10000) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << FServer->Output();
  }

  test::ScopedConfigHome FHome;  // COM links and zelserv's settings stay the test's
  std::unique_ptr<test::TChildProcess> FServer;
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
  test::TEmuProcess emu({"--com", std::to_string(kCom)});
  const int port = StartZelserv(folder);
  ASSERT_GT(port, 0);
  {
    TZelvox drv;
    Set(drv, "ConnectionType", "1");
    Set(drv, "ComputerName", "127.0.0.1:" + std::to_string(port));
    drv.put_ComNumber(kCom);
    Session(drv);
  }
  ASSERT_TRUE(StopZelserv());
  ExpectTheSession(Decode(folder + "/COM" + std::to_string(kCom) + ".pcapng"));
}

// 60 clients on one port, each with a few commands of its own, in each
// framing: the port's capture holds every request they sent and its answer,
// each frame decoded (a command, or the framing's control byte or frame
// number) and none marked by an expert error or as malformed.
TEST_F(CaptureSession, ZelservRecordsSixtyClientsOfOnePort) {
  constexpr int kClients = 60, kExchanges = 3;
  // Password 30 follows each code but the last.
  const std::vector<std::pair<std::string, std::string>> commands{
      {"GetShortECRStatus", "101e000000"}, {"GetECRStatus", "111e000000"}, {"Beep", "131e000000"},
      {"ReadSerialNumber", "0f1e000000"}, {"GetDeviceMetrics", "fc"}};
  for (int protocol = 0; protocol <= 2; ++protocol) {
    SCOPED_TRACE("ProtocolType " + std::to_string(protocol));
    const std::string folder = FHome.Path() + "/load" + std::to_string(protocol);
    test::TEmuProcess emu({"--com", std::to_string(kCom), "--protocol", std::to_string(protocol)});
    const int port = StartZelserv(folder, "Network\\MaxConnectionsPerAddress=" + std::to_string(kClients) + "\n");
    ASSERT_GT(port, 0);

    std::map<std::string, int> sent;  // requests by command name
    for (int i = 0; i < kClients; ++i)
      for (int n = 0; n < kExchanges; ++n) ++sent[commands[(i + n) % commands.size()].first];
    std::atomic<int> failures{0};
    std::vector<std::string> problems(kClients);
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i)
      clients.emplace_back([&, i] {
        try {
          test::TRpcClient c(port, 60000);
          c.Result("ProtocolType", "[" + std::to_string(protocol) + "]");
          if (const int code = c.Code("OpenPort", "[" + std::to_string(kCom) + ",6,5000]"); code != 0)
            throw std::runtime_error("OpenPort: " + std::to_string(code));
          for (int n = 0; n < kExchanges; ++n) {
            const std::string& hex = commands[(i + n) % commands.size()].second;
            const QJsonObject r = c.Result("SendData", "[5000,\"" + hex + "\"]").toObject();
            // The answer repeats the command code, then result 0.
            const std::string answer = r.value("retval").toString().toStdString();
            if (r.value("ResultCode").toInt() != 0 || answer.rfind(hex.substr(0, 2) + "00", 0) != 0)
              throw std::runtime_error(hex + " answered " + answer);
          }
        } catch (const std::exception& e) {
          ++failures;
          problems[i] = e.what();
        }
      });
    for (auto& t : clients) t.join();
    ASSERT_EQ(failures, 0) << [&] {
      std::string all;
      for (const auto& p : problems) all += p.empty() ? "" : p + "; ";
      return all;
    }();
    ASSERT_TRUE(StopZelserv());

    const auto rows = test::TsharkFields(folder + "/COM" + std::to_string(kCom) + ".pcapng",
                                         {"frame.number", "zelvox.direction", "zelvox.command", "zelvox.control",
                                          "zelvox.result", "_ws.expert.severity", "_ws.expert.message", "_ws.malformed",
                                          "zelvox.length"});
    std::map<std::string, int> requests, answers;
    for (const auto& row : rows) {
      const std::string& frame = row.at(0);
      // The numbered framing's frame number: asked with LEN 0, told with LEN 2.
      const bool frameNumber = protocol == 1 && (row.at(8) == "0" || row.at(8) == "2");
      EXPECT_TRUE(!row.at(2).empty() || !row.at(3).empty() || frameNumber) << "frame " << frame << " decodes to nothing";
      EXPECT_EQ(row.at(5).find(kPiError), std::string::npos) << "frame " << frame << ": " << row.at(6);
      EXPECT_EQ(row.at(7), "") << "frame " << frame << " is malformed";
      if (row.at(2).empty()) continue;
      if (row.at(1) == "0") {
        ++requests[row.at(2)];
      } else {
        ++answers[row.at(2)];
        EXPECT_EQ(row.at(4), "0") << "frame " << frame;
      }
    }
    EXPECT_EQ(requests, sent) << "every request the clients sent, once";
    EXPECT_EQ(answers, sent);
  }
}

}  // namespace
}  // namespace zel
