/*
 * Builds transports that run a protocol engine over a serial port or a TCP socket, optionally
 * recording the line's frames to a capture file. The two factory functions copy link settings into
 * a TConnectionParams that is shared with the engine and, for serial, with the port, so Send can
 * change the timeout the engine uses. Open opens the port and creates the engine; Close drops the
 * engine, closes the port and flushes the capture. Send reopens when needed and turns any other
 * exception into EDriverError.
 */
#include "driver/ProtocolTransport.h"

#include <cstdlib>
#include <stdexcept>

#include "capture/CaptureChannel.h"
#include "common/ComPort.h"
#include "common/ComResolver.h"
#include "common/DriverError.h"
#include "common/Translate.h"
#include "driver/TcpPort.h"

#include "protocol/PrinterProtocolFactory.h"

namespace zel {

namespace {
// The line's capture: the CaptureFile property, else $ZELVOX_CAPTURE; none when both are empty.
std::shared_ptr<TCaptureChannel> OpenCapture(const TLinkSettings& s, int protocolType, const std::string& name,
                                             const std::string& description) {
  std::string path = s.CaptureFile;
  if (const char* env = std::getenv("ZELVOX_CAPTURE"); path.empty() && env) path = env;
  if (path.empty()) return nullptr;
  TCaptureOptions options;
  options.Application = std::string("zelvox driver ") + ZEL_VERSION;
  options.KeepOpen = true;  // a program that connects for each call goes on in one section
  return TCaptureChannel::Open(path, name, description, ELineEnd::Host, FramingOfProtocolType(protocolType), options);
}
}  // namespace

TProtocolTransport::TProtocolTransport(std::shared_ptr<ISerialPort> port, std::shared_ptr<TConnectionParams> params,
                                       int protocolType, std::shared_ptr<TCaptureChannel> capture)
    : FPort(std::move(port)), FParams(std::move(params)), FProtocolType(protocolType), FCapture(std::move(capture)) {}

void TProtocolTransport::Open() {
  FPort->Open();
  // The engine is built only when none exists, so a reopen after the port dropped keeps the same
  // engine and capture; only Close's reset makes the next Open build a fresh one.
  if (!FEngine) {
    FEngine = GetProtocolFactory(FProtocolType).Instance(FPort, FParams);
    if (FCapture) FEngine->SetCapture(FCapture);
  }
}

void TProtocolTransport::Close() {
  FEngine.reset();
  FPort->Close();
  if (FCapture) {
    // The file stays open for the next link; what this one recorded is on disk now.
    FCapture->EndReceived();
    FCapture->Writer().Flush(1000);
  }
}

Bytes TProtocolTransport::Send(const Bytes& command, int timeoutMs) {
  if (!FEngine || !FPort->GetOpened()) Open();
  FParams->Timeout = timeoutMs;  // Timeout may change while the link is open
  TCommandRec rec;
  std::size_t pos = 0;
  // The first byte is the command code, and a leading 0xFF makes it two bytes: FF 45 … gives code
  // 0xFF45. An empty command gives code 0.
  rec.Code = command.empty() ? 0 : command[pos++];
  if (rec.Code == 0xFF && command.size() > 1) rec.Code = 0xFF00 | command[1];
  // Command keeps the whole byte string, code bytes included.
  rec.Command = command;
  rec.Timeout = timeoutMs;
  try {
    FEngine->Send(rec);
  } catch (const EDriverError&) {
    throw;
  } catch (const std::exception& e) {
    throw EDriverError(kOtherFailure, e.what());
  }
  return rec.Answer;
}

std::unique_ptr<ITransport> MakeSerialTransport(const TLinkSettings& s) {
  auto params = std::make_shared<TConnectionParams>();
  params->Timeout = s.Timeout;
  params->ComNumber = s.ComNumber;
  params->BaudRate = s.BaudRate;
  params->ProtocolType = s.ProtocolType;
  params->CommandRetryCount = s.MaxCommandSendCount;
  params->MaxAnsCount = s.MaxAnswerReadCount;
  auto port = std::make_shared<TComPort>(params);
  // The capture is named after the port, e.g. ComNumber 3 gives "COM3".
  const std::string name = "COM" + std::to_string(s.ComNumber);
  return std::make_unique<TProtocolTransport>(
      port, params, s.ProtocolType, OpenCapture(s, s.ProtocolType, name, "zelvox driver: " + ComDevicePath(s.ComNumber)));
}

std::unique_ptr<ITransport> MakeTcpTransport(const TLinkSettings& s) {
  auto params = std::make_shared<TConnectionParams>();
  params->Timeout = s.Timeout;
  params->CommandRetryCount = s.MaxCommandSendCount;
  params->MaxAnsCount = s.MaxAnswerReadCount;
  // No COM number, baud rate or protocol type reaches the params here, and protocol type 0 is used
  // for both the engine and the capture framing whatever s.ProtocolType holds.
  auto port = std::make_shared<TTcpPort>(s.Host, s.TcpPort, s.TcpConnectTimeout);
  const std::string name = "tcp " + s.Host + ":" + std::to_string(s.TcpPort);
  // the ENQ framing over the socket
  return std::make_unique<TProtocolTransport>(port, params, 0, OpenCapture(s, 0, name, "zelvox driver: TCP"));
}

}  // namespace zel
