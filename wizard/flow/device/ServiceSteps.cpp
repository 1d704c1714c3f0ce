/*
 * Runs the register's service operations: reading and writing the factory serial number, writing
 * the administrator's name, closing the fiscal archive and printing the settlement-state report.
 * Driver result codes go through dev.Check, which raises on failure. Every operation except
 * WriteCashierName and ReadX5CloseData holds a TDisconnectGuard, so the link closes whether it
 * returns or throws. TArchiveCloser keeps its last outcome in FLast, so repeated Close calls in
 * one pass return that stored result. Inside Close, ReadX5CloseData runs only after a successful
 * closing and while the guard still holds the link open.
 */
#include "wizard/flow/device/ServiceSteps.h"

#include <stdexcept>

#include "common/Text.h"
#include "common/Translate.h"
#include "driver/DateTimeConv.h"
#include "wizard/flow/core/SerialNumber.h"

namespace zel::wiz {

TSerialState ReadSerialState(TDeviceTables& dev) {
  TDisconnectGuard guard(dev.Driver());
  dev.Check(dev.Driver().ReadSerialNumber());
  TSerialState s;
  s.Serial = dev.Driver().get_SerialNumber();
  s.Entered = IsSerialEntered(s.Serial);
  return s;
}

TSerialEntryResult EnterSerial(TDeviceTables& dev, const std::string& fieldText) {
  TSerialEntryResult r;
  // An empty field returns the default result (Outcome Nothing, empty Message) and never touches
  // the driver.
  if (fieldText.empty()) return r;
  const std::string value = SerialPart(fieldText);
  // The check runs before the guard is created, so a refused value makes no driver call and causes
  // no disconnect.
  if (!IsWritableSerial(value))
    throw std::runtime_error(Tr("Заводской номер должен содержать от 1 до 20 цифр и не состоять из нулей: ") +
                             "\"" + value + "\"");
  TDisconnectGuard guard(dev.Driver());
  // The current serial is read first, so a register that already has one is never overwritten.
  dev.Check(dev.Driver().ReadSerialNumber());
  const std::string current = dev.Driver().get_SerialNumber();
  if (IsSerialEntered(current)) {
    r.Outcome = ESerialEntry::AlreadyEntered;
    r.DeviceSerial = current;
    r.Message = Tr("Заводской номер уже введен!\r\n") + current;
    return r;
  }
  // put_SerialNumber only sets the driver property; SetSerialNumber sends it, and Check throws if
  // the register refuses.
  dev.Driver().put_SerialNumber(value);
  dev.Check(dev.Driver().SetSerialNumber());
  r.Outcome = ESerialEntry::Written;
  r.Message = Tr("Заводской номер успешно введен!\r\nПерезагрузите устройство");
  return r;
}

void WriteCashierName(TDeviceTables& dev, const std::string& cashier) {
  if (cashier.empty()) throw std::runtime_error(Tr("Введите имя и должность кассира"));
  dev.WriteStr(cell::kSysAdminName, cashier);
}

TX5CloseFNRec ReadX5CloseData(TDeviceTables& dev) {
  TZelvox& d = dev.Driver();
  TX5CloseFNRec r;
  // Taken from whatever the driver holds on entry, which in Close is the state just after
  // FNCloseFiscalMode; it is saved here because the table reads and FNGetStatus come before the
  // document lookup.
  r.DocNumber = static_cast<int>(d.get_DocumentNumber());
  r.FiscalSign = d.get_FiscalSignAsString();
  auto field = [&](TTableCell c) { return Trim(dev.ReadStr(c)); };
  r.Address = field(cell::kAddress);
  r.PayPlace = field(cell::kPayPlace);
  r.UserName = field(cell::kUser);
  r.INN = field(cell::kInn);
  r.RNM = field(cell::kRnm);
  r.KKTSerial = field(cell::kSerial);
  r.FFD = dev.ReadFFD();
  r.Cashier = field(cell::kCashier);
  r.FNSerial = field(cell::kFnSerial);
  dev.Check(d.FNGetStatus());
  // FNFindDocument looks up the document whose number is in DocumentNumber; writing the saved
  // number back targets the closing document, whose Date and Time then fill DateTime.
  d.put_DocumentNumber(r.DocNumber);
  dev.Check(d.FNFindDocument());
  const TDate date = DateOf(d.get_Date());
  const TTime time = TimeOf(d.get_Time());
  r.DateTime = {date.Year, date.Month, date.Day, time.Hour, time.Minute, time.Second};
  dev.Check(d.FNGetCurrentSessionParams());
  r.SessionNumber = static_cast<int>(d.get_SessionNumber());
  return r;
}

const TArchiveClosing& TArchiveCloser::Close(TDeviceTables& dev, bool x5Mode) {
  // A second call in the same pass returns the stored result without calling the driver; only
  // NewPass clears it.
  if (FLast.Done) return FLast;
  TDisconnectGuard guard(dev.Driver());
  TArchiveClosing r;
  r.Done = true;
  // The raw code is kept rather than passed to Check, so a failed closing becomes status text
  // instead of an exception.
  r.ResultCode = dev.Driver().FNCloseFiscalMode();
  if (r.ResultCode != 0)
    r.Text = Tr("Ошибка при закрытии архива ФН: ") + std::to_string(r.ResultCode) + ", " +
             dev.Driver().get_ResultCodeDescription();
  else
    r.Text = Tr("Архив ФН успешно закрыт ");
  // Any exception while collecting X5 data is caught into X5Error, so the closing outcome is still
  // stored and returned.
  if (r.ResultCode == 0 && x5Mode) {
    try {
      r.X5 = ReadX5CloseData(dev);
      r.HasX5 = true;
    } catch (const std::exception& e) {
      r.X5Error = e.what();
    }
  }
  // FLast is stored with Done set even on failure, so a failed closing is not retried within the
  // same pass either.
  FLast = r;
  return FLast;
}

std::string PrintCalculationStateReport(TDeviceTables& dev) {
  TDisconnectGuard guard(dev.Driver());
  dev.Check(dev.Driver().FNBuildCalculationStateReport());
  return Tr("Отчет успешно распечатан");
}

}  // namespace zel::wiz
