// Shift and receipt: reports, cancelling, opening, cash in and out.
#include "catalogue/commands/CommandRows.h"

namespace zel::rows {

void AddReceiptRows(TRows& c) {
  c.insert(c.end(), {
      {"PrintReportWithoutCleaning", 0x40, {kPwd}, {kOp}, "X report"},
      {"PrintReportWithCleaning", 0x41, {kPwd}, {kOp}, "Closes the shift with the shift-closing report"},
      {"CancelCheck", kCancelCommand, {kPwd}, {kOp}, "Cancels the open receipt; mode 8 returns to the shift mode"},
      {"SysAdminCancelCheck", kCancelCommand, {U("SysAdminPassword", 4)}, {kOp},
       "Cancels the open receipt with the system administrator password"},
      {"OpenCheck", 0x8D, {kPwd, U("CheckType", 1)}, {kOp},
       "Opens a receipt: 0 sale, 1 purchase, 2 sale return, 3 purchase return; mode 8"},
      {"OpenSession", 0xE0, {kPwd}, {kOp, U("SessionNumber", 2), U("DocumentNumber", 4), U("FiscalSign", 4)},
       "Opens a shift with the shift-opening report"},
      {"CashIncome", 0x50, {kPwd, Amount("Summ1")}, {kOp}, "Cash paid in; the shift must be open"},
      {"CashOutcome", 0x51, {kPwd, Amount("Summ1")}, {kOp}, "Cash paid out, no more than the drawer holds"},
  });
}

}  // namespace zel::rows
