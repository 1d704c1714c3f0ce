// Reports and registers: X and Z reports, reports beyond them, the Z report
// buffer, cash and operation registers and the ware base.
#include "catalogue/commands/CommandRows.h"

namespace zel::rows {

// Appends the report, Z report buffer and ware base rows to c, after what it holds. The first
// three rows match AddRegisterRows field for field.
void AddReportsRows(TRows& c) {
  // PrintZReportInBuffer closes the shift and keeps its report, which PrintZReportFromBuffer then
  // prints, so the first must come before the second. UpdateWare both adds and changes a ware,
  // while ReadWare and RemoveWare answer 51 for a code with no ware. UpdateWare's request is
  // ReadWare's answer, in the same order, after the password and WareCode. GetWareBaseCashRegs
  // answers eight sums: four operation kinds for the open receipt, then the same four for the
  // shift.
  c.insert(c.end(), {
      {"GetCashReg", 0x1A, {kPwd, U("RegisterNumber", 1)},
       {kOp, Amount("ContentsOfCashRegister"), TxtEnd("NameCashReg")}, "Cash register 0..255 with its name"},
      {"GetOperationReg", 0x1B, {kPwd, U("RegisterNumber", 1)},
       {kOp, U("ContentsOfOperationRegister", 2), TxtEnd("NameOperationReg")},
       "Operation register with its name; 51 past the last register"},
      {"GetCashRegEx", 0x1C, {kPwd, U("RegisterNumber", 2)},
       {kOp, Amount("ContentsOfCashRegister"), TxtEnd("NameCashRegEx")}, "Extended cash register 4096.. with its name"},
      {"PrintReportWithoutCleaning", 0x40, {kPwd}, {kOp}, "X report"},
      {"PrintReportWithCleaning", 0x41, {kPwd}, {kOp}, "Closes the shift with the shift-closing report"},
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
  });
}

}  // namespace zel::rows
