// Replacing the fiscal storage, and where the register keeps what a
// registration report takes from its tables.
#include "common/Text.h"
#include "emulator/model/DeviceModel.h"
#include "emulator/model/TableDefs.h"

namespace zel::emu {

bool TDeviceModel::ReplaceFN(const std::string& serial) {
  if (!IsDigits(serial) || serial.size() > 16) return false;
  std::lock_guard lock(mutex_);
  TFiscalStorage fresh;
  fresh.serial = serial;
  fresh.version = s_.fn.version;
  fresh.softType = s_.fn.softType;
  fresh.expiry = NowLocked() + 3LL * 365 * 24 * 3600;
  s_.fn = std::move(fresh);  // the old storage leaves with its archive
  s_.receipt = {};
  SetCell(cell::kFnSerial, serial);
  return true;
}

int TDeviceModel::ExtendedModesTable() const {
  return s_.identity.cashCore ? table::kCashCore : FsTable();
}

bool TDeviceModel::FreshFnAfterRegistration() const {
  return s_.fn.phase == kFnSetUp && s_.fn.documents.empty() && !Cell(cell::kRnm).empty();
}

}  // namespace zel::emu
