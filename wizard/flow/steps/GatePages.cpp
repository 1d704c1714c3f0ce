/*
 * Pages that decide whether the wizard may go on. Each builds its widgets in the constructor,
 * reads the register through EnsureDriver in Enter or from a button, and switches Next and the
 * other navigation buttons on or off from what it reads. Next on each page only picks the
 * successor with GoTo, sometimes after writing driver properties or controller flags. Device talks
 * are wrapped in a TDisconnectGuard, which ends the link when its scope closes unless Keep is
 * called. Slow actions started from buttons run inside RunBusy.
 */
#include "wizard/flow/steps/GatePages.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QPlainTextEdit>
#include <QPushButton>

#include "catalogue/RegisterFacts.h"
#include "driver/DateTimeConv.h"
#include "driver/Zelvox.h"
#include "wizard/flow/registration/DriverCheck.h"
#include "wizard/flow/registration/GateTexts.h"
#include "wizard/flow/registration/Registration.h"
#include "wizard/flow/steps/DataPages.h"
#include "wizard/flow/steps/HostPages.h"
#include "wizard/flow/steps/PageKit.h"
#include "wizard/flow/ui/Busy.h"

namespace zel::wiz {

namespace {


// Builds one QDateTime from the date and time properties as the driver holds them, so UpdateState
// calls it only after GetECRStatus has refreshed them.
QDateTime DeviceDateTime(TZelvox& d) {
  const TDate date = DateOf(d.get_Date());
  const TTime time = TimeOf(d.get_Time());
  return QDateTime(QDate(date.Year, date.Month, date.Day), QTime(time.Hour, time.Minute, time.Second));
}

}  // namespace

// ---- device connection: the driver and its version ----

TfmConnectDevice::TfmConnectDevice() : TParamPage("Подключите устройство") {
  setObjectName("fmConnectDevice");
  PageLayout(this);
  AddLabel(this, "lblInfo",
           "1. Подключите ККТ к компьютеру.\r\n2. Включите ККТ.\r\n3. Нажмите \"Далее\" для поиска устройства.");
  lblWarning = AddLabel(this, "lblWarning", "");
  SetTextColor(lblWarning, "red");
}

// If the driver cannot be obtained it is treated as not installed: both Next and Settings are
// switched off and the page returns early.
void TfmConnectDevice::Enter() {
  lblWarning->hide();
  const QString minimum = Q(VersionText(kMinDriverVersion));
  TZelvox* d = nullptr;
  try {
    d = &EnsureDriver();
  } catch (const std::exception&) {
    lblWarning->setText(QTr("Внимание! Не установлен драйвер ФР\r\nДля корректной работы установите драйвер версии не ниже ") +
                        minimum + QTr(" и перезапустите приложение"));
    lblWarning->show();
    Controller().EnableNext(false);
    Controller().EnableSettings(false);
    return;
  }
  // The four version parts are compared with kMinDriverVersion. Anything below it keeps Next off,
  // while Settings is left as it was.
  const TVersion version = {static_cast<int>(d->get_DriverMajorVersion()), static_cast<int>(d->get_DriverMinorVersion()),
                            static_cast<int>(d->get_DriverRelease()), static_cast<int>(d->get_DriverBuild())};
  if (CompareVersions(version, kMinDriverVersion) < 0) {
    lblWarning->setText(
        QTr("Внимание! Установленная версия драйвера ФР меньше минимальной\r\nДля корректной работы необходима версия не ниже ") +
        minimum);
    lblWarning->show();
    Controller().EnableNext(false);
  } else {
    Controller().EnableNext(true);
  }
}

void TfmConnectDevice::Next() { GoTo<TfmSelectPortType>(); }

// ---- connection type ----

TfmSelectPortType::TfmSelectPortType() : TParamPage("Выберите тип подключения к ККТ") {
  setObjectName("fmSelectPortType");
  PageLayout(this);
  lbPortType = AddList(this, "lbPortType", {"COM-порт", "TCP (Ethernet, WiFi, RNDIS)"});
  edtPassword = AddEdit(this, "edtPassword", "Пароль системного администратора:", 8);
  // The validator accepts 0 to 99999999, which matches the eight-character limit of the edit.
  edtPassword->setValidator(new QIntValidator(0, 99999999, edtPassword));
  edtPassword->setToolTip("SysAdminPassword");
}

// Each visit shows the password the driver currently holds, so a value set on an earlier pass
// reappears.
void TfmSelectPortType::Enter() { edtPassword->setText(QString::number(EnsureDriver().get_SysAdminPassword())); }

void TfmSelectPortType::Next() {
  bool ok = false;
  const int password = edtPassword->text().trimmed().toInt(&ok);
  // Empty or non-numeric text fails toInt and is refused with a message before anything is written
  // to the driver.
  if (!ok || password < 0) Fail(QTr("Введите пароль системного администратора"));
  TZelvox& d = EnsureDriver();
  // The same value goes to both the system administrator password property and the operator
  // password property.
  d.put_SysAdminPassword(password);
  d.put_Password(password);
  // Only row 1 leads to the TCP page. Row 0, and -1 when nothing is selected, go to the serial
  // search.
  if (lbPortType->currentRow() == 1)
    GoTo<TfmTCPParams>();
  else
    GoTo<TfmSearchDevice>();
}

// ---- work type ----

TfmSelectWorkType::TfmSelectWorkType() : TParamPage("Выберите тип работы") {
  setObjectName("fmSelectWorkType");
  PageLayout(this);
  lblDevice = AddLabel(this, "lblDevice", "");
  lbWorkType = AddList(this, "lbWorkType", {});
}

void TfmSelectWorkType::Enter() {
  // Back from this page returns straight to the connection page, skipping the port and search
  // steps in between.
  PrevPage = Controller().FindPageByClass(PageClass<TfmConnectDevice>());
  // Each visit starts with cleared registration parameters. The list is rebuilt from scratch, so
  // the OFD item is added at most once.
  Controller().ClearRegParams();
  lbWorkType->clear();
  for (const char* item : {"Регистрация новой ККТ", "Перерегистрация ККТ без замены ФН", "Перерегистрация ККТ с заменой ФН",
                           "Отчет о текущем состоянии расчетов", "Закрытие архива ФН"})
    lbWorkType->addItem(QTr(item));
  TZelvox& d = EnsureDriver();
  TDisconnectGuard guard(d);
  TRegParams& r = Controller().RegParams;
  r.OFDEnabled = false;
  lbWorkType->setCurrentRow(0);
  lblDevice->setText(Q(Controller().KKTName) + QTr(", зав. номер ") + Q(Controller().KKTSN));
  // The sixth item, and OFDEnabled, appear only when the model parameter for the OFD table number
  // is above zero, so case 5 in Next is reachable only then.
  d.put_ModelParamNumber(ModelParam::OFDTableNumber);
  DriverCheck(d, d.ReadModelParamValue());
  if (d.get_ModelParamValue().Int > 0) {
    lbWorkType->addItem(QTr("Настройка связи с ОФД"));
    r.OFDEnabled = true;
  }
}

void TfmSelectWorkType::Next() {
  TController& c = Controller();
  TRegParams& r = c.RegParams;
  c.IsOFDSettingMode = false;
  switch (lbWorkType->currentRow()) {
    case 0:
      r.FirstTime = true;
      GoTo<TFmCheckStatusBeforeRegistration>();
      break;
    case 1:
    case 2:
      r.FirstTime = false;
      // Rows 1 and 2 both re-register; NewFN tells them apart and is true only for row 2.
      r.NewFN = lbWorkType->currentRow() == 2;
      // X5 mode goes to its own parameter page instead of the state check.
      if (c.X5Mode)
        GoTo<TfmKKTParamsX5>();
      else
        GoTo<TFmCheckStatusBeforeReRegistration>();
      break;
    case 3: GoTo<TfmCalculationStateReport>(); break;
    case 4: GoTo<TFmCheckStatusBeforeCloseFN>(); break;
    case 5:
      c.IsOFDSettingMode = true;
      GoTo<TfmOFDParams>();
      break;
    default: break;  // nothing selected: stay
  }
}

// ---- device state ----

TfmCheckStatus::TfmCheckStatus() : TParamPage("Проверка состояния") {
  setObjectName("fmCheckStatus");
  auto* l = PageLayout(this);
  lblOFDStatus = AddLabel(this, "lblOFDStatus", "");
  lblPCTime = AddLabel(this, "lblPCTime", "");
  lblKKTTime = AddLabel(this, "lblKKTTime", "");
  lblTimeDiff = AddLabel(this, "lblTimeDiff", "");
  auto* row = new QHBoxLayout;
  l->addLayout(row);
  btnUpdate = AddButton(this, row, "btnUpdate", "Обновить состояние");
  btnCloseShift = AddButton(this, row, "btnCloseShift", "Закрыть смену");
  btnSyncTime = AddButton(this, row, "btnSyncTime", "Синхронизировать дату и время");
  btnSkip = AddButton(this, l, "btnSkip", "Пропустить проверку...");
  btnSkip->hide();
  // The three device actions run under RunBusy. Skip does not, as it only navigates.
  connect(btnUpdate, &QPushButton::clicked, this, [this] { RunBusy(this, [this] { UpdateState(); }); });
  connect(btnCloseShift, &QPushButton::clicked, this, [this] { RunBusy(this, [this] { CloseShift(); }); });
  connect(btnSyncTime, &QPushButton::clicked, this, [this] { RunBusy(this, [this] { SyncDateTime(); }); });
  connect(btnSkip, &QPushButton::clicked, this, [this] { Skip(); });
}

void TfmCheckStatus::UpdateState() {
  btnSkip->hide();
  Controller().EnableNext(false);  // until the register has answered
  TZelvox& d = EnsureDriver();
  TDisconnectGuard guard(d);
  // If the status read fails, Next stays off because of the line above.
  DriverCheck(d, d.GetECRStatus());
  const QDateTime device = DeviceDateTime(d);
  const QDateTime pc = QDateTime::currentDateTime();
  lblPCTime->setText(QTr("Время ПК: ") + QLocale().toString(pc, QLocale::ShortFormat));
  lblKKTTime->setText(QTr("Время ККТ: ") + QLocale().toString(device, QLocale::ShortFormat));
  // secsTo gives PC time minus register time. For example, register 10:00:00 and PC 10:00:05 give
  // 5, shown in red; only an exact match is green.
  const long long diff = device.secsTo(pc);
  lblTimeDiff->setText(Q(TimeDiffText(diff)));
  SetTextColor(lblTimeDiff, diff == 0 ? "green" : "red");

  const bool shiftClosed = d.get_ECRMode() == kModeShiftClosed;
  btnCloseShift->setEnabled(!shiftClosed);
  d.put_OFDExchangeSuspended(false);
  DriverCheck(d, d.FNGetInfoExchangeStatus());
  const int messages = static_cast<int>(d.get_MessageCount());
  // Refresh stays available only while messages wait to be sent.
  btnUpdate->setEnabled(messages != 0);
  // Next needs both a closed shift and zero pending messages. For example, a closed shift with 3
  // messages keeps Next off and shows Skip.
  Controller().EnableNext(shiftClosed && messages == 0);
  if (!shiftClosed) {
    lblOFDStatus->setText(QTr("Внимание! Смена не закрыта.\r\nПродолжение невозможно"));
    SetTextColor(lblOFDStatus, "red");
  } else if (messages > 0) {
    lblOFDStatus->setText(
        QTr("Внимание! Есть неотправленные сообщения для ОФД (%1 шт.)\r\nПродолжение невозможно").arg(messages));
    SetTextColor(lblOFDStatus, "red");
    btnSkip->show();
  } else {
    lblOFDStatus->setText(QTr("Смена закрыта. Все сообщения отправлены в ОФД.\r\nНажмите \"Далее\" для продолжения"));
    SetTextColor(lblOFDStatus, "black");
  }
  // With messages pending the link stays so that the driver goes on sending them.
  if (messages != 0) guard.Keep();
}

// An open receipt is cancelled first, then the report with cleaning is printed. The inner scope
// ends the link before UpdateState reads the state afresh.
void TfmCheckStatus::CloseShift() {
  TZelvox& d = EnsureDriver();
  {
    TDisconnectGuard guard(d);
    DriverCheck(d, d.GetECRStatus());
    if (d.get_ECRMode() == kModeReceiptOpen) {
      DriverCheck(d, d.SysAdminCancelCheck());
      DriverCheck(d, d.WaitForPrinting());
    }
    DriverCheck(d, d.PrintReportWithCleaning());
    DriverCheck(d, d.WaitForPrinting());
  }
  UpdateState();
}

void TfmCheckStatus::SyncDateTime() {
  TZelvox& d = EnsureDriver();
  TDisconnectGuard guard(d);
  // One timestamp feeds both date and time so they agree. The date is confirmed after SetDate and
  // before SetTime.
  const double now = NowDateTime();
  d.put_Date(now);
  d.put_Time(now);
  DriverCheck(d, d.SetDate());
  DriverCheck(d, d.ConfirmDate());
  DriverCheck(d, d.SetTime());
  UpdateState();
}

// Switches Next on and then advances just as the Next button would, leaving any pending messages
// unsent.
void TfmCheckStatus::Skip() {
  Controller().EnableNext(true);
  Controller().Next();
}

// Each variant disconnects before moving on, since UpdateState may have kept the link open for
// pending messages.
void TFmCheckStatusBeforeCloseFN::Next() {
  EnsureDriver().Disconnect();
  GoTo<TfmBeforeCloseFN>();
}
void TFmCheckStatusBeforeRegistration::Next() {
  EnsureDriver().Disconnect();
  GoTo<TfmEnterSerial>();
}
void TFmCheckStatusBeforeReRegistration::Next() {
  EnsureDriver().Disconnect();
  GoTo<TfmSelectClientType>();
}

// ---- OFD exchange ----

TfmOFDExchangeState::TfmOFDExchangeState() : TParamPage("Проверка отправки данных в ОФД") {
  setObjectName("fmOFDExchangeState");
  auto* l = PageLayout(this);
  lblState = AddLabel(this, "lblState", "");
  auto* b = AddButton(this, l, "btnUpdate", "Обновить состояние");
  connect(b, &QPushButton::clicked, this, [this] { RunBusy(this, [this] { Refresh(); }); });
}

void TfmOFDExchangeState::Refresh() {
  TZelvox& d = EnsureDriver();
  TDisconnectGuard guard(d);
  DriverCheck(d, d.FNGetInfoExchangeStatus());
  const auto count = d.get_MessageCount();
  if (count != 0)
    lblState->setText(QTr("Кол-во неотправленных документов в ОФД: ") + QString::number(count) + "\r\n" +
                      QTr("Проверьте настройки соединения с Интернет"));
  else
    lblState->setText(QTr("Все документы успешно отправлены в ОФД\r\nНажмите \"Далее\""));
}

void TfmOFDExchangeState::Next() { GoTo<TfmFinalMessage>(); }

// ---- the end ----

TfmFinalMessage::TfmFinalMessage() : TParamPage("Завершение") {
  setObjectName("fmFinalMessage");
  PageLayout(this);
  AddLabel(this, "lblMessage", "Все шаги выполнены. \r\nНажмите \"Далее\" для возврата в начало");
}

// The final page leads back to the first step, so the wizard can start over.
void TfmFinalMessage::Next() { GoTo<TfmConnectDevice>(); }

}  // namespace zel::wiz
