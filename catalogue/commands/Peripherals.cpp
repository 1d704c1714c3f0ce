// Peripherals: the cash drawer, the presenter, the customer screen and the
// IBM printer status.
#include "catalogue/commands/CommandRows.h"

namespace zel::rows {

// Appends the drawer, presenter and IBM-status rows to c, after the rows it already holds. Every
// row here answers kOp, and the two IBM status commands put kOp before their own fields.
void AddPeripheralsRows(TRows& c) {
  // Both IBM status answers end with IBMStatusByte1..8 and IBMFlags in the same order, so the
  // short answer is the long answer's last nine fields. The long answer puts the clock, the
  // counters, the open shift's start and Summ1 ahead of them.
  c.insert(c.end(), {
      {"OpenDrawer", 0x28, {kPwd, U("DrawerNumber", 1)}, {kOp},
       "Opens cash drawer 0 or 1; the status shows it open (ECRFlags bit 11) for 5 s"},
      // the receipt presenter and the IBM-protocol status
      {"OutputReceipt", 0xFFA8, {kPwd, U("ReceiptOutputType", 1)}, {kOp},
       "Presenter: 0 gives the receipt out, 1 holds it at the exit, 2 gives it out and holds it; 51 otherwise"},
      {"OpenScreen", 0xFFA9, {kPwd}, {kOp}, "Presenter: opens the shutter"},
      {"CloseScreen", 0xFFAA, {kPwd}, {kOp}, "Presenter: closes the shutter"},
      {"GetShortIBMStatus", 0xFFAB, {kPwd},
       {kOp, U("IBMStatusByte1", 1), U("IBMStatusByte2", 1), U("IBMStatusByte3", 1), U("IBMStatusByte4", 1),
        U("IBMStatusByte5", 1), U("IBMStatusByte6", 1), U("IBMStatusByte7", 1), U("IBMStatusByte8", 1),
        U("IBMFlags", 1)},
       "IBM-protocol status bytes 1..8 and flags (0 serialised, 1 fiscalised, 2 activated, 3 shift open, 4 shift over 24 h)"},
      {"GetIBMStatus", 0xFFAC, {kPwd},
       {kOp, D("Date"), T("Time"), U("SessionNumber", 2), U("IBMDocumentNumber", 4),
        U("IBMLastSaleReceiptNumber", 4), U("IBMLastBuyReceiptNumber", 4), U("IBMLastReturnSaleReceiptNumber", 4),
        U("IBMLastReturnBuyReceiptNumber", 4), U("IBMSessionDay", 1), U("IBMSessionMonth", 1),
        U("IBMSessionYear", 1), U("IBMSessionHour", 1), U("IBMSessionMin", 1), U("IBMSessionSec", 1),
        Amount("Summ1"), U("IBMStatusByte1", 1), U("IBMStatusByte2", 1), U("IBMStatusByte3", 1),
        U("IBMStatusByte4", 1), U("IBMStatusByte5", 1), U("IBMStatusByte6", 1), U("IBMStatusByte7", 1),
        U("IBMStatusByte8", 1), U("IBMFlags", 1)},
       "The long IBM-protocol status: clock, last shift, document and receipt counters, the open shift's start, "
       "cash in the drawer, status bytes and flags"},
  });
}

}  // namespace zel::rows
