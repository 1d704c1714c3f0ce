// What the engines leave in the process log: the lines support reads first.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "common/LogFile.h"
#include "protocol/PrinterProtocol.h"
#include "protocol/PrinterProtocol2.h"
#include "protocol/PrinterProtocol3.h"
#include "tests/protocol/DeviceFrames.h"
#include "tests/protocol/ScriptedPort.h"
#include "tests/support/Files.h"

namespace zel {
namespace {

class ProtocolLog : public ::testing::Test {
 protected:
  ProtocolLog() {
    // The process id keeps concurrent runs of the test binary from sharing a file, and the remove
    // drops lines an earlier test left.
    path = std::filesystem::temp_directory_path() / ("protocol_log_" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(path);
    LogFile().SetFileName(path.string());
    LogFile().SetEnabled(true);
    params->Timeout = 50;
  }
  // Logging is switched off, which closes the file, before it is removed.
  ~ProtocolLog() override {
    LogFile().SetEnabled(false);
    std::filesystem::remove(path);
  }
  std::string Text() const {
    // Call once, after the engine's work: with logging off, nothing more reaches the file.
    LogFile().SetEnabled(false);  // closes the file
    return test::ReadFile(path.string());
  }
  void ExpectLines(const std::string& log, std::initializer_list<const char*> lines) const {
    // Substring checks only, so the order of lines and any extra lines do not matter.
    for (const char* line : lines) EXPECT_NE(log.find(line), std::string::npos) << "missing: " << line;
  }

  std::filesystem::path path;
  std::shared_ptr<test::ScriptedPort> port = std::make_shared<test::ScriptedPort>();
  std::shared_ptr<TConnectionParams> params = std::make_shared<TConnectionParams>();
};

TEST_F(ProtocolLog, EnqEngineHidesTheBodyOfFeE9FramesAndLogsItsSteps) {
  TPrinterProtocol engine(port, params);
  TCommandRec rec;
  rec.Command = {0xFE, 0xE9, 0x12, 0x34, 0x56};
  rec.Timeout = 700;
  // A stale one-byte answer comes first, so the command frame is write 3, after ENQ, ACK and a
  // second ENQ.
  port->Feed({0x06}).Feed(test::EnqFrame({0x01})).Feed({0x15, 0x06}).Feed(test::EnqFrame({0xFE, 0x00}));
  engine.Send(rec);
  // Eight bytes: 02, length 05, five body bytes, checksum; only the log line stops after the first
  // two body bytes.
  EXPECT_EQ(port->Writes()[3].size(), 8u);  // written whole
  const std::string log = Text();
  ExpectLines(log, {"TPrinterProtocol SetCmdTimeout: 50\r\n", "TPrinterProtocol SetCmdTimeout: 700\r\n",
                    "TPrinterProtocol ReadAckChar try\r\n", "TPrinterProtocol _ Got ACK. ReadAnswerData (0/4)\r\n",
                    "TPrinterProtocol Repeat ENQ\r\n", "TPrinterProtocol -> 05\r\n",
                    "TPrinterProtocol -> 02 05 FE E9\r\n", "TPrinterProtocol <- 02\r\n",
                    "TPrinterProtocol <- FE 00 FC\r\n"});
  EXPECT_EQ(log.find("FE E9 12"), std::string::npos);
}

TEST_F(ProtocolLog, EnqEngineLogsReconnectsAndTheirFailures) {
  TPrinterProtocol engine(port, params);
  // Only the first reopen fails, so the log holds the failed reconnect as well as plain Reconnect
  // lines; with an empty script every ENQ goes unanswered.
  port->FailNextOpens(1);
  TCommandRec rec;
  EXPECT_THROW(engine.Send(rec), EDriverError);
  ExpectLines(Text(), {"TPrinterProtocol <- \r\n", "TPrinterProtocol Reconnect\r\n",
                       "TPrinterProtocol Reconnect: Port opening error: ", "TPrinterProtocol EnqCount = 5\r\n",
                       "TPrinterProtocol MaxEnqCount = 4\r\n"});
}

TEST_F(ProtocolLog, MultichannelEngineLogsPselAndEncoding) {
  TPrinterProtocol3 engine(port, params);
  TCommandRec rec;
  rec.Command = {0x11};
  port->Feed({0x91}).Feed(test::MultichannelAnswer(2, {0x11, 0x00}));
  engine.Send(rec);
  // The dash line is built as a temporary string that lives until ExpectLines returns, so its
  // c_str stays valid.
  ExpectLines(Text(), {"TPrinterProtocol3 Команда: PSEL, Выбор протокола\r\n",
                       "TPrinterProtocol3 Функция EncodeFrame\r\n", "TPrinterProtocol3 AData: 11\r\n",
                       "TPrinterProtocol3 Result: 82 02 01 00 11 ", "TPrinterProtocol3 CRC16 = ",
                       "TPrinterProtocol3 -> 90\r\n", "TPrinterProtocol3 <- 91\r\n",
                       std::string("TPrinterProtocol3 ").append(60, '-').c_str()});
}

TEST_F(ProtocolLog, NumberedEngineLogsTraffic) {
  TPrinterProtocol2 engine(port, params);
  TCommandRec rec;
  rec.Command = {0x11};
  // A sync answer numbered 0 makes the command and its answer number 1.
  port->Feed(test::NumberedFrame(0, {})).Feed(test::NumberedFrame(1, {0x11, 0x00}));
  engine.Send(rec);
  ExpectLines(Text(), {"TPrinterProtocol2 -> 8F 00 00 0F 1D\r\n", "TPrinterProtocol2 <- 8F\r\n",
                       "TPrinterProtocol2 <- 11 00\r\n"});
}

}  // namespace
}  // namespace zel
