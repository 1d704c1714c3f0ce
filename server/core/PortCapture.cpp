/*
 * Decides from the settings whether a port is captured and opens its channel. CapturesPort reads
 * Capture\Ports as a comma list, and PortCaptureFile builds the file path. OpenPortCapture makes
 * the folder and passes the file, interface name, port description, framing and rotation limits to
 * TCaptureChannel::Open.
 */
#include "server/core/PortCapture.h"

#include <filesystem>
#include <sstream>

#include "capture/CaptureChannel.h"
#include "common/ComResolver.h"
#include "common/Text.h"

namespace zel {

bool CapturesPort(const TServerSettings& s, int portNumber) {
  if (s.CaptureFolder.empty()) return false;
  std::stringstream list(s.CapturePorts);
  bool any = false;
  for (std::string item; std::getline(list, item, ',');) {
    const std::string number = Trim(item);
    // Blank items are skipped and do not count as listing a port.
    if (number.empty()) continue;
    any = true;
    if (ParseInt(number) == portNumber) return true;
  }
  // A list with no numbers, such as "" or " , ", means every port. "1, 3" means only COM1 and
  // COM3.
  return !any;
}

std::string PortCaptureFile(const TServerSettings& s, int portNumber) {
  return s.CaptureFolder + "/COM" + std::to_string(portNumber) + ".pcapng";
}

std::shared_ptr<TCaptureChannel> OpenPortCapture(const TServerSettings& s, int portNumber, int protocolType) {
  if (!CapturesPort(s, portNumber)) return nullptr;
  std::error_code ec;
  std::filesystem::create_directories(s.CaptureFolder, ec);  // a folder that cannot be made shows when the file does not open
  TCaptureOptions options;
  options.Application = std::string("zelserv ") + ZEL_VERSION;
  // Megabytes are turned into bytes by a shift after widening, so 5 gives 5242880 without
  // overflowing an int.
  options.MaxFileSize = static_cast<std::uint64_t>(s.CaptureMaxSizeMB) << 20;
  options.KeepFiles = s.CaptureFiles;
  options.KeepOpen = true;  // a port that clients open and close often goes on in one section
  return TCaptureChannel::Open(PortCaptureFile(s, portNumber), "COM" + std::to_string(portNumber),
                               "zelserv: " + ComDevicePath(portNumber), ELineEnd::Host,
                               FramingOfProtocolType(protocolType), options);
}

}  // namespace zel
