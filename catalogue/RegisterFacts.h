#pragma once
// The register's fixed facts the programs rely on, named once: the result
// bytes of device answers, the status and cancel commands, device modes, model
// parameter numbers, the settings tables and the cells read and written in
// them, and the FN document types.
#include <cstdint>

namespace zel {

// ---- result codes: the error byte of a device answer. 1..48 are the fiscal
// storage's own codes and pass through unchanged.
namespace result {
enum EResult : std::uint8_t {
  kOk = 0,
  kFnUnknownCommand = 1,      // unknown command, wrong format or parameters
  kFnWrongState = 2,          // the storage is in another state
  kFnLifePhase = 5,           // parameters do not match the life phase
  kFnBadDateTime = 7,
  kFnNoData = 8,              // no (more) requested data
  kFnBadParameter = 9,
  kFnTlvTooLarge = 16,
  kFnResourceExhausted = 18,
  kFnShiftOver24h = 22,
  kFnForbiddenRequisite = 11, // a tag not allowed in the document being built
  kFnBadRequisite = 24,       // a tag the storage does not take, or a value of the wrong length
  kBadParameter = 51,         // bad parameter value / number past the last
  kNotSupported = 55,         // command not supported
  kShiftIsOpen = 61,
  kShiftNotOpen = 62,
  kReceiptIsOpen = 74,
  kPrintBufferFull = 75,      // busy: call again
  kShiftOver24h = 78,
  kWrongPassword = 79,
  kPrinting = 80,             // busy printing the previous command: call again
  kReceiptClosed = 85,
  kNoSuchTable = 93,          // no such table, row or field
  kNoReceiptPaper = 107,
  kNotInThisMode = 115,       // command not allowed in this mode
  // graphics and barcodes
  kBarcodeData = 197,         // the symbology cannot hold these data
  kBarcodeMethod = 198,       // the barcode type is not printed by this command
};

// 80 and 75: the printer is busy, the same command may be sent again.
constexpr bool IsBusy(int code) { return code == kPrinting || code == kPrintBufferFull; }
}  // namespace result

// ---- commands the server sends on its own
inline constexpr std::uint16_t kStatusCommand = 0x11;  // full status: 4-byte LE password, answer = TStatusRec
inline constexpr std::uint16_t kCancelCommand = 0x88;  // cancel the open receipt: 4-byte LE password

// ---- device modes (ECRMode, low nibble)
inline constexpr int kModeShiftOpen = 2;
inline constexpr int kModeShiftExpired = 3;   // shift open for more than 24 hours
inline constexpr int kModeShiftClosed = 4;
inline constexpr int kModeTaxLock = 5;       // locked by a wrong tax inspector's password
inline constexpr int kModeDateConfirm = 6;    // a new date waits for confirmation
inline constexpr int kModeReceiptOpen = 8;
inline constexpr int kModeTestRun = 10;       // text printing: the technological test run

// ---- model parameters (ModelParamNumber): number, name, kind (Bool or Int)
#define ZEL_MODEL_PARAMS(X)                                                                           \
  X(1, CapJrnSensor, Bool) X(2, CapJrnOpticalSensor, Bool) X(3, CapJrnLeverSensor, Bool)              \
  X(4, CapRecSensor, Bool) X(5, CapRecOpticalSensor, Bool) X(6, CapRecLeverSensor, Bool)              \
  X(7, CapSlpDocumentHiSensor, Bool) X(8, CapSlpDocumentLoSensor, Bool) X(9, CapCoverSensor, Bool)    \
  X(10, CapEKLZOverflowSensor, Bool) X(11, CapTaxCalc, Bool) X(12, TaxCalcField, Int)                 \
  X(13, CapCashDrawerAsPresenter, Bool) X(14, CapCashDrawerSensor, Bool)                              \
  X(15, CapPrsPaperInSensor, Bool) X(16, CapPrsPaperOutSensor, Bool) X(17, CapPresenter, Bool)        \
  X(18, CapPresenterCommands, Bool) X(19, CapBillAcceptor, Bool) X(20, CapSlip, Bool)                 \
  X(21, CapNonfiscalDocument, Bool) X(22, CapJournal, Bool) X(23, CapTaxKeyboard, Bool)               \
  X(24, Font1Width, Int) X(25, Font2Width, Int) X(26, SwapLineBytes, Bool) X(27, FirstDrawLine, Int)  \
  X(28, CapCashCore, Bool) X(29, InnDigitCount, Int) X(30, RnmDigitCount, Int)                        \
  X(32, GetModelID, Int) X(34, CapEJournal, Bool) X(35, CapCutterPresent, Bool)                       \
  X(36, DefaultTaxPassword, Int) X(37, DefaultSysPassword, Int) X(38, LongRnmDigitCount, Int)         \
  X(39, LongSerialDigitCount, Int) X(40, CapTaxPasswordLock, Bool) X(41, CapInnLeadingZeros, Bool)    \
  X(42, CapRnmLeadingZeros, Bool) X(44, CapAltProtocol, Bool) X(45, CapWrapNonFiscalString, Bool)     \
  X(46, CapWrapWithFontNonFiscapString, Bool) X(47, CapWrapFiscalString, Bool)                        \
  X(48, CapWrapWithFontFiscalString, Bool) X(49, CapChiefCashier, Bool)                               \
  X(50, CapLastPrintResult, Bool) X(51, CapLoadBlockGraphics, Bool) X(52, CapErrorDescription, Bool)  \
  X(53, MaxCmdLength, Int) X(54, CapPrintFlagsGraphics, Bool) X(55, MaxLineWidth, Int)                \
  X(57, CapSKNO, Bool) X(71, CapFN, Bool) X(72, FSTableNumber, Int) X(73, OFDTableNumber, Int)        \
  X(75, VendingTableNumber, Int)                                                                     \
  /* the real table of the wired interface: 16 on most models; cash-core models keep */               \
  /* their machine number in table 16 and name another */                                              \
  X(76, WiredTableNumber, Int)

namespace ModelParam {
enum : int {
#define ZEL_MODEL_PARAM_ENUM(number, name, kind) name = number,
  ZEL_MODEL_PARAMS(ZEL_MODEL_PARAM_ENUM)
#undef ZEL_MODEL_PARAM_ENUM
  GetCapEJournal = CapEJournal,
};
}  // namespace ModelParam

struct TModelParamDef {
  int Number;
  const char* Name;
  bool IsBool;
};

// Every model parameter in ascending number order.
inline constexpr TModelParamDef kModelParams[] = {
#define ZEL_MODEL_PARAM_ROW(number, name, kind) {number, #name, ZEL_MODEL_PARAM_IS_##kind},
#define ZEL_MODEL_PARAM_IS_Bool true
#define ZEL_MODEL_PARAM_IS_Int false
    ZEL_MODEL_PARAMS(ZEL_MODEL_PARAM_ROW)
#undef ZEL_MODEL_PARAM_IS_Int
#undef ZEL_MODEL_PARAM_IS_Bool
#undef ZEL_MODEL_PARAM_ROW
};

// ---- operators: 1..30, the last is the system administrator
inline constexpr int kOperatorCount = 30;
inline constexpr int kSysAdmin = 30;

// ---- settings tables. Tables 18, 19 and 24 are logical numbers: each model
// gives their real numbers in a model parameter.
namespace table {
inline constexpr int kPasswords = 2;    // row = operator: 1 password, 2 name
inline constexpr int kService = 10;
inline constexpr int kCashCore = 13;    // extended modes and change reasons of cash-core models
inline constexpr int kNetwork = 16;     // the wired interface (netcell below)
inline constexpr int kOptions = 17;     // regional settings, the FFD version of other models
inline constexpr int kFiscal = 18;      // registration requisites
inline constexpr int kOfd = 19;
inline constexpr int kExchange = 20;    // OFD exchange state, kept by the register
inline constexpr int kInterfaces = 21;  // network interfaces (netcell below)
inline constexpr int kWiFi = 22;
inline constexpr int kVending = 24;     // vending-machine number
inline constexpr int kCashCoreVending = 16;  // cash-core models: the vending-machine number, used as it is
}  // namespace table

struct TTableMapping {
  int Table;
  int Param;
};
// Logical tables and the model parameters that give their real numbers.
inline constexpr TTableMapping kMappedTables[] = {
    {table::kFiscal, ModelParam::FSTableNumber},
    {table::kOfd, ModelParam::OFDTableNumber},
    {table::kVending, ModelParam::VendingTableNumber},
};

// Model parameter holding the real number of a logical table; 0 for a table
// used as it is.
constexpr int ModelParamOfTable(int logical) {
  for (const TTableMapping& m : kMappedTables)
    if (m.Table == logical) return m.Param;
  return 0;
}

struct TTableCell {
  int Table, Row, Field;
};

// Cells the programs read and write.
namespace cell {
// registration requisites (table 18, row 1)
inline constexpr TTableCell kSerial{table::kFiscal, 1, 1};
inline constexpr TTableCell kInn{table::kFiscal, 1, 2};
inline constexpr TTableCell kRnm{table::kFiscal, 1, 3};
inline constexpr TTableCell kFnSerial{table::kFiscal, 1, 4};
inline constexpr TTableCell kTaxType{table::kFiscal, 1, 5};
inline constexpr TTableCell kWorkMode{table::kFiscal, 1, 6};
inline constexpr TTableCell kUser{table::kFiscal, 1, 7};
inline constexpr TTableCell kCashier{table::kFiscal, 1, 8};
inline constexpr TTableCell kAddress{table::kFiscal, 1, 9};
inline constexpr TTableCell kOfdName{table::kFiscal, 1, 10};
inline constexpr TTableCell kOfdUrl{table::kFiscal, 1, 11};
// the bit mask of the requisites printed on receipts
inline constexpr TTableCell kPrintedRequisites{table::kOptions, 1, 12};
inline constexpr TTableCell kOfdInn{table::kFiscal, 1, 12};
inline constexpr TTableCell kTaxOfficeUrl{table::kFiscal, 1, 13};
inline constexpr TTableCell kPayPlace{table::kFiscal, 1, 14};
inline constexpr TTableCell kSenderEmail{table::kFiscal, 1, 15};
inline constexpr TTableCell kAgent{table::kFiscal, 1, 16};
inline constexpr TTableCell kWorkModeEx{table::kFiscal, 1, 21};
inline constexpr TTableCell kReasonCodesEx{table::kFiscal, 1, 22};
// the same on cash-core models (table 13)
inline constexpr TTableCell kCashCoreWorkModeEx{table::kCashCore, 1, 21};
inline constexpr TTableCell kCashCoreReasonCodesEx{table::kCashCore, 1, 22};
// OFD link (table 19, row 1)
inline constexpr TTableCell kOfdServer{table::kOfd, 1, 1};
inline constexpr TTableCell kOfdPort{table::kOfd, 1, 2};
inline constexpr TTableCell kOfdTimeout{table::kOfd, 1, 3};
inline constexpr TTableCell kMarkServer{table::kOfd, 1, 5};
inline constexpr TTableCell kMarkPort{table::kOfd, 1, 6};
// FFD version: cash-core models take it in field 29 of table 10 (0 for 1.0) and
// report it in field 4; the others keep it in table 17
inline constexpr TTableCell kCashCoreFfd{table::kService, 1, 4};
inline constexpr TTableCell kCashCoreFfdWrite{table::kService, 1, 29};
inline constexpr TTableCell kCashCoreRegistration{table::kService, 1, 32};
inline constexpr TTableCell kFfd{table::kOptions, 1, 17};
inline constexpr TTableCell kFfdMode{table::kOptions, 1, 3};
inline constexpr TTableCell kVendingNumber{table::kVending, 1, 1};
inline constexpr TTableCell kCashCoreVendingNumber{table::kCashCoreVending, 1, 1};
inline constexpr TTableCell kSysAdminName{table::kPasswords, kSysAdmin, 2};
inline constexpr TTableCell kTcpPort{table::kInterfaces, 1, 4};  // the register's own TCP port
}  // namespace cell

// Fields of the network settings (row 1 of tables 16, 21 and 22).
namespace netcell {
inline constexpr int kWired = table::kNetwork, kInterfaces = table::kInterfaces, kWiFi = table::kWiFi;
inline constexpr int kWiredMode = 1, kWiredDhcpState = 2, kWiredIP = 3, kWiredGateway = 7, kWiredMask = 11,
                     kWiredDNS = 15;
inline constexpr int kIfEnabled = 3, kIfPort = 4, kIfWiFi = 6, kIfSSID = 7, kIfPassword = 8, kIfRNDIS = 9;
inline constexpr int kWiFiMode = 1, kWiFiIP = 2, kWiFiMask = 3, kWiFiGateway = 4, kWiFiDNS = 5;
inline constexpr int kDhcpObtained = 10;  // DHCP state: address obtained
}  // namespace netcell

// ---- FN document types
namespace fndoc {
inline constexpr int kRegistration = 1;
inline constexpr int kOpenShift = 2;
inline constexpr int kReceipt = 3;
inline constexpr int kCloseShift = 5;
inline constexpr int kCloseFiscalMode = 6;
inline constexpr int kReregistration = 11;
inline constexpr int kCalculationState = 21;
}  // namespace fndoc

}  // namespace zel
