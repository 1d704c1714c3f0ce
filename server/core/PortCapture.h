#pragma once
// A port's capture as the settings ask for it: every frame of the port's
// engine, both ways, into <CaptureFolder>/COM<N>.pcapng, rotated by size.
#include <memory>
#include <string>

#include "server/core/Settings.h"

namespace zel {

class TCaptureChannel;

// True when the settings capture port number (a folder is set, and the port
// is listed or no port is).
bool CapturesPort(const TServerSettings& s, int portNumber);
// The capture file of the port: <CaptureFolder>/COM<N>.pcapng.
std::string PortCaptureFile(const TServerSettings& s, int portNumber);
// The port's channel, nullptr when it is not captured or the file cannot be
// written (reported once, on stderr and in the log).
std::shared_ptr<TCaptureChannel> OpenPortCapture(const TServerSettings& s, int portNumber, int protocolType);

}  // namespace zel
