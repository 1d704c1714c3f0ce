#pragma once
// The fiscal memory of registers without a fiscal storage: registrations
// (each with the tax inspector's password, RNM and INN), shift totals by
// number and date, and EKLZ activations, in the order they were written.
// Plain data and the queries the tax inspector's commands answer from it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zel::emu {

using TFmSums = std::array<std::int64_t, 4>;  // kopecks: sales, purchases, sale returns, purchase returns

struct TFmRecord {
  enum EKind : int { kRegistration = 0, kShiftTotal = 1, kEklzActivation = 2 };
  int kind = kShiftTotal;
  int number = 0;             // registration number, or shift number
  std::int64_t time = 0;      // device time
  // registrations
  std::int64_t taxPassword = 0;
  std::string rnm, inn;
  int lastShift = 0;          // the last shift closed before it
  // shift totals
  TFmSums sums{};
  // EKLZ activations (number = the registration it belongs to)
  std::int64_t eklzNumber = 0;
};

struct TFiscalMemory {
  static constexpr int kRegistrationsMax = 16;
  static constexpr int kRecordsMax = 2100;
  bool initialized = true;  // the factory's InitFM was done
  bool locked = false;      // mode 5 after a wrong tax inspector's password
  std::vector<TFmRecord> records;
  TFmSums lastTotals{};     // running totals at the last shift record, to get one shift's sums
};

// Shift totals selected by a range, with their first and last numbers and dates.
struct TFmRange {
  std::vector<TFmRecord> shifts;
  int firstShift = 0, lastShift = 0;
  std::int64_t firstDate = 0, lastDate = 0;
  TFmSums sums{};
  bool Empty() const { return shifts.empty(); }
};

int FmRegistrations(const TFiscalMemory& fm);
int FmRegistrationsLeft(const TFiscalMemory& fm);
const TFmRecord* FmRegistration(const TFiscalMemory& fm, int number);  // nullptr when none
const TFmRecord* FmActivation(const TFiscalMemory& fm, int registration);
// The password in force: the last registration's, else the factory's.
std::int64_t FmTaxPassword(const TFiscalMemory& fm, std::int64_t factoryPassword);
bool FmFiscalized(const TFiscalMemory& fm);
int FmLastShift(const TFiscalMemory& fm);

TFmRange FmAllShifts(const TFiscalMemory& fm);
TFmRange FmShiftsByNumber(const TFiscalMemory& fm, int first, int last);
// Dates are device days (midnight); a shift counts by the day it was closed.
TFmRange FmShiftsByDate(const TFiscalMemory& fm, std::int64_t firstDay, std::int64_t lastDay);
// Sums of every shift, or of the shifts since the last registration.
TFmSums FmSums(const TFiscalMemory& fm, bool sinceLastRegistration);
// Records a check covers: 0 all, 1 registrations, 2 shift totals; nullopt for another type.
std::optional<int> FmCheckCount(const TFiscalMemory& fm, int checkingType);

}  // namespace zel::emu
