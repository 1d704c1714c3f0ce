// The ENQ/ACK/NAK engine against a scripted line.
#include "protocol/PrinterProtocol.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/DriverError.h"
#include "tests/protocol/DeviceFrames.h"
#include "tests/protocol/EngineFixture.h"
#include "tests/protocol/ScriptedPort.h"

namespace zel {
namespace {

using test::Concat;
using test::EnqFrame;
using test::ScriptedPort;

constexpr std::uint8_t ENQ = 0x05, ACK = 0x06, NAK = 0x15;
const Bytes kCommand{0xFC};
// The checksum XORs the length byte with the body and leaves out the 02: 01 ^ FC = FD.
const Bytes kCommandFrame{0x02, 0x01, 0xFC, 0xFD};
const Bytes kAnswer{0xFC, 0x00, 0x01, 0x02};

class EnqProtocol : public test::TEngineFixture<TPrinterProtocol> {
 protected:
  EnqProtocol() : TEngineFixture(kCommand, 3000) {}
  int CommandWrites() const {
    int n = 0;
    // After a successful Send, TxData equals the frame, so the || keeps one write from counting
    // twice.
    for (const Bytes& w : port->Writes()) n += w == rec.TxData || w == kCommandFrame;
    return n;
  }
};

TEST_F(EnqProtocol, EncodesLengthBodyAndXorChecksum) {
  EXPECT_EQ(engine.Encode({0xFC}), (Bytes{0x02, 0x01, 0xFC, 0xFD}));
  EXPECT_EQ(engine.Encode({}), (Bytes{0x02, 0x00, 0x00}));
  // 05 ^ 11 ^ 1E = 0A; the zero bytes leave it unchanged.
  EXPECT_EQ(engine.Encode({0x11, 0x1E, 0x00, 0x00, 0x00}), (Bytes{0x02, 0x05, 0x11, 0x1E, 0x00, 0x00, 0x00, 0x0A}));
  // 255 data bytes, the most one length byte can state, give 1 + 1 + 255 + 1 = 258 bytes.
  EXPECT_EQ(engine.Encode(Bytes(255, 0x01)).size(), 258u);
}

TEST_F(EnqProtocol, ExchangeWritesEnqFrameAndAcknowledgesTheAnswer) {
  const Bytes answerFrame = EnqFrame(kAnswer);
  // NAK to the ENQ lets the frame go out, ACK accepts the frame, then the answer frame follows and
  // the engine acknowledges it with its own ACK.
  port->Feed({NAK, ACK}).Feed(answerFrame);
  engine.Send(rec);

  EXPECT_EQ(rec.Answer, kAnswer);
  EXPECT_EQ(rec.TxData, kCommandFrame);
  EXPECT_EQ(rec.RxData, answerFrame);
  EXPECT_EQ(port->Writes(), (std::vector<Bytes>{{ENQ}, kCommandFrame, {ACK}}));
  // Link timeout for the handshake, the command's own for the answer head, link timeout for the body.
  EXPECT_EQ(port->Timeouts(), (std::vector<std::uint32_t>{50, 3000, 50}));
  // The engine reads nothing past the answer frame.
  EXPECT_EQ(port->Remaining(), 0u);
}

TEST_F(EnqProtocol, StaleAnswerIsAcknowledgedAndDroppedBeforeTheCommand) {
  const Bytes stale = EnqFrame({0x10, 0x00});
  // An ACK in reply to the ENQ brings an earlier answer; the engine reads and ACKs it, then starts
  // over with a new ENQ.
  port->Feed({ACK}).Feed(stale).Feed({NAK, ACK}).Feed(EnqFrame(kAnswer));
  engine.Send(rec);

  EXPECT_EQ(rec.Answer, kAnswer);
  EXPECT_EQ(rec.RxData, EnqFrame(kAnswer));  // the stale frame is not part of this exchange
  EXPECT_EQ(port->Writes(), (std::vector<Bytes>{{ENQ}, {ACK}, {ENQ}, kCommandFrame, {ACK}}));
}

// Bytes the device sends after ENQ before it says NAK; a control byte search gives up
// after three non-control bytes, and the engine then reconnects and asks again.
TEST_F(EnqProtocol, LineNoiseBeforeAControlByte) {
  struct Case {
    Bytes noise;
    int reconnects;
  } cases[] = {
      {{0xFF}, 0},                    // one 0xFF is skipped without costing a try
      {{0xFF, 0x00, 0x00}, 0},        // 0xFF 00 is one try, 00 another, NAK the third
      {{0xFF, 0xFF, 0x00, 0x00}, 1},  // two 0xFF cost a try of their own
      {{0x00, 0x00, 0x00}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(BytesToHex(c.noise));
    port = std::make_shared<ScriptedPort>();
    TPrinterProtocol fresh(port, params);
    port->Feed(c.noise).Feed({NAK, ACK}).Feed(EnqFrame(kAnswer));
    fresh.Send(rec);
    EXPECT_EQ(rec.Answer, kAnswer);
    // A reconnect shows in the trace as one Close and one Open.
    EXPECT_EQ(port->Count("Close"), c.reconnects);
    EXPECT_EQ(port->Count("Open"), c.reconnects);
  }
}

TEST_F(EnqProtocol, FailuresRaiseNoLinkAndKeepTheRecord) {
  struct Case {
    const char* what;
    Bytes script;
    int commandWrites;
  } cases[] = {
      {"NAK to every frame", {NAK, NAK, NAK, NAK, NAK}, 4},
      {"ENQ in place of ACK", {NAK, ENQ}, 1},
      {"device silent after the frame", {NAK}, 1},
      {"no answer, then NAK to answer-mode ENQ", {NAK, ACK, 0x00, NAK}, 1},
      {"device silent from the start", {}, 0},
      {"stale answers without end", Concat({{ACK}, EnqFrame({1}), {ACK}, EnqFrame({1}), {ACK}, EnqFrame({1}), {ACK},
                                            EnqFrame({1}), {ACK}, EnqFrame({1}), {ACK}, EnqFrame({1})}),
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    port = std::make_shared<ScriptedPort>();
    TPrinterProtocol fresh(port, params);
    port->Feed(c.script);
    MarkOutputs();
    EXPECT_THROW(
        {
          try {
            fresh.Send(rec);
          } catch (const EDriverError& e) {
            // Checks the code, then rethrows so EXPECT_THROW still sees an EDriverError.
            EXPECT_EQ(e.ErrorCode(), kNoLink);
            throw;
          }
        },
        EDriverError);
    ExpectOutputsKept();
    int writes = 0;
    for (const Bytes& w : port->Writes()) writes += w == kCommandFrame;
    // Counts exact frame copies: none when the failure came before the frame, one when it followed
    // the frame's single write.
    EXPECT_EQ(writes, c.commandWrites);
  }
}

TEST_F(EnqProtocol, ThreeNaksThenAckStillSucceeds) {
  // The first NAK answers the ENQ and three more refuse three frames; the ACK to the fourth copy
  // still succeeds, while the first failure case shows a fourth NAK ends in kNoLink.
  port->Feed({NAK, NAK, NAK, NAK, ACK}).Feed(EnqFrame(kAnswer));
  engine.Send(rec);
  EXPECT_EQ(rec.Answer, kAnswer);
  EXPECT_EQ(CommandWrites(), 4);
}

TEST_F(EnqProtocol, SilentDeviceGetsFiveEnqsWithReconnectsEvenWhenReopenFails) {
  port->FailNextOpens(100);
  EXPECT_EQ(SendCode(), kNoLink);
  // Every reopen fails, yet the ENQ retries still run to five with five Closes, and the code
  // reported is kNoLink, not the open failure.
  EXPECT_EQ(port->Writes(), std::vector<Bytes>(5, Bytes{ENQ}));
  EXPECT_EQ(port->Count("Close"), 5);
}

TEST_F(EnqProtocol, EnqInReplyDrainsTheLineWithAShortTimeout) {
  // The ENQ reply brings a 100 ms timeout to drain 33 44 until the line goes quiet; the recorded
  // timeouts run handshake, drain, handshake, answer head, body.
  port->Feed({ENQ, 0x33, 0x44}).Silence().Feed({NAK, ACK}).Feed(EnqFrame(kAnswer));
  engine.Send(rec);
  EXPECT_EQ(rec.Answer, kAnswer);
  EXPECT_EQ(port->Timeouts(), (std::vector<std::uint32_t>{50, 100, 50, 3000, 50}));
  EXPECT_EQ(port->Writes().front(), Bytes{ENQ});
  EXPECT_EQ(port->Writes()[1], Bytes{ENQ});
}

// A slow device replies to an ENQ after the engine gave up on it; that late reply
// must never pass for the reply to the next ENQ and shift a NAK onto the frame,
// or the device would run the command twice.
TEST_F(EnqProtocol, LateReplyToAnUnansweredEnqNeverResendsTheFrame) {
  struct Case {
    const char* what;
    void (*script)(ScriptedPort&);  // Silence(): a read that timed out
    int commandWrites;
  } cases[] = {
      {"late NAK while the line is drained",
       [](ScriptedPort& p) { p.Silence().Feed({NAK}).Silence().Feed({NAK, ACK}); }, 1},
      {"late NAK after the drain, the NAK to the next ENQ after the frame",
       [](ScriptedPort& p) { p.Silence(2).Feed({NAK, NAK, ACK}); }, 1},
      {"noise in place of a reply, then the late NAK",
       [](ScriptedPort& p) { p.Feed({0x00, 0x00, 0x00, NAK, NAK, ACK}); }, 1},
      {"late stale answer after the drain",
       [](ScriptedPort& p) { p.Silence(2).Feed({ACK}).Feed(EnqFrame({0x10, 0x00})).Feed({NAK, NAK, ACK}); }, 1},
      {"a NAK of the device's own is still met with the frame again once no ACK follows",
       [](ScriptedPort& p) { p.Silence(2).Feed({NAK, NAK}).Silence(4).Feed({ACK}); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    port = std::make_shared<ScriptedPort>();
    TPrinterProtocol fresh(port, params);
    // Scripts the replies that come before the answer; the answer frame itself is appended below.
    c.script(*port);
    port->Feed(EnqFrame(kAnswer));
    fresh.Send(rec);
    EXPECT_EQ(rec.Answer, kAnswer);
    EXPECT_EQ(Count(kCommandFrame), c.commandWrites);
    // An empty script shows every late byte was read and discarded, not left to be taken as a
    // later reply.
    EXPECT_EQ(port->Remaining(), 0u);
  }
}

TEST_F(EnqProtocol, AnswerBodyLateIsReadAgainAfterEnq) {
  // The answer head announces four bytes, but only FC arrives before the silence.
  port->Feed({NAK, ACK, 0x02, 0x04, 0xFC}).Silence();  // body cut short
  port->Feed({ACK}).Feed(EnqFrame(kAnswer));
  engine.Send(rec);
  EXPECT_EQ(rec.Answer, kAnswer);
  // A cut body is met with a fresh ENQ, not the NAK a corrupt one gets, and the device's ACK
  // brings the answer again.
  EXPECT_EQ(port->Writes(), (std::vector<Bytes>{{ENQ}, kCommandFrame, {ENQ}, {ACK}}));
}

TEST_F(EnqProtocol, CommandLongerThan255BytesIsRefusedBeforeAnyIo) {
  rec.Command.assign(256, 0x01);
  MarkOutputs();
  try {
    engine.Send(rec);
    FAIL() << "no error";
  } catch (const EDriverError& e) {
    EXPECT_EQ(e.ErrorCode(), kOtherFailure);
    EXPECT_STREQ(e.what(), "Команда слишком длинная");
  }
  // An empty trace means the length check ran before any Open, timeout setting or write.
  EXPECT_TRUE(port->Trace().empty());
  ExpectOutputsKept();
  // Encode enforces the same 255-byte limit on its own.
  EXPECT_THROW(engine.Encode(Bytes(256, 0)), EDriverError);
}

Bytes Corrupt(Bytes frame) {
  // Flips the low bit of the checksum byte, so only the checksum check fails.
  frame.back() ^= 0x01;
  return frame;
}

TEST_F(EnqProtocol, CorruptAnswerIsRefusedAndAskedForAgain) {
  port->Feed({NAK, ACK}).Feed(Corrupt(EnqFrame(kAnswer)));
  port->Feed({ACK}).Feed(EnqFrame(kAnswer));
  engine.Send(rec);
  EXPECT_EQ(rec.Answer, kAnswer);
  // The corrupt copy is NAKed; the ENQ that follows gets ACK and a good copy, which the engine
  // ACKs.
  EXPECT_EQ(port->Writes(), (std::vector<Bytes>{{ENQ}, kCommandFrame, {NAK}, {ENQ}, {ACK}}));
}

TEST_F(EnqProtocol, CorruptAnswerIsNeverReturned) {
  Bytes script{NAK, ACK};
  for (int i = 0; i < 6; ++i) script = Concat({script, Corrupt(EnqFrame(kAnswer)), {ACK}});
  port->Feed(script);
  MarkOutputs();
  EXPECT_EQ(SendCode(), kNoLink);
  ExpectOutputsKept();
  int naks = 0;
  for (const Bytes& w : port->Writes()) naks += w == Bytes{NAK};
  EXPECT_EQ(naks, 1 + 5);  // the first copy, then MaxAnsCount + 1 re-reads
  // No ACK is written because no copy is ever accepted.
  for (const Bytes& w : port->Writes()) EXPECT_NE(w, Bytes{ACK});
}

TEST_F(EnqProtocol, SingleAnswerTryFailsAtOnceOnCorruptAnswer) {
  // With a single answer try the first corrupt copy is NAKed and the exchange ends; the good copy
  // behind it is never read.
  params->MaxAnsCount = 1;
  port->Feed({NAK, ACK}).Feed(Corrupt(EnqFrame(kAnswer))).Feed({ACK}).Feed(EnqFrame(kAnswer));
  EXPECT_EQ(SendCode(), kNoLink);
  EXPECT_EQ(port->Writes().back(), Bytes{NAK});
}

TEST_F(EnqProtocol, ReadErrorDuringAnswerCountsAsAMissingAnswer) {
  // After the read error following the 02 start byte, the scripted ACK and full frame still
  // complete the exchange.
  port->Feed({NAK, ACK, 0x02}).ReadError().Feed({ACK}).Feed(EnqFrame(kAnswer));
  engine.Send(rec);
  EXPECT_EQ(rec.Answer, kAnswer);
}

}  // namespace
}  // namespace zel
