#pragma once
// TPrinterProtocol: the ENQ/ACK/NAK framed protocol (STX, LEN, DATA, LRC).
#include <cstdint>
#include <memory>

#include "common/ConnectionParams.h"
#include "protocol/EngineLink.h"
#include "protocol/PrinterProtocolInterface.h"

namespace zel {

class TPrinterProtocol : public IPrinterProtocol {
 public:
  static constexpr std::uint8_t ENQ = 0x05;
  static constexpr std::uint8_t STX = 0x02;
  static constexpr std::uint8_t ACK = 0x06;
  static constexpr std::uint8_t NAK = 0x15;
  static constexpr std::size_t kMaxCommandSize = 255;  // LEN is one byte

  TPrinterProtocol(std::shared_ptr<ISerialPort> port, std::shared_ptr<TConnectionParams> params);

  void Send(TCommandRec& command) override;
  // Raises -8 "Команда слишком длинная" for more than 255 bytes.
  Bytes Encode(const Bytes& data) override;
  void SetCapture(std::shared_ptr<TCaptureChannel> capture) override { FLink.SetCapture(std::move(capture)); }

 private:
  enum class TControl { Nothing, Noise, Ack, Nak, Enq };  // Noise: bytes, but no control byte
  enum class TMode { Idle, Answer };
  enum class TAnswer { Ok, Failed };

  TControl ReadControlByte();
  int EnqHandshake(TMode mode);
  void Reconnect();
  void DrainLine();
  void SendFrame(const Bytes& frame, int lateReplies);
  TControl ReadFrameReply(int& lateReplies);
  TAnswer ReadAnswer();
  void WriteFrame(const Bytes& frame);
  void SetCmdTimeout(int ms) { FLink.SetCmdTimeout(ms); }

  TEngineLink FLink;
  std::shared_ptr<TConnectionParams> FParams;
  Bytes FOutput;         // body of the last good answer frame
  Bytes FSentFrame;      // the last command frame written (TxData)
  Bytes FReceivedBytes;  // every byte read since that frame was written (RxData)
};

}  // namespace zel
