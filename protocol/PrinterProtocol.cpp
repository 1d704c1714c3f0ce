#include "protocol/PrinterProtocol.h"

#include <cstdio>
#include <stdexcept>

#include "capture/CaptureChannel.h"
#include "common/Crc.h"
#include "common/DriverError.h"
#include "protocol/ProtocolTexts.h"

namespace zel {

namespace {
constexpr int kDrainTimeoutMs = 100;
// A line that keeps talking must not hold the drain forever.
constexpr int kMaxDrainBytes = 4096;
// Shown in the "Got ACK" line; kept as the device firmware logs it.
constexpr int kShownAnswerLimit = 4;
}  // namespace

TPrinterProtocol::TPrinterProtocol(std::shared_ptr<ISerialPort> port, std::shared_ptr<TConnectionParams> params)
    : FLink("TPrinterProtocol", std::move(port)), FParams(std::move(params)) {
  if (!FParams) throw std::invalid_argument("protocol engine needs connection parameters");
}

Bytes TPrinterProtocol::Encode(const Bytes& data) {
  CheckCommandSize(data.size(), kMaxCommandSize);
  const auto len = static_cast<std::uint8_t>(data.size());
  Bytes frame;
  frame.reserve(data.size() + 3);
  frame.push_back(STX);
  frame.push_back(len);
  frame.insert(frame.end(), data.begin(), data.end());
  frame.push_back(Lrc(data.data(), data.size(), len));
  return frame;
}

void TPrinterProtocol::Send(TCommandRec& command) {
  // Refuse before anything reaches the line: LEN would silently lose the high bits.
  CheckCommandSize(command.Command.size(), kMaxCommandSize);
  FOutput.clear();
  FSentFrame.clear();
  FReceivedBytes.clear();

  FLink.Port().Purge();
  SetCmdTimeout(FParams->Timeout);
  const int unanswered = EnqHandshake(TMode::Idle);
  SendFrame(Encode(command.Command), unanswered);
  SetCmdTimeout(command.Timeout);
  if (ReadAnswer() != TAnswer::Ok) {
    if (FParams->MaxAnsCount < 2) {
      FLink.Logger().Debug("No Answer. MaxAnsCount = 1");
      RaiseNoLink();
    }
    FLink.Logger().Debug("No Answer. repeat");
    EnqHandshake(TMode::Answer);
  }
  command.Answer = FOutput;
  command.TxData = FSentFrame;
  command.RxData = FReceivedBytes;
}

TPrinterProtocol::TControl TPrinterProtocol::ReadControlByte() {
  TReceivedFrame received(FLink.Capture(), EFraming::Enq);
  for (int attempt = 0; attempt < 3; ++attempt) {
    FLink.Logger().Debug("ReadAckChar try");
    std::uint8_t c = 0;
    if (!FLink.ReadByte(c)) return TControl::Nothing;
    if (c == 0xFF && !FLink.ReadByte(c)) return TControl::Nothing;
    switch (c) {
      case ACK: return TControl::Ack;
      case NAK: return TControl::Nak;
      case ENQ: return TControl::Enq;
      default: break;
    }
  }
  received.SetFraming(EFraming::Raw);
  return TControl::Noise;
}

// Returns how many ENQs went unanswered: each may still get a late reply.
int TPrinterProtocol::EnqHandshake(TMode mode) {
  int enqFailures = 0;
  int unanswered = 0;
  int answers = 0;
  for (;;) {
    WriteFrame(Bytes{ENQ});
    const TControl reply = ReadControlByte();
    switch (reply) {
      case TControl::Ack: {
        char line[64];
        std::snprintf(line, sizeof line, "_ Got ACK. ReadAnswerData (%d/%d)", answers, kShownAnswerLimit);
        FLink.Logger().Debug(line);
        const bool ok = ReadAnswer() == TAnswer::Ok;
        if (!ok) FLink.Logger().Debug("No answer. Repeat answer reading");
        if (ok && mode == TMode::Answer) return unanswered;
        ++answers;  // in idle mode a good answer here is a stale one and is dropped
        break;
      }
      case TControl::Nak:
        if (mode == TMode::Idle) return unanswered;
        RaiseNoLink();  // the device has no answer to give
      case TControl::Enq:
        ++enqFailures;
        DrainLine();
        break;
      case TControl::Nothing:
      case TControl::Noise:
        // A slow device may still reply to this ENQ; its late reply must not pass
        // for the reply to the next ENQ or to the frame. A port that did not reopen
        // is left to the next write to report.
        Reconnect();
        if (reply == TControl::Nothing && FLink.Port().GetOpened()) DrainLine();
        ++enqFailures;
        ++unanswered;
        FLink.Logger().Debug("EnqCount = " + std::to_string(enqFailures));
        FLink.Logger().Debug("MaxEnqCount = " + std::to_string(FParams->MaxENQCount));
        break;
    }
    if (enqFailures > FParams->MaxENQCount || answers > FParams->MaxAnsCount) RaiseNoLink();
    FLink.Logger().Debug("Repeat ENQ");
  }
}

void TPrinterProtocol::Reconnect() {
  FLink.Logger().Debug("Reconnect");
  try {
    FLink.Port().Close();
    FLink.Port().Open();
    SetCmdTimeout(FParams->Timeout);
  } catch (const std::exception& e) {
    FLink.Logger().Error(std::string("Reconnect: Port opening error: ") + e.what());
  }
}

void TPrinterProtocol::DrainLine() {
  FLink.Logger().Debug("ReadBadAnswer");
  SetCmdTimeout(kDrainTimeoutMs);
  try {
    FLink.DropUntilQuiet(kMaxDrainBytes);
  } catch (...) {
    SetCmdTimeout(FParams->Timeout);
    throw;
  }
  SetCmdTimeout(FParams->Timeout);
}

void TPrinterProtocol::SendFrame(const Bytes& frame, int lateReplies) {
  FSentFrame = frame;
  FReceivedBytes.clear();
  for (int attempt = 1;; ++attempt) {
    FLink.Port().Purge();
    WriteFrame(frame);
    const TControl reply = ReadFrameReply(lateReplies);
    if (reply == TControl::Ack) return;
    if (reply == TControl::Enq || attempt >= FParams->CommandRetryCount) RaiseNoLink();
  }
}

// While a late reply to an unanswered ENQ may still come, a NAK is not enough to
// resend the frame (the device may have run it): the engine waits for an ACK as
// long as for any, and resends only if none comes.
TPrinterProtocol::TControl TPrinterProtocol::ReadFrameReply(int& lateReplies) {
  bool nakSkipped = false;
  for (int misses = 0;;) {
    const TControl reply = ReadControlByte();
    if (reply == TControl::Nak && lateReplies > 0) {
      --lateReplies;
      nakSkipped = true;
      FLink.Logger().Debug("NAK may answer an earlier ENQ. Wait for ACK");
      continue;
    }
    if (reply != TControl::Nothing && reply != TControl::Noise) return reply;
    if (++misses >= FParams->MaxAnsCount) {
      if (nakSkipped) return TControl::Nak;
      RaiseNoLink();
    }
    FLink.Logger().Debug("Repeat reading ACK");
  }
}

// A frame with a bad checksum is refused with NAK and never taken as the answer;
// the caller asks for it again through the answer-mode handshake.
TPrinterProtocol::TAnswer TPrinterProtocol::ReadAnswer() {
  FOutput.clear();
  const TReceivedFrame received(FLink.Capture(), EFraming::Enq);
  try {
    std::uint8_t c = 0;
    if (!FLink.ReadByte(c)) return TAnswer::Failed;
    FReceivedBytes.push_back(c);
    if (c != STX) return TAnswer::Failed;
    std::uint8_t len = 0;
    if (!FLink.ReadByte(len)) return TAnswer::Failed;
    FReceivedBytes.push_back(len);

    SetCmdTimeout(FParams->Timeout);
    const Bytes rest = FLink.ReadEx(len + 1u, FParams->Timeout);
    FLink.Logger().WriteRxData(rest);
    FReceivedBytes.insert(FReceivedBytes.end(), rest.begin(), rest.end());
    if (rest.size() != len + 1u) RaiseNoLink();

    if (Lrc(rest.data(), len, len) != rest.back()) {
      FLink.Logger().Error("ReadAnswerData: answer checksum mismatch");
      WriteFrame(Bytes{NAK});
      return TAnswer::Failed;
    }
    WriteFrame(Bytes{ACK});
    FOutput.assign(rest.begin(), rest.end() - 1);
    return TAnswer::Ok;
  } catch (const std::exception& e) {
    FLink.Logger().Error(std::string("ReadAnswerData: ") + e.what());
    FOutput.clear();
    return TAnswer::Failed;
  }
}

// Frames carrying FE E9 at offset 2 are logged by their first four bytes only.
void TPrinterProtocol::WriteFrame(const Bytes& frame) {
  if (frame.size() >= 4 && frame[2] == 0xFE && frame[3] == 0xE9)
    FLink.Write(frame, Bytes(frame.begin(), frame.begin() + 4));
  else
    FLink.Write(frame);
}

}  // namespace zel
