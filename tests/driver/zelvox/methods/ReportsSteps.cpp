// Reports, the Z report buffer, the ware base and the loader on a register
// whose shift is closed.
#include "tests/driver/zelvox/methods/MethodSteps.h"

namespace zel::steps {

const std::vector<Step> kReportSteps = {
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
    {"ReadLoaderVersion", {}, 0, {{"LoaderVersion", "1.06"}}},
};

// The presenter, the IBM status, the token, and the device server's methods
// refused on a link that is not the server's.
const std::vector<Step> kPeripheralSteps = {
    {"ReadModelParamValue", {{"ModelParamNumber", "17"}}, 0, {{"ModelParamValue", "1"}}},  // CapPresenter
    {"OutputReceipt", {{"ReceiptOutputType", "1"}}, 0, {}},
    {"GetECRStatus", {}, 0, {{"PresenterIn", "0"}, {"PresenterOut", "1"}}},
    {"OutputReceipt", {{"ReceiptOutputType", "0"}}, 0, {}},
    {"GetECRStatus", {}, 0, {{"PresenterOut", "0"}}},
    {"OutputReceipt", {{"ReceiptOutputType", "3"}}, 51, {}},
    {"OpenScreen", {}, 0, {}},
    {"CloseScreen", {}, 0, {}},
    {"GetShortIBMStatus", {}, 0, {{"IBMStatusByte1", "7"}, {"IBMStatusByte8", "1"}, {"IBMFlags", "0"}}},
    {"GetIBMStatus", {}, 0, {{"IBMStatusByte2", "72"}, {"IBMLastSaleReceiptNumber", "0"}, {"SessionNumber", "0"}}},
    {"GenerateMonoToken", {}, -6, {{"Token", ""}}},  // no serial number yet
    {"SetSerialNumber", {{"SerialNumber", "0012345678"}}, 0, {}},
    {"GenerateMonoToken", {}, 0, {{"Token", "~0012345678-"}}},
    {"ServerConnect", {}, -10, {}},
    {"ServerDisconnect", {}, 0, {}},
    {"AdminUnlockPort", {}, -10, {}},
    {"AdminUnlockPorts", {}, -10, {}},
};

}  // namespace zel::steps

namespace zel::steps {

// After the fiscal life's steps: the receipts it closed are in the receipt
// database under the test's folder.
const std::vector<Step> kReceiptDbSteps = {
    {"DBFindDocument", {{"DBFilePath", "{dir}/none"}, {"SerialNumber", ""}, {"DocumentNumber", "1"}}, -42, {}},
    {"DBQueryDocumentsInSession", {{"DBFilePath", "{dir}/receipts"}, {"SessionNumber", "1"}}, 0, {}},
    {"DBGetNextDocument", {}, 0, {{"DBDocType", "5"}, {"SessionNumber", "1"}}},
    {"DBGetNextDocument", {}, 0, {{"DBDocType", "1"}, {"StringForPrinting", "~Товар"}, {"FiscalSignAsString", "*"}}},
    {"DBPrintNextDocument", {}, -41, {}},
    {"DBFindDocument", {{"DocumentNumber", "3"}}, 0, {{"DBDocType", "1"}, {"Summ1", "201"}}},
    {"DBPrintDocument", {{"DocumentNumber", "3"}}, 0, {{"@Tape", "~ФД 3 ФП"}}},
    {"DBFindDocument", {{"DocumentNumber", "999"}}, -43, {}},
};

}  // namespace zel::steps
