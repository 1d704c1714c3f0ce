// Counters and the FE service commands; resets, factory programming, the
// drawer, the SD card, the authorization key and the reboot.
#include "catalogue/FieldCodec.h"
#include "common/Text.h"
#include "emulator/model/DeviceModel.h"
#include "emulator/model/DeviceResult.h"

namespace zel::emu {
namespace {
// The four bytes 6E 3B D9 47 as a little-endian parameter.
constexpr std::int64_t kServiceAccessCode = 0x47D93B6E;
constexpr std::size_t kSdBlockSize = 128;
constexpr std::int64_t kDrawerOpenMs = 5000;  // until someone pushes it shut
constexpr std::int64_t kMaxSCPassword = 99999999;
constexpr std::int64_t kRebootDelayMs = 300;

bool IsHexKey(const std::string& key) {
  return key.size() == 32 && key.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
}
}  // namespace

std::uint8_t TDeviceModel::ContinuePrint(const TFieldValues& in, TFieldValues&) {
  return OperatorOf(in.Int("Password", -1)) == 0 ? kWrongPassword : kOk;
}

std::uint8_t TDeviceModel::FNCountersSync(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  if (s_.receipt.open) return kReceiptIsOpen;
  return kOk;
}

std::uint8_t TDeviceModel::FNResetState(const TFieldValues& in, TFieldValues&) {
  if (!IsAdmin(in.Int("Password", -1))) return kWrongPassword;
  // Only a debug storage can be reset; this one runs serial firmware.
  if (s_.fn.softType == 1) return kFnWrongState;
  TFiscalStorage fresh;
  fresh.serial = s_.fn.serial;
  fresh.version = s_.fn.version;
  fresh.softType = s_.fn.softType;
  fresh.expiry = s_.fn.expiry;
  s_.fn = fresh;
  return kOk;
}

std::uint8_t TDeviceModel::ServiceCommand(const TFieldValues& in, TFieldValues& out) {
  const std::int64_t parameter = in.Int("Parameter");
  switch (in.Int("SubCode", -1)) {
    case 0x04:  // format the SD card
    case 0x0E:  // Ethernet 100 Mbit on or off
    case 0xED:  // firmware-update mode: the virtual register stays as it is
      return kOk;
    case 0x0F: {  // does the storage support OSU
      if ((parameter & 0xFF) != 2) return kBadParameter;
      out.Set("Payload", Bytes{0});
      return kOk;
    }
    case 0x1A: {  // update the marking-code check keys
      if (parameter != kServiceAccessCode) return kWrongPassword;
      const std::uint8_t updated = s_.okpKeysUpdated ? 254 : 2;
      s_.okpKeysUpdated = true;
      out.Set("Payload", Bytes{updated});
      return kOk;
    }
    case 0xE2:  // set the date of the last fiscal document to the clock's date
      if (parameter != kServiceAccessCode) return kWrongPassword;
      if (!s_.fn.documents.empty()) s_.fn.documents.back().time = NowLocked();
      return kOk;
    case 0xEB: {  // board firmware version
      const std::string v = "BOARD " + s_.identity.firmwareVersion + "." + std::to_string(s_.identity.firmwareBuild);
      out.Set("Payload", Bytes(v.begin(), v.end()));
      return kOk;
    }
  }
  return kNotSupported;
}

std::uint8_t TDeviceModel::ResetSettings(const TFieldValues&, TFieldValues&) {
  if (s_.fn.sessionOpen || s_.receipt.open) return kNotInThisMode;
  // Tables and registers back to the factory's; what is fiscal stays, the
  // registration requisites of the FS table (table 18 on most models) with it.
  const auto fiscal = s_.tables[FsTable()];
  FillDefaults();
  s_.tables[FsTable()] = fiscal;
  s_.service.pointPosition = true;
  return kOk;
}

std::uint8_t TDeviceModel::ResetSummary(const TFieldValues& in, TFieldValues&) {
  if (!IsAdmin(in.Int("Password", -1))) return kWrongPassword;
  if (s_.fn.sessionOpen || s_.receipt.open) return kNotInThisMode;
  s_.cashRegisters.assign(s_.cashRegisters.size(), 0);
  s_.operationRegisters.assign(s_.operationRegisters.size(), 0);
  return kOk;
}

std::uint8_t TDeviceModel::InitEEPROM(const TFieldValues& in, TFieldValues& out) {
  if (!IsAdmin(in.Int("Password", -1))) return kWrongPassword;
  return ResetSettings(in, out);
}

std::uint8_t TDeviceModel::OpenDrawer(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  const std::int64_t drawer = in.Int("DrawerNumber", -1);
  if (drawer < 0 || drawer > 1) return kBadParameter;
  drawerOpenUntilMs_ = hostMs_() + kDrawerOpenMs;
  return kOk;
}

std::uint8_t TDeviceModel::SetPointPosition(const TFieldValues& in, TFieldValues&) {
  if (!IsAdmin(in.Int("Password", -1))) return kWrongPassword;
  if (s_.fn.sessionOpen || s_.receipt.open) return kNotInThisMode;
  const std::int64_t position = in.Int("PointPosition", -1);
  if (position < 0 || position > 1) return kBadParameter;
  s_.service.pointPosition = position == 1;
  return kOk;
}

std::uint8_t TDeviceModel::SetSCPassword(const TFieldValues& in, TFieldValues&) {
  if (in.Int("SCPassword", -1) != s_.service.scPassword) return kWrongPassword;
  const std::int64_t next = in.Int("NewSCPassword", -1);
  if (next < 0 || next > kMaxSCPassword) return kBadParameter;
  s_.service.scPassword = next;
  return kOk;
}

// Block 0 starts the file again; every other block must be the next one; an
// empty block ends the file.
std::uint8_t TDeviceModel::LoadBlockOnSDCard(const TFieldValues& in, TFieldValues& out) {
  if (!IsAdmin(in.Int("Password", -1))) return kWrongPassword;
  const std::int64_t type = in.Int("FileType", -1);
  const std::int64_t number = in.Int("BlockNumber", -1);
  const Bytes data = in.Bin("BlockData");
  if (type < 0 || type > 1 || data.size() > kSdBlockSize) return kBadParameter;
  TSdFile& file = s_.service.sdFiles[static_cast<int>(type)];
  if (number == 0) {
    if (data.empty()) return kBadParameter;
    file = {};
  } else {
    const std::int64_t expected = static_cast<std::int64_t>((file.data.size() + kSdBlockSize - 1) / kSdBlockSize);
    if (file.closed || file.data.empty() || number != expected) return kBadParameter;
    // After a short block only the closing empty one may come.
    if (!data.empty() && file.data.size() % kSdBlockSize != 0) return kBadParameter;
  }
  if (data.empty())
    file.closed = true;
  else
    file.data.insert(file.data.end(), data.begin(), data.end());
  out.Set("BlockNumber", number);
  return kOk;
}

std::uint8_t TDeviceModel::WriteAuthKey(const TFieldValues& in, TFieldValues&) {
  if (!IsAdmin(in.Int("Password", -1))) return kWrongPassword;
  const std::string key = in.Str("AuthKey");
  if (!IsHexKey(key)) return kBadParameter;
  if (!s_.service.authKey.empty()) return kNotInThisMode;
  s_.service.authKey = key;
  return kOk;
}

std::uint8_t TDeviceModel::RewriteAuthKey(const TFieldValues& in, TFieldValues&) {
  if (!IsAdmin(in.Int("Password", -1))) return kWrongPassword;
  const std::string key = in.Str("AuthKey");
  if (!IsHexKey(key)) return kBadParameter;
  if (s_.service.authKey.empty()) return kNotInThisMode;
  s_.service.authKey = key;
  return kOk;
}

std::uint8_t TDeviceModel::ResetAuthKey(const TFieldValues& in, TFieldValues&) {
  if (!IsAdmin(in.Int("Password", -1))) return kWrongPassword;
  s_.service.authKey.clear();
  return kOk;
}

std::uint8_t TDeviceModel::RebootKKT(const TFieldValues& in, TFieldValues&) {
  if (!IsAdmin(in.Int("Password", -1))) return kWrongPassword;
  // The lines drop a moment after the answer has gone out.
  rebootAtMs_ = hostMs_() + kRebootDelayMs;
  return kOk;
}

bool TDeviceModel::TakeRebootRequest() {
  std::lock_guard lock(mutex_);
  if (rebootAtMs_ < 0 || hostMs_() < rebootAtMs_) return false;
  rebootAtMs_ = -1;
  return true;
}

// This file's rows of the operation table.
void TDeviceModel::AddServiceOps(TOpRows& ops) {
  using M = TDeviceModel;
  ops.insert(ops.end(), {
      {"ContinuePrint", &M::ContinuePrint, false},
      {"FNCountersSync", &M::FNCountersSync, false},
      {"FNResetState", &M::FNResetState, false},
      {"ServiceCommand", &M::ServiceCommand, false},
      {"ResetSettings", &M::ResetSettings, false},
      {"ResetSummary", &M::ResetSummary, false},
      {"InitEEPROM", &M::InitEEPROM, false},
      {"OpenDrawer", &M::OpenDrawer, false},
      {"SetPointPosition", &M::SetPointPosition, false},
      {"SetSCPassword", &M::SetSCPassword, false},
      {"LoadBlockOnSDCard", &M::LoadBlockOnSDCard, false},
      {"WriteAuthKey", &M::WriteAuthKey, false},
      {"RewriteAuthKey", &M::RewriteAuthKey, false},
      {"ResetAuthKey", &M::ResetAuthKey, false},
      {"RebootKKT", &M::RebootKKT, false},
  });
}

}  // namespace zel::emu
