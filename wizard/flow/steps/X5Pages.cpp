/*
 * Runs the X5 variant's three steps in a fixed order. First the register's serials and model are
 * read from the device and saved, with the operator's codes, to a text file. Then registration
 * parameters are loaded from a chosen file and checked against the device. Last, the cashier, tax
 * site, sender and FFD version are entered. Each step's Next fills Controller().RegParams and
 * moves on with GoTo, ending at the fiscalization step. All file dialogs share one remembered
 * start folder, kept in a function-local static.
 */
#include "wizard/flow/steps/X5Pages.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

#include "driver/Zelvox.h"
#include "qtkit/Abort.h"
#include "qtkit/Dialogs.h"
#include "wizard/flow/core/FFDVersions.h"
#include "wizard/flow/core/RegChecks.h"
#include "wizard/flow/core/X5Files.h"
#include "wizard/flow/registration/DriverCheck.h"
#include "wizard/flow/steps/PageKit.h"
#include "wizard/flow/steps/ReportPages.h"

namespace zel::wiz {

namespace {
const char* const kTextFilter = "*.txt (*.txt);;*.* (*)";

// Creates the combo as a child of the page, adds it to the page's layout and selects the first
// item. The page must already have a layout, which PageLayout gives every constructor here.
QComboBox* AddCombo(QWidget* page, const char* name, const QStringList& items) {
  auto* box = new QComboBox(page);
  box->setObjectName(name);
  box->addItems(items);
  box->setCurrentIndex(0);
  page->layout()->addWidget(box);
  return box;
}

// Today's date with a zero time, used for the date part of the proposed file name.
TDateTimeRec Today() {
  const QDate d = QDate::currentDate();
  return {d.year(), d.month(), d.day(), 0, 0, 0};
}
// One folder for every dialog of the process; it stays empty until a file has been chosen.
QString& LastFileFolder() {
  static QString folder;
  return folder;
}
}  // namespace

// Falls back when the remembered folder is empty or no longer exists; if no documents folder is
// reported, the home folder is used.
QString FileDialogFolder() {
  if (!LastFileFolder().isEmpty() && QDir(LastFileFolder()).exists()) return LastFileFolder();
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return documents.isEmpty() ? QDir::homePath() : documents;
}

// Stores the folder that holds the file, not the file itself; a cancelled dialog's empty path
// keeps the previous folder.
void RememberFileFolder(const QString& path) {
  if (!path.isEmpty()) LastFileFolder() = QFileInfo(path).absolutePath();
}

// The proposed name is placed in the start folder. Example: a chosen "report" becomes
// "report.txt", while "report.csv" stays as it is.
QString AskX5SaveName(QWidget* parent, const QString& proposed) {
  QString path = dialogs::SaveFileName(parent, QTr("Сохранить"), kTextFilter, QDir(FileDialogFolder()).filePath(proposed));
  if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += ".txt";
  RememberFileFolder(path);
  return path;
}

// ---- the register's parameters to a file ----

TfmKKTParamsX5::TfmKKTParamsX5() : TParamPage("Сохранить параметры ФР (X5)") {
  setObjectName("fmKKTParamsX5");
  PageLayout(this);
  edtFactoryCode = AddEdit(this, "edtFactoryCode", "Код завода:");
  edtAutomatNumber = AddEdit(this, "edtAutomatNumber", "Номер автомата:");
  AddLabel(this, "lblModelFN", "Модель ФН:");
  cbbModelFN = AddCombo(this, "cbbModelFN", {"1.0", "1.05", "1.1"});
  AddLabel(this, "lblInfo", "Нажмите \"Далее\", чтобы сохранить параметры ФР");
}

// The device reads sit in their own scope, so the guard ends before the save dialog opens. The
// factory code and automat number go into RegParams before the dialog, so they stay even when
// saving is cancelled, and a cancel keeps the operator on this page.
void TfmKKTParamsX5::Next() {
  TX5KKTParamsRec rec;
  rec.FactoryCode = S(edtFactoryCode->text());
  rec.AutomatNumber = S(edtAutomatNumber->text());
  {
    TZelvox& d = EnsureDriver();
    TDisconnectGuard guard(d);
    // ReadSerialNumber and FNGetSerial both report through get_SerialNumber, so each value is
    // copied before the next read replaces it.
    DriverCheck(d, d.ReadSerialNumber());
    rec.KKTSerial = d.get_SerialNumber();
    DriverCheck(d, d.GetDeviceMetrics());
    rec.KKTModel = d.get_UDescription();
    rec.KKTModelNumber = std::to_string(d.get_UModel());
    DriverCheck(d, d.FNGetSerial());
    rec.FNSerial = d.get_SerialNumber();
  }
  // The combo index picks the FN model; the items are 1.0, 1.05 and 1.1 in that order.
  rec.FNModel = X5FNModel(cbbModelFN->currentIndex());
  TRegParams& r = Controller().RegParams;
  r.AutomatNumber = rec.AutomatNumber;
  r.X5FactoryCode = rec.FactoryCode;
  const QString path = AskX5SaveName(this, Q(X5FileName(kX5DocKKTParams, rec.KKTSerial, rec.FactoryCode, Today())));
  if (path.isEmpty()) return;
  SaveX5KKTParams(rec, S(path));
  GoTo<TfmOpenRegParamsX5>();
}

// ---- the registration parameters from a file ----

TfmOpenRegParamsX5::TfmOpenRegParamsX5() : TParamPage("Открыть файл с парметрами (X5)") {
  setObjectName("fmOpenRegParamsX5");
  PageLayout(this);
  AddLabel(this, "lblInfo", "Нажмите \"Далее\", чтобы выбрать файл с параметрами регистрации");
}

void TfmOpenRegParamsX5::Next() {
  const QString path = dialogs::OpenFileName(this, QTr("Открыть"), kTextFilter, FileDialogFolder());
  if (path.isEmpty()) return;
  RememberFileFolder(path);
  // The record takes the file only when all of it is valid and accepted.
  TRegParams loaded = Controller().RegParams;
  // Loads into the copy, keeping the copied values for anything the file does not set.
  LoadX5RegParams(loaded, S(path));
  {
    TZelvox& d = EnsureDriver();
    TDisconnectGuard guard(d);
    // The FN and register serials come from the device, replacing any values read from the file.
    DriverCheck(d, d.FNGetSerial());
    loaded.FNSerial = d.get_SerialNumber();
    DriverCheck(d, d.ReadSerialNumber());
    loaded.KKTSerial = d.get_SerialNumber();
  }
  // The RNM is checked against the trimmed INN and register serial. On a mismatch only Ok
  // continues; Cancel is the default, and any other answer throws EAbort, which leaves the record
  // as it was.
  if (!IsValidRNM(Trimmed(Q(loaded.RNM)), Trimmed(Q(loaded.INN)), Trimmed(Q(loaded.KKTSerial)))) {
    const int answer = dialogs::Message(this, QTr("Внимание!"), QTr("Введен некорректный РНМ для данной ККТ\r\nВсе равно продолжить?"),
                                       dialogs::TIcon::Warning, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer != QMessageBox::Ok) throw EAbort();
  }
  Controller().RegParams = loaded;
  GoTo<TfmRegParamsX5>();
}

// ---- cashier, tax service site, sender, FFD version ----

TfmRegParamsX5::TfmRegParamsX5() : TParamPage("Параметры регистрации (X5)") {
  setObjectName("fmRegParamsX5");
  PageLayout(this);
  edtCashierName = AddEdit(this, "edtCashierName", "ФИО кассира:");
  edtCashierPosition = AddEdit(this, "edtCashierPosition", "Должность кассира:");
  edtCashierINN = AddEdit(this, "edtCashierINN", "ИНН кассира:", 12);
  edtFNSSite = AddEdit(this, "edtFNSSite", "Сайт ФНС:");
  edtFNSSite->setText(kX5TaxOfficeURL);
  edtSenderEmail = AddEdit(this, "edtSenderEmail", "Адрес отправителя:");
  edtSenderEmail->setText(kX5SenderEmail);
  AddLabel(this, "lblFFD", "Версия ФФД:");
  QStringList ffd;
  for (const TFFDChoice& c : X5FFDChoices()) ffd << Q(c.Label);
  cbbFFD = AddCombo(this, "cbbFFD", ffd);
  lblReasonCode = AddLabel(this, "lblReasonCode", "Причина перерегистрации:");
  cbbReasonCode = AddCombo(this, "cbbReasonCode",
                           {QTr("Замена ОФД"), QTr("Изменение реквизитов"), QTr("Изменение настроек ККТ")});
  AddLabel(this, "lblInfo", "Нажмите \"Далее\"");
}

// The re-registration reason is asked for only when this is neither a first registration nor a new
// FN.
void TfmRegParamsX5::Enter() {
  const TRegParams& r = Controller().RegParams;
  const bool reason = !r.FirstTime && !r.NewFN;
  lblReasonCode->setVisible(reason);
  cbbReasonCode->setVisible(reason);
}

// The checks run in field order: name, then position, then INN. The cashier INN is optional; an
// empty one passes, anything else must be a valid INN.
void TfmRegParamsX5::Next() {
  const QString name = edtCashierName->text(), position = edtCashierPosition->text();
  const std::string cashierINN = S(edtCashierINN->text());
  if (name.isEmpty()) Fail(QTr("Введите ФИО кассира!"));
  if (position.isEmpty()) Fail(QTr("Введите должность кассира!"));
  if (!cashierINN.empty() && !IsValidINN(cashierINN)) Fail(QTr("Некорректный ИНН кассира!"));
  TRegParams& r = Controller().RegParams;
  // Position comes first: position "P" and name "N" are stored as "P N".
  r.Cashier = S(position + " " + name);
  r.CashierINN = cashierINN;
  r.TaxOfficeURL = S(edtFNSSite->text());
  r.SenderEmail = S(edtSenderEmail->text());
  // The combo was filled from the same list, so its index selects the matching code.
  r.FFD = X5FFDChoices()[static_cast<std::size_t>(cbbFFD->currentIndex())].Code;
  // Indexes 0, 1 and 2 are stored as codes 2, 3 and 4; the code is written even when the combo was
  // hidden.
  r.ReasonCode = cbbReasonCode->currentIndex() + 2;
  GoTo<TfmFiscalizationBefore>();
}

}  // namespace zel::wiz
