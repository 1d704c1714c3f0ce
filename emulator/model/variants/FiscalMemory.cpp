/*
 * Answers queries over the fiscal memory by scanning its records in the order they were written.
 * The functions count registrations and the registrations left out of kRegistrationsMax, find a
 * registration or an activation by number, and take the tax password and the shift number from the
 * latest matching record. Select collects the shift-total records a predicate accepts into a
 * TFmRange. It sums their totals and takes the first and last numbers and days from the first and
 * last match.
 */
#include "emulator/model/variants/FiscalMemory.h"

#include "emulator/model/DeviceClock.h"

namespace zel::emu {

int FmRegistrations(const TFiscalMemory& fm) {
  int n = 0;
  // Each match adds the comparison's result, 1, to the count.
  for (const auto& r : fm.records) n += r.kind == TFmRecord::kRegistration;
  return n;
}

// With 3 registrations written this gives 16 - 3 = 13.
int FmRegistrationsLeft(const TFiscalMemory& fm) { return TFiscalMemory::kRegistrationsMax - FmRegistrations(fm); }

// If two registrations share a number, the first one written is returned.
const TFmRecord* FmRegistration(const TFiscalMemory& fm, int number) {
  for (const auto& r : fm.records)
    if (r.kind == TFmRecord::kRegistration && r.number == number) return &r;
  return nullptr;
}

const TFmRecord* FmActivation(const TFiscalMemory& fm, int registration) {
  for (const auto& r : fm.records)
    if (r.kind == TFmRecord::kEklzActivation && r.number == registration) return &r;
  return nullptr;
}

std::int64_t FmTaxPassword(const TFiscalMemory& fm, std::int64_t factoryPassword) {
  // Scans from the end, so the latest registration's password is in force; with no registration
  // the factory password is returned.
  for (auto r = fm.records.rbegin(); r != fm.records.rend(); ++r)
    if (r->kind == TFmRecord::kRegistration) return r->taxPassword;
  return factoryPassword;
}

bool FmFiscalized(const TFiscalMemory& fm) { return FmRegistrations(fm) > 0; }

// 0 when no shift total has been written.
int FmLastShift(const TFiscalMemory& fm) {
  for (auto r = fm.records.rbegin(); r != fm.records.rend(); ++r)
    if (r->kind == TFmRecord::kShiftTotal) return r->number;
  return 0;
}

namespace {
template <class Pred>
TFmRange Select(const TFiscalMemory& fm, Pred inside) {
  TFmRange range;
  for (const auto& r : fm.records) {
    if (r.kind != TFmRecord::kShiftTotal || !inside(r)) continue;
    // First and last follow record order, not the smallest and largest numbers or days.
    if (range.shifts.empty()) {
      range.firstShift = r.number;
      range.firstDate = DayOf(r.time);
    }
    range.lastShift = r.number;
    range.lastDate = DayOf(r.time);
    for (std::size_t i = 0; i < range.sums.size(); ++i) range.sums[i] += r.sums[i];
    range.shifts.push_back(r);
  }
  return range;
}
}  // namespace

TFmRange FmAllShifts(const TFiscalMemory& fm) {
  return Select(fm, [](const TFmRecord&) { return true; });
}

TFmRange FmShiftsByNumber(const TFiscalMemory& fm, int first, int last) {
  return Select(fm, [&](const TFmRecord& r) { return r.number >= first && r.number <= last; });
}

TFmRange FmShiftsByDate(const TFiscalMemory& fm, std::int64_t firstDay, std::int64_t lastDay) {
  return Select(fm, [&](const TFmRecord& r) { return DayOf(r.time) >= firstDay && DayOf(r.time) <= lastDay; });
}

// At each registration the sums restart from zero when sinceLastRegistration is set. With shift A,
// then a registration, then shift B, the result is B's sums alone.
TFmSums FmSums(const TFiscalMemory& fm, bool sinceLastRegistration) {
  TFmSums sums{};
  for (const auto& r : fm.records) {
    if (sinceLastRegistration && r.kind == TFmRecord::kRegistration) sums = {};
    if (r.kind != TFmRecord::kShiftTotal) continue;
    for (std::size_t i = 0; i < sums.size(); ++i) sums[i] += r.sums[i];
  }
  return sums;
}

std::optional<int> FmCheckCount(const TFiscalMemory& fm, int checkingType) {
  // Any type outside 0 to 2 gives nullopt; type 0 counts every record.
  if (checkingType < 0 || checkingType > 2) return std::nullopt;
  int n = 0;
  for (const auto& r : fm.records) {
    if (checkingType == 1 && r.kind != TFmRecord::kRegistration) continue;
    if (checkingType == 2 && r.kind != TFmRecord::kShiftTotal) continue;
    ++n;
  }
  return n;
}

}  // namespace zel::emu
