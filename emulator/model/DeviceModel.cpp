/*
 * Serialises every entry into the virtual register behind one mutex. Execute looks an operation up
 * by name in the operation table, applies the configured busy answers, the tax-lock check and the
 * row's password rule, runs it against the shared TOpContext and stamps the operator number into
 * the answer. The other methods are switches and read-outs that take the same lock and work on the
 * context directly, and those touching the OFD exchange call DrainOfd first, as Execute does.
 * Restore loads a saved state, then fills in table cells, register lengths and totals shapes that
 * an older state may lack.
 */
#include "emulator/model/DeviceModel.h"

#include <algorithm>

#include "emulator/model/DeviceResult.h"
#include "emulator/model/OpContext.h"
#include "emulator/model/OpTable.h"
#include "emulator/model/fn/FnModel.h"
#include "emulator/model/marking/MarkingModel.h"
#include "emulator/model/variants/VariantModel.h"

namespace zel::emu {
namespace {

// The password of the row's column, checked before the operation runs.
bool PasswordRefused(const TOpContext& c, EPassword needed, const TFieldValues& in) {
  // A missing or non-numeric Password reads as -1.
  const std::int64_t password = in.Int("Password", -1);
  switch (needed) {
    case EPassword::None: return false;
    // Operator rows refuse a password that maps to no operator (OperatorOf gives 0); Admin rows
    // need the administrator password.
    case EPassword::Operator: return c.OperatorOf(password) == 0;
    case EPassword::Admin: return !c.IsAdmin(password);
  }
  // Reached only for a value outside the three cases, and such a row is not refused.
  return false;
}

}  // namespace

// The context takes the identity; from here on mutex_ guards it.
TDeviceModel::TDeviceModel(TIdentity identity) : c_(std::make_unique<TOpContext>(std::move(identity))) {}

TDeviceModel::~TDeviceModel() = default;

// Static: it consults only the operation table and no instance state, so it takes no lock.
bool TDeviceModel::Knows(const std::string& operation) { return FindOp(operation) != nullptr; }

std::uint8_t TDeviceModel::Execute(const std::string& operation, const TFieldValues& in, TFieldValues& out) {
  std::lock_guard lock(mutex_);
  TOpContext& c = *c_;
  // The OFD exchange is drained before the lookup, so this happens even for an unknown operation
  // or a busy answer.
  c.DrainOfd();
  const TOpRow* r = FindOp(operation);
  if (!r) return kNotSupported;
  // An empty busy list makes every operation count; otherwise only names in it do. Example:
  // busyOps_ {"Beep"} with busyLeft_ 2 makes the next two Beep calls answer busyCode_ while other
  // operations run normally.
  const bool busyHere = busyOps_.empty() || std::find(busyOps_.begin(), busyOps_.end(), r->name) != busyOps_.end();
  // Exempt rows neither get the busy answer nor use up a count.
  if (!r->busyExempt && busyLeft_ > 0 && busyHere) {
    --busyLeft_;
    return busyCode_;
  }
  // This runs after the busy check, so a busy answer wins over kNotInThisMode.
  if (!r->busyExempt && TaxLockRefuses(c, r->name)) return kNotInThisMode;
  std::uint8_t rc = kWrongPassword;
  // A refused password leaves rc at kWrongPassword, and the operation does not run.
  if (!PasswordRefused(c, r->password, in)) rc = r->op(c, in, out);
  // The last operator is taken from the password even when this row refused it or the operation
  // failed; a password naming no operator keeps the previous one.
  if (int op = c.OperatorOf(in.Int("Password", -1)); op != 0) c.state.lastOperator = op;
  // OperatorNumber is set in every answer that gets this far, wrong-password answers included.
  out.Set("OperatorNumber", c.state.lastOperator);
  return rc;
}

void TDeviceModel::SetBusy(std::uint8_t code, int times) {
  std::lock_guard lock(mutex_);
  busyCode_ = code;
  // A negative count is stored as 0, which switches busy answers off.
  busyLeft_ = times > 0 ? times : 0;
}

void TDeviceModel::SetBusyOperations(std::vector<std::string> operations) {
  std::lock_guard lock(mutex_);
  // The new list replaces the old one; Execute compares its names exactly with row names.
  busyOps_ = std::move(operations);
}

bool TDeviceModel::ReplaceFN(const std::string& serial) {
  std::lock_guard lock(mutex_);
  return ReplaceFn(*c_, serial);
}

void TDeviceModel::SetOfdPace(double documentsPerSecond) {
  std::lock_guard lock(mutex_);
  // DrainOfd runs before each OFD setting changes, as Execute does before every operation.
  c_->DrainOfd();
  c_->fnDocuments.ofd.SetPace(documentsPerSecond);
}

void TDeviceModel::HoldOfd(bool hold) {
  std::lock_guard lock(mutex_);
  c_->DrainOfd();
  c_->fnDocuments.ofd.Hold(hold);
}

void TDeviceModel::SetOfdError(int code) {
  std::lock_guard lock(mutex_);
  c_->DrainOfd();
  c_->fnDocuments.ofd.SetError(code);
}

void TDeviceModel::SetDhcpState(int state) {
  std::lock_guard lock(mutex_);
  c_->network.dhcpState = state;
}

void TDeviceModel::Restart() {
  std::lock_guard lock(mutex_);
  c_->Restart();
}

void TDeviceModel::SetWiFiLease(const std::string& address) {
  std::lock_guard lock(mutex_);
  c_->network.wifiLease = address;
}

void TDeviceModel::SetDhcpDelay(int ms) {
  std::lock_guard lock(mutex_);
  // A negative delay is stored as 0.
  c_->network.dhcpDelayMs = ms > 0 ? ms : 0;
}

void TDeviceModel::SetRestartRequired(bool on) {
  std::lock_guard lock(mutex_);
  c_->network.restartRequired = on;
}

bool TDeviceModel::NetworkRestartPending() {
  std::lock_guard lock(mutex_);
  return c_->network.restartPending;
}

int TDeviceModel::Restarts() {
  std::lock_guard lock(mutex_);
  return c_->network.restarts;
}

void TDeviceModel::SetHostClock(std::function<std::int64_t()> nowMs) {
  std::lock_guard lock(mutex_);
  c_->SetHostClock(std::move(nowMs));
}

void TDeviceModel::SetTapeFile(const std::string& path) {
  std::lock_guard lock(mutex_);
  c_->tape.SetFile(path);
}

void TDeviceModel::SetMarkingServerFault(int code, int reason) {
  std::lock_guard lock(mutex_);
  // The fault goes through a TMarkingModel built on the fiscal storage's marking state.
  TMarkingModel(c_->state.fn.marking).SetServerFault(code, reason);
}

void TDeviceModel::SetOsuSupportAnswer(int code) {
  std::lock_guard lock(mutex_);
  c_->fn.osuAnswer = code;
}

bool TDeviceModel::TakeRebootRequest() {
  std::lock_guard lock(mutex_);
  return c_->service.TakeReboot(c_->HostMs());
}

void TDeviceModel::SetTapePicture(const std::string& path) {
  std::lock_guard lock(mutex_);
  c_->printing.SetPicture(path);
}

void TDeviceModel::WriteTapePicture() {
  std::lock_guard lock(mutex_);
  c_->printing.WritePicture();
}

void TDeviceModel::SetOperationRegisterCount(int count) {
  std::lock_guard lock(mutex_);
  // Clamped to 0..256, so 300 is stored as 256 and -1 as 0.
  c_->reports.operationRegisterCount = std::clamp(count, 0, 256);
}

void TDeviceModel::SetKeyUpdate(int resultCode, int status) {
  std::lock_guard lock(mutex_);
  c_->reports.keyUpdateResult = resultCode;
  c_->reports.keyUpdateStatus = status;
}

void TDeviceModel::SetWareRegisters(std::int64_t code, const std::array<std::int64_t, 8>& sums) {
  std::lock_guard lock(mutex_);
  auto& wares = c_->state.wares;
  const auto it = wares.find(code);
  // An unknown ware code is ignored; a known ware gets all 8 sums overwritten.
  if (it != wares.end())
    for (int r = 0; r < 8; ++r) it->second.regs[r] = sums[static_cast<std::size_t>(r)];
}

int TDeviceModel::Mode() {
  std::lock_guard lock(mutex_);
  return c_->Mode();
}

std::vector<TTapeItem> TDeviceModel::Tape() { return Tape(EStation::Receipt); }

std::vector<TTapeItem> TDeviceModel::Tape(EStation station) {
  std::lock_guard lock(mutex_);
  // Any station other than Journal reads the receipt tape.
  return station == EStation::Journal ? c_->journal.Items() : c_->tape.Items();
}

TBitmap TDeviceModel::RenderTape(EStation station) {
  std::lock_guard lock(mutex_);
  return (station == EStation::Journal ? c_->journal : c_->tape).Render(kPrintWidth, c_->printing.Fonts());
}

std::optional<TTapeFont> TDeviceModel::Font(int number) {
  std::lock_guard lock(mutex_);
  const TTapeFont* f = c_->printing.Font(number);
  // The font is copied into the result under the lock, so the caller holds no pointer into the
  // context.
  return f ? std::optional<TTapeFont>(*f) : std::nullopt;
}

std::size_t TDeviceModel::UnsentDocuments() {
  std::lock_guard lock(mutex_);
  // Counts archive documents whose acknowledged flag is false after draining.
  c_->DrainOfd();
  std::size_t n = 0;
  for (const auto& d : c_->state.fn.documents) n += d.acknowledged ? 0 : 1;
  return n;
}

TTableLayout TDeviceModel::TableLayout() {
  std::lock_guard lock(mutex_);
  return c_->Layout();
}

TDeviceState TDeviceModel::Snapshot() {
  std::lock_guard lock(mutex_);
  c_->DrainOfd();
  // Returns a copy taken under the lock.
  return c_->state;
}

void TDeviceModel::Restore(const TDeviceState& state) {
  std::lock_guard lock(mutex_);
  TDeviceState& s = c_->state;
  s = state;
  // Cells missing from an older file get their defaults; registers get their full size.
  const TTableLayout layout = c_->Layout();
  // Example: a table of 3 rows and 2 fields gets whichever of its 6 cells the loaded state lacks,
  // and cells present keep their saved text.
  for (const auto& t : TableDefs(layout))
    for (int r = 1; r <= t.rows; ++r)
      for (int f = 1; f <= static_cast<int>(t.fields.size()); ++f)
        if (!s.tables[t.number][r].count(f)) s.tables[t.number][r][f] = DefaultCell(t.number, r, f, layout);
  // resize cuts a longer cash register list to kCashRegisterCount and zero-fills a shorter one.
  s.cashRegisters.resize(kCashRegisterCount, 0);
  // Registers past the usual count stay (a register may be set up with more).
  s.operationRegisters.resize(std::max<std::size_t>(s.operationRegisters.size(), kOperationRegisterCount), 0);
  // Five operation kinds of 16 payment sums each, as FNGetNonClearableSummEx indexes them; short
  // rows are zero-filled and long ones cut.
  s.fn.totals.resize(5);
  for (auto& kind : s.fn.totals) kind.resize(16, 0);
  // One entry per interface (0..2), as the exchange-parameter operations index them; missing ones
  // get default settings.
  s.exchange.resize(3);
  // The OFD exchange starts again from the current host time.
  c_->fnDocuments.ofd.Reset(c_->HostMs());
}

}  // namespace zel::emu
