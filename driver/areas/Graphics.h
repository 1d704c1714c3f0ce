#pragma once
// What the graphics area lends the other areas: the register's 2D symbol blocks.
#include <cstddef>

#include "common/Bytes.h"

namespace zel {

class TDriverCore;

// A 2D symbol's data waits in the register in up to 256 blocks of 64 bytes.
inline constexpr std::size_t kSymbolBlockBytes = 64;
inline constexpr std::size_t kSymbolBlocks = 256;

// The data into blocks 0, 1, ... (Print2DBarcode from block 0 prints it); the
// first refusal ends the load and is returned.
int LoadSymbolBlocks(TDriverCore& core, const Bytes& data);

}  // namespace zel
