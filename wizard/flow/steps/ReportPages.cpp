/*
 * Builds the two registration pages around a read-only report memo. On entry the confirmation page
 * copies the register's and FN's serial numbers into the record and shows a preview. Its Next
 * registers through the device tables and records the RegGeneration it did so in, so that a second
 * Next in the same pass asks first. The result page reads the registration result into the record
 * and formats it at the register's report width. It keeps those lines in FLines for printing, for
 * saving as text and, in X5 mode, for saving as an X5 report.
 */
#include "wizard/flow/steps/ReportPages.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "driver/Zelvox.h"
#include "qtkit/Dialogs.h"
#include "wizard/flow/ui/Busy.h"
#include "wizard/flow/core/RegReport.h"
#include "wizard/flow/core/X5Files.h"
#include "wizard/flow/device/ReportPrinting.h"
#include "wizard/flow/registration/DeviceTables.h"
#include "wizard/flow/registration/Registration.h"
#include "wizard/flow/steps/GatePages.h"
#include "wizard/flow/steps/PageKit.h"
#include "wizard/flow/steps/X5Pages.h"

namespace zel::wiz {

namespace {
// Lines are joined with '\n' and get no trailing newline; an empty vector gives an empty string.
QString Joined(const std::vector<std::string>& lines) {
  QStringList out;
  for (const auto& l : lines) out << Q(l);
  return out.join('\n');
}
}  // namespace

QPlainTextEdit* AddReportMemo(QWidget* page) {
  auto* memo = new QPlainTextEdit(page);
  memo->setObjectName("memReport");
  memo->setReadOnly(true);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  // A fixed pitch keeps aligned the columns of lines laid out to the register's width.
  memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  page->layout()->addWidget(memo);
  return memo;
}

// ---- confirmation: what will be registered ----

TfmFiscalizationBefore::TfmFiscalizationBefore() : TParamPage("Регистрация ККТ") {
  setObjectName("fmFiscalizationBefore");
  PageLayout(this);
  lblHeading = AddLabel(this, "lblHeading", "");
  memReport = AddReportMemo(this);
}

void TfmFiscalizationBefore::Enter() {
  TRegParams& r = Controller().RegParams;
  lblHeading->setText(r.FirstTime ? QTr("Будет произведена регистрация ККТ со следующими параметрами:")
                                  : QTr("Будет произведена перерегистрация ККТ со следующими параметрами:"));
  TZelvox& d = EnsureDriver();
  // One guard covers both serial reads.
  TDisconnectGuard guard(d);
  DriverCheck(d, d.ReadSerialNumber());
  // Both reads leave their result in the same property, get_SerialNumber, so each value must be
  // taken right after its own call.
  r.KKTSerial = d.get_SerialNumber();
  DriverCheck(d, d.FNGetSerial());
  r.FNSerial = d.get_SerialNumber();
  memReport->setPlainText(Joined(RegPreviewLines(r)));
}

void TfmFiscalizationBefore::Next() {
  // Back here from the result: registering again is the operator's new decision.
  if (FRegisteredIn == Controller().RegGeneration) {
    // FRegisteredIn starts at -1 and matches only after this page has registered in the current
    // pass, for example when both are 2. Cancel throws EAbort, so nothing is registered again.
    const int answer = dialogs::Message(this, QTr("Внимание!"),
                                        QTr("Регистрация с этими параметрами уже выполнена.\r\nВыполнить её ещё раз?"),
                                        dialogs::TIcon::Warning, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer != QMessageBox::Ok) throw EAbort();
  }
  {
    // The busy indicator and the guard end with this block, before the page records the pass and
    // moves on.
    TBusyIndicator busy(QTr("Регистрация ККТ..."));
    TZelvox& d = EnsureDriver();
    TDisconnectGuard guard(d);
    TDeviceTables dev(d);
    Register(dev, Controller().RegParams);
  }
  // Reached only if Register did not throw, so a failed attempt is retried without the question.
  FRegisteredIn = Controller().RegGeneration;
  GoTo<TfmFiscalizationInfo>();
}

// ---- result: shown, printed, saved ----

TfmFiscalizationInfo::TfmFiscalizationInfo() : TParamPage("Печать чека о фискализации") {
  setObjectName("fmFiscalizationInfo");
  PageLayout(this);
  lblHeading = AddLabel(this, "lblHeading", "");
  memReport = AddReportMemo(this);
  AddLabel(this, "lblOFDAccount", "Необходимо зарегистрировать ККТ в личном кабинете ОФД");
  auto* row = new QHBoxLayout;
  // The cast relies on PageLayout having installed a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
  auto* print = AddButton(this, row, "btnPrint", "Распечатать чек для регистрации в ЛК ОФД");
  auto* save = AddButton(this, row, "btnSave", "Сохранить...");
  btnSaveX5 = AddButton(this, row, "btnSaveX5", "Сохранить в формате X5...");
  AddLabel(this, "lblContinue", "Для продолжения нажмите \"Далее\"");
  connect(print, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { Print(); }); });
  connect(save, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { Save(); }); });
  connect(btnSaveX5, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { SaveX5(); }); });
}

void TfmFiscalizationInfo::Enter() {
  TRegParams& r = Controller().RegParams;
  btnSaveX5->setVisible(Controller().X5Mode);
  lblHeading->setText(r.FirstTime ? QTr("Произведена фискализация ККТ со следующими параметрами:")
                                  : QTr("Произведена перерегистрация ККТ со следующими параметрами:"));
  // Cleared first, so if a read below throws, Print and Save do not work on the lines from an
  // earlier visit.
  FLines.clear();
  memReport->clear();
  TZelvox& d = EnsureDriver();
  TDisconnectGuard guard(d);
  TDeviceTables reg(d);
  ReadRegistrationResult(reg, r);
  TDeviceTables dev(d);
  // The lines are formatted to the register's report width, so the memo, the printout and the text
  // file all match.
  FLines = RegResultLines(r, ReportWidth(dev));
  memReport->setPlainText(Joined(FLines));
}

void TfmFiscalizationInfo::Print() {
  TBusyIndicator busy(QTr("Печать..."));
  TDeviceTables dev(EnsureDriver());
  PrintReport(dev, FLines);
}

void TfmFiscalizationInfo::Save() {
  // The operator is offered "Fiscalization.txt" as the name; an empty result means cancelled.
  const QString path = AskX5SaveName(this, "Fiscalization.txt");
  if (path.isEmpty()) return;
  SaveReportText(S(path), FLines);
}

void TfmFiscalizationInfo::SaveX5() {
  const TRegParams& r = Controller().RegParams;
  // The default name is built from the record's document type, register serial, X5 factory code
  // and date.
  const QString path = AskX5SaveName(this, Q(X5FileName(r.DocType, r.KKTSerial, r.X5FactoryCode, r.DateTime)));
  if (path.isEmpty()) return;
  SaveX5RegReport(r, S(path));
}

void TfmFiscalizationInfo::Next() { GoTo<TfmFinalMessage>(); }

}  // namespace zel::wiz
