// Service functions: the serial number, the clock, resets, factory
// programming, the SD card, the authorization key, the reboot and the FE
// service commands.
#include "catalogue/FieldCodec.h"
#include "common/Text.h"
#include "emulator/model/DeviceClock.h"
#include "emulator/model/DeviceResult.h"
#include "emulator/model/OpContext.h"
#include "emulator/model/OpTable.h"

namespace zel::emu {
namespace {

using enum EPassword;

// The four bytes 6E 3B D9 47 as a little-endian parameter.
constexpr std::int64_t kServiceAccessCode = 0x47D93B6E;
constexpr std::size_t kSdBlockSize = 128;
constexpr std::int64_t kMaxSCPassword = 99999999;
constexpr std::int64_t kRebootDelayMs = 300;

bool IsHexKey(const std::string& key) {
  return key.size() == 32 && key.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
}

std::uint8_t SetSerialNumber(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  const std::string serial = in.Str("SerialNumber");
  if (!c.state.identity.serial.empty()) return kNotInThisMode;  // written once
  if (!IsDigits(serial) || serial.size() > 20) return kBadParameter;
  c.state.identity.serial = serial;
  c.SetCell(cell::kSerial, serial);
  return kOk;
}

std::uint8_t SetDate(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  auto day = ParseDate(in.Str("Date"));
  if (!day) return kBadParameter;
  if (c.state.receipt.open) return kReceiptIsOpen;
  // The date must not go back past the last fiscal document.
  const auto& documents = c.state.fn.documents;
  if (!documents.empty() && *day < DayOf(documents.back().time)) return kFnBadDateTime;
  c.service.pendingDate = *day;  // waits in mode 6 for ConfirmDate
  return kOk;
}

std::uint8_t ConfirmDate(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  auto day = ParseDate(in.Str("Date"));
  if (!day) return kBadParameter;
  if (c.service.pendingDate < 0) return kNotInThisMode;
  if (*day != c.service.pendingDate) return kBadParameter;
  const std::int64_t now = c.Now();
  c.state.clockOffset += (*day + (now - DayOf(now))) - now;
  c.service.pendingDate = -1;
  return kOk;
}

std::uint8_t SetTime(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  auto t = ParseTime(in.Str("Time"));
  if (!t) return kBadParameter;
  const std::int64_t now = c.Now();
  c.state.clockOffset += (DayOf(now) + *t) - now;
  return kOk;
}

std::uint8_t ResetSettings(TOpContext& c, const TFieldValues&, TFieldValues&) {
  if (c.state.fn.sessionOpen || c.state.receipt.open) return kNotInThisMode;
  // Tables and registers back to the factory's; what is fiscal stays, the
  // registration requisites of the FS table (table 18 on most models) with it.
  const auto fiscal = c.state.tables[c.FsTable()];
  c.FillDefaults();
  c.state.tables[c.FsTable()] = fiscal;
  c.state.service.pointPosition = true;
  return kOk;
}

std::uint8_t ResetSummary(TOpContext& c, const TFieldValues&, TFieldValues&) {
  if (c.state.fn.sessionOpen || c.state.receipt.open) return kNotInThisMode;
  c.state.cashRegisters.assign(c.state.cashRegisters.size(), 0);
  c.state.operationRegisters.assign(c.state.operationRegisters.size(), 0);
  return kOk;
}

std::uint8_t SetPointPosition(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  if (c.state.fn.sessionOpen || c.state.receipt.open) return kNotInThisMode;
  const std::int64_t position = in.Int("PointPosition", -1);
  if (position < 0 || position > 1) return kBadParameter;
  c.state.service.pointPosition = position == 1;
  return kOk;
}

std::uint8_t SetSCPassword(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  if (in.Int("SCPassword", -1) != c.state.service.scPassword) return kWrongPassword;
  const std::int64_t next = in.Int("NewSCPassword", -1);
  if (next < 0 || next > kMaxSCPassword) return kBadParameter;
  c.state.service.scPassword = next;
  return kOk;
}

// Block 0 starts the file again; every other block must be the next one; an
// empty block ends the file.
std::uint8_t LoadBlockOnSDCard(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  const std::int64_t type = in.Int("FileType", -1);
  const std::int64_t number = in.Int("BlockNumber", -1);
  const Bytes data = in.Bin("BlockData");
  if (type < 0 || type > 1 || data.size() > kSdBlockSize) return kBadParameter;
  TSdFile& file = c.state.service.sdFiles[static_cast<int>(type)];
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

std::uint8_t WriteAuthKey(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  const std::string key = in.Str("AuthKey");
  if (!IsHexKey(key)) return kBadParameter;
  if (!c.state.service.authKey.empty()) return kNotInThisMode;
  c.state.service.authKey = key;
  return kOk;
}

std::uint8_t RewriteAuthKey(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  const std::string key = in.Str("AuthKey");
  if (!IsHexKey(key)) return kBadParameter;
  if (c.state.service.authKey.empty()) return kNotInThisMode;
  c.state.service.authKey = key;
  return kOk;
}

std::uint8_t ResetAuthKey(TOpContext& c, const TFieldValues&, TFieldValues&) {
  c.state.service.authKey.clear();
  return kOk;
}

std::uint8_t RebootKKT(TOpContext& c, const TFieldValues&, TFieldValues&) {
  // The lines drop a moment after the answer has gone out.
  c.service.rebootAtMs = c.HostMs() + kRebootDelayMs;
  return kOk;
}

// FE service commands: SubCode and the 4-byte Parameter in, Payload out.
std::uint8_t ServiceCommand(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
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
      const std::uint8_t updated = c.state.okpKeysUpdated ? 254 : 2;
      c.state.okpKeysUpdated = true;
      out.Set("Payload", Bytes{updated});
      return kOk;
    }
    case 0xE2:  // set the date of the last fiscal document to the clock's date
      if (parameter != kServiceAccessCode) return kWrongPassword;
      if (!c.state.fn.documents.empty()) c.state.fn.documents.back().time = c.Now();
      return kOk;
    case 0xEB: {  // board firmware version
      const auto& id = c.state.identity;
      const std::string v = "BOARD " + id.firmwareVersion + "." + std::to_string(id.firmwareBuild);
      out.Set("Payload", Bytes(v.begin(), v.end()));
      return kOk;
    }
  }
  return kNotSupported;
}

}  // namespace

void AddServiceOps(TOpRows& ops) {
  ops.insert(ops.end(), {
      {"SetSerialNumber", SetSerialNumber, Admin},
      {"SetDate", SetDate},
      {"ConfirmDate", ConfirmDate},
      {"SetTime", SetTime},
      {"ResetSettings", ResetSettings},
      {"ResetSummary", ResetSummary, Admin},
      {"InitEEPROM", ResetSettings, Admin},
      {"SetPointPosition", SetPointPosition, Admin},
      {"SetSCPassword", SetSCPassword},
      {"LoadBlockOnSDCard", LoadBlockOnSDCard, Admin},
      {"WriteAuthKey", WriteAuthKey, Admin},
      {"RewriteAuthKey", RewriteAuthKey, Admin},
      {"ResetAuthKey", ResetAuthKey, Admin},
      {"RebootKKT", RebootKKT, Admin},
      {"ServiceCommand", ServiceCommand},
  });
}

}  // namespace zel::emu
