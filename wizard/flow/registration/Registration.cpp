/*
 * Registers the register in its fiscal storage. Register validates the record, keeps a 10-second
 * driver timeout for the whole call, decides once whether the register is cash-core, and clears
 * the way with PrepareRegister. It then writes the tables and begins, fills and builds the report.
 * The cc flag picks cash-core cells and commands throughout. ReadRegistrationResult is called
 * afterwards and fills the record from the storage's fiscalization result and the tables.
 */
#include "wizard/flow/registration/Registration.h"

#include <algorithm>

#include "common/Text.h"
#include "common/Translate.h"
#include "driver/DateTimeConv.h"
#include "driver/TimeoutScope.h"
#include "driver/Zelvox.h"
#include "wizard/flow/registration/DriverCheck.h"
#include "fiscal/ReasonCodes.h"

namespace zel::wiz {

namespace {

constexpr int kTagCashierINN = 1203;
constexpr int kTagAgent = 1057;
constexpr int kReasonFNReplaced = 1;
constexpr int kRegistrationTimeoutMs = 10000;

// What must hold before the first write: the shift closed, and no document of an
// earlier, interrupted registration still open in the storage (it is cancelled).
void PrepareRegister(TDeviceTables& dev) {
  TZelvox& d = dev.Driver();
  dev.Check(d.GetECRStatus());
  // Only the low four bits of ECRMode hold the mode compared below.
  const int mode = static_cast<int>(d.get_ECRMode()) & 0x0F;
  if (mode == kModeShiftOpen || mode == kModeShiftExpired || mode == kModeReceiptOpen)
    throw EWizardError(Tr("Смена открыта. Закройте смену и повторите регистрацию.\r\n"
                          "В ККТ ничего не записано, регистрация не выполнена."));
  dev.Check(d.FNGetStatus());
  if (d.get_FNCurrentDocument() != 0) dev.Check(d.FNCancelDocument());
}

void TablesBeforeReport(TDeviceTables& dev, const TRegParams& r, bool cc) {
  // On cash-core the registration flag cell is written before any other setting.
  if (cc) dev.WriteInt(cell::kCashCoreRegistration, 1);
  dev.WriteFFD(r.FFD);
  const std::pair<TTableCell, const std::string*> texts[] = {
      {cell::kUser, &r.User},       {cell::kCashier, &r.Cashier},           {cell::kAddress, &r.Address},
      {cell::kOfdName, &r.OFDName}, {cell::kOfdUrl, &r.OFDUrl},             {cell::kOfdInn, &r.OFDINN},
      {cell::kTaxOfficeUrl, &r.TaxOfficeURL}, {cell::kPayPlace, &r.PayPlace}, {cell::kSenderEmail, &r.SenderEmail}};
  // Cells are written in list order; a failed write throws from WriteStr and leaves the earlier
  // cells written.
  for (const auto& [c, value] : texts) dev.WriteStr(c, *value);
  const bool automatic = TestBit(r.WorkMode, wmAutomatic);
  if (!cc) {
    // The agent cell is written only on non-cash-core with FFD 1.05; on cash-core the agent goes
    // into the report as tag kTagAgent instead.
    if (r.FFD == kFFD105) dev.WriteInt(cell::kAgent, r.Agent);
    dev.WriteInt(cell::kWorkModeEx, r.WorkModeEx);
    if (automatic) dev.WriteStr(cell::kVendingNumber, r.AutomatNumber);
  } else {
    dev.WriteInt(cell::kCashCoreWorkModeEx, r.WorkModeEx);
    if (automatic) dev.WriteStr(cell::kCashCoreVendingNumber, r.AutomatNumber);
  }
  if (r.OFDEnabled) {
    dev.WriteStr(cell::kOfdServer, r.OFDServer);
    dev.WriteInt(cell::kOfdPort, r.OFDPort);
  }
  if (r.FFD == kFFD12) {
    dev.WriteStr(cell::kMarkServer, r.ServerKM);
    dev.WriteInt(cell::kMarkPort, r.PortKM);
  }
}

void BuildReport(TDeviceTables& dev, const TRegParams& r, bool cc) {
  TZelvox& d = dev.Driver();
  // The report document is begun first, because the tags and extended reason codes below belong to
  // it and must come before the build command.
  dev.CallBusy(&TZelvox::FNBeginRegistrationReport);
  if (!r.CashierINN.empty()) dev.SendTagStr(kTagCashierINN, r.CashierINN);
  if (r.FFD == kFFD105 && r.Agent != 0 && cc) dev.SendTagByte(kTagAgent, r.Agent);
  // Only a re-registration with an FFD code of 3 or more writes the extended reason codes, into
  // the cell chosen by cc.
  if (!r.FirstTime && r.FFD >= 3) {  // written as a number whatever type the field declares
    const TTableCell c = cc ? cell::kCashCoreReasonCodesEx : cell::kReasonCodesEx;
    dev.Select(c.Table, c.Row, c.Field);
    d.put_ValueOfFieldInteger(r.ReasonCodesEx);
    dev.Check(d.WriteTable());
  }
  d.put_INN(r.INN);
  d.put_KKTRegistrationNumber(r.RNM);
  d.put_TaxType(r.TaxSystem);
  d.put_WorkMode(r.WorkMode);
  // A replaced storage always sends reason kReasonFNReplaced, whatever ReasonCode holds.
  d.put_RegistrationReasonCode(r.NewFN ? kReasonFNReplaced : r.ReasonCode);
  d.WaitForPrinting();
  // First time builds a registration report; a new storage builds a re-registration report on
  // cash-core and a registration report otherwise; any other case builds a re-registration report.
  if (r.FirstTime)
    dev.CallBusy(&TZelvox::FNBuildRegistrationReport);
  else if (r.NewFN)
    dev.CallBusy(cc ? &TZelvox::FNBuildReregistrationReport : &TZelvox::FNBuildRegistrationReport);
  else
    dev.CallBusy(&TZelvox::FNBuildReregistrationReport);
}

}  // namespace

void CheckRegParamsChosen(const TRegParams& r) {
  std::string missing = UnchosenRegField(r);
  // Checks run in order and only the first missing value is named. The reason code must lie in
  // 2..4 only for a plain re-registration: ReasonCode 5 with FirstTime and NewFN both false gives
  // "ReasonCode".
  if (missing.empty() && r.FFD == kNotChosen) missing = "FFD";
  if (missing.empty() && !r.FirstTime && !r.NewFN && (r.ReasonCode < 2 || r.ReasonCode > 4)) missing = "ReasonCode";
  if (!missing.empty())
    throw EWizardError(Tr("Не выбран параметр регистрации, регистрация не выполнена: ") + missing);
  // Any set bit outside DefinedReasonBits rejects the record.
  if ((r.ReasonCodesEx & ~DefinedReasonBits()) != 0)
    throw EWizardError(Tr("Введены некорректные коды причин изменения сведений о ККТ"));
}

void Register(TDeviceTables& dev, const TRegParams& r) {
  CheckRegParamsChosen(r);
  TZelvox& d = dev.Driver();
  TTimeoutScope timeout(d, kRegistrationTimeoutMs);
  // IsCashCore is asked once and its answer is passed along, so every later step takes the same
  // branch.
  const bool cc = dev.IsCashCore();
  // PrepareRegister stays outside the try, so its errors propagate unwrapped; nothing has been
  // written at that point.
  PrepareRegister(dev);
  try {
    TablesBeforeReport(dev, r, cc);
    // Report type 0 is a first registration, 1 a new storage and 2 a re-registration.
    d.put_ReportTypeInt(r.FirstTime ? 0 : r.NewFN ? 1 : 2);
    try {
      BuildReport(dev, r, cc);
    } catch (...) {
      // The storage document is cancelled without checking the result; the original exception is
      // then rethrown. A failure inside TablesBeforeReport skips this cancel, because no document
      // has been begun yet.
      d.FNCancelDocument();
      throw;
    }
  } catch (const std::exception& e) {
    // Some settings may already be in the register: the operator must know.
    throw EWizardError(std::string(e.what()) +
                       Tr("\r\nНастройки записаны в ККТ (возможно, не все), регистрация не выполнена."));
  }
}

void ReadRegistrationResult(TDeviceTables& dev, TRegParams& r) {
  TZelvox& d = dev.Driver();
  // Printing of the report must finish before the storage is queried.
  DriverCheck(d, d.WaitForPrinting());
  DriverCheck(d, d.FNGetSerial());
  r.FNSerial = d.get_SerialNumber();
  DriverCheck(d, d.FNGetFiscalizationResult());
  const TDate date = DateOf(d.get_Date());
  const TTime time = TimeOf(d.get_Time());
  r.DateTime = {date.Year, date.Month, date.Day, time.Hour, time.Minute, time.Second};
  r.INN = Trim(d.get_INN());
  r.RNM = Trim(d.get_KKTRegistrationNumber());
  r.TaxSystem = static_cast<std::uint8_t>(d.get_TaxType());
  r.WorkMode = static_cast<std::uint8_t>(d.get_WorkMode());
  r.ReasonCode = static_cast<int>(d.get_RegistrationReasonCode());
  r.DocNumber = static_cast<int>(d.get_DocumentNumber());
  r.FiscalSign = d.get_FiscalSignAsString();
  const std::pair<TTableCell, std::string*> texts[] = {
      {cell::kSerial, &r.KKTSerial}, {cell::kCashier, &r.Cashier}, {cell::kUser, &r.User},
      {cell::kAddress, &r.Address},  {cell::kOfdName, &r.OFDName}, {cell::kOfdUrl, &r.OFDUrl},
      {cell::kOfdInn, &r.OFDINN}};
  // Each table value is trimmed before it is stored in the record.
  for (const auto& [c, target] : texts) *target = Trim(dev.ReadStr(c));
  r.VersionKKT = "001";
  // DocType is 1 after a first registration and 2 otherwise.
  r.DocType = r.FirstTime ? 1 : 2;
}

}  // namespace zel::wiz
