#pragma once
// The virtual register: its whole state behind one lock, and the operations
// its commands run. Operations are named after the driver methods they serve
// and take and give the fields of those methods by property name.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/RegisterFacts.h"
#include "emulator/model/DeviceState.h"
#include "emulator/model/graphics/BarcodeRender.h"    // graphics
#include "emulator/model/graphics/GraphicsMemory.h"  // graphics
#include "emulator/model/FieldValues.h"
#include "emulator/model/link/NetworkRuntime.h"
#include "emulator/model/PaperTape.h"
#include "emulator/model/Registers.h"

namespace zel::emu {

class TDeviceModel {
 public:
  explicit TDeviceModel(TIdentity identity = {});

  // Runs one operation; returns the answer's result byte. Unknown names give kNotSupported.
  std::uint8_t Execute(const std::string& operation, const TFieldValues& in, TFieldValues& out);
  static bool Knows(const std::string& operation);

  // Switches for tests and the program's options.
  // The next `times` operations (status reads excepted) answer `code` (80 or 75).
  void SetBusy(std::uint8_t code, int times);
  // Busy answers go only to these operations (empty: to every one not exempt).
  void SetBusyOperations(std::vector<std::string> operations);
  // The operator swaps the fiscal storage: a fresh one with this serial (up to 16
  // digits) is put in; the register keeps its tables, so a storage replacement
  // report can follow. False, and nothing changes, for a bad serial.
  bool ReplaceFN(const std::string& serial);
  // OFD exchange: documents confirmed per second (0 = none), and a hold that stops it.
  // A confirmed document gets its ticket (FNGetOFDTicketByDocNumber) at that moment.
  void SetOfdPace(double documentsPerSecond);
  void HoldOfd(bool hold);
  // The OFD refuses every document with this answer code (1..6; 0 = it accepts them).
  void SetOfdError(int code);
  // DHCP state reported while table 16 asks for DHCP (10 = address obtained).
  void SetDhcpState(int state);
  // Power cycle: what was in preparation is dropped, network settings written since
  // the last restart take effect and a DHCP address is asked for again.
  void Restart();
  // Time after a restart until the DHCP state of SetDhcpState is reached (0 before).
  void SetDhcpDelay(int ms);
  // With on, DHCP reports 0 (no address) while written network settings wait for a restart.
  void SetRestartRequired(bool on);
  bool NetworkRestartPending();
  int Restarts();
  // Host clock in milliseconds since the epoch (tests move time with it).
  void SetHostClock(std::function<std::int64_t()> nowMs);
  // Tape lines are appended to path as well.
  void SetTapeFile(const std::string& path);
  // Marking: the goods-tracking server answers (0), stays silent (255) or
  // refuses with error 32 and `reason`.
  void SetMarkingServerFault(int code, int reason = 0);
  // fndocs: FNGetOSUSupportStatus answers this result (51 or 55: the firmware
  // lacks the modes) instead of its status; 0 answers normally.
  void SetOsuSupportAnswer(int code);

  // service: true once, a moment after RebootKKT was answered; the program then drops its lines and brings them back.
  bool TakeRebootRequest();
  // The receipt tape's picture is written to path (PNG) after every cut and by
  // WriteTapePicture; the journal's, once printed on, beside it as
  // <path without .png>-journal.png. Write failures are reported on stderr.
  void SetTapePicture(const std::string& path);
  void WriteTapePicture();

  // reports and registers: operation registers past count answer 51; the
  // key update result and status the short status reports (254, 0 at first).
  void SetOperationRegisterCount(int count);
  void SetKeyUpdate(int resultCode, int status);
  // The sums of a ware of the ware base (see TWare::regs).
  void SetWareRegisters(std::int64_t code, const std::array<std::int64_t, 8>& sums);

  // Read-outs.
  int Mode();
  std::vector<TTapeItem> Tape();  // the receipt station
  enum class EStation { Receipt, Journal };
  std::vector<TTapeItem> Tape(EStation station);
  // A station's tape drawn as it would print, PrintWidth dots wide.
  TBitmap RenderTape(EStation station = EStation::Receipt);
  // The font a number prints with (a loaded user font is font 9); nullptr for an unknown number.
  std::optional<TTapeFont> Font(int number);
  std::size_t UnsentDocuments();
  // How the tables are numbered: cash-core (model parameter 28), the FS table (72).
  TTableLayout TableLayout();

  // The whole state, for the state file.
  TDeviceState Snapshot();
  void Restore(const TDeviceState& state);

 private:
  using TOp = std::uint8_t (TDeviceModel::*)(const TFieldValues&, TFieldValues&);
  struct TOpRow {
    const char* name;  // the driver method it serves
    TOp op;
    bool busyExempt;   // answers even while the printer is busy
  };
  using TOpRows = std::vector<TOpRow>;
  // Every area's rows; an area file adds its own with its Add…Ops (below).
  static const TOpRows& OpTable();

  // helpers (lock held)
  std::int64_t NowLocked() const;
  int DhcpStateLocked() const;
  int ModeLocked() const;
  int OperatorOf(std::int64_t password) const;
  bool IsAdmin(std::int64_t password) const;
  std::int64_t CellInt(int table, int row, int field) const;  // 0 when the cell holds no number
  int EcrFlags() const;
  int FmFlags() const;
  void DrainOfdLocked();
  void RefreshExchangeTable();  // table 20 from the OFD queue
  void FillDefaults();
  // Table of the extended work modes and change reasons (fields 21, 22).
  int ExtendedModesTable() const;
  // A fresh storage in a register that was registered before: a replacement report may be built.
  bool FreshFnAfterRegistration() const;
  std::string Cell(int table, int row, int field) const;
  void SetCell(int table, int row, int field, const std::string& value);
  // The named cells of table 18 live in the model's FS table.
  int FsTable() const;
  std::string Cell(TTableCell c) const { return Cell(c.Table == table::kFiscal ? FsTable() : c.Table, c.Row, c.Field); }
  void SetCell(TTableCell c, const std::string& value) {
    SetCell(c.Table == table::kFiscal ? FsTable() : c.Table, c.Row, c.Field, value);
  }
  TFnDocument& AddDocument(int type);
  void PrintDocumentHeader(const std::string& title);
  void PrintDocumentFooter(const TFnDocument& doc);
  void PrintLine(const std::string& text, int font = 1);
  void RestartLocked();
  // printing helpers (ModelPrint.cpp, lock held)
  const TTapeFont* FontLocked(int number) const;
  TFontLookup FontLookupLocked() const;
  void WriteTapePictureLocked();
  // A line on the stations of PrintFlags, through the print buffer.
  void PrintOnStations(const std::string& text, int font, bool wide, std::int64_t flags);
  void FlushDelayedLocked();
  void RestartPrinterLocked();  // what a restart drops: open documents, test run, transfers
  bool TestRunningLocked() const;

  // status and identity (ModelStatus.cpp)
  static void AddStatusOps(TOpRows&);
  std::uint8_t GetECRStatus(const TFieldValues&, TFieldValues&);
  std::uint8_t GetShortECRStatus(const TFieldValues&, TFieldValues&);
  std::uint8_t GetDeviceMetrics(const TFieldValues&, TFieldValues&);
  std::uint8_t ReadModelParam(const TFieldValues&, TFieldValues&);
  std::uint8_t ReadModelParamValue(const TFieldValues&, TFieldValues&);
  std::uint8_t ReadSerialNumber(const TFieldValues&, TFieldValues&);
  std::uint8_t SetSerialNumber(const TFieldValues&, TFieldValues&);
  std::uint8_t Beep(const TFieldValues&, TFieldValues&);
  std::uint8_t ResetECR(const TFieldValues&, TFieldValues&);
  std::uint8_t SetDate(const TFieldValues&, TFieldValues&);
  std::uint8_t ConfirmDate(const TFieldValues&, TFieldValues&);
  std::uint8_t SetTime(const TFieldValues&, TFieldValues&);
  // tables and registers (ModelTables.cpp)
  static void AddTableOps(TOpRows&);
  std::uint8_t GetTableStruct(const TFieldValues&, TFieldValues&);
  std::uint8_t GetFieldStruct(const TFieldValues&, TFieldValues&);
  std::uint8_t ReadTable(const TFieldValues&, TFieldValues&);
  std::uint8_t WriteTable(const TFieldValues&, TFieldValues&);
  std::uint8_t InitTable(const TFieldValues&, TFieldValues&);
  std::uint8_t GetCashReg(const TFieldValues&, TFieldValues&);
  std::uint8_t GetCashRegEx(const TFieldValues&, TFieldValues&);
  std::uint8_t GetOperationReg(const TFieldValues&, TFieldValues&);
  // receipts and shifts (ModelReceipt.cpp; positions, closing and corrections in receipt/)
  static void AddReceiptOps(TOpRows&);
  static void AddSaleOps(TOpRows&);
  // receipt model (emulator/model/receipts/)
  static void AddCorrectionOps(TOpRows&);
  std::uint8_t FNSendTLVOperation(const TFieldValues&, TFieldValues&);
  std::uint8_t CheckSubTotal(const TFieldValues&, TFieldValues&);
  std::uint8_t FNCloseCheckEx3(const TFieldValues&, TFieldValues&);
  std::uint8_t FNCloseCheckEx4(const TFieldValues&, TFieldValues&);
  std::uint8_t CloseCheckWithTaxes(const TFieldValues&, TFieldValues&, int taxRates);
  std::uint8_t RepeatDocument(const TFieldValues&, TFieldValues&);
  std::uint8_t FNGetTagDescription(const TFieldValues&, TFieldValues&);
  std::uint8_t FNOpenCheckCorrection(const TFieldValues&, TFieldValues&);
  std::uint8_t FNBeginCorrectionReceipt(const TFieldValues&, TFieldValues&);
  std::uint8_t FNBuildCorrectionReceipt(const TFieldValues&, TFieldValues&);
  std::uint8_t FNBuildCorrectionReceipt2(const TFieldValues&, TFieldValues&);
  std::uint8_t FNBuildCorrectionReceipt3(const TFieldValues&, TFieldValues&);
  std::uint8_t BuildCorrection(const TFieldValues&, TFieldValues&, int sums);
  // The one place a receipt or correction receipt becomes an FN document
  // (receipt/ReceiptClose.cpp): it numbers and signs the document, moves the
  // non-resettable sums, runs every hook of ReceiptCloseHooks() and prints it.
  // Areas that react to a closed receipt (ware registers, the receipt database,
  // marking notifications) add a member to that list; hooks run with the lock
  // held, after the document is stored and before it is printed.
  using TCloseHook = void (TDeviceModel::*)(const TFnDocument&);
  static const std::vector<TCloseHook>& ReceiptCloseHooks();
  TFnDocument& CloseReceiptLocked(TReceiptContent content, int documentType);
  void UpdateWareRegisters(const TFnDocument& doc);  // close hook: department and operation registers
  void MakeSaleNotification(const TFnDocument& doc);  // close hook (marking): the codes sold
  void PrintReceipt(const TFnDocument& doc, bool copy);  // as the mask of table 17 field 12 selects
  std::uint8_t OpenCheck(const TFieldValues&, TFieldValues&);
  std::uint8_t CancelCheck(const TFieldValues&, TFieldValues&);
  std::uint8_t SysAdminCancelCheck(const TFieldValues&, TFieldValues&);
  std::uint8_t FNOperation(const TFieldValues&, TFieldValues&);
  std::uint8_t FNCloseCheckEx(const TFieldValues&, TFieldValues&);
  std::uint8_t CashIncome(const TFieldValues&, TFieldValues&);
  std::uint8_t CashOutcome(const TFieldValues&, TFieldValues&);
  std::uint8_t FNBeginOpenSession(const TFieldValues&, TFieldValues&);
  std::uint8_t OpenSession(const TFieldValues&, TFieldValues&);
  std::uint8_t FNBeginCloseSession(const TFieldValues&, TFieldValues&);
  std::uint8_t PrintReportWithCleaning(const TFieldValues&, TFieldValues&);
  std::uint8_t PrintReportWithoutCleaning(const TFieldValues&, TFieldValues&);
  // fiscal storage (ModelFiscal.cpp)
  static void AddFiscalOps(TOpRows&);
  std::uint8_t FNGetStatus(const TFieldValues&, TFieldValues&);
  std::uint8_t FNGetSerial(const TFieldValues&, TFieldValues&);
  std::uint8_t FNGetVersion(const TFieldValues&, TFieldValues&);
  std::uint8_t FNGetExpirationTime(const TFieldValues&, TFieldValues&);
  std::uint8_t FNGetCurrentSessionParams(const TFieldValues&, TFieldValues&);
  std::uint8_t FNGetInfoExchangeStatus(const TFieldValues&, TFieldValues&);
  std::uint8_t FNGetOSUSupportStatus(const TFieldValues&, TFieldValues&);
  std::uint8_t FNBeginRegistrationReport(const TFieldValues&, TFieldValues&);
  std::uint8_t FNSendTag(const TFieldValues&, TFieldValues&);
  std::uint8_t FNBuildRegistrationReport(const TFieldValues&, TFieldValues&);
  std::uint8_t FNBuildReregistrationReport(const TFieldValues&, TFieldValues&);
  std::uint8_t FNGetFiscalizationResult(const TFieldValues&, TFieldValues&);
  std::uint8_t FNGetFiscalizationResultByNumber(const TFieldValues&, TFieldValues&);
  std::uint8_t FNCancelDocument(const TFieldValues&, TFieldValues&);
  std::uint8_t FNBeginCloseFiscalMode(const TFieldValues&, TFieldValues&);
  std::uint8_t FNCloseFiscalMode(const TFieldValues&, TFieldValues&);
  std::uint8_t FNBeginCalculationStateReport(const TFieldValues&, TFieldValues&);
  std::uint8_t FNBuildCalculationStateReport(const TFieldValues&, TFieldValues&);
  std::uint8_t FNFindDocument(const TFieldValues&, TFieldValues&);
  // storage figures and interfaces (ModelFnFigures.cpp)
  static void AddFnFigureOps(TOpRows&);
  std::uint8_t FNGetDocumentSize(const TFieldValues&, TFieldValues&);
  std::uint8_t FNGetFreeMemoryResource(const TFieldValues&, TFieldValues&);
  std::uint8_t FNGetImplementation(const TFieldValues&, TFieldValues&);
  std::uint8_t FNGetNonClearableSumm(const TFieldValues&, TFieldValues&);
  std::uint8_t FNGetNonClearableSummEx(const TFieldValues&, TFieldValues&);
  std::uint8_t FNGetUnconfirmedDocCount(const TFieldValues&, TFieldValues&);
  std::uint8_t SetExchangeParam(const TFieldValues&, TFieldValues&);
  std::uint8_t GetExchangeParam(const TFieldValues&, TFieldValues&);
  // tag records (receipt/ModelPositions.cpp), counters, service (ModelService.cpp)
  static void AddServiceOps(TOpRows&);
  std::uint8_t FNSendTLV(const TFieldValues&, TFieldValues&);
  std::uint8_t ContinuePrint(const TFieldValues&, TFieldValues&);
  std::uint8_t FNCountersSync(const TFieldValues&, TFieldValues&);
  std::uint8_t FNResetState(const TFieldValues&, TFieldValues&);
  // FE service commands: SubCode and the 4-byte Parameter in, Payload out.
  std::uint8_t ServiceCommand(const TFieldValues&, TFieldValues&);
  // printing (ModelPrint.cpp)
  static void AddPrintOps(TOpRows&);
  std::uint8_t PrintString(const TFieldValues&, TFieldValues&);
  std::uint8_t PrintStringWithFont(const TFieldValues&, TFieldValues&);
  std::uint8_t FeedDocument(const TFieldValues&, TFieldValues&);
  std::uint8_t CutCheck(const TFieldValues&, TFieldValues&);
  std::uint8_t GetFontMetrics(const TFieldValues&, TFieldValues&);
  std::uint8_t FinishDocument(const TFieldValues&, TFieldValues&);
  std::uint8_t PrintWideString(const TFieldValues&, TFieldValues&);
  // documents, attributes, the buffer, the test run, the journal (ModelPrintDocs.cpp)
  std::uint8_t PrintDocumentTitle(const TFieldValues&, TFieldValues&);
  std::uint8_t PrintCliche(const TFieldValues&, TFieldValues&);
  std::uint8_t PrintTrailer(const TFieldValues&, TFieldValues&);
  std::uint8_t PrintAttribute(const TFieldValues&, TFieldValues&);
  std::uint8_t OpenNonfiscalDocument(const TFieldValues&, TFieldValues&);
  std::uint8_t CloseNonFiscalDocument(const TFieldValues&, TFieldValues&);
  std::uint8_t ClearPrintBuffer(const TFieldValues&, TFieldValues&);
  std::uint8_t ReadPrintBufferLineNumber(const TFieldValues&, TFieldValues&);
  std::uint8_t ReadPrintBufferLine(const TFieldValues&, TFieldValues&);
  std::uint8_t Test(const TFieldValues&, TFieldValues&);
  std::uint8_t InterruptTest(const TFieldValues&, TFieldValues&);
  std::uint8_t JournalOperation(const TFieldValues&, TFieldValues&);
  // user fonts and the firmware transfer (ModelFirmware.cpp)
  std::uint8_t LoadFontBlock(const TFieldValues&, TFieldValues&);
  std::uint8_t LoadFontEnd(const TFieldValues&, TFieldValues&);
  std::uint8_t ReadFontHash(const TFieldValues&, TFieldValues&);
  std::uint8_t ResetFont(const TFieldValues&, TFieldValues&);
  std::uint8_t FirmwareBegin(const TFieldValues&, TFieldValues&);
  std::uint8_t FirmwareBlock(const TFieldValues&, TFieldValues&);
  std::uint8_t FirmwareEnd(const TFieldValues&, TFieldValues&);

  std::uint8_t BuildRegistration(const TFieldValues& in, TFieldValues& out, bool reregistration);
  std::uint8_t CloseShift(TFieldValues& out);
  void FiscalizationOut(const TFnDocument& doc, TFieldValues& out) const;

  std::mutex mutex_;
  TDeviceState s_;
  TPaperTape tape_;
  TPaperTape journal_;
  std::string tapePicture_;                // PNG of the receipt tape; "" for none
  std::optional<TTapeFont> userFont_;      // loaded font 9
  // text printing: the print buffer, documents, the test run, transfers in progress
  struct TBufferedLine {
    std::string text;
    int font = 1;
    bool wide = false;
    std::int64_t flags = 1;  // PrintFlags
    bool printed = false;
  };
  std::deque<TBufferedLine> printBuffer_;
  int throughNumber_ = 0;             // the last document title's through number
  bool nonfiscalOpen_ = false;
  std::int64_t testEndMs_ = 0;        // host time the test run ends; 0: none
  std::string fontLoad_;              // a user font file being received
  int fontNextBlock_ = -1;            // -1: no load running
  std::string firmware_;              // a firmware image being received
  std::size_t firmwareSize_ = 0;
  int firmwareNextBlock_ = -1;        // -1: no transfer running
  std::function<std::int64_t()> hostMs_;
  std::uint8_t busyCode_ = 0;
  std::vector<std::string> busyOps_;
  int busyLeft_ = 0;
  double ofdPace_ = 1.0;
  bool ofdHeld_ = false;
  int ofdError_ = 0;
  std::int64_t ofdLastMs_ = 0;
  double ofdCredit_ = 0;
  int dhcpState_ = 10;
  TNetworkRuntime net_;
  std::int64_t pendingDate_ = -1;  // a date set and not yet confirmed

  // memory dumps (ModelDump.cpp)
  static void AddDumpOps(TOpRows&);
  std::uint8_t DampRequest(const TFieldValues&, TFieldValues&);
  std::uint8_t GetData(const TFieldValues&, TFieldValues&);
  std::uint8_t InterruptDataStream(const TFieldValues&, TFieldValues&);
  // long data (ModelDump.cpp): the text comes back as it was sent
  std::uint8_t SendLongData(const TFieldValues&, TFieldValues&);
  // the QR code text of a receipt (ModelReceiptQr.cpp)
  static void AddReceiptQrOps(TOpRows&);
  std::uint8_t FNReadFiscalBarcode(const TFieldValues&, TFieldValues&);
  // marking codes and sale notifications (ModelMarking.cpp)
  static void AddMarkingOps(TOpRows&);
  std::uint8_t FNCheckItemBarcode(const TFieldValues&, TFieldValues&);
  std::uint8_t FNAcceptMakringCode(const TFieldValues&, TFieldValues&);
  std::uint8_t FNDeclineMarkingCode(const TFieldValues&, TFieldValues&);
  std::uint8_t FNMarkingClearBuffer(const TFieldValues&, TFieldValues&);
  std::uint8_t FNSendItemBarcode(const TFieldValues&, TFieldValues&);
  std::uint8_t FNSendItemCodeData(const TFieldValues&, TFieldValues&);
  std::uint8_t FNGetMarkingCodeWorkStatus(const TFieldValues&, TFieldValues&);
  std::uint8_t FNGetKMServerExchangeStatus(const TFieldValues&, TFieldValues&);
  std::uint8_t FNBeginReadNotifications(const TFieldValues&, TFieldValues&);
  std::uint8_t FNReadNotificationBlock(const TFieldValues&, TFieldValues&);
  std::uint8_t FNConfirmNotificationRead(const TFieldValues&, TFieldValues&);
  // service, factory programming, drawer, SD card, keys, reboot (ModelService.cpp)
  std::uint8_t ResetSettings(const TFieldValues&, TFieldValues&);
  std::uint8_t ResetSummary(const TFieldValues&, TFieldValues&);
  std::uint8_t InitEEPROM(const TFieldValues&, TFieldValues&);
  std::uint8_t OpenDrawer(const TFieldValues&, TFieldValues&);
  std::uint8_t SetPointPosition(const TFieldValues&, TFieldValues&);
  std::uint8_t SetSCPassword(const TFieldValues&, TFieldValues&);
  std::uint8_t LoadBlockOnSDCard(const TFieldValues&, TFieldValues&);
  std::uint8_t WriteAuthKey(const TFieldValues&, TFieldValues&);
  std::uint8_t RewriteAuthKey(const TFieldValues&, TFieldValues&);
  std::uint8_t ResetAuthKey(const TFieldValues&, TFieldValues&);
  std::uint8_t RebootKKT(const TFieldValues&, TFieldValues&);
  // fiscal memory and the tax inspector (variants/ModelFiscalMemory.cpp)
  static void AddFiscalMemoryOps(TOpRows&);
  bool HasFiscalMemory() const;
  // kOk when Password is the tax inspector's (which lifts a lock); otherwise
  // kWrongPassword, and a lock on models that have one.
  std::uint8_t CheckTaxPassword(const TFieldValues& in);
  bool TaxLockRefuses(const char* operation) const;
  void AfterServiceOperation(const char* operation, TFieldValues& out);
  void VariantStatus(TFieldValues& out) const;
  std::uint8_t RegisterFm(const TFieldValues& in, TFieldValues& out, std::size_t rnmDigits);
  void PrintFmRange(const char* title, const TFmRange& range, bool full);
  // The shifts a fiscal memory report asks for, by its dates or its numbers,
  // after the checks every such report makes; kOk with a non-empty range.
  std::uint8_t RequestedShifts(const TFieldValues& in, bool byDate, TFmRange& range);
  std::uint8_t InitFM(const TFieldValues&, TFieldValues&);
  std::uint8_t GetFMRecordsSum(const TFieldValues&, TFieldValues&);
  std::uint8_t GetLastFMRecordDate(const TFieldValues&, TFieldValues&);
  std::uint8_t GetRangeDatesAndSessions(const TFieldValues&, TFieldValues&);
  std::uint8_t Fiscalization(const TFieldValues&, TFieldValues&);
  std::uint8_t FiscalizationWithLongRNM(const TFieldValues&, TFieldValues&);
  std::uint8_t FiscalReportForDatesRange(const TFieldValues&, TFieldValues&);
  std::uint8_t FiscalReportForSessionRange(const TFieldValues&, TFieldValues&);
  std::uint8_t InterruptFullReport(const TFieldValues&, TFieldValues&);
  std::uint8_t GetFiscalizationParameters(const TFieldValues&, TFieldValues&);
  std::uint8_t CheckFM(const TFieldValues&, TFieldValues&);
  std::uint8_t GetShortReportInDatesRange(const TFieldValues&, TFieldValues&);
  std::uint8_t GetShortReportInSessionRange(const TFieldValues&, TFieldValues&);
  std::uint8_t PrintOperationalTaxReport(const TFieldValues&, TFieldValues&);
  // EKLZ, SKNO, Belarus and Tajikistan (variants/ModelTaxUnit.cpp)
  static void AddTaxUnitOps(TOpRows&);
  std::uint8_t GetEKLZCode1Report(const TFieldValues&, TFieldValues&);
  std::uint8_t GetEKLZCode2Report(const TFieldValues&, TFieldValues&);
  std::uint8_t GetEKLZCode3Report(const TFieldValues&, TFieldValues&);
  std::uint8_t ReadEKLZActivizationParams(const TFieldValues&, TFieldValues&);
  std::uint8_t GetLongSerialNumberAndLongRNM(const TFieldValues&, TFieldValues&);
  std::uint8_t SetLongSerialNumber(const TFieldValues&, TFieldValues&);
  std::uint8_t WriteRNMTj(const TFieldValues&, TFieldValues&);
  std::uint8_t ReadRNMTj(const TFieldValues&, TFieldValues&);
  std::int64_t drawerOpenUntilMs_ = 0;
  std::int64_t rebootAtMs_ = -1;  // host time the lines drop for a reboot; -1 none
  // reports, the Z report buffer, loader (ModelReports.cpp); wares (ModelWares.cpp)
  static void AddReportOps(TOpRows&);
  static void AddWareOps(TOpRows&);
  std::uint8_t ReportAllowed(const TFieldValues& in) const;
  void EndReport();
  std::uint8_t PrintDepartmentReport(const TFieldValues&, TFieldValues&);
  std::uint8_t PrintTaxReport(const TFieldValues&, TFieldValues&);
  std::uint8_t PrintCashierReport(const TFieldValues&, TFieldValues&);
  std::uint8_t PrintHourlyReport(const TFieldValues&, TFieldValues&);
  std::uint8_t PrintOperationReg(const TFieldValues&, TFieldValues&);
  std::uint8_t PrintZReportInBuffer(const TFieldValues&, TFieldValues&);
  std::uint8_t PrintZReportFromBuffer(const TFieldValues&, TFieldValues&);
  std::uint8_t ReadLoaderVersion(const TFieldValues&, TFieldValues&);
  std::uint8_t ReadWare(const TFieldValues&, TFieldValues&);
  std::uint8_t UpdateWare(const TFieldValues&, TFieldValues&);
  std::uint8_t RemoveWare(const TFieldValues&, TFieldValues&);
  std::uint8_t GetWareBaseCashRegs(const TFieldValues&, TFieldValues&);
  std::uint8_t PrintWareReport(const TFieldValues&, TFieldValues&);
  // presenter and IBM status (ModelPeripheral.cpp)
  static void AddPeripheralOps(TOpRows&);
  std::uint8_t OutputReceipt(const TFieldValues&, TFieldValues&);
  std::uint8_t OpenScreen(const TFieldValues&, TFieldValues&);
  std::uint8_t CloseScreen(const TFieldValues&, TFieldValues&);
  std::uint8_t GetShortIBMStatus(const TFieldValues&, TFieldValues&);
  std::uint8_t GetIBMStatus(const TFieldValues&, TFieldValues&);
  void IBMStatusOut(TFieldValues& out) const;
  int opRegisterCount_ = kOperationRegisterCount;
  int keyUpdateResult_ = 254;
  int keyUpdateStatus_ = 0;

  // fndocs: documents read back as TLV records (ModelFnDocuments.cpp)
  static void AddFnDocumentOps(TOpRows&);
  std::uint8_t FNRequestFiscalDocumentTLV(const TFieldValues&, TFieldValues&);
  std::uint8_t FNReadFiscalDocumentTLV(const TFieldValues&, TFieldValues&);
  int osuAnswer_ = 0;
  struct TTlvRead {
    std::vector<Bytes> records;  // the document's top-level records
    std::size_t next = 0;
    bool open = false;
  } tlvRead_;
  // fndocs: the archive read document by document, the OFD's tickets and their print
  std::uint8_t FNBeginReadArchive(const TFieldValues&, TFieldValues&);
  std::uint8_t FNReadArchiveItem(const TFieldValues&, TFieldValues&);
  std::uint8_t FNGetOFDTicketByDocNumber(const TFieldValues&, TFieldValues&);
  std::uint8_t FNPrintOperatorConfirm(const TFieldValues&, TFieldValues&);
  const TFnDocument* FindDocument(std::int64_t number) const;
  bool archiveOpen_ = false;
  struct TDump {
    int deviceCode = -1;  // -1: no dump running
    Bytes image;
    int nextBlock = 1;
  } dump_;
  // graphics memory, dot lines and barcodes (ModelGraphics.cpp)
  static void AddGraphicsOps(TOpRows&);
  std::uint8_t LoadLineData(const TFieldValues&, TFieldValues&);
  std::uint8_t LoadLineDataEx(const TFieldValues&, TFieldValues&);
  std::uint8_t LoadGraphics512(const TFieldValues&, TFieldValues&);
  std::uint8_t Draw(const TFieldValues&, TFieldValues&);
  std::uint8_t DrawEx(const TFieldValues&, TFieldValues&);
  std::uint8_t DrawScale(const TFieldValues&, TFieldValues&);
  std::uint8_t PrintGraphics512(const TFieldValues&, TFieldValues&);
  std::uint8_t PrintLineOp(const TFieldValues&, TFieldValues&);
  std::uint8_t PrintBarCode(const TFieldValues&, TFieldValues&);
  std::uint8_t PrintBarcodeLine(const TFieldValues&, TFieldValues&);
  std::uint8_t PrintBarcodeGraph(const TFieldValues&, TFieldValues&);
  std::uint8_t PrintBarcodeUsingPrinter(const TFieldValues&, TFieldValues&);
  std::uint8_t LoadBlockData(const TFieldValues&, TFieldValues&);
  std::uint8_t Print2DBarcode(const TFieldValues&, TFieldValues&);
  std::uint8_t DrawLines(const std::vector<Bytes>& buffer, int bytes, const TFieldValues& in, int lastAllowed);
  std::uint8_t PrintLinearBarcode(const TFieldValues& in, bool asLines);
  std::uint8_t PutSymbol(const TBarcodeSpec& spec, int alignment, const TFieldValues& in);
  void PutOnTapes(TDotPicture picture, const TFieldValues& in);
  TGraphicsMemory graphics_;
};

// Deterministic fiscal sign of a document of storage `fnSerial`.
std::uint32_t FiscalSignOf(const std::string& fnSerial, const TFnDocument& doc);

}  // namespace zel::emu
