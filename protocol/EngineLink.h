#pragma once
// TEngineLink: the port and logger one engine talks through, with the
// logging every engine does on each read, write and timeout change.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "common/Bytes.h"
#include "common/Logger.h"
#include "common/SerialPort.h"

namespace zel {

class TCaptureChannel;

class TEngineLink {
 public:
  TEngineLink(const std::string& name, std::shared_ptr<ISerialPort> port);

  const TLogger& Logger() const { return FLogger; }
  ISerialPort& Port() const { return *FPort; }

  // One byte; logs "<- XX", or a bare "<- " when none came in time.
  bool ReadByte(std::uint8_t& c) const;
  // Reads and drops bytes until one read timeout passes with none, or maxBytes
  // were dropped (a line that keeps talking must not hold the engine forever).
  void DropUntilQuiet(std::size_t maxBytes) const;
  // Writes data and logs it with "-> " (logged may show less than is written).
  void Write(const Bytes& data) const { Write(data, data); }
  void Write(const Bytes& data, const Bytes& logged) const;
  // Passes the read timeout to the port and logs "SetCmdTimeout: <ms>".
  void SetCmdTimeout(int ms) const;
  // count bytes through the port's ReadEx; what came is recorded like ReadByte's.
  Bytes ReadEx(std::uint32_t count, int timeoutMs) const;

  // Records what crosses the line (none by default): each write is a record;
  // what is read becomes one when the engine ends a frame (TReceivedFrame).
  void SetCapture(std::shared_ptr<TCaptureChannel> capture);
  TCaptureChannel* Capture() const { return FCapture.get(); }

 private:
  TLogger FLogger;
  std::shared_ptr<ISerialPort> FPort;
  std::shared_ptr<TCaptureChannel> FCapture;
};

// A link timeout from the parameters as the port takes it (negative gives 0).
std::uint32_t PortTimeout(int ms);

}  // namespace zel
