// The frame engines record an exchange as the line carried it: each frame,
// control byte and PSEL its own record, both ways, in order; noise the ENQ
// engine skips is a record of bytes outside a frame.
#include <gtest/gtest.h>

#include <memory>

#include "capture/CaptureChannel.h"
#include "common/ConnectionParams.h"
#include "protocol/PrinterProtocol.h"
#include "protocol/PrinterProtocol2.h"
#include "protocol/PrinterProtocol3.h"
#include "tests/capture/PcapngReader.h"
#include "tests/protocol/DeviceFrames.h"
#include "tests/protocol/ScriptedPort.h"
#include "tests/support/Files.h"
#include "tests/support/TempConfig.h"

namespace zel {
namespace {

using test::ScriptedPort;

struct TSeen {
  char Way;  // '>' toward the register, '<' from it
  std::string Dissector;
  Bytes Data;
  bool operator==(const TSeen&) const = default;
};

void PrintTo(const TSeen& s, std::ostream* os) {
  *os << s.Way << " " << s.Dissector << " [";
  for (auto b : s.Data) *os << " " << int(b);
  *os << " ]";
}

class EngineCapture : public ::testing::Test {
 protected:
  // Runs one exchange of command with the engine made by make over a line that plays script.
  template <class TEngine>
  std::vector<TSeen> Exchange(int protocolType, const Bytes& script, const Bytes& command) {
    auto port = std::make_shared<ScriptedPort>();
    port->Feed(script);
    auto params = std::make_shared<TConnectionParams>();
    params->Timeout = 50;
    TEngine engine(port, params);
    engine.SetCapture(TCaptureChannel::Open(FDir / "engine.pcapng", "COM7", "", ELineEnd::Host,
                                            FramingOfProtocolType(protocolType)));
    TCommandRec rec;
    rec.Command = command;
    rec.Timeout = 50;
    engine.Send(rec);
    engine.SetCapture(nullptr);  // the last channel goes, the writer closes the file
    std::vector<TSeen> seen;
    for (const auto& p : test::ReadPcapng(test::ReadFile(FDir / "engine.pcapng")).Packets)
      seen.push_back({p.Flags == 2 ? '>' : '<', p.Dissector, p.Data});
    return seen;
  }

  test::TempDir FDir;
  const Bytes FCommand{0x11, 0x1E, 0x00, 0x00, 0x00};
  const Bytes FAnswer{0x11, 0x00, 0x01};
};

TEST_F(EngineCapture, EnqFramingAndTheNoiseBeforeAControlByte) {
  const Bytes answer = test::EnqFrame(FAnswer);
  const auto seen = Exchange<TPrinterProtocol>(0, test::Concat({{0x33, 0x34, 0x35, 0x15, 0x06}, answer}), FCommand);
  const std::vector<TSeen> expected{
      {'>', "zelvox_enq", {0x05}},
      {'<', "zelvox_raw", {0x33, 0x34, 0x35}},
      {'>', "zelvox_enq", {0x05}},
      {'<', "zelvox_enq", {0x15}},
      {'>', "zelvox_enq", test::EnqFrame(FCommand)},
      {'<', "zelvox_enq", {0x06}},
      {'<', "zelvox_enq", answer},
      {'>', "zelvox_enq", {0x06}},
  };
  EXPECT_EQ(seen, expected);
}

TEST_F(EngineCapture, NumberedFramingWithItsSynchronisation) {
  const Bytes sync = test::NumberedFrame(7, {});
  const Bytes answer = test::NumberedFrame(8, FAnswer);
  const auto seen = Exchange<TPrinterProtocol2>(1, test::Concat({sync, answer}), FCommand);
  const std::vector<TSeen> expected{
      {'>', "zelvox_numbered", {0x8F, 0x00, 0x00, 0x0F, 0x1D}},
      {'<', "zelvox_numbered", sync},
      {'>', "zelvox_numbered", test::NumberedFrame(8, FCommand)},
      {'<', "zelvox_numbered", answer},
  };
  EXPECT_EQ(seen, expected);
}

TEST_F(EngineCapture, MultichannelFramingWithItsProtocolSelection) {
  const Bytes answer = test::MultichannelAnswer(2, FAnswer);
  const auto seen = Exchange<TPrinterProtocol3>(2, test::Concat({{0x91}, answer}), FCommand);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], (TSeen{'>', "zelvox_mc", {0x90}}));
  EXPECT_EQ(seen[1], (TSeen{'<', "zelvox_mc", {0x91}}));
  EXPECT_EQ(seen[2].Way, '>');
  EXPECT_EQ(seen[2].Data.at(1), 2) << "the frame number";
  EXPECT_EQ(seen[3], (TSeen{'<', "zelvox_mc", answer}));
}

}  // namespace
}  // namespace zel
