#pragma once
// The tags the register knows by number: their TagType (0 byte, 1 16-bit,
// 2 32-bit, 3 VLN, 4 FVLN, 5 bit field, 6 Unix time, 7 string, 8 structure,
// 9 byte array), largest value length in bytes and name.
#include <string>

namespace zel::emu {

struct TTagInfo {
  int number;
  int type;
  int length;
  const char* name;
};

// Nothing (nullptr) for a tag the register does not know.
const TTagInfo* FindTagInfo(int number);

}  // namespace zel::emu
