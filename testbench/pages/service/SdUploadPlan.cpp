/*
 * Computes, without a register, how a file of a given size and type is split into SD blocks and
 * whether a closing empty block follows. It also computes the percentage for the progress bar and
 * whether a version string marks D.3 firmware.
 */
#include "testbench/pages/service/SdUploadPlan.h"

#include <stdexcept>

namespace zel::tb {

std::size_t SdMinimumSize(int fileType) {
  switch (fileType) {
    case kSdLoader: return 0x7000;
    case kSdFirmware: return 0x78000;
  }
  throw std::invalid_argument("unknown SD file type " + std::to_string(fileType));
}

TSdPlan PlanSdUpload(std::size_t fileSize, int fileType, bool firmwareD3) {
  const std::size_t minimum = SdMinimumSize(fileType);
  if (fileSize < minimum) throw std::runtime_error("Invalid file size");
  TSdPlan plan;
  // A 0x7001-byte loader gives 225 blocks, the last holding 1 byte. Being above 0x7000, it also
  // gets the closing block unless the firmware is D.3.
  for (std::size_t offset = 0; offset < fileSize; offset += kSdBlockSize)
    plan.Blocks.push_back({offset, std::min(kSdBlockSize, fileSize - offset)});
  plan.FinalEmptyBlock = fileSize > minimum && !(firmwareD3 && fileType == kSdLoader);
  return plan;
}

int SdProgress(std::size_t sent, std::size_t size) {
  if (size == 0) return 0;
  return static_cast<int>((static_cast<double>(sent) + 1) / static_cast<double>(size) * 100);
}

// rfind with position 0 matches only at the start, so it works as a starts-with test.
bool IsFirmwareD3(const std::string& softVersion) { return softVersion.rfind("D.3", 0) == 0; }

}  // namespace zel::tb
