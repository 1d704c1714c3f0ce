#pragma once
// Writes a 1-bit picture as a black-on-white PNG (libpng).
#include <string>

#include "emulator/model/TapeBitmap.h"

namespace zel::emu {

// Throws std::runtime_error naming the file when it cannot be written. The file
// is written beside and renamed into place, so a reader never sees half of it.
void WritePng(const TBitmap& bitmap, const std::string& path);

}  // namespace zel::emu
