/*
 * Builds a frame-protocol engine on a port through one factory per protocol, and maps a protocol
 * type number to one of those factories. Each factory hands both shared references on to the
 * engine it makes.
 */
#include "protocol/PrinterProtocolFactory.h"

#include "protocol/PrinterProtocol.h"
#include "protocol/PrinterProtocol2.h"
#include "protocol/PrinterProtocol3.h"

namespace zel {

std::unique_ptr<IPrinterProtocol> TPrinterProtocolStdFactory::Instance(std::shared_ptr<ISerialPort> port,
                                                                       std::shared_ptr<TConnectionParams> params) const {
  return std::make_unique<TPrinterProtocol>(std::move(port), std::move(params));
}

std::unique_ptr<IPrinterProtocol> TPrinterProtocol2Factory::Instance(std::shared_ptr<ISerialPort> port,
                                                                     std::shared_ptr<TConnectionParams> params) const {
  return std::make_unique<TPrinterProtocol2>(std::move(port), std::move(params));
}

std::unique_ptr<IPrinterProtocol> TPrinterProtocol3Factory::Instance(std::shared_ptr<ISerialPort> port,
                                                                     std::shared_ptr<TConnectionParams> params) const {
  return std::make_unique<TPrinterProtocol3>(std::move(port), std::move(params));
}

// The three factories are function-local statics, so they are built on the first call and the
// returned references stay valid for the rest of the program. For example, 1 gives the numbered
// factory, 2 the multichannel one, and 0, 3 or -1 the standard one.
const TPrinterProtocolFactory& GetProtocolFactory(int protocolType) {
  static const TPrinterProtocolStdFactory kStd;
  static const TPrinterProtocol2Factory kNumbered;
  static const TPrinterProtocol3Factory kMultichannel;
  switch (protocolType) {
    case 1: return kNumbered;
    case 2: return kMultichannel;
    default: return kStd;
  }
}

}  // namespace zel
