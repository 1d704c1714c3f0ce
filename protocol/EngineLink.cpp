/*
 * Wraps one engine's serial port with its logger and an optional capture channel, so reads, writes
 * and timeout changes made through it are logged and recorded the same way for each engine.
 * ReadByte and DropUntilQuiet wait as long as the read timeout last given to the port.
 */
#include "protocol/EngineLink.h"

#include <stdexcept>

#include "capture/CaptureChannel.h"
#include "common/LogFile.h"

namespace zel {

TEngineLink::TEngineLink(const std::string& name, std::shared_ptr<ISerialPort> port)
    : FLogger(name), FPort(std::move(port)) {
  // A null port is refused here, so the other methods dereference FPort without checking it.
  if (!FPort) throw std::invalid_argument("protocol engine needs a serial port");
}

bool TEngineLink::ReadByte(std::uint8_t& c) const {
  const bool got = FPort->ReadChar(c);
  if (got && FCapture) FCapture->Received(c);
  if (LogFile().Enabled()) FLogger.WriteRxData(got ? Bytes{c} : Bytes{});  // no byte copied for a log that is off
  return got;
}

void TEngineLink::Write(const Bytes& data, const Bytes& logged) const {
  // Logged and captured before the port write, so a write that throws still shows in the log.
  FLogger.WriteTxData(logged);
  if (FCapture) FCapture->Sent(data.data(), data.size(), FCapture->Framing());
  FPort->Write(data);
}

Bytes TEngineLink::ReadEx(std::uint32_t count, int timeoutMs) const {
  Bytes data = FPort->ReadEx(count, timeoutMs);
  if (FCapture) FCapture->Received(data.data(), data.size());
  return data;
}

void TEngineLink::SetCapture(std::shared_ptr<TCaptureChannel> capture) { FCapture = std::move(capture); }

void TEngineLink::SetCmdTimeout(int ms) const {
  if (LogFile().Enabled()) FLogger.Debug("SetCmdTimeout: " + std::to_string(ms));
  FPort->SetCmdTimeout(PortTimeout(ms));
}

std::uint32_t PortTimeout(int ms) { return ms > 0 ? static_cast<std::uint32_t>(ms) : 0u; }

void TEngineLink::DropUntilQuiet(std::size_t maxBytes) const {
  // The received record in progress is ended first, so the dropped bytes form a separate raw
  // record instead of joining the frame read before them.
  if (FCapture) FCapture->EndReceived();
  const TReceivedFrame dropped(FCapture.get(), EFraming::Raw);
  std::uint8_t c = 0;
  for (std::size_t n = 0; n < maxBytes && ReadByte(c); ++n) {
  }
}

}  // namespace zel
