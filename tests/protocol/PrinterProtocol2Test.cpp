// The numbered-frame engine against a scripted line.
#include "protocol/PrinterProtocol2.h"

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
using test::NumberedFrame;
using test::ScriptedPort;

// Exactly what Encode gives for empty data, and the first write of each exchange the engine starts
// while unsynchronised; the tests count it among the writes to tell how often the engine
// synchronised.
const Bytes kSyncRequest{0x8F, 0x00, 0x00, 0x0F, 0x1D};
const Bytes kCommand{0x11, 0x1E, 0x00, 0x00, 0x00};
const Bytes kAnswer{0x11, 0x00, 0x05};

class NumberedProtocol : public test::TEngineFixture<TPrinterProtocol2> {
 protected:
  NumberedProtocol() : TEngineFixture(kCommand, 2000) {}
};

TEST_F(NumberedProtocol, EncodesSyncRequestAndStuffsCommandBytes) {
  EXPECT_EQ(engine.Encode({}), kSyncRequest);
  // LEN 4 counts the two unstuffed data bytes; 8F and 9F each go out as two bytes.
  const Bytes frame = engine.Encode({0x8F, 0x9F});
  EXPECT_EQ(frame, NumberedFrame(0, {0x8F, 0x9F}));
  // Only the header and the stuffed data are compared here: the match with NumberedFrame(0, ...)
  // above shows a fresh engine numbers its frame 0, and the CRC bytes are left to that comparison.
  EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 9), (Bytes{0x8F, 0x04, 0x00, 0x00, 0x00, 0x9F, 0x81, 0x9F, 0x83}));
}

TEST_F(NumberedProtocol, FirstCommandSynchronisesThenUsesTheNextNumber) {
  // The sync answer carries number 10, so the command must go out as 11 and only an answer
  // numbered 11 is accepted.
  const Bytes answer = NumberedFrame(11, kAnswer);
  port->Feed(NumberedFrame(10, {})).Feed(answer);
  engine.Send(rec);

  EXPECT_EQ(port->Writes(), (std::vector<Bytes>{kSyncRequest, NumberedFrame(11, kCommand)}));
  EXPECT_EQ(rec.Answer, kAnswer);
  EXPECT_EQ(rec.TxData, NumberedFrame(11, kCommand));
  EXPECT_EQ(rec.RxData, Concat({NumberedFrame(10, {}), answer}));  // every byte of the exchange
  EXPECT_EQ(engine.FrameNumber(), 12);
  // The link timeout of 50 ms is set for the sync exchange, then the command's own 2000 ms for its
  // answer.
  EXPECT_EQ(port->Timeouts(), (std::vector<std::uint32_t>{50, 2000}));

  // Synchronised: the next command goes straight out.
  port->Feed(NumberedFrame(12, kAnswer));
  engine.Send(rec);
  EXPECT_EQ(port->Writes().back(), NumberedFrame(12, kCommand));
  EXPECT_EQ(rec.RxData, NumberedFrame(12, kAnswer));
  // Trace entries name a write as "Write" plus its hex bytes, so a single match means the second
  // Send wrote no sync request.
  EXPECT_EQ(port->Count("Write 8F 00 00 0F 1D"), 1);
}

// Data for which the answer's CRC holds a byte that must be stuffed.
Bytes DataWithStuffedCrc(unsigned fn) {
  // Tries every two-byte value, low byte first, and keeps the first whose frame is exactly one
  // byte longer than unstuffed (start byte, eight bytes of header, data and CRC, one extra) with
  // the escape among the last three bytes, where only the CRC can put it; returns empty when none
  // qualifies.
  for (unsigned v = 0; v < 0x10000; ++v) {
    const Bytes data{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
    const Bytes frame = NumberedFrame(fn, data);
    const Bytes tail(frame.end() - 3, frame.end());
    if (frame.size() == 1 + 8 + 1 && (tail[0] == 0x9F || tail[1] == 0x9F)) return data;
  }
  return {};
}

TEST_F(NumberedProtocol, ReadsAnswersWithStuffedBytesAnywhere) {
  const Bytes crcStuffed = DataWithStuffedCrc(1);
  ASSERT_FALSE(crcStuffed.empty());
  const Bytes cases[] = {
      crcStuffed,
      {0x8F},              // the raw body read ends on a lone escape byte
      {0x9F, 0x8F, 0x01},  // escapes inside the body
      {0x10, 0x8F},
  };
  for (const Bytes& data : cases) {
    SCOPED_TRACE(BytesToHex(data));
    // The fixture's engine keeps the port it was built with, so each case needs a fresh engine on
    // the new port.
    port = std::make_shared<ScriptedPort>();
    TPrinterProtocol2 fresh(port, params);
    const Bytes answer = NumberedFrame(1, data);
    // A sync answer numbered 0 makes the command and its answer number 1, the number the CRC
    // search above used.
    port->Feed(NumberedFrame(0, {})).Feed(answer);
    fresh.Send(rec);
    EXPECT_EQ(rec.Answer, data);
    EXPECT_EQ(rec.RxData, Concat({NumberedFrame(0, {}), answer}));
    // An empty script shows the engine read exactly the answer's bytes, including any that
    // followed an escape at the end of a raw read.
    EXPECT_EQ(port->Remaining(), 0u);
  }
}

// One bad answer, then a good one: the same frame is sent again without a new sync.
TEST_F(NumberedProtocol, BadAnswerIsCountedAndTheFrameResent) {
  Bytes badCrc = NumberedFrame(1, kAnswer);
  badCrc[badCrc.size() - 1] ^= 0x01;
  Bytes badEscape = NumberedFrame(1, {0x01, 0x02});
  // Index 5 is the first body byte, after the start byte and the four header bytes laid out in the
  // encoding test.
  badEscape[5] = 0x9F;  // body 9F 02
  const struct {
    const char* what;
    Bytes bad;
  } cases[] = {
      {"CRC mismatch", badCrc},
      {"LEN 1", NumberedFrame(1, {}, 1)},
      {"LEN 0", NumberedFrame(1, {}, 0)},
      {"invalid escape in the body", badEscape},
      {"invalid escape in the header", {0x8F, 0x9F, 0x00}},
      {"nothing", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    port = std::make_shared<ScriptedPort>();
    TPrinterProtocol2 fresh(port, params);
    port->Feed(NumberedFrame(0, {})).Feed(c.bad);
    // With no bad bytes, a Silence makes the first answer read time out instead.
    if (c.bad.empty()) port->Silence();
    port->Feed(NumberedFrame(1, kAnswer));
    fresh.Send(rec);
    EXPECT_EQ(rec.Answer, kAnswer);
    // The resend reuses number 1, and no sync request is written between the two copies.
    EXPECT_EQ(port->Writes(), (std::vector<Bytes>{kSyncRequest, NumberedFrame(1, kCommand), NumberedFrame(1, kCommand)}));
    EXPECT_EQ(fresh.FrameNumber(), 2);
  }
}

TEST_F(NumberedProtocol, FourFailedAnswersGiveNoLinkAndKeepTheRecord) {
  port->Feed(NumberedFrame(0, {}));
  rec.Answer = {0xAA};
  rec.TxData = {0xBB};
  rec.RxData = {0xCC};
  EXPECT_EQ(SendCode(), kNoLink);
  // Only the sync answer is scripted, so every answer read times out; four copies of frame 1 go
  // out before kNoLink.
  EXPECT_EQ(Count(NumberedFrame(1, kCommand)), 4);
  EXPECT_EQ(rec.Answer, Bytes{0xAA});
  EXPECT_EQ(rec.TxData, Bytes{0xBB});
  EXPECT_EQ(rec.RxData, Bytes{0xCC});
}

TEST_F(NumberedProtocol, WrongNumbersResynchroniseAndFailAfterFive) {
  // The device keeps answering with the number of the previous frame.
  for (unsigned sync = 100; sync < 600; sync += 100) port->Feed(NumberedFrame(sync, {})).Feed(NumberedFrame(sync, kAnswer));
  EXPECT_EQ(SendCode(), kNoLink);
  EXPECT_EQ(Count(kSyncRequest), 5);
  for (unsigned sync = 100; sync < 600; sync += 100) EXPECT_EQ(Count(NumberedFrame(sync + 1, kCommand)), 1);
  EXPECT_FALSE(engine.Synchronized());
}

TEST_F(NumberedProtocol, WrongNumberOnceThenResynchronisedAnswer) {
  port->Feed(NumberedFrame(7, {})).Feed(NumberedFrame(7, kAnswer));
  // The second sync numbers the command 21, so the answer 21 is accepted and the number moves on
  // to 22.
  port->Feed(NumberedFrame(20, {})).Feed(NumberedFrame(21, kAnswer));
  engine.Send(rec);
  EXPECT_EQ(port->Writes(), (std::vector<Bytes>{kSyncRequest, NumberedFrame(8, kCommand), kSyncRequest,
                                                NumberedFrame(21, kCommand)}));
  EXPECT_EQ(engine.FrameNumber(), 22);
}

TEST_F(NumberedProtocol, FrameNumberWrapsAfter65535) {
  // Sync at 65534 gives command 65535; after its answer the number wraps to 0, and the next
  // command, sent without a sync, expects an answer numbered 0.
  port->Feed(NumberedFrame(65534, {})).Feed(NumberedFrame(65535, kAnswer)).Feed(NumberedFrame(0, kAnswer));
  engine.Send(rec);
  EXPECT_EQ(engine.FrameNumber(), 0);
  engine.Send(rec);
  EXPECT_EQ(port->Writes().back(), NumberedFrame(0, kCommand));
  EXPECT_EQ(engine.FrameNumber(), 1);
}

TEST_F(NumberedProtocol, FailedSyncEndsTheExchange) {
  port->Silence();
  EXPECT_EQ(SendCode(), kNoLink);
  EXPECT_EQ(port->Writes(), std::vector<Bytes>{kSyncRequest});
}

TEST_F(NumberedProtocol, EndlessNoiseWithoutAStartByteIsNoLinkNotAHang) {
  port->Feed(Bytes(100000, 0x55));
  EXPECT_EQ(SendCode(), kNoLink);
  // The check bounds how much noise the engine reads; a hunt that ran until the script was empty
  // would leave 0 bytes remaining.
  EXPECT_GT(port->Remaining(), 50000u) << "the hunt gave up instead of reading the line dry";
}

}  // namespace
}  // namespace zel
