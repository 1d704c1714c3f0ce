/*
 * Starts a firmware update through the driver and follows its status. Update reads the link
 * interface, the table 14 value over USB, the fiscal storage version and the register mode in that
 * order. After each reading it asks the question UpdatePlan calls for, and any cancel returns
 * before UpdateFirmware is reached. Once the update starts, FTimer polls the status every kTickMs
 * until it leaves kRunning. ComplexUpdate forces DFU, stops when the shift is open, asks the
 * plan's questions and sends a fixed file, without starting the timer.
 */
#include "testbench/pages/service/FirmwareUpdatePage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include "qtkit/Dialogs.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmFirmwareUpdate, Service, "Прошивка", 1);

namespace {
constexpr int kTickMs = 300;
// The interface value GetECRStatus reports as PortNumber for USB. Only with this value is table 14
// read.
constexpr int kUsbInterface = 3;
constexpr int kInterfaceTable = 14;
// The index of the DFU entry in FMethod. Update passes the combo index straight to the driver as
// the method, so the order of the combo entries must match the driver's method values.
constexpr int kDfu = 0;
// Status value meaning the update is still in progress. Every other value stops polling.
constexpr int kRunning = 1;
}  // namespace

TfmFirmwareUpdate::TfmFirmwareUpdate() : FTimer(new QTimer(this)) {
  TPageBuilder b(this);
  b.Row();
  FFile = b.Edit("edtFileName", QTr("Файл прошивки:"));
  b.Button("btnChooseFile", "...", [this] { ChooseFile(); });
  b.End();
  FMethod = b.Combo("cbUpdateMethod", QTr("Метод обновления прошивки:"),
                    {QTr("DFU (подключение по USB)"), QTr("XMODEM (подключение по RS-232)")});
  FStatus = b.Output("edtUpdateStatus", QTr("Состояние обновления:"));
  b.Row();
  b.Button("btnUpdateFirmware", QTr("Начать обновление прошивки"), [this] { Update(); });
  b.MethodButton("btnCancelFirmwareUpdate", QTr("Прервать обновление прошивки"), "CancelFirmwareUpdate");
  b.Button("btnComplexUpdate", QTr("Комплексное обновление"), [this] { ComplexUpdate(); });
  b.End();
  b.Stretch();
  FTimer->setInterval(kTickMs);
  connect(FTimer, &QTimer::timeout, this, [this] { Tick(); });
}

void TfmFirmwareUpdate::ChooseFile() {
  const QString name = dialogs::OpenFileName(this, QTr("Файл прошивки"), "*.bin (*.bin);;*.* (*.*)", FFile->text());
  if (!name.isEmpty()) FFile->setText(name);
}

void TfmFirmwareUpdate::Tick() {
  const TDriver& d = Driver();
  const std::int64_t status = d.get_UpdateFirmwareStatus();
  FStatus->setText(QString::number(status) + ", " + QString::fromStdString(d.get_UpdateFirmwareStatusMessage()));
  // Both a finished and a failed update stop the timer, and the last status stays shown as
  // "number, message".
  if (status != kRunning) FTimer->stop();
}

bool TfmFirmwareUpdate::Ask(int question) {
  QStringList lines;
  for (const char* line : QuestionLines(question)) lines << QTr(line);
  return dialogs::Message(this, QTr("Внимание!"), lines.join("\r\n"), dialogs::TIcon::Warning,
                          QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Ok;
}

// A negative result (no link) ends the handler; a device error leaves the value unknown.
std::optional<int> TfmFirmwareUpdate::ReadStatus(TDriver& d, bool interface) {
  const int result = d.GetECRStatus();
  // Only negative results go to Check. A positive device code returns nullopt, which the plan
  // functions then treat as an unknown value.
  if (result < 0) Check(result);
  if (result != 0) return std::nullopt;
  // Both values come from the same GetECRStatus call: the port number when interface is true, the
  // register mode otherwise.
  return static_cast<int>(interface ? d.get_PortNumber() : d.get_ECRMode());
}

std::optional<std::string> TfmFirmwareUpdate::ReadFnVersion(TDriver& d) {
  const int result = d.FNGetVersion();
  if (result < 0) Check(result);
  if (result != 0) return std::nullopt;
  return d.get_FNSoftVersion();
}

void TfmFirmwareUpdate::Update() {
  TDriver& d = Driver();
  TUpdateFacts f;
  f.Interface = ReadStatus(d, true);
  // A nullopt interface never equals kUsbInterface, so the table is read only when the interface
  // is known and is USB.
  if (f.Interface == kUsbInterface) {
    // Reads table 14, row 1, field 1. A positive error code leaves Table14 unset.
    d.put_TableNumber(kInterfaceTable);
    d.put_RowNumber(1);
    d.put_FieldNumber(1);
    const int result = d.ReadTable();
    if (result < 0) Check(result);
    if (result == 0) f.Table14 = static_cast<int>(d.get_ValueOfFieldInteger());
  }
  // Each step asks its question before the next one reads.
  if (const auto q = LinkQuestion(f.Interface, f.Table14); q && !Ask(*q)) return;
  f.FnVersion = ReadFnVersion(d);
  // Question 4 is asked only when AskFnQuestion requests it. A cancel returns before the mode is
  // read.
  if (AskFnQuestion(f.FnVersion) && !Ask(4)) return;
  f.Mode = ReadStatus(d, false);
  if (AskShiftQuestion(f.Mode) && !Ask(5)) return;
  // The method is taken from the combo only after every question has been accepted.
  d.put_UpdateFirmwareMethod(FMethod->currentIndex());
  d.put_FileName(FFile->text().toStdString());
  // The timer starts only once Check has returned for UpdateFirmware.
  Check(d.UpdateFirmware());
  FTimer->start();
}

void TfmFirmwareUpdate::ComplexUpdate() {
  // The combo switches to DFU even if the user cancels later.
  FMethod->setCurrentIndex(kDfu);
  TDriver& d = Driver();
  TUpdateFacts f;
  f.FnVersion = ReadFnVersion(d);
  // Question 4 is handled here, which is why the loop below skips it in the plan's list.
  if (AskFnQuestion(f.FnVersion) && !Ask(4)) return;
  f.Mode = ReadStatus(d, false);
  const TComplexPlan plan = ComplexUpdatePlan(f);
  // An open shift ends the complex update with a warning, before any plan question is asked.
  if (plan.ShiftOpen) {
    dialogs::Message(this, QTr("Внимание!"), QTr("Смена не закрыта. Закройте смену!"), dialogs::TIcon::Warning);
    return;
  }
  // Each remaining question is asked in plan order, and the first cancel returns without touching
  // the driver.
  for (int q : plan.Questions)
    if (q != 4 && !Ask(q)) return;
  d.put_UpdateFirmwareMethod(kDfu);
  // The path is relative to the executable's folder and is spelled "comlex" exactly as the folder
  // must be named.
  const QString file = QCoreApplication::applicationDirPath() + "/comlex/update.cpx";
  if (!QFileInfo::exists(file)) {
    dialogs::Message(this, QTr("Внимание!"), QTr("Файл комплексной отладки не найден."), dialogs::TIcon::Critical);
    return;
  }
  d.put_FileName(file.toStdString());
  // No timer is started here, so the status field does not follow a complex update.
  Check(d.UpdateFirmware());
}

}  // namespace zel::tb
