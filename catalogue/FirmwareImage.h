#pragma once
// Firmware image files (docs/firmware-update.md): a header with the version
// they install, then the program. The driver checks a file before sending it
// and the register checks what it received before it restarts with it.
#include <cstdint>
#include <optional>
#include <string>

#include "common/Bytes.h"

namespace zel {

struct TFirmwareImage {
  std::string Version;  // "major.minor", as the status carries it
  int Build = 0;
  std::string Date;     // ISO date
  Bytes Program;
};

inline constexpr std::size_t kFirmwareHeaderSize = 36;
inline constexpr std::size_t kMaxFirmwareProgram = 4 * 1024 * 1024;

// Nothing (and why in error) for anything but a whole, intact image.
std::optional<TFirmwareImage> ParseFirmwareImage(const Bytes& file, std::string* error = nullptr);
Bytes FirmwareImageBytes(const TFirmwareImage& image);

}  // namespace zel
