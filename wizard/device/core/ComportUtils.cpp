/*
 * Builds serial port records and reads them back. MakePortRec writes a friendly name ending in
 * "(COMn)" and a hardware id in the "USB\VID_xxxx&PID_yyyy" form. ComNumberFromName and
 * ParseVidPid parse exactly those forms. TSerialPorts keeps the records in a vector and finds one
 * by COM number with a linear scan.
 */
#include "wizard/device/core/ComportUtils.h"

#include <algorithm>
#include <cctype>

#include "common/Text.h"

namespace zel::wiz {

namespace {
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Four hexadecimal digits at pos, 0 when there are fewer or another character.
std::uint16_t Hex4At(const std::string& s, std::size_t pos) {
  // A field cut short by the end of the string gives 0: "vid_12" at the very end is never read
  // past its last character.
  if (pos + 4 > s.size()) return 0;
  unsigned value = 0;
  for (std::size_t i = pos; i < pos + 4; ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (!std::isxdigit(c)) return 0;
    // Each digit shifts the total one hex place: "04b3" gives 4*256 + 11*16 + 3 = 1203.
    value = value * 16 + static_cast<unsigned>(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
  }
  return static_cast<std::uint16_t>(value);
}
}  // namespace

int TSerialPorts::IndexOfComNumber(int comNumber) const {
  for (std::size_t i = 0; i < Items.size(); ++i)
    if (Items[i].ComNumber == comNumber) return static_cast<int>(i);
  return -1;
}

int ComNumberFromName(const std::string& friendlyName) {
  // The LPT test comes first, so a name holding "(LPT" is rejected even when it also holds "(COM".
  if (friendlyName.find("(LPT") != std::string::npos) return -1;
  const std::size_t open = friendlyName.find("(COM");
  if (open == std::string::npos) return -1;
  const std::string rest = friendlyName.substr(open + 4);
  const std::size_t close = rest.find(')');
  if (close == std::string::npos) return -1;
  const std::string digits = rest.substr(0, close);
  // At most 9 digits keeps stoi inside int range: "(COM12)" gives 12, while "(COMx)" or a name
  // without ')' after it gives -1.
  if (!IsDigits(digits) || digits.size() > 9) return -1;
  return std::stoi(digits);
}

TVidPid ParseVidPid(const std::string& hwStr) {
  TVidPid result;
  // Lowercased so "VID_" and "vid_" both match; "pid_" is searched from the start of the string,
  // not from after the VID field.
  const std::string lower = Lower(hwStr);
  const std::size_t vid = lower.find("vid_");
  if (vid == std::string::npos) return result;
  result.Vid = Hex4At(lower, vid + 4);
  const std::size_t pid = lower.find("pid_");
  if (pid != std::string::npos) result.Pid = Hex4At(lower, pid + 4);
  return result;
}

TSerialPortRec MakePortRec(const TTtyDeviceInfo& info, int comNumber) {
  // With no '/', rfind gives npos, and npos + 1 wraps to 0, so the whole node is kept;
  // "/dev/ttyUSB0" gives "ttyUSB0".
  const std::string node = info.DevNode.substr(info.DevNode.rfind('/') + 1);
  // A product text comes from the device itself: keep it from forging a "(COMn)" part.
  std::string model = TrimRight(info.Model);
  std::replace(model.begin(), model.end(), '(', '[');
  std::replace(model.begin(), model.end(), ')', ']');
  std::replace(model.begin(), model.end(), '_', ' ');

  TSerialPortRec rec;
  // Model "USB Serial", node ttyUSB0 and comNumber 5 give "USB Serial - ttyUSB0 (COM5)".
  rec.FriendlyName = (model.empty() ? node : model + " - " + node) + " (COM" + std::to_string(comNumber) + ")";
  // Read back from the finished name, so ComNumber always matches what ComNumberFromName makes of
  // FriendlyName.
  rec.ComNumber = ComNumberFromName(rec.FriendlyName);
  rec.Name = "COM" + std::to_string(rec.ComNumber);
  // A USB vendor id yields the VID/PID form ParseVidPid reads; other devices keep their bus path,
  // from which ParseVidPid finds no VID.
  if (!info.VendorId.empty())
    rec.HWStr = TrimRight("USB\\VID_" + info.VendorId + "&PID_" + info.ModelId);
  else
    rec.HWStr = TrimRight(info.IdPath);
  rec.DevicePath = info.DevNode;
  return rec;
}

}  // namespace zel::wiz
