// The tax inspector's password and its lock, the fiscal memory's shift totals
// and the variant's status fields.
#include "emulator/model/variants/VariantModel.h"

#include "catalogue/Commands.h"
#include "emulator/model/DeviceResult.h"
#include "emulator/model/OpContext.h"
#include "emulator/model/variants/Variant.h"

namespace zel::emu {
namespace {
constexpr std::int64_t kFactoryTaxPassword = 0;  // model parameter 36
}  // namespace

bool HasFiscalMemory(const TOpContext& c) { return VariantDef(c.state.identity.variant).FiscalMemory; }

// A missing Password reads as -1. Matching the password FmTaxPassword gives (0 passed as the
// factory one) passes and lifts any lock; on models without the lock an admin password passes too,
// while on locking models a wrong one sets the lock.
std::uint8_t CheckTaxPassword(TOpContext& c, const TFieldValues& in) {
  auto& fm = c.state.service.fm;
  const std::int64_t password = in.Int("Password", -1);
  const bool lockingModel = VariantDef(c.state.identity.variant).TaxPasswordLock;
  if (password == FmTaxPassword(fm, kFactoryTaxPassword) || (!lockingModel && c.IsAdmin(password))) {
    fm.locked = false;
    return kOk;
  }
  if (lockingModel) fm.locked = true;
  return kWrongPassword;
}

// A locked register still answers the operations TakesTaxPassword accepts.
bool TaxLockRefuses(const TOpContext& c, const char* operation) {
  return c.state.service.fm.locked && !TakesTaxPassword(operation);
}

// Works only on fiscal-memory models that FmFiscalized reports registered. Each slot sums one
// fn.totals row, taken in row order 0, 2, 1, 3, and the record keeps the change since lastTotals:
// 5000 before and 12000 now records 7000.
void KeepShiftTotals(TOpContext& c) {
  auto& fm = c.state.service.fm;
  if (!HasFiscalMemory(c) || !FmFiscalized(fm)) return;
  auto total = [&](std::size_t kind) {
    std::int64_t sum = 0;
    for (auto v : c.state.fn.totals[kind]) sum += v;
    return sum;
  };
  const TFmSums now{total(0), total(2), total(1), total(3)};
  TFmRecord r;
  r.kind = TFmRecord::kShiftTotal;
  r.number = c.state.fn.sessionNumber;
  r.time = c.Now();
  for (std::size_t i = 0; i < now.size(); ++i) r.sums[i] = now[i] - fm.lastTotals[i];
  fm.lastTotals = now;
  // lastTotals has already moved on even when the memory is full and this record is not kept.
  if (fm.records.size() < TFiscalMemory::kRecordsMax) fm.records.push_back(r);
}

void VariantStatus(const TOpContext& c, TFieldValues& out) {
  const TVariantDef& v = VariantDef(c.state.identity.variant);
  const auto& service = c.state.service;
  if (v.FiscalMemory) {
    out.Set("FreeRecordInFM", static_cast<std::int64_t>(TFiscalMemory::kRecordsMax - service.fm.records.size()));
    out.Set("RegistrationNumber", FmRegistrations(service.fm));
    out.Set("FreeRegistration", FmRegistrationsLeft(service.fm));
  }
  if (v.SKNO) out.Set("SKNOStatus", TaxUnitStatus(service.taxUnit, c.state.fn.sessionOpen));
}

}  // namespace zel::emu
