// The ware base: wares by code with department, price, tax groups, name and
// their sums in the open receipt and the shift.
#include <cstdio>

#include "emulator/model/DeviceModel.h"

namespace zel::emu {

using namespace result;

namespace {
// UpdateWare accepts only codes 1 to 99999999. A lookup with any other code simply finds nothing.
constexpr std::int64_t kMaxWareCode = 99999999;
// Only new codes count against this limit; an existing ware can still be replaced when the base is
// full.
constexpr std::size_t kMaxWares = 10000;
// The limit is on the name's size in bytes.
constexpr std::size_t kMaxWareName = 128;

// Gives the same "r.kk" form as the receipt files, so 5 gives "0.05".
std::string Money(std::int64_t kopecks) {
  char b[40];
  std::snprintf(b, sizeof b, "%lld.%02lld", static_cast<long long>(kopecks / 100),
                static_cast<long long>(kopecks % 100));
  return b;
}

bool ValidCode(std::int64_t code) { return code >= 1 && code <= kMaxWareCode; }
}  // namespace

// An unknown code gives kBadParameter. The eight sums are read only through GetWareBaseCashRegs.
std::uint8_t TDeviceModel::ReadWare(const TFieldValues& in, TFieldValues& out) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  const auto it = s_.wares.find(in.Int("WareCode", 0));
  if (it == s_.wares.end()) return kBadParameter;
  const TWare& w = it->second;
  out.Set("Department", w.department);
  out.Set("Price", w.price);
  for (int i = 0; i < 4; ++i) out.Set("Tax" + std::to_string(i + 1), w.tax[i]);
  out.Set("StringForPrinting", w.name);
  return kOk;
}

std::uint8_t TDeviceModel::UpdateWare(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  const std::int64_t code = in.Int("WareCode", 0);
  const std::int64_t department = in.Int("Department", 0);
  const std::string name = in.Str("StringForPrinting");
  // Every field is checked before the base changes, so a rejected update leaves the old ware
  // intact.
  if (!ValidCode(code) || department < 1 || department > 16 || name.size() > kMaxWareName) return kBadParameter;
  TWare w;
  w.department = static_cast<int>(department);
  w.price = in.Int("Price", 0);
  for (int i = 0; i < 4; ++i) {
    const std::int64_t tax = in.Int("Tax" + std::to_string(i + 1), 0);
    // Each of the four tax fields must be a group from 0 to 4.
    if (tax < 0 || tax > 4) return kBadParameter;
    w.tax[i] = static_cast<int>(tax);
  }
  w.name = name;
  auto it = s_.wares.find(code);
  if (it == s_.wares.end()) {
    if (s_.wares.size() >= kMaxWares) return kBadParameter;
    s_.wares.emplace(code, w);
  } else {
    // A replaced ware keeps its eight sums; every other field is taken from the request.
    for (int r = 0; r < 8; ++r) w.regs[r] = it->second.regs[r];  // its sums stay
    it->second = w;
  }
  return kOk;
}

std::uint8_t TDeviceModel::RemoveWare(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  // Refused while a receipt is open; removing an unknown code gives kBadParameter.
  if (s_.receipt.open) return kReceiptIsOpen;
  return s_.wares.erase(in.Int("WareCode", 0)) ? kOk : kBadParameter;
}

std::uint8_t TDeviceModel::GetWareBaseCashRegs(const TFieldValues& in, TFieldValues& out) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  const auto it = s_.wares.find(in.Int("WareCode", 0));
  if (it == s_.wares.end()) return kBadParameter;
  // Four receipt sums, then four shift sums, each in the order sale, purchase, sale return,
  // purchase return.
  static const char* const kNames[8] = {"RegSaleRec",     "RegBuyRec",     "RegSaleReturnRec",     "RegBuyReturnRec",
                                        "RegSaleSession", "RegBuySession", "RegSaleReturnSession", "RegBuyReturnSession"};
  for (int r = 0; r < 8; ++r) out.Set(kNames[r], it->second.regs[r]);
  return kOk;
}

std::uint8_t TDeviceModel::PrintWareReport(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  if (s_.receipt.open) return kReceiptIsOpen;
  PrintDocumentHeader("ОТЧЕТ ПО ТОВАРАМ");
  for (const auto& [code, w] : s_.wares) {
    PrintLine(std::to_string(code) + " " + w.name);
    // regs[4] is the shift sales sum, per the names in GetWareBaseCashRegs.
    PrintLine("ЦЕНА =" + Money(w.price) + " ПРОДАЖИ ЗА СМЕНУ =" + Money(w.regs[4]));
  }
  // With an empty base, a single notice line is printed instead of the list.
  if (s_.wares.empty()) PrintLine("НЕТ ТОВАРОВ");
  tape_.Feed(3);
  if (s_.identity.cutter) tape_.Cut();
  return kOk;
}

// Operations of wares past their price (test switch).
void TDeviceModel::SetWareRegisters(std::int64_t code, const std::array<std::int64_t, 8>& sums) {
  // An unknown code is ignored without any result.
  std::lock_guard lock(mutex_);
  const auto it = s_.wares.find(code);
  if (it != s_.wares.end())
    for (int r = 0; r < 8; ++r) it->second.regs[r] = sums[static_cast<std::size_t>(r)];
}

// This file's rows of the operation table.
void TDeviceModel::AddWareOps(TOpRows& ops) {
  using M = TDeviceModel;
  // Each row pairs an operation name with its handler; the third field is false in every row here.
  ops.insert(ops.end(), {
      {"ReadWare", &M::ReadWare, false},
      {"UpdateWare", &M::UpdateWare, false},
      {"RemoveWare", &M::RemoveWare, false},
      {"GetWareBaseCashRegs", &M::GetWareBaseCashRegs, false},
      {"PrintWareReport", &M::PrintWareReport, false},
  });
}

}  // namespace zel::emu
