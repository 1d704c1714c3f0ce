#pragma once
// How a file goes to the register's SD card: 128-byte blocks from the start
// (the last one shorter) and, for a file above its type's minimum size, a
// closing empty block, which firmware "D.3" never takes for a loader. Plain
// C++, so that the plan can be tested without a register.
#include <cstddef>
#include <string>
#include <vector>

namespace zel::tb {

inline constexpr std::size_t kSdBlockSize = 128;
inline constexpr int kSdLoader = 0, kSdFirmware = 1;  // FileType

struct TSdBlock {
  std::size_t Offset = 0;
  std::size_t Size = 0;
};

struct TSdPlan {
  std::vector<TSdBlock> Blocks;
  bool FinalEmptyBlock = false;
};

// The smallest file of a type: 0x7000 bytes for the loader, 0x78000 for firmware.
std::size_t SdMinimumSize(int fileType);
// Throws std::runtime_error("Invalid file size") for a file below its minimum,
// std::invalid_argument for another file type.
TSdPlan PlanSdUpload(std::size_t fileSize, int fileType, bool firmwareD3);
// Percent shown once `sent` of `size` bytes are out: (sent + 1) / size * 100, cut to a whole number.
int SdProgress(std::size_t sent, std::size_t size);
// The register's software version starts with "D.3".
bool IsFirmwareD3(const std::string& softVersion);

}  // namespace zel::tb
