/*
 * Keeps one process-wide port factory behind gMutex. Each port gets a copy from
 * CurrentPortFactory, which falls back to DefaultPortFactory (a TComPort, plus the engine
 * registered for the protocol type) until SetPortFactory stores a factory with both functions set.
 */
#include <mutex>

#include "common/ComPort.h"
#include "server/core/PortFactory.h"
#include "protocol/PrinterProtocolFactory.h"

namespace zel {

namespace {
std::mutex gMutex;
TPortFactory gFactory;
}  // namespace

TPortFactory DefaultPortFactory() {
  TPortFactory f;
  f.CreateSerialPort = [](std::shared_ptr<TConnectionParams> params) -> std::shared_ptr<ISerialPort> {
    return std::make_shared<TComPort>(std::move(params));
  };
  f.CreateProtocol = [](std::shared_ptr<ISerialPort> port,
                        std::shared_ptr<TConnectionParams> params) -> std::shared_ptr<IPrinterProtocol> {
    // The engine is chosen by params->ProtocolType, so params must be set before the protocol is
    // created.
    return GetProtocolFactory(params->ProtocolType).Instance(std::move(port), std::move(params));
  };
  return f;
}

TPortFactory CurrentPortFactory() {
  std::lock_guard lock(gMutex);
  // A factory with only one function set counts as unset, so ports never mix a stored function
  // with a missing one.
  if (!gFactory.CreateSerialPort || !gFactory.CreateProtocol) return DefaultPortFactory();
  return gFactory;
}

void SetPortFactory(TPortFactory factory) {
  std::lock_guard lock(gMutex);
  gFactory = std::move(factory);
}

}  // namespace zel
