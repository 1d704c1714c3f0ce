// The fiscal storage: its state and figures, registration and re-registration,
// shifts, closing the fiscal mode and the settlement-state report.
#include "common/Text.h"
#include "emulator/model/DeviceResult.h"
#include "emulator/model/OpContext.h"
#include "emulator/model/OpTable.h"
#include "emulator/model/Registers.h"
#include "emulator/model/fn/FnModel.h"
#include "emulator/model/fndocuments/RequisiteTable.h"

namespace zel::emu {
namespace {

using enum EPassword;

// Tag numbers of records sent for a registration: the OFD's INN, the extended work modes and the
// extended change reasons.
constexpr int kTagOfdInn = 1017, kTagWorkModeEx = 1290, kTagReasonCodesEx = 1205;
constexpr std::int64_t kFiveYearCapacity = 250000;  // documents the archive holds
constexpr std::int64_t kThirtyDayCapacity = 1000;   // unsent documents before the storage blocks

// True when s has minLen..maxLen characters and all of them are ASCII digits.
bool Digits(const std::string& s, std::size_t minLen, std::size_t maxLen) {
  return s.size() >= minLen && s.size() <= maxLen && s.find_first_not_of("0123456789") == std::string::npos;
}

// FNCurrentDocument code of the registration report of each ReportTypeInt.
int RegistrationDocumentCode(int reportType) { return reportType == 0 ? 1 : reportType == 1 ? 18 : 19; }

// Table of the extended work modes and change reasons (fields 21, 22).
int ExtendedModesTable(const TOpContext& c) { return c.state.identity.cashCore ? table::kCashCore : c.FsTable(); }

// The format version set in the register's tables (a cash-core model reports it
// in its own cell), as tag 1209 numbers it.
int TablesFfd(const TOpContext& c) {
  // Reads row 1 of the FFD cell, the cash-core one or the common one, and passes it through
  // KnownFfd.
  return KnownFfd(static_cast<int>(c.state.identity.cashCore ? c.CellInt(cell::kCashCoreFfd.Table, 1, cell::kCashCoreFfd.Field)
                                                             : c.CellInt(cell::kFfd.Table, 1, cell::kFfd.Field)));
}

// A fresh storage in a register that was registered before: a replacement report may be built.
bool FreshFnAfterRegistration(const TOpContext& c) {
  // Fresh: set-up phase with an empty archive; registered before: the RNM cell is not empty, since
  // ReplaceFn leaves the register's tables alone.
  const auto& fn = c.state.fn;
  return fn.phase == kFnSetUp && fn.documents.empty() && !c.Cell(cell::kRnm).empty();
}

std::int64_t UnsentCount(const TFiscalStorage& fn) {
  std::int64_t unsent = 0;
  // Documents the OFD has not acknowledged.
  for (const auto& d : fn.documents) unsent += d.acknowledged ? 0 : 1;
  return unsent;
}

std::uint8_t FNGetStatus(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  const auto& fn = c.state.fn;
  out.Set("FNLifeState", fn.phase);
  // An open receipt reports document 4 whatever the storage's own open document.
  out.Set("FNCurrentDocument", c.state.receipt.open ? 4 : fn.openDocument);
  out.Set("FNDocumentData", !fn.pendingTags.empty());
  out.Set("FNSessionState", fn.sessionOpen);
  // Warning flags are always answered as 0.
  out.Set("FNWarningFlags", 0);
  out.Set("SerialNumber", fn.serial);
  // Date and time of the newest document, or the present moment while the archive is empty.
  const std::int64_t t = fn.documents.empty() ? c.Now() : fn.documents.back().time;
  out.SetDate("Date", t);
  out.SetTime("Time", t);
  out.Set("DocumentNumber", fn.documents.empty() ? 0 : static_cast<std::int64_t>(fn.documents.back().number));
  return kOk;
}

std::uint8_t FNGetSerial(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  out.Set("SerialNumber", c.state.fn.serial);
  return kOk;
}

std::uint8_t FNGetVersion(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  out.Set("FNSoftVersion", c.state.fn.version);
  out.Set("FNSoftType", c.state.fn.softType);
  return kOk;
}

std::uint8_t FNGetExpirationTime(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  out.SetDate("Date", c.state.fn.expiry);
  out.Set("FreeRegistration", c.state.fn.registrationsLeft);
  // Used registrations are counted from 30: with 28 left this reports 2.
  out.Set("RegistrationNumber", 30 - c.state.fn.registrationsLeft);
  return kOk;
}

std::uint8_t FNGetCurrentSessionParams(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  out.Set("SessionNumber", c.state.fn.sessionNumber);
  out.Set("FNSessionState", c.state.fn.sessionOpen);
  out.Set("ReceiptNumber", c.state.fn.receiptNumber);
  return kOk;
}

std::uint8_t FNGetOSUSupportStatus(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  if (c.fn.osuAnswer != 0) return static_cast<std::uint8_t>(c.fn.osuAnswer);  // older firmware
  out.Set("FNOSUSupportStatus", 0);  // supported, not active
  return kOk;
}

std::uint8_t FNGetDocumentSize(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  // Sizes describe the newest document only; an empty archive has none.
  if (c.state.fn.documents.empty()) return kFnNoData;
  // A fixed header plus the tags the document carries, as the archive stores them (tag, length, value).
  const TFnDocument& d = c.state.fn.documents.back();
  // For example, a 12-digit INN, 16-digit RNM and 10-digit OFD INN give 64 + 38 = 102, and a tag
  // of 5 bytes adds 9 more.
  std::int64_t size = 64 + static_cast<std::int64_t>(d.inn.size() + d.rnm.size() + d.ofdInn.size());
  for (const auto& [tag, value] : d.tags) size += 4 + static_cast<std::int64_t>(value.size());
  out.Set("DocumentSize", size);
  out.Set("NotificationSize", size + 32);  // signed and addressed for the OFD
  return kOk;
}

std::uint8_t FNGetFreeMemoryResource(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  // Both resources count down from their capacity: with 3 documents, 1 of them unsent, this
  // reports 249997 and 999.
  out.Set("FN5YearResource", kFiveYearCapacity - static_cast<std::int64_t>(c.state.fn.documents.size()));
  out.Set("FN30DayResource", kThirtyDayCapacity - UnsentCount(c.state.fn));
  out.Set("FNMarkingFillPercentage", std::int64_t{0});
  return kOk;
}

std::uint8_t FNGetImplementation(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  out.Set("FNImplementation", "ФН-1.2 " + c.state.fn.version);
  return kOk;
}

std::uint8_t FNGetNonClearableSumm(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  // Each SummN is the sum of every total kept for receipt kind N; only kinds 1..4 are answered
  // here, kind 5 only through the Ex command.
  for (int kind = 1; kind <= 4; ++kind) {
    std::int64_t sum = 0;
    for (auto v : c.state.fn.totals[static_cast<std::size_t>(kind - 1)]) sum += v;
    out.Set("Summ" + std::to_string(kind), sum);
  }
  return kOk;
}

std::uint8_t FNGetNonClearableSummEx(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  const std::int64_t kind = in.Int("CheckType", -1);
  // CheckType picks a row of totals; the first 16 of that row are answered one by one.
  if (kind < 1 || kind > 5) return kBadParameter;
  const auto& totals = c.state.fn.totals[static_cast<std::size_t>(kind - 1)];
  for (int i = 1; i <= 16; ++i) out.Set("Summ" + std::to_string(i), totals[static_cast<std::size_t>(i - 1)]);
  return kOk;
}

std::uint8_t FNBeginRegistrationReport(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  auto& fn = c.state.fn;
  // ReportTypeInt: 0 registration, 1 storage replacement, 2 change of registration parameters.
  const std::int64_t type = in.Int("ReportTypeInt", 0);
  if (type < 0 || type > 2) return kBadParameter;
  // Only one document may be begun at a time, and not within a receipt.
  if (fn.openDocument != 0 || c.state.receipt.open) return kFnWrongState;
  // A first registration needs a storage still in set-up.
  if (type == 0 && fn.phase != kFnSetUp) return kFnLifePhase;
  // A storage replacement report goes into the new storage, still fresh.
  if (type == 1 && fn.phase != kFnFiscal && !FreshFnAfterRegistration(c)) return kFnLifePhase;
  if (type == 2 && fn.phase != kFnFiscal) return kFnLifePhase;
  // Registration reports are refused during an open shift.
  if (fn.sessionOpen) return kShiftIsOpen;
  // The begun report shows as FNCurrentDocument 1, 18 or 19 until built or cancelled; its type is
  // kept in fn.reportType.
  fn.openDocument = RegistrationDocumentCode(static_cast<int>(type));
  fn.reportType = static_cast<int>(type);
  fn.pendingTags.clear();
  return kOk;
}

std::uint8_t BuildRegistration(TOpContext& c, const TFieldValues& in, TFieldValues& out, bool rereg) {
  auto& fn = c.state.fn;
  // A storage replacement begun (18) may be finished by either command; in a fresh
  // storage the registration report command carries no reason: it is the replacement.
  const bool replacement = fn.openDocument == RegistrationDocumentCode(1);
  const bool freshReplacement = replacement && FreshFnAfterRegistration(c);
  // Re-registration needs the fiscal phase, except for a replacement in a fresh storage, which
  // like a first registration needs set-up.
  if (fn.phase != (rereg && !freshReplacement ? kFnFiscal : kFnSetUp)) return kFnLifePhase;
  if (fn.sessionOpen) return kShiftIsOpen;
  if (c.state.receipt.open) return kReceiptIsOpen;
  // Traced: with a replacement (18) begun, the re-registration command, or the registration
  // command in a fresh storage, gives 1; otherwise the re-registration command gives 2 and the
  // registration command 0.
  const int reportType = replacement && (rereg || freshReplacement) ? 1 : rereg ? 2 : 0;
  // A begun report must be the one this call builds: a registration command with 19 begun fails
  // here.
  if (fn.openDocument != 0 && fn.openDocument != RegistrationDocumentCode(reportType)) return kFnWrongState;
  // Each built report uses one registration (decremented below); with none left, nothing is built.
  if (fn.registrationsLeft <= 0) return kFnResourceExhausted;
  const std::string inn = in.Str("INN"), rnm = in.Str("KKTRegistrationNumber");
  const std::int64_t tax = in.Int("TaxType", -1), work = in.Int("WorkMode", 0);
  // Extended work modes and change reasons: what the command carries, else the
  // records sent for the report (tags 1290, 1205), else fields 21 and 22 of the
  // register's table for them.
  const int extTable = ExtendedModesTable(c);
  // Reads a sent record's bytes as a little-endian number: bytes 05 01 give 0x0105 = 261. The loop
  // starts at the last byte and shifts each earlier one in below it.
  const auto sentOr = [&fn](int tag, std::int64_t otherwise) {
    const auto it = fn.pendingTags.find(tag);
    if (it == fn.pendingTags.end()) return otherwise;
    std::int64_t v = 0;
    for (std::size_t i = it->second.size(); i > 0; --i) v = (v << 8) | static_cast<unsigned char>(it->second[i - 1]);
    return v;
  };
  const std::int64_t workEx =
      in.Int("WorkModeEx", sentOr(kTagWorkModeEx, c.CellInt(extTable, 1, cell::kWorkModeEx.Field)));
  // Default change reason: 1 when the registration command finishes a replacement, 0 otherwise.
  const std::int64_t reason = in.Int("RegistrationReasonCode", !rereg && reportType == 1 ? 1 : 0);
  const std::int64_t reasonEx =
      in.Int("RegistrationReasonCodeEx", sentOr(kTagReasonCodesEx, c.CellInt(extTable, 1, cell::kReasonCodesEx.Field)));
  // INN has exactly 10 or 12 digits, RNM 1 to 20.
  if (!(Digits(inn, 10, 10) || Digits(inn, 12, 12)) || !Digits(rnm, 1, 20)) return kFnBadParameter;
  if (tax < 1 || tax > 63 || work < 0 || work > 255 || workEx < 0 || workEx > 255) return kFnBadParameter;
  if (reasonEx < 0 || reasonEx > 0xFFFFFFFFLL) return kFnBadParameter;
  // Change reports need a reason of 0..4; a first registration must carry 0.
  if (reportType != 0 ? (reason < 0 || reason > 4) : reason != 0) return kFnBadParameter;

  // AddDocument gives the new document, filled in below before its fiscal sign is taken.
  TFnDocument& doc = c.AddDocument(reportType != 0 ? fndoc::kReregistration : fndoc::kRegistration);
  doc.inn = inn;
  doc.rnm = rnm;
  doc.taxType = static_cast<int>(tax);
  doc.workMode = static_cast<int>(work);
  doc.workModeEx = static_cast<int>(workEx);
  doc.reason = static_cast<int>(reason);
  doc.reasonEx = static_cast<std::uint32_t>(reasonEx);
  doc.tags = fn.pendingTags;
  for (int own : {kTagWorkModeEx, kTagReasonCodesEx}) doc.tags.erase(own);  // the report states them once, as taken
  // the storage records the register's serial number and the format version it works in
  doc.tags[kTagRegisterSerial] = c.state.identity.serial;
  // A format version sent for the report wins; else the tables' one, stored as a single byte.
  if (!doc.tags.count(kTagFfdVersion)) doc.tags[kTagFfdVersion] = std::string(1, static_cast<char>(TablesFfd(c)));
  // The OFD's INN: a sent tag 1017, else the register's cell, which is then written back below.
  doc.ofdInn = fn.pendingTags.count(kTagOfdInn) ? fn.pendingTags[kTagOfdInn] : c.Cell(cell::kOfdInn);
  // The fiscal sign is taken from the storage serial and the finished document, so every field is
  // set first.
  doc.fiscalSign = FiscalSignOf(fn.serial, doc);
  // Only once every check passed does the storage change: fiscal phase, no begun report, sent
  // records spent, one registration fewer.
  fn.phase = kFnFiscal;
  fn.openDocument = 0;
  fn.pendingTags.clear();
  fn.registrationsLeft--;
  // The register's cells follow the report, so later documents and a replacement storage see the
  // new INN and RNM.
  c.SetCell(cell::kInn, inn);
  c.SetCell(cell::kRnm, rnm);
  c.SetCell(cell::kTaxType, std::to_string(tax));
  c.SetCell(cell::kWorkMode, std::to_string(work));
  c.SetCell(cell::kOfdInn, doc.ofdInn);
  // Both the FS table and the extended-modes table get the values; outside a cash-core model these
  // are one table, written twice.
  for (int t : {c.FsTable(), extTable}) {
    c.SetCell(t, 1, cell::kWorkModeEx.Field, std::to_string(workEx));
    c.SetCell(t, 1, cell::kReasonCodesEx.Field, std::to_string(reasonEx));
  }

  c.PrintDocumentHeader(reportType != 0 ? "ОТЧЕТ ОБ ИЗМ. ПАРАМЕТРОВ РЕГИСТРАЦИИ" : "ОТЧЕТ О РЕГИСТРАЦИИ");
  c.PrintLine("ИНН " + inn);
  c.PrintLine("РН ККТ " + rnm);
  c.PrintLine("СНО " + std::to_string(tax) + " РЕЖИМ " + std::to_string(work));
  // Only change reports print a reason.
  if (reportType != 0) c.PrintLine("ПРИЧИНА " + std::to_string(reason));
  c.PrintDocumentFooter(doc);
  DocumentOut(doc, out);
  return kOk;
}

std::uint8_t FNBuildRegistrationReport(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  return BuildRegistration(c, in, out, false);
}

std::uint8_t FNBuildReregistrationReport(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  return BuildRegistration(c, in, out, true);
}

std::uint8_t FNGetFiscalizationResult(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  // Searching from the newest, the first registration or change report answers.
  const auto& documents = c.state.fn.documents;
  for (auto it = documents.rbegin(); it != documents.rend(); ++it)
    if (it->type == fndoc::kRegistration || it->type == fndoc::kReregistration) {
      FiscalizationOut(*it, out);
      return kOk;
    }
  return kFnNoData;
}

std::uint8_t FNGetFiscalizationResultByNumber(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  // Counts registration-type documents from 1 in archive order: 2 is the second one; 0 or less
  // never matches.
  const std::int64_t wanted = in.Int("RegistrationNumber", -1);
  std::int64_t n = 0;
  for (const auto& d : c.state.fn.documents)
    if ((d.type == fndoc::kRegistration || d.type == fndoc::kReregistration) && ++n == wanted) {
      FiscalizationOut(d, out);
      return kOk;
    }
  return kFnNoData;
}

std::uint8_t FNCancelDocument(TOpContext& c, const TFieldValues&, TFieldValues&) {
  // Drops any begun document and its sent records in every state, without a document of its own.
  c.state.fn.openDocument = 0;
  c.state.fn.pendingTags.clear();
  return kOk;
}

std::uint8_t FNBeginCloseFiscalMode(TOpContext& c, const TFieldValues&, TFieldValues&) {
  const auto& fn = c.state.fn;
  if (fn.phase != kFnFiscal) return kFnLifePhase;
  if (fn.sessionOpen) return kShiftIsOpen;
  if (c.state.receipt.open) return kReceiptIsOpen;
  if (fn.openDocument != 0) return kFnWrongState;
  // 16: closing of the fiscal mode begun.
  c.state.fn.openDocument = 16;
  return kOk;
}

std::uint8_t FNCloseFiscalMode(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  auto& fn = c.state.fn;
  if (fn.phase != kFnFiscal) return kFnLifePhase;
  if (fn.sessionOpen) return kShiftIsOpen;
  if (c.state.receipt.open) return kReceiptIsOpen;
  // Built with or without the begin step.
  if (fn.openDocument != 0 && fn.openDocument != 16) return kFnWrongState;
  TFnDocument& doc = c.AddDocument(fndoc::kCloseFiscalMode);
  doc.inn = c.Cell(cell::kInn);
  doc.rnm = c.Cell(cell::kRnm);
  doc.fiscalSign = FiscalSignOf(fn.serial, doc);
  fn.openDocument = 0;
  // Post-fiscal, so the operations here that need the fiscal phase answer kFnLifePhase from now
  // on.
  fn.phase = kFnPostFiscal;
  c.PrintDocumentHeader("ОТЧЕТ О ЗАКРЫТИИ ФН");
  c.PrintLine("РН ККТ " + doc.rnm);
  c.PrintDocumentFooter(doc);
  DocumentOut(doc, out);
  return kOk;
}

std::uint8_t FNBeginCalculationStateReport(TOpContext& c, const TFieldValues&, TFieldValues&) {
  auto& fn = c.state.fn;
  if (fn.phase != kFnFiscal) return kFnLifePhase;
  if (fn.openDocument != 0 || c.state.receipt.open) return kFnWrongState;
  // 21: the settlement-state report begun.
  fn.openDocument = 21;
  return kOk;
}

std::uint8_t FNBuildCalculationStateReport(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  auto& fn = c.state.fn;
  if (fn.phase != kFnFiscal) return kFnLifePhase;
  if ((fn.openDocument != 0 && fn.openDocument != 21) || c.state.receipt.open) return kFnWrongState;
  std::int64_t unsent = 0, firstTime = 0;
  // Counts unacknowledged documents before the report itself is added, and keeps the time of the
  // first one in archive order.
  for (const auto& d : fn.documents)
    if (!d.acknowledged && unsent++ == 0) firstTime = d.time;
  TFnDocument& doc = c.AddDocument(fndoc::kCalculationState);
  doc.unsentCount = static_cast<std::uint32_t>(unsent);
  doc.unsentSince = firstTime;
  doc.fiscalSign = FiscalSignOf(fn.serial, doc);
  fn.openDocument = 0;
  c.PrintDocumentHeader("ОТЧЕТ О ТЕКУЩЕМ СОСТОЯНИИ РАСЧЕТОВ");
  c.PrintLine("НЕПЕРЕДАННЫХ ФД " + std::to_string(unsent));
  c.PrintDocumentFooter(doc);
  DocumentOut(doc, out);
  // DocumentCount repeats the unsent count; with any unsent, Date and Time are set once more, to
  // the oldest one's.
  out.Set("DocumentCount", unsent);
  if (unsent) {  // the date of the oldest unsent document
    out.SetDate("Date", firstTime);
    out.SetTime("Time", firstTime);
  }
  return kOk;
}

std::uint8_t FNBeginOpenSession(TOpContext& c, const TFieldValues&, TFieldValues&) {
  auto& fn = c.state.fn;
  if (fn.phase != kFnFiscal) return kFnLifePhase;
  if (fn.sessionOpen || fn.openDocument != 0) return kFnWrongState;
  // 2: shift opening begun.
  fn.openDocument = 2;
  return kOk;
}

std::uint8_t OpenSession(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  auto& fn = c.state.fn;
  auto& cash = c.state.cashRegisters;
  auto& ops = c.state.operationRegisters;
  if (fn.phase != kFnFiscal) return kFnLifePhase;
  if (fn.sessionOpen) return kShiftIsOpen;
  // Opens with or without the begin step.
  if (fn.openDocument != 0 && fn.openDocument != 2) return kFnWrongState;
  fn.openDocument = 0;
  fn.sessionOpen = true;
  fn.sessionNumber++;
  // Receipt numbering restarts in each shift.
  fn.receiptNumber = 0;
  fn.sessionOpenTime = c.Now();
  // Per-shift counters restart: four receipt-type counters, cancelled receipts, and cash in and
  // out in both the operation and cash registers; the count of shift openings goes up.
  for (int r = 0; r < 4; ++r) ops[reg::kOpReceiptsBase + r] = 0;
  ops[reg::kOpCancelled] = 0;
  ops[reg::kOpCashIncome] = ops[reg::kOpCashOutcome] = 0;
  cash[reg::kCashIncome] = cash[reg::kCashOutcome] = 0;
  ops[reg::kOpShiftOpens]++;
  TFnDocument& doc = c.AddDocument(fndoc::kOpenShift);
  doc.fiscalSign = FiscalSignOf(fn.serial, doc);
  c.PrintDocumentHeader("ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ");
  c.PrintLine("СМЕНА " + std::to_string(fn.sessionNumber));
  c.PrintDocumentFooter(doc);
  out.Set("SessionNumber", fn.sessionNumber);
  out.Set("DocumentNumber", static_cast<std::int64_t>(doc.number));
  out.Set("FiscalSign", static_cast<std::int64_t>(doc.fiscalSign));
  return kOk;
}

std::uint8_t FNBeginCloseSession(TOpContext& c, const TFieldValues&, TFieldValues&) {
  auto& fn = c.state.fn;
  if (!fn.sessionOpen || c.state.receipt.open || fn.openDocument != 0) return kFnWrongState;
  // 8: shift closing begun; needs an open shift with no receipt and nothing else begun.
  fn.openDocument = 8;
  return kOk;
}

std::uint8_t FNCountersSync(TOpContext& c, const TFieldValues&, TFieldValues&) {
  // Nothing to synchronise; only an open receipt is refused.
  return c.state.receipt.open ? kReceiptIsOpen : kOk;
}

std::uint8_t FNResetState(TOpContext& c, const TFieldValues&, TFieldValues&) {
  auto& fn = c.state.fn;
  // Only a debug storage can be reset; this one runs serial firmware.
  if (fn.softType == 1) return kFnWrongState;
  // The serial, version, firmware type and expiry are kept; archive, phase, shift and every other
  // member take their defaults from TFiscalStorage.
  TFiscalStorage fresh;
  fresh.serial = fn.serial;
  fresh.version = fn.version;
  fresh.softType = fn.softType;
  fresh.expiry = fn.expiry;
  fn = fresh;
  return kOk;
}

}  // namespace

// The fiscal sign goes out both as a number and as decimal text.
void DocumentOut(const TFnDocument& d, TFieldValues& out) {
  out.Set("DocumentNumber", static_cast<std::int64_t>(d.number));
  out.Set("FiscalSign", static_cast<std::int64_t>(d.fiscalSign));
  out.Set("FiscalSignAsString", std::to_string(d.fiscalSign));
  out.SetDate("Date", d.time);
  out.SetTime("Time", d.time);
}

void FiscalizationOut(const TFnDocument& d, TFieldValues& out) {
  DocumentOut(d, out);
  out.Set("INN", d.inn);
  out.Set("INNOFD", d.ofdInn);
  out.Set("KKTRegistrationNumber", d.rnm);
  out.Set("TaxType", d.taxType);
  out.Set("WorkMode", d.workMode);
  out.Set("WorkModeEx", d.workModeEx);
  out.Set("RegistrationReasonCode", d.reason);
  out.Set("RegistrationReasonCodeEx", static_cast<std::int64_t>(d.reasonEx));
}

bool ReplaceFn(TOpContext& c, const std::string& serial) {
  // Up to 16 characters, all digits as IsDigits judges them; anything else changes nothing.
  if (!IsDigits(serial) || serial.size() > 16) return false;
  auto& fn = c.state.fn;
  TFiscalStorage fresh;
  fresh.serial = serial;
  fresh.version = fn.version;
  fresh.softType = fn.softType;
  // Expiry: three 365-day years from now.
  fresh.expiry = c.Now() + 3LL * 365 * 24 * 3600;
  fn = std::move(fresh);  // the old storage leaves with its archive
  // Any open receipt is dropped with the old storage.
  c.state.receipt = {};
  // Only the serial cell changes; INN, RNM and the rest stay, which FreshFnAfterRegistration
  // relies on for a replacement report.
  c.SetCell(cell::kFnSerial, serial);
  return true;
}

void AddFnOps(TOpRows& ops) {
  // Queries need no password and are kBusyExempt; registration, closing the fiscal mode and reset
  // need Admin, and the shift steps need Operator.
  ops.insert(ops.end(), {
      {"FNGetStatus", FNGetStatus, None, kBusyExempt},
      {"FNGetSerial", FNGetSerial, None, kBusyExempt},
      {"FNGetVersion", FNGetVersion, None, kBusyExempt},
      {"FNGetExpirationTime", FNGetExpirationTime, None, kBusyExempt},
      {"FNGetCurrentSessionParams", FNGetCurrentSessionParams, None, kBusyExempt},
      {"FNGetOSUSupportStatus", FNGetOSUSupportStatus, None, kBusyExempt},
      {"FNGetDocumentSize", FNGetDocumentSize, None, kBusyExempt},
      {"FNGetFreeMemoryResource", FNGetFreeMemoryResource, None, kBusyExempt},
      {"FNGetImplementation", FNGetImplementation, None, kBusyExempt},
      {"FNGetNonClearableSumm", FNGetNonClearableSumm, None, kBusyExempt},
      {"FNGetNonClearableSummEx", FNGetNonClearableSummEx, None, kBusyExempt},
      {"FNBeginRegistrationReport", FNBeginRegistrationReport, Admin},
      {"FNBuildRegistrationReport", FNBuildRegistrationReport, Admin},
      {"FNBuildReregistrationReport", FNBuildReregistrationReport, Admin},
      {"FNGetFiscalizationResult", FNGetFiscalizationResult, None, kBusyExempt},
      {"FNGetFiscalizationResultByNumber", FNGetFiscalizationResultByNumber, None, kBusyExempt},
      {"FNCancelDocument", FNCancelDocument},
      {"FNBeginCloseFiscalMode", FNBeginCloseFiscalMode, Admin},
      {"FNCloseFiscalMode", FNCloseFiscalMode, Admin},
      {"FNBeginCalculationStateReport", FNBeginCalculationStateReport},
      {"FNBuildCalculationStateReport", FNBuildCalculationStateReport},
      {"FNBeginOpenSession", FNBeginOpenSession, Operator},
      {"OpenSession", OpenSession, Operator},
      {"FNBeginCloseSession", FNBeginCloseSession, Operator},
      {"FNCountersSync", FNCountersSync, Operator},
      {"FNResetState", FNResetState, Admin},
  });
}

}  // namespace zel::emu
