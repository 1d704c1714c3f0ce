#pragma once
// TPrinterProtocol3: the multichannel protocol (PSEL 0x90/0x91, frames with an
// 8-bit frame number, a 16-bit length and CRC-16/CMS).
#include <cstdint>
#include <memory>

#include "common/ConnectionParams.h"
#include "protocol/EngineLink.h"
#include "protocol/PrinterProtocolInterface.h"

namespace zel {

class TPrinterProtocol3 : public IPrinterProtocol {
 public:
  static constexpr std::uint8_t kPsel = 0x90;
  static constexpr std::uint8_t kPselAccepted = 0x91;
  static constexpr std::uint8_t kFrameStart = 0x82;
  static constexpr std::size_t kMaxCommandSize = 0xFFFF;

  TPrinterProtocol3(std::shared_ptr<ISerialPort> port, std::shared_ptr<TConnectionParams> params);

  void Send(TCommandRec& command) override;
  Bytes Encode(const Bytes& data) override;
  void SetCapture(std::shared_ptr<TCaptureChannel> capture) override { FLink.SetCapture(std::move(capture)); }
  // The PSEL exchange: true when the device accepts this protocol.

  std::uint8_t FrameNumber() const { return FFrameNumber; }

 private:
  enum class EPselReply { Accepted, Refused, None };
  // Late bytes a quiet-line wait drops at most: a whole answer frame of the longest length.
  static constexpr std::size_t kMaxLateBytes = kMaxCommandSize + 7;

  EPselReply SelectProtocol();
  void WaitForQuietLine();
  bool ReadAnswer();
  bool ReadAnswerByte(std::uint8_t& c);

  TEngineLink FLink;
  std::shared_ptr<TConnectionParams> FParams;
  Bytes FOutput;         // DATA of the last answer frame
  Bytes FSentFrame;      // the last command frame written (TxData)
  Bytes FReceivedBytes;  // every byte read for its answer (RxData)
  std::uint8_t FFrameNumber = 1;  // 1..255, advanced before each command
  bool FLineUnsettled = false;    // the last exchange failed: the device may still be inside its frame
};

}  // namespace zel
