// Reports, the Z report buffer, the ware base and the registers on a register
// whose shift is closed.
#include "tests/driver/zelvox/methods/MethodSteps.h"

namespace zel::steps {

const TSteps kReportSteps = {
    {"PrintDepartmentReport", {}, 0, {}},
    {"PrintTaxReport", {}, 0, {}},
    {"PrintCashierReport", {}, 0, {}},
    {"PrintHourlyReport", {}, 0, {}},
    {"PrintOperationReg", {}, 0, {}},
    {"PrintZReportInBuffer", {}, 62, {}},    // no shift to close
    {"PrintZReportFromBuffer", {}, 8, {}},   // nothing in the buffer
    {"UpdateWare",
     {{"WareCode", "5"}, {"Department", "2"}, {"Price", "10.5"}, {"Tax1", "1"}, {"Tax2", "0"}, {"Tax3", "0"},
      {"Tax4", "4"}, {"StringForPrinting", "Молоко"}},
     0, {}},
    {"UpdateWare", {{"WareCode", "6"}, {"Department", "17"}}, 51, {}},
    {"ReadWare", {{"WareCode", "5"}, {"StringForPrinting", ""}, {"Department", "0"}}, 0,
     {{"Department", "2"}, {"Price", "~10.5"}, {"Tax1", "1"}, {"Tax4", "4"}, {"StringForPrinting", "Молоко"}}},
    {"PrintWareReport", {}, 0, {}},
    {"GetWareBaseCashRegs", {{"WareCode", "5"}}, 0, {{"RegSaleSession", "0"}}},
    {"RemoveWare", {{"WareCode", "5"}}, 0, {}},
    {"ReadWare", {{"WareCode", "5"}}, 51, {}},
    {"GetWareBaseCashRegs", {{"WareCode", "5"}}, 51, {}},
    // The registers, and the X and Z reports (the Z report closes a shift, and none is open).
    {"GetCashReg", {{"RegisterNumber", "0"}}, 0, {{"NameCashReg", "*"}}},
    {"GetCashRegEx", {{"RegisterNumber", "4096"}}, 0, {{"NameCashRegEx", "*"}}},
    {"GetOperationReg", {{"RegisterNumber", "0"}}, 0, {{"NameOperationReg", "*"}}},
    {"GetOperationReg", {{"RegisterNumber", "255"}}, 51, {}},
    {"PrintReportWithoutCleaning", {}, 0, {}},
    {"PrintReportWithCleaning", {}, 62, {}},
};

const std::vector<const TSteps*> kReportsTables = {&kReportSteps};

}  // namespace zel::steps
