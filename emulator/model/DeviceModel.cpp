#include "emulator/model/DeviceModel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "common/Text.h"
#include "emulator/model/DeviceResult.h"
#include "emulator/model/Registers.h"
#include "emulator/model/TableDefs.h"

namespace zel::emu {
namespace {
std::int64_t SystemMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

// The areas' operation rows; each file of the model adds its own.
const TDeviceModel::TOpRows& TDeviceModel::OpTable() {
  static const TOpRows rows = [] {
    TOpRows all;
    for (auto* add : {AddStatusOps, AddTableOps, AddReceiptOps, AddSaleOps, AddCorrectionOps, AddFiscalOps, AddFnFigureOps,
                      AddServiceOps, AddPrintOps, AddDumpOps, AddReceiptQrOps,
                      AddMarkingOps,
                      AddFiscalMemoryOps, AddTaxUnitOps,
                      AddGraphicsOps,
                      AddReportOps, AddWareOps, AddPeripheralOps,
                      AddFnDocumentOps})
      add(all);
    for (auto r = all.begin(); r != all.end(); ++r)
      if (std::any_of(all.begin(), r, [&](const TOpRow& o) { return std::string_view(o.name) == r->name; }))
        throw std::logic_error(std::string("two operations named ") + r->name);
    return all;
  }();
  return rows;
}

TDeviceModel::TDeviceModel(TIdentity identity) : hostMs_(SystemMs) {
  s_.identity = std::move(identity);
  FillDefaults();
  s_.fn.expiry = NowLocked() + 3LL * 365 * 24 * 3600;
  ofdLastMs_ = hostMs_();
  tape_.SetOnCut([this] { WriteTapePictureLocked(); });  // printing: the tape picture after each cut
}

void TDeviceModel::FillDefaults() {
  s_.tables.clear();
  const TTableLayout layout = TableLayoutOf(s_.identity);
  for (const auto& t : TableDefs(layout))
    for (int r = 1; r <= t.rows; ++r)
      for (int f = 1; f <= static_cast<int>(t.fields.size()); ++f)
        s_.tables[t.number][r][f] = DefaultCell(t.number, r, f, layout);
  SetCell(cell::kSerial, s_.identity.serial);
  SetCell(cell::kFnSerial, s_.fn.serial);
  s_.cashRegisters.assign(kCashRegisterCount, 0);
  s_.operationRegisters.assign(kOperationRegisterCount, 0);
}

bool TDeviceModel::Knows(const std::string& operation) {
  for (const auto& r : OpTable())
    if (operation == r.name) return true;
  return false;
}

std::uint8_t TDeviceModel::Execute(const std::string& operation, const TFieldValues& in, TFieldValues& out) {
  std::lock_guard lock(mutex_);
  DrainOfdLocked();
  for (const auto& r : OpTable()) {
    if (operation != r.name) continue;
    const bool busyHere = busyOps_.empty() || std::find(busyOps_.begin(), busyOps_.end(), r.name) != busyOps_.end();
    if (!r.busyExempt && busyLeft_ > 0 && busyHere) {
      --busyLeft_;
      return busyCode_;
    }
    // service: a register locked by a wrong tax inspector's password answers only its status and tax commands
    if (!r.busyExempt && TaxLockRefuses(r.name)) return kNotInThisMode;
    std::uint8_t rc = (this->*r.op)(in, out);
    if (rc == kOk) AfterServiceOperation(r.name, out);  // service
    if (int op = OperatorOf(in.Int("Password", -1)); op != 0) s_.lastOperator = op;
    out.Set("OperatorNumber", s_.lastOperator);
    return rc;
  }
  return kNotSupported;
}

void TDeviceModel::SetBusy(std::uint8_t code, int times) {
  std::lock_guard lock(mutex_);
  busyCode_ = code;
  busyLeft_ = times > 0 ? times : 0;
}

void TDeviceModel::SetBusyOperations(std::vector<std::string> operations) {
  std::lock_guard lock(mutex_);
  busyOps_ = std::move(operations);
}

void TDeviceModel::SetOfdPace(double documentsPerSecond) {
  std::lock_guard lock(mutex_);
  DrainOfdLocked();
  ofdPace_ = documentsPerSecond > 0 && std::isfinite(documentsPerSecond) ? documentsPerSecond : 0;
}

void TDeviceModel::HoldOfd(bool hold) {
  std::lock_guard lock(mutex_);
  DrainOfdLocked();
  ofdHeld_ = hold;
}

void TDeviceModel::SetOfdError(int code) {
  std::lock_guard lock(mutex_);
  DrainOfdLocked();
  ofdError_ = code;
}

void TDeviceModel::SetDhcpState(int state) {
  std::lock_guard lock(mutex_);
  dhcpState_ = state;
}

void TDeviceModel::SetHostClock(std::function<std::int64_t()> nowMs) {
  std::lock_guard lock(mutex_);
  hostMs_ = nowMs ? std::move(nowMs) : std::function<std::int64_t()>(SystemMs);
  ofdLastMs_ = hostMs_();
}

void TDeviceModel::SetTapeFile(const std::string& path) {
  std::lock_guard lock(mutex_);
  tape_.SetFile(path);
}

int TDeviceModel::Mode() {
  std::lock_guard lock(mutex_);
  return ModeLocked();
}

std::vector<TTapeItem> TDeviceModel::Tape() {
  std::lock_guard lock(mutex_);
  return tape_.Items();
}

TTableLayout TDeviceModel::TableLayout() {
  std::lock_guard lock(mutex_);
  return TableLayoutOf(s_.identity);
}

int TDeviceModel::FsTable() const { return TableLayoutOf(s_.identity).fsTable; }

std::size_t TDeviceModel::UnsentDocuments() {
  std::lock_guard lock(mutex_);
  DrainOfdLocked();
  std::size_t n = 0;
  for (const auto& d : s_.fn.documents) n += d.acknowledged ? 0 : 1;
  return n;
}

TDeviceState TDeviceModel::Snapshot() {
  std::lock_guard lock(mutex_);
  DrainOfdLocked();
  return s_;
}

void TDeviceModel::Restore(const TDeviceState& state) {
  std::lock_guard lock(mutex_);
  s_ = state;
  // Cells missing from an older file get their defaults; registers get their full size.
  const TTableLayout layout = TableLayoutOf(s_.identity);
  for (const auto& t : TableDefs(layout))
    for (int r = 1; r <= t.rows; ++r)
      for (int f = 1; f <= static_cast<int>(t.fields.size()); ++f)
        if (!s_.tables[t.number][r].count(f)) s_.tables[t.number][r][f] = DefaultCell(t.number, r, f, layout);
  s_.cashRegisters.resize(kCashRegisterCount, 0);
  // Registers past the usual count stay (a register may be set up with more).
  s_.operationRegisters.resize(std::max<std::size_t>(s_.operationRegisters.size(), kOperationRegisterCount), 0);
  s_.fn.totals.resize(5);
  for (auto& kind : s_.fn.totals) kind.resize(16, 0);
  s_.exchange.resize(3);
  ofdLastMs_ = hostMs_();
  ofdCredit_ = 0;
}

std::int64_t TDeviceModel::NowLocked() const { return hostMs_() / 1000 + s_.clockOffset; }

int TDeviceModel::ModeLocked() const {
  if (s_.service.fm.locked) return kModeTaxLock;  // service
  if (s_.receipt.open) return kModeReceiptOpen;
  if (TestRunningLocked()) return kModeTestRun;
  if (pendingDate_ >= 0) return kModeDateConfirm;
  if (!s_.fn.sessionOpen) return kModeShiftClosed;
  return NowLocked() - s_.fn.sessionOpenTime > 24 * 3600 ? kModeShiftExpired : kModeShiftOpen;
}

int TDeviceModel::OperatorOf(std::int64_t password) const {
  if (password < 0) return 0;
  const auto& rows = s_.tables.at(table::kPasswords);
  // The administrator's row wins when a cashier shares the password.
  for (int r = kOperatorCount; r >= 1; --r)
    if (rows.at(r).at(1) == std::to_string(password)) return r;
  return 0;
}

bool TDeviceModel::IsAdmin(std::int64_t password) const { return OperatorOf(password) == kSysAdmin; }

void TDeviceModel::DrainOfdLocked() {
  const std::int64_t now = hostMs_();
  const std::int64_t elapsed = now - ofdLastMs_;
  ofdLastMs_ = now;
  if (ofdHeld_ || ofdError_ != 0 || ofdPace_ <= 0 || elapsed <= 0) return;
  ofdCredit_ += static_cast<double>(elapsed) / 1000.0 * ofdPace_;
  for (auto& d : s_.fn.documents) {
    if (ofdCredit_ < 1) break;
    if (d.acknowledged) continue;
    d.acknowledged = true;
    d.ticketTime = NowLocked();  // fndocs
    ofdCredit_ -= 1;
  }
  if (ofdCredit_ > 1) ofdCredit_ = 1;  // idle time does not bank sending capacity
  if (s_.fn.phase == kFnPostFiscal) {
    bool all = true;
    for (const auto& d : s_.fn.documents) all = all && d.acknowledged;
    if (all) s_.fn.phase = kFnArchiveClosed;
  }
}

std::string TDeviceModel::Cell(int table, int row, int field) const {
  return s_.tables.at(table).at(row).at(field);
}

std::int64_t TDeviceModel::CellInt(int table, int row, int field) const {
  return ParseInt(Cell(table, row, field)).value_or(0);
}

void TDeviceModel::RefreshExchangeTable() {
  const TFnDocument* first = nullptr;
  std::int64_t queued = 0;
  bool anyConfirmed = false;
  for (const auto& d : s_.fn.documents) {
    anyConfirmed = anyConfirmed || d.acknowledged;
    if (!d.acknowledged && queued++ == 0) first = &d;
  }
  const bool connected = !ofdHeld_;
  SetCell(table::kExchange, 1, 1, std::to_string((connected ? 1 : 0) | (queued ? 2 : 0)));
  SetCell(table::kExchange, 1, 2, std::to_string(queued));
  SetCell(table::kExchange, 1, 3, std::to_string(first ? first->number : 0));
  SetCell(table::kExchange, 1, 5, connected ? "1" : "0");
  SetCell(table::kExchange, 1, 6, anyConfirmed || ofdError_ ? "1" : "0");
  SetCell(table::kExchange, 1, 7, std::to_string(ofdError_));
  SetCell(table::kExchange, 1, 8, ofdError_ ? "OFD error " + std::to_string(ofdError_) : queued ? "sending" : "idle");
}

void TDeviceModel::SetCell(int table, int row, int field, const std::string& value) {
  s_.tables[table][row][field] = value;
}

std::uint32_t FiscalSignOf(const std::string& fnSerial, const TFnDocument& doc) {
  // FNV-1a over what identifies the document.
  std::uint32_t h = 2166136261u;
  auto mix = [&h](const std::string& s) {
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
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

TFnDocument& TDeviceModel::AddDocument(int type) {
  TFnDocument d;
  d.number = s_.fn.documents.empty() ? 1 : s_.fn.documents.back().number + 1;
  d.type = type;
  d.time = NowLocked();
  d.shift = s_.fn.sessionNumber;
  s_.fn.documents.push_back(std::move(d));
  return s_.fn.documents.back();
}

}  // namespace zel::emu
