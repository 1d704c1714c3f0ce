/*
 * Ties the device state, both tapes, the host clock and the area models together for the
 * operations. Device time is host milliseconds divided by 1000 plus the state's clock offset.
 * Construction fills every table before it sets the storage expiry and starts the OFD schedule. A
 * document ends with EndDocument, whose cut on a cutter model makes the tape write its picture.
 */
#include "emulator/model/OpContext.h"

#include <chrono>

#include "common/Text.h"
#include "emulator/model/DeviceClock.h"
#include "emulator/model/Registers.h"

namespace zel::emu {
namespace {
// Wall-clock milliseconds since the epoch; this is the host clock until SetHostClock is given
// another.
std::int64_t SystemMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

TOpContext::TOpContext(TIdentity identity) : hostMs(SystemMs) {
  state.identity = std::move(identity);
  FillDefaults();
  // Three years of 365 days in device seconds: 3 × 365 × 86400 = 94,608,000 seconds past now.
  state.fn.expiry = Now() + 3LL * 365 * 24 * 3600;
  fnDocuments.ofd.Reset(HostMs());
  // The callback captures this, one reason the context cannot be copied.
  tape.SetOnCut([this] { printing.WritePicture(); });  // the tape picture after each cut
}

void TOpContext::SetHostClock(std::function<std::int64_t()> nowMs) {
  hostMs = nowMs ? std::move(nowMs) : std::function<std::int64_t()>(SystemMs);
  // The OFD schedule is restarted at the new clock's current time.
  fnDocuments.ofd.StartAt(HostMs());
}

int TOpContext::Mode() const {
  // The checks run in priority order: a fiscal lock hides an open receipt, a receipt hides a
  // running test, and so on down to the shift state.
  if (state.service.fm.locked) return kModeTaxLock;
  if (state.receipt.open) return kModeReceiptOpen;
  if (printing.TestRunning(HostMs())) return kModeTestRun;
  if (service.pendingDate >= 0) return kModeDateConfirm;
  if (!state.fn.sessionOpen) return kModeShiftClosed;
  // Strictly more than 24 hours: a shift opened at 1000 still reads open at 87400 and reads
  // expired at 87401.
  return Now() - state.fn.sessionOpenTime > 24 * 3600 ? kModeShiftExpired : kModeShiftOpen;
}

int TOpContext::OperatorOf(std::int64_t password) const {
  if (password < 0) return 0;
  const auto& rows = state.tables.at(table::kPasswords);
  // The administrator's row wins when a cashier shares the password.
  for (int r = kOperatorCount; r >= 1; --r)
    if (rows.at(r).at(1) == std::to_string(password)) return r;
  return 0;
}

std::string TOpContext::Cell(int table, int row, int field) const { return state.tables.at(table).at(row).at(field); }

std::int64_t TOpContext::CellInt(int table, int row, int field) const {
  // Empty or non-numeric text reads as 0, so a caller cannot tell it from a stored 0.
  return ParseInt(Cell(table, row, field)).value_or(0);
}

void TOpContext::SetCell(int table, int row, int field, const std::string& value) {
  state.tables[table][row][field] = value;
}

void TOpContext::FillDefaults() {
  state.tables.clear();
  const TTableLayout layout = Layout();
  for (const auto& t : TableDefs(layout))
    for (int r = 1; r <= t.rows; ++r)
      for (int f = 1; f <= static_cast<int>(t.fields.size()); ++f)
        state.tables[t.number][r][f] = DefaultCell(t.number, r, f, layout);
  // The serial numbers are written after the defaults, overwriting whatever defaults their cells
  // got.
  SetCell(cell::kSerial, state.identity.serial);
  SetCell(cell::kFnSerial, state.fn.serial);
  state.cashRegisters.assign(kCashRegisterCount, 0);
  state.operationRegisters.assign(kOperationRegisterCount, 0);
}

TFnDocument& TOpContext::AddDocument(int type) {
  auto& documents = state.fn.documents;
  TFnDocument d;
  // Numbers follow the last stored document and start at 1 on an empty storage.
  d.number = documents.empty() ? 1 : documents.back().number + 1;
  d.type = type;
  d.time = Now();
  d.shift = state.fn.sessionNumber;
  documents.push_back(std::move(d));
  return documents.back();
}

void TOpContext::DrainOfd() { fnDocuments.ofd.Drain(state.fn, HostMs(), Now()); }

void TOpContext::PrintDocumentHeader(const std::string& title) {
  PrintLine(Cell(cell::kUser));
  PrintLine(title, 2);
  PrintLine(DateText(Now()) + " " + TimeText(Now()));
}

void TOpContext::PrintDocumentFooter(const TFnDocument& doc) {
  PrintLine("ЗН ККТ " + state.identity.serial);
  PrintLine("ФН " + state.fn.serial);
  PrintLine("ФД " + std::to_string(doc.number) + " ФП " + std::to_string(doc.fiscalSign));
  EndDocument();
}

void TOpContext::EndDocument(int feed) {
  tape.Feed(feed);
  if (state.identity.cutter) tape.Cut();
}

void TOpContext::Restart() {
  // Only what was in preparation is dropped; state.fn.documents and the registers are left as they
  // are.
  state.receipt = {};
  state.fn.openDocument = 0;
  state.fn.pendingTags.clear();
  network.Restarted(HostMs());
  printing.Restart();
  firmware.Restart();
}

std::uint32_t FiscalSignOf(const std::string& fnSerial, const TFnDocument& doc) {
  // FNV-1a over what identifies the document.
  std::uint32_t h = 2166136261u;
  auto mix = [&h](const std::string& s) {
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    // A separator byte closes each field, so "12","3" and "1","23" hash differently; the INN and
    // RNM are joined before mixing and share one separator.
    h = (h ^ '|') * 16777619u;
  };
  mix(fnSerial);
  mix(std::to_string(doc.number));
  mix(std::to_string(doc.type));
  mix(std::to_string(doc.time));
  mix(std::to_string(doc.sum));
  mix(doc.inn + doc.rnm);
  return h;
}

}  // namespace zel::emu
