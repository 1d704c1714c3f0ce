// Reports beyond the shift reports, the Z report buffer, the ware base and the loader.
#include "catalogue/commands/CommandRows.h"

namespace zel::rows {

void AddReportRows(TRows& c) {
  c.insert(c.end(), {
      {"PrintDepartmentReport", 0x42, {kPwd}, {kOp}, "Sales per department"},
      {"PrintTaxReport", 0x43, {kPwd}, {kOp}, "Sales per tax group"},
      {"PrintCashierReport", 0x44, {kPwd}, {kOp}, "Receipts and sums per cashier in the shift"},
      {"PrintHourlyReport", 0x45, {kPwd}, {kOp}, "Receipts and sums per hour of the shift"},
      {"PrintWareReport", 0x46, {kPwd}, {kOp}, "The ware base with each ware's shift sales"},
      {"PrintOperationReg", 0x47, {kPwd}, {kOp}, "Prints the operation registers with their names"},
      {"PrintZReportInBuffer", 0xCE, {kPwd}, {kOp},
       "Closes the shift and keeps its report in the buffer instead of printing it"},
      {"PrintZReportFromBuffer", 0xCF, {kPwd}, {kOp}, "Prints the shift-closing report kept in the buffer"},
      {"ReadWare", 0xFFA0, {kPwd, U("WareCode", 4)},
       {U("Department", 1), Amount("Price"), U("Tax1", 1), U("Tax2", 1), U("Tax3", 1), U("Tax4", 1),
        TxtEnd("StringForPrinting")},
       "A ware of the ware base; 51 when the code has none"},
      {"UpdateWare", 0xFFA1,
       {kPwd, U("WareCode", 4), U("Department", 1), Amount("Price"), U("Tax1", 1), U("Tax2", 1), U("Tax3", 1),
        U("Tax4", 1), TxtEnd("StringForPrinting")},
       {}, "Adds or changes a ware of the ware base"},
      {"RemoveWare", 0xFFA2, {kPwd, U("WareCode", 4)}, {}, "Removes a ware; 51 when the code has none"},
      {"GetWareBaseCashRegs", 0xFFA3, {kPwd, U("WareCode", 4)},
       {Amount("RegSaleRec"), Amount("RegBuyRec"), Amount("RegSaleReturnRec"), Amount("RegBuyReturnRec"),
        Amount("RegSaleSession"), Amount("RegBuySession"), Amount("RegSaleReturnSession"),
        Amount("RegBuyReturnSession")},
       "A ware's sums in the open receipt and in the shift, per operation kind"},
      {"ReadLoaderVersion", 0xFFA4, {kPwd}, {TxtEnd("LoaderVersion")}, "The boot loader's version"},
      // peripherals: the receipt presenter and the IBM-protocol status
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
