/*
 * Maps register numbers to the Russian names the register reports; out-of-range numbers give empty
 * text, and numbers without a name of their own get a generic one.
 */
#include "emulator/model/Registers.h"

namespace zel::emu {
namespace {
const char* const kOperationKinds[] = {"продаж", "покупок", "возвратов продаж", "возвратов покупок"};
}

std::string CashRegisterName(int n) {
  if (n < 0 || n >= kCashRegisterCount) return {};
  // Cash 0..63 are four blocks of 16 departments: 37 is block 37 / 16 = 2 (sale returns),
  // department 37 % 16 + 1 = 6.
  if (n < 64) return std::string("Накопление ") + kOperationKinds[n / 16] + " в отдел " + std::to_string(n % 16 + 1);
  switch (n) {
    case reg::kCashInDrawer: return "Наличность в кассе";
    case reg::kCashIncome: return "Внесенные суммы за смену";
    case reg::kCashOutcome: return "Выплаченные суммы за смену";
    case reg::kCumulativeSales: return "Необнуляемая сумма продаж";
  }
  return "Денежный регистр " + std::to_string(n);
}

std::string CashRegisterExName(int n) {
  static const char* const kKinds[] = {"приходов", "возвратов прихода", "расходов", "возвратов расхода", "коррекций"};
  const int i = n - kCashRegisterExFirst;
  // i counts from the first extended register; between the 80 totals and kCashRegisterExLast the
  // name is generic. Example: 4100 gives i = 4, kind 0, payment type 5.
  if (i < 0 || n > kCashRegisterExLast) return {};
  if (i >= kCashRegisterExCount) return "Регистр " + std::to_string(n);
  return std::string("Необнуляемая сумма ") + kKinds[i / 16] + ", вид оплаты " + std::to_string(i % 16 + 1);
}

std::string OperationRegisterName(int n) {
  if (n < 0 || n > 255) return {};
  // Numbers 0..3 index the same four kinds as the cash blocks.
  if (n < 4) return std::string("Количество чеков ") + kOperationKinds[n] + " за смену";
  switch (n) {
    case reg::kOpCancelled: return "Количество аннулированных чеков за смену";
    case reg::kOpCashIncome: return "Количество внесений за смену";
    case reg::kOpCashOutcome: return "Количество выплат за смену";
    case reg::kOpShiftCloses: return "Количество закрытых смен";
    case reg::kOpShiftOpens: return "Количество открытых смен";
  }
  return "Операционный регистр " + std::to_string(n);
}

}  // namespace zel::emu
