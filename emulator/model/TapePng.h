#pragma once
// Writes a 1-bit picture as a black-on-white PNG (libpng).
#include <optional>
#include <string>

#include "emulator/model/TapeBitmap.h"

namespace zel::emu {

// Throws std::runtime_error naming the file when it cannot be written. The file
// is written beside and renamed into place, so a reader never sees half of it.
void WritePng(const TBitmap& bitmap, const std::string& path);
// A picture read back (dark dots black); nothing when there is no readable PNG at path.
std::optional<TBitmap> ReadPng(const std::string& path);
// `top` with `bottom` under it, as wide as the wider one.
TBitmap Stacked(const TBitmap& top, const TBitmap& bottom);

}  // namespace zel::emu
