// Older models and tax units. Fiscal memory and the tax inspector's
// operations of the models without a fiscal storage: the tax inspector's
// commands take his password (VariantModel.h has its lock); the EKLZ (or, on
// Belarus models, the SKNO) code reports and activation parameters; the
// Belarus long serial number and RNM; the Tajikistan RNM.
#include <algorithm>
#include <cstdio>

#include "common/Text.h"
#include "emulator/model/DeviceClock.h"
#include "emulator/model/DeviceResult.h"
#include "emulator/model/OpContext.h"
#include "emulator/model/OpTable.h"
#include "emulator/model/variants/Variant.h"
#include "emulator/model/variants/VariantModel.h"

namespace zel::emu {
namespace {

// Tax inspector passwords are at most eight digits.
constexpr std::int64_t kMaxTaxPassword = 99999999;
// Digit limits: 14 for an ordinary RNM, 20 for the long RNM of FiscalizationWithLongRNM, 12 for
// the INN.
constexpr std::size_t kRnmDigits = 14, kLongRnmDigits = 20, kInnDigits = 12;
constexpr std::size_t kLongDigits = 20;

// Splits kopecks into whole units and hundredths, e.g. 12345 prints as 123.45 and 7 as 0.07.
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

// Index 0 to 3 goes to Summ1 to Summ4.
void SetSums(const TFmSums& sums, TFieldValues& out) {
  for (std::size_t i = 0; i < sums.size(); ++i) out.Set("Summ" + std::to_string(i + 1), sums[i]);
}

// Shared by both fiscalization commands, the RNM length limit being the only difference. The
// password check runs before the mode checks, so a wrong password on a locking model sets the lock
// even when registration would be refused anyway.
std::uint8_t RegisterFm(TOpContext& c, const TFieldValues& in, TFieldValues& out, std::size_t rnmDigits) {
  if (!HasFiscalMemory(c)) return kNotSupported;
  if (const auto rc = CheckTaxPassword(c, in); rc != kOk) return rc;
  auto& fm = c.state.service.fm;
  // Two free records are required on every model, leaving room for the pre-fn activation record
  // too; the memory must be initialized, with no shift or receipt open and a registration left.
  if (!fm.initialized || c.state.fn.sessionOpen || c.state.receipt.open || FmRegistrationsLeft(fm) <= 0 ||
      fm.records.size() + 2 > TFiscalMemory::kRecordsMax)
    return kNotInThisMode;
  const std::int64_t password = in.Int("NewPasswordTI", -1);
  const std::string rnm = Trim(in.Str("RNM")), inn = Trim(in.Str("INN"));
  // After trimming, the new password must be 0 to 99999999, and RNM and INN non-empty, all digits
  // and within their limits.
  if (password < 0 || password > kMaxTaxPassword || rnm.empty() || rnm.size() > rnmDigits || !IsDigits(rnm) ||
      inn.empty() || inn.size() > kInnDigits || !IsDigits(inn))
    return kBadParameter;
  TFmRecord r;
  r.kind = TFmRecord::kRegistration;
  // Registrations are numbered from 1, one past those already in the memory.
  r.number = FmRegistrations(fm) + 1;
  r.time = c.Now();
  r.taxPassword = password;
  r.rnm = rnm;
  r.inn = inn;
  // The larger of the memory's last shift and the current session number, so the recorded shift
  // never falls below the current session.
  r.lastShift = std::max(FmLastShift(fm), c.state.fn.sessionNumber);
  fm.records.push_back(r);
  // Only pre-fn gets an EKLZ activation record with the same number, time and shift.
  if (VariantDef(c.state.identity.variant).Variant == EVariant::PreFn) {
    TFmRecord a;
    a.kind = TFmRecord::kEklzActivation;
    a.number = r.number;
    a.time = r.time;
    a.lastShift = r.lastShift;
    // Each registration takes the next EKLZ number: with the default 4400123456, registration 1
    // gets 4400123456 and registration 2 gets 4400123457.
    a.eklzNumber = c.state.service.taxUnit.eklzNumber + r.number - 1;
    fm.records.push_back(a);
  }
  // Receipts and shifts work from now on, as in a registered register.
  c.state.fn.phase = kFnFiscal;
  c.SetCell(cell::kInn, inn);
  // The RNM cell takes at most 16 characters, which a long RNM of up to 20 digits can exceed.
  c.SetCell(cell::kRnm, rnm.substr(0, std::min<std::size_t>(rnm.size(), 16)));
  c.PrintDocumentHeader("ФИСКАЛИЗАЦИЯ");
  c.PrintLine("РЕГИСТРАЦИЯ " + std::to_string(r.number) + " ОСТАЛОСЬ " + std::to_string(FmRegistrationsLeft(fm)));
  c.PrintLine("РНМ " + rnm);
  c.PrintLine("ИНН " + inn);
  c.tape.Feed(3);
  // The answer's SessionNumber is the shift recorded in the registration.
  out.Set("RegistrationNumber", r.number);
  out.Set("FreeRegistration", FmRegistrationsLeft(fm));
  out.Set("SessionNumber", r.lastShift);
  out.SetDate("Date", r.time);
  return kOk;
}

std::uint8_t Fiscalization(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  return RegisterFm(c, in, out, kRnmDigits);
}

// Only on SKNO models; the long RNM is kept only after the registration succeeded, trimmed again
// from the same input.
std::uint8_t FiscalizationWithLongRNM(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  if (!VariantDef(c.state.identity.variant).SKNO) return kNotSupported;
  const std::uint8_t rc = RegisterFm(c, in, out, kLongRnmDigits);
  if (rc == kOk) c.state.service.longRnm = Trim(in.Str("RNM"));
  return rc;
}

std::uint8_t GetFiscalizationParameters(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  if (!HasFiscalMemory(c)) return kNotSupported;
  if (const auto rc = CheckTaxPassword(c, in); rc != kOk) return rc;
  // A missing RegistrationNumber reads as -1; when FmRegistration finds no record for it the
  // answer is kBadParameter.
  const TFmRecord* r = FmRegistration(c.state.service.fm, static_cast<int>(in.Int("RegistrationNumber", -1)));
  if (!r) return kBadParameter;
  out.Set("NewPasswordTI", r->taxPassword);
  out.Set("RNM", r->rnm);
  out.Set("INN", r->inn);
  out.Set("SessionNumber", r->lastShift);
  out.SetDate("Date", r->time);
  out.Set("KSAInfo", c.state.identity.description);
  return kOk;
}

std::uint8_t GetRangeDatesAndSessions(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  if (!HasFiscalMemory(c)) return kNotSupported;
  if (const auto rc = CheckTaxPassword(c, in); rc != kOk) return rc;
  const TFmRange range = FmAllShifts(c.state.service.fm);
  // No shifts in the memory at all gives kFnNoData, unlike the range commands below, which answer
  // kBadParameter for an empty range.
  if (range.Empty()) return kFnNoData;
  SetRange(range, out);
  return kOk;
}

// The short form prints one line per shift with sales only; the full form adds purchases and both
// kinds of returns. The closing total is sales only.
void PrintFmRange(TOpContext& c, const char* title, const TFmRange& range, bool full) {
  c.PrintDocumentHeader(title);
  c.PrintLine(full ? "ПОЛНЫЙ" : "СОКРАЩЕННЫЙ");
  for (const auto& s : range.shifts) {
    c.PrintLine("СМЕНА " + std::to_string(s.number) + " " + DateText(s.time) + " ПРОДАЖИ " + Money(s.sums[0]));
    if (!full) continue;
    c.PrintLine("  ПОКУПКИ " + Money(s.sums[1]));
    c.PrintLine("  ВОЗВРАТЫ ПРОДАЖ " + Money(s.sums[2]));
    c.PrintLine("  ВОЗВРАТЫ ПОКУПОК " + Money(s.sums[3]));
  }
  c.PrintLine("ИТОГО ПРОДАЖ " + Money(range.sums[0]));
  c.EndDocument();
}

// Shared by the four range commands: checks variant and tax password, then reads either dates or
// shift numbers, each pair needing first not after last; unparsable dates, a missing or negative
// first number, or a range with no shifts give kBadParameter.
std::uint8_t RequestedShifts(TOpContext& c, const TFieldValues& in, bool byDate, TFmRange& range) {
  if (!HasFiscalMemory(c)) return kNotSupported;
  if (const auto rc = CheckTaxPassword(c, in); rc != kOk) return rc;
  if (byDate) {
    const auto first = ParseDate(in.Str("FirstSessionDate")), last = ParseDate(in.Str("LastSessionDate"));
    if (!first || !last || *first > *last) return kBadParameter;
    range = FmShiftsByDate(c.state.service.fm, *first, *last);
  } else {
    const std::int64_t first = in.Int("FirstSessionNumber", -1), last = in.Int("LastSessionNumber", -1);
    // A missing last number reads as -1 and so fails first > last.
    if (first < 0 || first > last) return kBadParameter;
    range = FmShiftsByNumber(c.state.service.fm, static_cast<int>(first), static_cast<int>(last));
  }
  return range.Empty() ? kBadParameter : kOk;
}

std::uint8_t FiscalReportForDatesRange(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  TFmRange range;
  if (const auto rc = RequestedShifts(c, in, true, range); rc != kOk) return rc;
  // A nonzero ReportType prints the full form.
  PrintFmRange(c, "ФИСКАЛЬНЫЙ ОТЧЕТ ПО ДАТАМ", range, in.Int("ReportType") != 0);
  SetRange(range, out);
  return kOk;
}

std::uint8_t FiscalReportForSessionRange(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  TFmRange range;
  if (const auto rc = RequestedShifts(c, in, false, range); rc != kOk) return rc;
  PrintFmRange(c, "ФИСКАЛЬНЫЙ ОТЧЕТ ПО СМЕНАМ", range, in.Int("ReportType") != 0);
  SetRange(range, out);
  return kOk;
}

// Returns the range and its four summed totals without printing.
std::uint8_t GetShortReportInDatesRange(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  TFmRange range;
  if (const auto rc = RequestedShifts(c, in, true, range); rc != kOk) return rc;
  SetRange(range, out);
  SetSums(range.sums, out);
  return kOk;
}

std::uint8_t GetShortReportInSessionRange(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  TFmRange range;
  if (const auto rc = RequestedShifts(c, in, false, range); rc != kOk) return rc;
  SetRange(range, out);
  SetSums(range.sums, out);
  return kOk;
}

// Needs only a known operator password, OperatorOf giving 0 for none; no state changes.
std::uint8_t InterruptFullReport(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  if (!HasFiscalMemory(c)) return kNotSupported;
  return c.OperatorOf(in.Int("Password", -1)) == 0 ? kWrongPassword : kOk;
}

std::uint8_t PrintOperationalTaxReport(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  if (!HasFiscalMemory(c)) return kNotSupported;
  if (const auto rc = CheckTaxPassword(c, in); rc != kOk) return rc;
  c.PrintDocumentHeader("ОПЕРАТИВНЫЙ ОТЧЕТ НИ");
  // Prints the current session's number and whether it is open, and the receipt counter, then
  // feeds three lines.
  c.PrintLine("СМЕНА " + std::to_string(c.state.fn.sessionNumber) + (c.state.fn.sessionOpen ? " ОТКРЫТА" : " ЗАКРЫТА"));
  c.PrintLine("ЧЕКОВ ЗА СМЕНУ " + std::to_string(c.state.fn.receiptNumber));
  c.tape.Feed(3);
  return kOk;
}

// Marks the memory initialized for an admin password, and only while it holds no records;
// registrations and shift totals written later are what fill it.
std::uint8_t InitFM(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  if (!HasFiscalMemory(c)) return kNotSupported;
  if (!c.IsAdmin(in.Int("Password", -1))) return kWrongPassword;
  if (!c.state.service.fm.records.empty()) return kNotInThisMode;
  c.state.service.fm.initialized = true;
  return kOk;
}

// TypeOfSumOfEntriesFM must be 0 or 1, and 1 passes true to FmSums.
std::uint8_t GetFMRecordsSum(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  if (!HasFiscalMemory(c)) return kNotSupported;
  if (c.OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  const std::int64_t type = in.Int("TypeOfSumOfEntriesFM", -1);
  if (type < 0 || type > 1) return kBadParameter;
  SetSums(FmSums(c.state.service.fm, type == 1), out);
  return kOk;
}

std::uint8_t GetLastFMRecordDate(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  if (!HasFiscalMemory(c)) return kNotSupported;
  if (c.OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  const auto& records = c.state.service.fm.records;
  if (records.empty()) return kFnNoData;
  const TFmRecord& last = records.back();
  // The short type is 1 for a shift total and 0 for any other kind; the Ex field gives the kind
  // itself.
  out.Set("TypeOfLastEntryFM", last.kind == TFmRecord::kShiftTotal ? 1 : 0);
  out.Set("TypeOfLastEntryFMEx", last.kind);
  out.SetDate("Date", last.time);
  return kOk;
}

std::uint8_t CheckFM(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  if (!HasFiscalMemory(c)) return kNotSupported;
  if (!c.IsAdmin(in.Int("Password", -1))) return kWrongPassword;
  // FmCheckCount yields no count for a CheckingType it does not take, answered as kBadParameter.
  const auto count = FmCheckCount(c.state.service.fm, static_cast<int>(in.Int("CheckingType", -1)));
  if (!count) return kBadParameter;
  out.Set("RecordCount", *count);
  return kOk;
}

// The three code reports run on every fiscal-memory model, not only those with SKNO, and take any
// known operator password.
std::uint8_t GetEKLZCode1Report(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  if (!HasFiscalMemory(c)) return kNotSupported;
  if (c.OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  out.Set("SKNOError", c.state.service.taxUnit.error);
  out.Set("SKNOStatus", TaxUnitStatus(c.state.service.taxUnit, c.state.fn.sessionOpen));
  return kOk;
}

std::uint8_t GetEKLZCode2Report(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  if (!HasFiscalMemory(c)) return kNotSupported;
  if (c.OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  // Date and time come from one reading of the clock.
  const std::int64_t now = c.Now();
  out.SetDate("Date", now);
  out.SetTime("Time", now);
  out.Set("SKNOStatus", TaxUnitStatus(c.state.service.taxUnit, c.state.fn.sessionOpen));
  return kOk;
}

std::uint8_t GetEKLZCode3Report(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  if (!HasFiscalMemory(c)) return kNotSupported;
  if (c.OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  out.Set("SKNOStatus", TaxUnitStatus(c.state.service.taxUnit, c.state.fn.sessionOpen));
  // The identifier uses the register's ordinary serial, not the Belarus long one.
  out.Set("SKNOIdentifier", TaxUnitIdentifier(c.state.identity.serial));
  return kOk;
}

std::uint8_t ReadEKLZActivizationParams(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  // Only pre-fn, the one variant whose registrations add activation records.
  if (VariantDef(c.state.identity.variant).Variant != EVariant::PreFn) return kNotSupported;
  if (const auto rc = CheckTaxPassword(c, in); rc != kOk) return rc;
  const TFmRecord* a = FmActivation(c.state.service.fm, static_cast<int>(in.Int("RegistrationNumber", -1)));
  if (!a) return kBadParameter;
  out.SetDate("Date", a->time);
  out.Set("SessionNumber", a->lastShift);
  out.Set("EKLZNumber", a->eklzNumber);
  return kOk;
}

std::uint8_t GetLongSerialNumberAndLongRNM(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  if (!VariantDef(c.state.identity.variant).SKNO) return kNotSupported;
  if (c.OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  // Until SetLongSerialNumber writes one, the ordinary serial is returned in its place.
  out.Set("SerialNumber", c.state.service.longSerial.empty() ? c.state.identity.serial : c.state.service.longSerial);
  out.Set("RNM", c.state.service.longRnm);
  return kOk;
}

std::uint8_t SetLongSerialNumber(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  if (!VariantDef(c.state.identity.variant).SKNO) return kNotSupported;
  if (!c.IsAdmin(in.Int("Password", -1))) return kWrongPassword;
  const std::string serial = Trim(in.Str("SerialNumber"));
  // Validation runs before the once-only check, so bad input answers kBadParameter even after a
  // serial has been written.
  if (serial.empty() || serial.size() > kLongDigits || !IsDigits(serial)) return kBadParameter;
  if (!c.state.service.longSerial.empty()) return kNotInThisMode;  // written once
  c.state.service.longSerial = serial;
  return kOk;
}

std::uint8_t WriteRNMTj(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  if (VariantDef(c.state.identity.variant).Variant != EVariant::Tajikistan) return kNotSupported;
  if (!c.IsAdmin(in.Int("Password", -1))) return kWrongPassword;
  const std::string rnm = Trim(in.Str("RNM"));
  // Unlike the long serial, the Tajikistan RNM can be written again; each write replaces it.
  if (rnm.empty() || rnm.size() > kLongDigits || !IsDigits(rnm)) return kBadParameter;
  c.state.service.rnmTj = rnm;
  return kOk;
}

std::uint8_t ReadRNMTj(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  if (VariantDef(c.state.identity.variant).Variant != EVariant::Tajikistan) return kNotSupported;
  if (c.OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  out.Set("RNM", c.state.service.rnmTj);
  return kOk;
}

}  // namespace

// Appends the operation rows by name; each operation checks the variant itself, so the same rows
// serve every model and answer kNotSupported where they do not apply.
void AddVariantsOps(TOpRows& ops) {
  ops.insert(ops.end(), {
      {"InitFM", InitFM},
      {"GetFMRecordsSum", GetFMRecordsSum},
      {"GetLastFMRecordDate", GetLastFMRecordDate},
      {"GetRangeDatesAndSessions", GetRangeDatesAndSessions},
      {"Fiscalization", Fiscalization},
      {"FiscalizationWithLongRNM", FiscalizationWithLongRNM},
      {"FiscalReportForDatesRange", FiscalReportForDatesRange},
      {"FiscalReportForSessionRange", FiscalReportForSessionRange},
      {"InterruptFullReport", InterruptFullReport},
      {"GetFiscalizationParameters", GetFiscalizationParameters},
      {"CheckFM", CheckFM},
      {"GetShortReportInDatesRange", GetShortReportInDatesRange},
      {"GetShortReportInSessionRange", GetShortReportInSessionRange},
      {"PrintOperationalTaxReport", PrintOperationalTaxReport},
      {"GetEKLZCode1Report", GetEKLZCode1Report},
      {"GetEKLZCode2Report", GetEKLZCode2Report},
      {"GetEKLZCode3Report", GetEKLZCode3Report},
      {"ReadEKLZActivizationParams", ReadEKLZActivizationParams},
      {"GetLongSerialNumberAndLongRNM", GetLongSerialNumberAndLongRNM},
      {"SetLongSerialNumber", SetLongSerialNumber},
      {"WriteRNMTj", WriteRNMTj},
      {"ReadRNMTj", ReadRNMTj},
  });
}

}  // namespace zel::emu
