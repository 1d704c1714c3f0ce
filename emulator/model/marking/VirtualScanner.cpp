/*
 * Answers the virtual scanner's link commands one request body at a time. Handle takes the first
 * byte as the command and the rest as its data. A success answer is the command byte, an OK status
 * and the command's payload, while an error answer is just the command byte and an error status.
 * The key is fixed at construction, and the last status sent is kept for reading back; a single
 * mutex guards both.
 */
#include "emulator/model/marking/VirtualScanner.h"

#include <string>

#include "common/Crc.h"
#include "protocol/ScannerFrame.h"

namespace zel::emu {

TVirtualScanner::TVirtualScanner() {
  // Byte i of the key is 0xA0 + i for kScannerKeySize bytes, so every scanner built holds the same
  // key.
  for (std::size_t i = 0; i < kScannerKeySize; ++i) key_.push_back(static_cast<std::uint8_t>(0xA0 + i));
}

Bytes TVirtualScanner::AgreementData(const Bytes& key) {
  Bytes data;  // built byte by byte: an insert after a literal start trips the optimiser's bounds warning
  data.reserve(key.size() + 6);
  for (const char c : {'Z', 'I', 'D', 'K'}) data.push_back(static_cast<std::uint8_t>(c));
  for (const std::uint8_t b : key) data.push_back(b);
  // The CRC covers the four letters and the key, and it is appended low byte first.
  const std::uint16_t crc = Crc16CcittFalse(data);
  data.push_back(static_cast<std::uint8_t>(crc & 0xFF));
  data.push_back(static_cast<std::uint8_t>(crc >> 8));
  return data;
}

Bytes TVirtualScanner::Handle(const Bytes& request) {
  std::lock_guard lock(mutex_);
  // With no command byte to echo, the answer carries command 0.
  if (request.empty()) return {0, kScannerBadData};
  const std::uint8_t command = request[0];
  const Bytes data(request.begin() + 1, request.end());
  Bytes answer{command, kScannerOk};
  switch (command) {
    case kScannerStatus: {
      answer.insert(answer.end(), {kDeviceType, kFirmware & 0xFF, kFirmware >> 8, kHardware & 0xFF, kHardware >> 8});
      const std::string name = kName;
      answer.insert(answer.end(), name.begin(), name.end());
      break;
    }
    case kScannerReadKey: answer.insert(answer.end(), key_.begin(), key_.end()); break;
    case kScannerAgreeKey: {
      // The data must be exactly kScannerKeySize bytes and equal to the scanner's own key. Only
      // then does the answer carry the agreement data.
      if (data.size() != kScannerKeySize) return {command, kScannerBadData};
      if (data != key_) return {command, kScannerWrongKey};
      const Bytes agreement = AgreementData(key_);
      answer.insert(answer.end(), agreement.begin(), agreement.end());
      break;
    }
    case kScannerSendStatus:
      // Accepts 1 to 64 bytes and replaces the earlier status. The last-status command returns
      // nothing until one is sent.
      if (data.empty() || data.size() > 64) return {command, kScannerBadData};
      lastStatus_ = data;
      break;
    case kScannerLastStatus: answer.insert(answer.end(), lastStatus_.begin(), lastStatus_.end()); break;
    default: return {command, kScannerUnknownCommand};
  }
  return answer;
}

}  // namespace zel::emu
