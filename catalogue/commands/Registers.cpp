// Cash and operation registers.
#include "catalogue/commands/CommandRows.h"

namespace zel::rows {

// Appends the register read rows to c. AddReportsRows appends rows with the same three names and
// codes, and insert does not look for names already in c, so a caller that runs both gets each
// name twice.
void AddRegisterRows(TRows& c) {
  c.insert(c.end(), {
      {"GetCashReg", 0x1A, {kPwd, U("RegisterNumber", 1)},
       {kOp, Amount("ContentsOfCashRegister"), TxtEnd("NameCashReg")}, "Cash register 0..255 with its name"},
      {"GetOperationReg", 0x1B, {kPwd, U("RegisterNumber", 1)},
       {kOp, U("ContentsOfOperationRegister", 2), TxtEnd("NameOperationReg")},
       "Operation register with its name; 51 past the last register"},
      {"GetCashRegEx", 0x1C, {kPwd, U("RegisterNumber", 2)},
       {kOp, Amount("ContentsOfCashRegister"), TxtEnd("NameCashRegEx")}, "Extended cash register 4096.. with its name"},
  });
}

}  // namespace zel::rows
