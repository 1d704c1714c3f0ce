#pragma once
// The register's graphics memory: narrow lines (40 bytes, 320 dots), the
// 512-dot buffer (64 bytes) and the 256 data blocks of 2D symbols.
#include <vector>

#include "common/Bytes.h"

namespace zel::emu {

struct TGraphicsMemory {
  static constexpr int kLines = 1200;       // lines 1..1200 of each buffer
  static constexpr int kNarrowBytes = 40;
  static constexpr int kWideBytes = 64;
  static constexpr int kBlocks = 256;
  static constexpr int kBlockBytes = 64;

  std::vector<Bytes> narrow = std::vector<Bytes>(kLines, Bytes(kNarrowBytes, 0));
  std::vector<Bytes> wide = std::vector<Bytes>(kLines, Bytes(kWideBytes, 0));
  std::vector<Bytes> blocks = std::vector<Bytes>(kBlocks, Bytes(kBlockBytes, 0));
};

}  // namespace zel::emu
