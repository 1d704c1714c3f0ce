// Fiscal memory and tax inspector operations of the models without a fiscal
// storage. The tax inspector's commands take his password; on models with
// the lock (CapTaxPasswordLock) a wrong one locks the register in mode 5,
// where it answers only its status and the tax inspector's commands (115 to
// the rest) until one comes with the right password. Other models take the
// administrator's password there as well and never lock.
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "catalogue/Commands.h"
#include "common/Text.h"
#include "emulator/model/DeviceClock.h"
#include "emulator/model/DeviceModel.h"
#include "emulator/model/DeviceResult.h"
#include "emulator/model/variants/Variant.h"

namespace zel::emu {
namespace {

constexpr std::int64_t kFactoryTaxPassword = 0;  // model parameter 36
constexpr std::int64_t kMaxTaxPassword = 99999999;
constexpr std::size_t kRnmDigits = 14, kLongRnmDigits = 20, kInnDigits = 12;

std::string Money(std::int64_t kopecks) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(kopecks / 100),
                static_cast<long long>(kopecks % 100));
  return text;
}

void SetRange(const TFmRange& r, TFieldValues& out) {
  out.SetDate("FirstSessionDate", r.firstDate);
  out.SetDate("LastSessionDate", r.lastDate);
  out.Set("FirstSessionNumber", r.firstShift);
  out.Set("LastSessionNumber", r.lastShift);
}

void SetSums(const TFmSums& sums, TFieldValues& out) {
  for (std::size_t i = 0; i < sums.size(); ++i) out.Set("Summ" + std::to_string(i + 1), sums[i]);
}

}  // namespace

bool TDeviceModel::HasFiscalMemory() const { return VariantDef(s_.identity.variant).FiscalMemory; }

std::uint8_t TDeviceModel::CheckTaxPassword(const TFieldValues& in) {
  auto& fm = s_.service.fm;
  const std::int64_t password = in.Int("Password", -1);
  const bool lockingModel = VariantDef(s_.identity.variant).TaxPasswordLock;
  if (password == FmTaxPassword(fm, kFactoryTaxPassword) || (!lockingModel && IsAdmin(password))) {
    fm.locked = false;
    return kOk;
  }
  if (lockingModel) fm.locked = true;
  return kWrongPassword;
}

bool TDeviceModel::TaxLockRefuses(const char* operation) const {
  return s_.service.fm.locked && !TakesTaxPassword(operation);
}

// A shift closed on a registered model leaves its totals in the fiscal memory.
void TDeviceModel::AfterServiceOperation(const char* operation, TFieldValues&) {
  auto& fm = s_.service.fm;
  if (std::string_view(operation) != "PrintReportWithCleaning" || !HasFiscalMemory() || !FmFiscalized(fm)) return;
  auto total = [&](std::size_t kind) {
    std::int64_t sum = 0;
    for (auto v : s_.fn.totals[kind]) sum += v;
    return sum;
  };
  const TFmSums now{total(0), total(2), total(1), total(3)};
  TFmRecord r;
  r.kind = TFmRecord::kShiftTotal;
  r.number = s_.fn.sessionNumber;
  r.time = NowLocked();
  for (std::size_t i = 0; i < now.size(); ++i) r.sums[i] = now[i] - fm.lastTotals[i];
  fm.lastTotals = now;
  if (fm.records.size() < TFiscalMemory::kRecordsMax) fm.records.push_back(r);
}

void TDeviceModel::VariantStatus(TFieldValues& out) const {
  const TVariantDef& v = VariantDef(s_.identity.variant);
  if (v.FiscalMemory) {
    const auto& fm = s_.service.fm;
    out.Set("FreeRecordInFM", static_cast<std::int64_t>(TFiscalMemory::kRecordsMax - fm.records.size()));
    out.Set("RegistrationNumber", FmRegistrations(fm));
    out.Set("FreeRegistration", FmRegistrationsLeft(fm));
  }
  if (v.SKNO) out.Set("SKNOStatus", TaxUnitStatus(s_.service.taxUnit, s_.fn.sessionOpen));
}

std::uint8_t TDeviceModel::RegisterFm(const TFieldValues& in, TFieldValues& out, std::size_t rnmDigits) {
  if (!HasFiscalMemory()) return kNotSupported;
  if (const auto rc = CheckTaxPassword(in); rc != kOk) return rc;
  auto& fm = s_.service.fm;
  if (!fm.initialized || s_.fn.sessionOpen || s_.receipt.open || FmRegistrationsLeft(fm) <= 0 ||
      fm.records.size() + 2 > TFiscalMemory::kRecordsMax)
    return kNotInThisMode;
  const std::int64_t password = in.Int("NewPasswordTI", -1);
  const std::string rnm = Trim(in.Str("RNM")), inn = Trim(in.Str("INN"));
  if (password < 0 || password > kMaxTaxPassword || rnm.empty() || rnm.size() > rnmDigits || !IsDigits(rnm) ||
      inn.empty() || inn.size() > kInnDigits || !IsDigits(inn))
    return kBadParameter;
  TFmRecord r;
  r.kind = TFmRecord::kRegistration;
  r.number = FmRegistrations(fm) + 1;
  r.time = NowLocked();
  r.taxPassword = password;
  r.rnm = rnm;
  r.inn = inn;
  r.lastShift = std::max(FmLastShift(fm), s_.fn.sessionNumber);
  fm.records.push_back(r);
  if (VariantDef(s_.identity.variant).Variant == EVariant::PreFn) {
    TFmRecord a;
    a.kind = TFmRecord::kEklzActivation;
    a.number = r.number;
    a.time = r.time;
    a.lastShift = r.lastShift;
    a.eklzNumber = s_.service.taxUnit.eklzNumber + r.number - 1;
    fm.records.push_back(a);
  }
  // Receipts and shifts work from now on, as in a registered register.
  s_.fn.phase = kFnFiscal;
  SetCell(cell::kInn, inn);
  SetCell(cell::kRnm, rnm.substr(0, std::min<std::size_t>(rnm.size(), 16)));
  PrintDocumentHeader("ФИСКАЛИЗАЦИЯ");
  PrintLine("РЕГИСТРАЦИЯ " + std::to_string(r.number) + " ОСТАЛОСЬ " + std::to_string(FmRegistrationsLeft(fm)));
  PrintLine("РНМ " + rnm);
  PrintLine("ИНН " + inn);
  tape_.Feed(3);
  out.Set("RegistrationNumber", r.number);
  out.Set("FreeRegistration", FmRegistrationsLeft(fm));
  out.Set("SessionNumber", r.lastShift);
  out.SetDate("Date", r.time);
  return kOk;
}

std::uint8_t TDeviceModel::Fiscalization(const TFieldValues& in, TFieldValues& out) {
  return RegisterFm(in, out, kRnmDigits);
}

std::uint8_t TDeviceModel::FiscalizationWithLongRNM(const TFieldValues& in, TFieldValues& out) {
  if (!VariantDef(s_.identity.variant).SKNO) return kNotSupported;
  const std::uint8_t rc = RegisterFm(in, out, kLongRnmDigits);
  if (rc == kOk) s_.service.longRnm = Trim(in.Str("RNM"));
  return rc;
}

std::uint8_t TDeviceModel::GetFiscalizationParameters(const TFieldValues& in, TFieldValues& out) {
  if (!HasFiscalMemory()) return kNotSupported;
  if (const auto rc = CheckTaxPassword(in); rc != kOk) return rc;
  const TFmRecord* r = FmRegistration(s_.service.fm, static_cast<int>(in.Int("RegistrationNumber", -1)));
  if (!r) return kBadParameter;
  out.Set("NewPasswordTI", r->taxPassword);
  out.Set("RNM", r->rnm);
  out.Set("INN", r->inn);
  out.Set("SessionNumber", r->lastShift);
  out.SetDate("Date", r->time);
  out.Set("KSAInfo", s_.identity.description);
  return kOk;
}

std::uint8_t TDeviceModel::GetRangeDatesAndSessions(const TFieldValues& in, TFieldValues& out) {
  if (!HasFiscalMemory()) return kNotSupported;
  if (const auto rc = CheckTaxPassword(in); rc != kOk) return rc;
  const TFmRange range = FmAllShifts(s_.service.fm);
  if (range.Empty()) return kFnNoData;
  SetRange(range, out);
  return kOk;
}

void TDeviceModel::PrintFmRange(const char* title, const TFmRange& range, bool full) {
  PrintDocumentHeader(title);
  PrintLine(full ? "ПОЛНЫЙ" : "СОКРАЩЕННЫЙ");
  for (const auto& s : range.shifts) {
    PrintLine("СМЕНА " + std::to_string(s.number) + " " + DateText(s.time) + " ПРОДАЖИ " + Money(s.sums[0]));
    if (!full) continue;
    PrintLine("  ПОКУПКИ " + Money(s.sums[1]));
    PrintLine("  ВОЗВРАТЫ ПРОДАЖ " + Money(s.sums[2]));
    PrintLine("  ВОЗВРАТЫ ПОКУПОК " + Money(s.sums[3]));
  }
  PrintLine("ИТОГО ПРОДАЖ " + Money(range.sums[0]));
  tape_.Feed(3);
  if (s_.identity.cutter) tape_.Cut();
}

std::uint8_t TDeviceModel::RequestedShifts(const TFieldValues& in, bool byDate, TFmRange& range) {
  if (!HasFiscalMemory()) return kNotSupported;
  if (const auto rc = CheckTaxPassword(in); rc != kOk) return rc;
  if (byDate) {
    const auto first = ParseDate(in.Str("FirstSessionDate")), last = ParseDate(in.Str("LastSessionDate"));
    if (!first || !last || *first > *last) return kBadParameter;
    range = FmShiftsByDate(s_.service.fm, *first, *last);
  } else {
    const std::int64_t first = in.Int("FirstSessionNumber", -1), last = in.Int("LastSessionNumber", -1);
    if (first < 0 || first > last) return kBadParameter;
    range = FmShiftsByNumber(s_.service.fm, static_cast<int>(first), static_cast<int>(last));
  }
  return range.Empty() ? kBadParameter : kOk;
}

std::uint8_t TDeviceModel::FiscalReportForDatesRange(const TFieldValues& in, TFieldValues& out) {
  TFmRange range;
  if (const auto rc = RequestedShifts(in, true, range); rc != kOk) return rc;
  PrintFmRange("ФИСКАЛЬНЫЙ ОТЧЕТ ПО ДАТАМ", range, in.Int("ReportType") != 0);
  SetRange(range, out);
  return kOk;
}

std::uint8_t TDeviceModel::FiscalReportForSessionRange(const TFieldValues& in, TFieldValues& out) {
  TFmRange range;
  if (const auto rc = RequestedShifts(in, false, range); rc != kOk) return rc;
  PrintFmRange("ФИСКАЛЬНЫЙ ОТЧЕТ ПО СМЕНАМ", range, in.Int("ReportType") != 0);
  SetRange(range, out);
  return kOk;
}

std::uint8_t TDeviceModel::GetShortReportInDatesRange(const TFieldValues& in, TFieldValues& out) {
  TFmRange range;
  if (const auto rc = RequestedShifts(in, true, range); rc != kOk) return rc;
  SetRange(range, out);
  SetSums(range.sums, out);
  return kOk;
}

std::uint8_t TDeviceModel::GetShortReportInSessionRange(const TFieldValues& in, TFieldValues& out) {
  TFmRange range;
  if (const auto rc = RequestedShifts(in, false, range); rc != kOk) return rc;
  SetRange(range, out);
  SetSums(range.sums, out);
  return kOk;
}

std::uint8_t TDeviceModel::InterruptFullReport(const TFieldValues& in, TFieldValues&) {
  if (!HasFiscalMemory()) return kNotSupported;
  return OperatorOf(in.Int("Password", -1)) == 0 ? kWrongPassword : kOk;
}

std::uint8_t TDeviceModel::PrintOperationalTaxReport(const TFieldValues& in, TFieldValues&) {
  if (!HasFiscalMemory()) return kNotSupported;
  if (const auto rc = CheckTaxPassword(in); rc != kOk) return rc;
  PrintDocumentHeader("ОПЕРАТИВНЫЙ ОТЧЕТ НИ");
  PrintLine("СМЕНА " + std::to_string(s_.fn.sessionNumber) + (s_.fn.sessionOpen ? " ОТКРЫТА" : " ЗАКРЫТА"));
  PrintLine("ЧЕКОВ ЗА СМЕНУ " + std::to_string(s_.fn.receiptNumber));
  tape_.Feed(3);
  return kOk;
}

std::uint8_t TDeviceModel::InitFM(const TFieldValues& in, TFieldValues&) {
  if (!HasFiscalMemory()) return kNotSupported;
  if (!IsAdmin(in.Int("Password", -1))) return kWrongPassword;
  if (!s_.service.fm.records.empty()) return kNotInThisMode;
  s_.service.fm.initialized = true;
  return kOk;
}

std::uint8_t TDeviceModel::GetFMRecordsSum(const TFieldValues& in, TFieldValues& out) {
  if (!HasFiscalMemory()) return kNotSupported;
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  const std::int64_t type = in.Int("TypeOfSumOfEntriesFM", -1);
  if (type < 0 || type > 1) return kBadParameter;
  SetSums(FmSums(s_.service.fm, type == 1), out);
  return kOk;
}

std::uint8_t TDeviceModel::GetLastFMRecordDate(const TFieldValues& in, TFieldValues& out) {
  if (!HasFiscalMemory()) return kNotSupported;
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  const auto& records = s_.service.fm.records;
  if (records.empty()) return kFnNoData;
  const TFmRecord& last = records.back();
  out.Set("TypeOfLastEntryFM", last.kind == TFmRecord::kShiftTotal ? 1 : 0);
  out.Set("TypeOfLastEntryFMEx", last.kind);
  out.SetDate("Date", last.time);
  return kOk;
}

std::uint8_t TDeviceModel::CheckFM(const TFieldValues& in, TFieldValues& out) {
  if (!HasFiscalMemory()) return kNotSupported;
  if (!IsAdmin(in.Int("Password", -1))) return kWrongPassword;
  const auto count = FmCheckCount(s_.service.fm, static_cast<int>(in.Int("CheckingType", -1)));
  if (!count) return kBadParameter;
  out.Set("RecordCount", *count);
  return kOk;
}

// This file's rows of the operation table.
void TDeviceModel::AddFiscalMemoryOps(TOpRows& ops) {
  using M = TDeviceModel;
  ops.insert(ops.end(), {
      {"InitFM", &M::InitFM, false},
      {"GetFMRecordsSum", &M::GetFMRecordsSum, false},
      {"GetLastFMRecordDate", &M::GetLastFMRecordDate, false},
      {"GetRangeDatesAndSessions", &M::GetRangeDatesAndSessions, false},
      {"Fiscalization", &M::Fiscalization, false},
      {"FiscalizationWithLongRNM", &M::FiscalizationWithLongRNM, false},
      {"FiscalReportForDatesRange", &M::FiscalReportForDatesRange, false},
      {"FiscalReportForSessionRange", &M::FiscalReportForSessionRange, false},
      {"InterruptFullReport", &M::InterruptFullReport, false},
      {"GetFiscalizationParameters", &M::GetFiscalizationParameters, false},
      {"CheckFM", &M::CheckFM, false},
      {"GetShortReportInDatesRange", &M::GetShortReportInDatesRange, false},
      {"GetShortReportInSessionRange", &M::GetShortReportInSessionRange, false},
      {"PrintOperationalTaxReport", &M::PrintOperationalTaxReport, false},
  });
}

}  // namespace zel::emu
