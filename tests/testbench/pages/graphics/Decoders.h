#pragma once
// Reading printed symbols back from the tape: zbar for the linear codes and
// QR, libdmtx for DataMatrix.
#include <string>
#include <vector>

#include "emulator/model/TapeBitmap.h"

namespace zel::test {

std::vector<std::string> ReadWithZbar(const emu::TBitmap& picture);
std::string ReadDataMatrix(const emu::TBitmap& picture);

}  // namespace zel::test
