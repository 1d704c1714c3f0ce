#pragma once
// The virtual marking-code scanner: what it answers to each command of its
// serial link (protocol/ScannerFrame.h), and what it remembers. Thread-safe.
#include <cstdint>
#include <mutex>
#include <string>

#include "common/Bytes.h"

namespace zel::emu {

class TVirtualScanner {
 public:
  TVirtualScanner();

  // One request body in, one answer body out.
  Bytes Handle(const Bytes& request);

  // The data a QR code must carry for the scanner to agree on `key` with a register.
  static Bytes AgreementData(const Bytes& key);

  static constexpr std::uint8_t kDeviceType = 0x21;
  static constexpr std::uint16_t kFirmware = 0x0102;
  static constexpr std::uint16_t kHardware = 0x0001;
  static constexpr const char* kName = "ZID-V1";

 private:
  std::mutex mutex_;
  Bytes key_;
  Bytes lastStatus_;
};

}  // namespace zel::emu
