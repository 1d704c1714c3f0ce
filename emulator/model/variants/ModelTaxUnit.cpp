// The EKLZ (or, on Belarus models, the SKNO) code reports and activation
// parameters; the Belarus long serial number and RNM; the Tajikistan RNM.
#include "common/Text.h"
#include "emulator/model/DeviceModel.h"
#include "emulator/model/DeviceResult.h"
#include "emulator/model/variants/Variant.h"

namespace zel::emu {
namespace {
// Maximum digit count for the long serial number and the Tajikistan RNM.
constexpr std::size_t kLongDigits = 20;
}  // namespace

// The code reports need fiscal memory, and they accept any password that maps to an operator.
std::uint8_t TDeviceModel::GetEKLZCode1Report(const TFieldValues& in, TFieldValues& out) {
  if (!HasFiscalMemory()) return kNotSupported;
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  out.Set("SKNOError", s_.service.taxUnit.error);
  out.Set("SKNOStatus", TaxUnitStatus(s_.service.taxUnit, s_.fn.sessionOpen));
  return kOk;
}

std::uint8_t TDeviceModel::GetEKLZCode2Report(const TFieldValues& in, TFieldValues& out) {
  if (!HasFiscalMemory()) return kNotSupported;
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  const std::int64_t now = NowLocked();
  out.SetDate("Date", now);
  out.SetTime("Time", now);
  out.Set("SKNOStatus", TaxUnitStatus(s_.service.taxUnit, s_.fn.sessionOpen));
  return kOk;
}

std::uint8_t TDeviceModel::GetEKLZCode3Report(const TFieldValues& in, TFieldValues& out) {
  if (!HasFiscalMemory()) return kNotSupported;
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  out.Set("SKNOStatus", TaxUnitStatus(s_.service.taxUnit, s_.fn.sessionOpen));
  // The identifier is derived from the identity's serial number.
  out.Set("SKNOIdentifier", TaxUnitIdentifier(s_.identity.serial));
  return kOk;
}

std::uint8_t TDeviceModel::ReadEKLZActivizationParams(const TFieldValues& in, TFieldValues& out) {
  // Only the PreFn variant answers this. The tax password is checked next, and its failure code is
  // returned unchanged.
  if (VariantDef(s_.identity.variant).Variant != EVariant::PreFn) return kNotSupported;
  if (const auto rc = CheckTaxPassword(in); rc != kOk) return rc;
  // A missing RegistrationNumber (-1) matches no activation and gives kBadParameter.
  const TFmRecord* a = FmActivation(s_.service.fm, static_cast<int>(in.Int("RegistrationNumber", -1)));
  if (!a) return kBadParameter;
  out.SetDate("Date", a->time);
  // SessionNumber is the last shift closed before the activation.
  out.Set("SessionNumber", a->lastShift);
  out.Set("EKLZNumber", a->eklzNumber);
  return kOk;
}

std::uint8_t TDeviceModel::GetLongSerialNumberAndLongRNM(const TFieldValues& in, TFieldValues& out) {
  if (!VariantDef(s_.identity.variant).SKNO) return kNotSupported;
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  // Until SetLongSerialNumber stores one, the identity's serial number is reported.
  out.Set("SerialNumber", s_.service.longSerial.empty() ? s_.identity.serial : s_.service.longSerial);
  out.Set("RNM", s_.service.longRnm);
  return kOk;
}

std::uint8_t TDeviceModel::SetLongSerialNumber(const TFieldValues& in, TFieldValues&) {
  if (!VariantDef(s_.identity.variant).SKNO) return kNotSupported;
  if (!IsAdmin(in.Int("Password", -1))) return kWrongPassword;
  const std::string serial = Trim(in.Str("SerialNumber"));
  // The trimmed serial must be 1 to 20 digits. This check runs before the write-once test, so a
  // bad value reports kBadParameter even when a serial is already set.
  if (serial.empty() || serial.size() > kLongDigits || !IsDigits(serial)) return kBadParameter;
  if (!s_.service.longSerial.empty()) return kNotInThisMode;  // written once
  s_.service.longSerial = serial;
  return kOk;
}

// Unlike the long serial, this RNM can be rewritten; it must also be 1 to 20 digits after
// trimming.
std::uint8_t TDeviceModel::WriteRNMTj(const TFieldValues& in, TFieldValues&) {
  if (VariantDef(s_.identity.variant).Variant != EVariant::Tajikistan) return kNotSupported;
  if (!IsAdmin(in.Int("Password", -1))) return kWrongPassword;
  const std::string rnm = Trim(in.Str("RNM"));
  if (rnm.empty() || rnm.size() > kLongDigits || !IsDigits(rnm)) return kBadParameter;
  s_.service.rnmTj = rnm;
  return kOk;
}

std::uint8_t TDeviceModel::ReadRNMTj(const TFieldValues& in, TFieldValues& out) {
  if (VariantDef(s_.identity.variant).Variant != EVariant::Tajikistan) return kNotSupported;
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  out.Set("RNM", s_.service.rnmTj);
  return kOk;
}

// This file's rows of the operation table.
void TDeviceModel::AddTaxUnitOps(TOpRows& ops) {
  using M = TDeviceModel;
  // Each handler checks its own variant and password, so the rows carry no password level.
  ops.insert(ops.end(), {
      {"GetEKLZCode1Report", &M::GetEKLZCode1Report, false},
      {"GetEKLZCode2Report", &M::GetEKLZCode2Report, false},
      {"GetEKLZCode3Report", &M::GetEKLZCode3Report, false},
      {"ReadEKLZActivizationParams", &M::ReadEKLZActivizationParams, false},
      {"GetLongSerialNumberAndLongRNM", &M::GetLongSerialNumberAndLongRNM, false},
      {"SetLongSerialNumber", &M::SetLongSerialNumber, false},
      {"WriteRNMTj", &M::WriteRNMTj, false},
      {"ReadRNMTj", &M::ReadRNMTj, false},
  });
}

}  // namespace zel::emu
