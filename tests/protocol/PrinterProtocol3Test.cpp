// The multichannel engine against a scripted line.
#include "protocol/PrinterProtocol3.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/Crc.h"
#include "common/DriverError.h"
#include "tests/protocol/DeviceFrames.h"
#include "tests/protocol/EngineFixture.h"
#include "tests/protocol/ScriptedPort.h"

namespace zel {
namespace {

using test::Concat;
using test::MultichannelAnswer;
using test::ScriptedPort;

constexpr std::uint8_t PSEL = 0x90, ACCEPTED = 0x91;
const Bytes kCommand{0x11, 0x1E, 0x00, 0x00, 0x00};
const Bytes kAnswer{0x11, 0x00, 0x05};

class MultichannelProtocol : public test::TEngineFixture<TPrinterProtocol3> {
 protected:
  MultichannelProtocol() : TEngineFixture(kCommand, 2000) {}
};

TEST_F(MultichannelProtocol, ExchangeSelectsProtocolSendsFrameTwoAndReadsTheAnswer) {
  const Bytes answer = MultichannelAnswer(2, kAnswer);
  port->Feed({ACCEPTED}).Feed(answer);
  engine.Send(rec);

  Bytes covered{0x02, 0x05, 0x00};
  covered.insert(covered.end(), kCommand.begin(), kCommand.end());
  const std::uint16_t crc = Crc16Cms(covered);
  const Bytes frame = Concat({{0x82}, covered, {static_cast<std::uint8_t>(crc), static_cast<std::uint8_t>(crc >> 8)}});
  EXPECT_EQ(port->Writes(), (std::vector<Bytes>{{PSEL}, frame}));
  EXPECT_EQ(rec.TxData, frame);
  EXPECT_EQ(rec.Answer, kAnswer);
  EXPECT_EQ(rec.RxData, answer);
  EXPECT_EQ(port->Timeouts(), std::vector<std::uint32_t>{50});  // the command's own timeout is not used
}

TEST_F(MultichannelProtocol, FrameNumberRunsFrom2To255ThenStartsAt1) {
  // Failed exchanges advance the number too: PSEL accepted, then silence.
  // After a failed exchange the engine first waits for a quiet line.
  for (int n = 2; n <= 255; ++n) {
    if (n > 2) port->Silence();
    port->Feed({ACCEPTED});
    EXPECT_THROW(engine.Send(rec), EDriverError);
    ASSERT_EQ(port->Writes().back().size(), kCommand.size() + 6);
    ASSERT_EQ(port->Writes().back()[1], n);
  }
  port->Silence().Feed({ACCEPTED}).Feed(MultichannelAnswer(1, kAnswer));
  engine.Send(rec);
  EXPECT_EQ(rec.TxData[1], 1);
  EXPECT_EQ(rec.Answer, kAnswer);
}

TEST_F(MultichannelProtocol, PselRefusedIsUnsupportedPselUnansweredIsNoLink) {
  // Either way the device gets no command and the record keeps its outputs.
  const struct {
    const char* what;
    Bytes reply;
    int code;  // EDriverError code; 0 for the plain "unsupported" error
    const char* text;
  } cases[] = {
      {"refused", {0x15}, 0, "Многоканальный протокол не поддерживается."},
      {"no answer", {}, kNoLink, "Нет связи"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    port = std::make_shared<ScriptedPort>();
    TPrinterProtocol3 fresh(port, params);
    port->Feed(c.reply);
    MarkOutputs();
    try {
      fresh.Send(rec);
      FAIL() << "no error";
    } catch (const EDriverError& e) {
      EXPECT_EQ(e.ErrorCode(), c.code);
      EXPECT_STREQ(e.what(), c.text);
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(c.code, 0) << "a driver error is expected";
      EXPECT_STREQ(e.what(), c.text);
    }
    EXPECT_EQ(port->Writes(), std::vector<Bytes>{{PSEL}});
    ExpectOutputsKept();
  }
}

// A device that lost the high byte of LEN takes everything after it as data of
// a long frame, and drops that frame only when no byte came for longer than
// one link timeout counted from the host's write (its gap clock starts when it
// gets round to reading the byte). Each silent read here is one link timeout.
class CutFrameDevice : public ScriptedPort {
 public:
  void Write(const Bytes& data) override {
    ScriptedPort::Write(data);
    if (FInFrame) {
      FQuietReads = 0;  // swallowed as frame data
    } else if (data == Bytes{PSEL}) {
      Feed({ACCEPTED});
    } else if (FCutNext) {
      FCutNext = false;
      FInFrame = true;
    } else {
      Feed(MultichannelAnswer(data[1], kAnswer));
    }
  }
  bool ReadChar(std::uint8_t& c) override {
    if (ScriptedPort::ReadChar(c)) return true;
    if (FInFrame && ++FQuietReads == 2) FInFrame = false;
    return false;
  }

 private:
  bool FCutNext = true;
  bool FInFrame = false;
  int FQuietReads = 0;
};

TEST_F(MultichannelProtocol, AfterACutFrameTheNextPselWaitsUntilTheDeviceDropsIt) {
  auto device = std::make_shared<CutFrameDevice>();
  TPrinterProtocol3 fresh(device, params);
  try {
    fresh.Send(rec);
    FAIL() << "the cut frame got an answer";
  } catch (const EDriverError& e) {
    EXPECT_EQ(e.ErrorCode(), kNoLink);
  }
  const std::size_t written = device->Writes().size();

  // A PSEL sent at once would be swallowed and the exchange fail; the engine
  // keeps the line quiet first, and the next exchange is the usual PSEL and frame.
  TCommandRec next;
  next.Command = kCommand;
  ASSERT_NO_THROW(fresh.Send(next));
  EXPECT_EQ(next.Answer, kAnswer);
  EXPECT_EQ(std::vector<Bytes>(device->Writes().begin() + written, device->Writes().end()),
            (std::vector<Bytes>{{PSEL}, next.TxData}));
}

TEST_F(MultichannelProtocol, NoValidAnswerIsNoLinkNeverThePreviousAnswer) {
  const Bytes good = MultichannelAnswer(2, kAnswer);
  Bytes badCrc = good;
  badCrc.at(badCrc.size() - 1) ^= 0x40;  // at(): GCC 12 -O2 fears back() of an empty vector
  Bytes wrongStart = good;
  wrongStart[0] = 0x83;
  Bytes wrongChannel = good;
  wrongChannel[1] = 0x01;
  const struct {
    const char* what;
    Bytes answer;
  } cases[] = {
      {"silence", {}},
      {"wrong start byte", wrongStart},
      {"non-zero second byte", wrongChannel},
      {"frame number of another command", MultichannelAnswer(3, kAnswer)},
      {"LEN 0", MultichannelAnswer(2, {})},
      {"body cut short", Bytes(good.begin(), good.begin() + 6)},
      {"CRC missing", Bytes(good.begin(), good.end() - 2)},
      {"CRC mismatch", badCrc},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    port = std::make_shared<ScriptedPort>();
    TPrinterProtocol3 fresh(port, params);
    port->Feed({ACCEPTED}).Feed(c.answer);
    MarkOutputs();
    try {
      fresh.Send(rec);
      FAIL() << "no error";
    } catch (const EDriverError& e) {
      EXPECT_EQ(e.ErrorCode(), kNoLink);
    }
    ExpectOutputsKept();
  }
}

TEST_F(MultichannelProtocol, AcceptsAChecksumThatAlsoCoversTheChannelByte) {
  Bytes covered{0x00, 0x02, 0x03, 0x00};
  covered.insert(covered.end(), kAnswer.begin(), kAnswer.end());
  const std::uint16_t crc = Crc16Cms(covered);
  const Bytes answer = Concat({{0x82}, covered, {static_cast<std::uint8_t>(crc), static_cast<std::uint8_t>(crc >> 8)}});
  port->Feed({ACCEPTED}).Feed(answer);
  engine.Send(rec);
  EXPECT_EQ(rec.Answer, kAnswer);
}

}  // namespace
}  // namespace zel
