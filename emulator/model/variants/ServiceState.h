#pragma once
// What the service functions and the variants keep: the fiscal memory, the
// EKLZ or SKNO, the SD card's files, the authorization key, the Belarus and
// Tajikistan numbers and the service-centre password.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/Bytes.h"
#include "emulator/model/variants/FiscalMemory.h"
#include "emulator/model/variants/TaxUnit.h"

namespace zel::emu {

struct TSdFile {
  Bytes data;
  bool closed = false;  // ended by an empty block
};

struct TServiceState {
  TFiscalMemory fm;
  TTaxUnit taxUnit;
  std::map<int, TSdFile> sdFiles;  // by file type: 0 loader, 1 firmware
  std::string authKey;             // 32 hex digits, empty when none
  std::string longSerial, longRnm; // Belarus
  std::string rnmTj;               // Tajikistan
  std::int64_t scPassword = 0;     // service centre
  bool pointPosition = true;       // two decimals
};

}  // namespace zel::emu
