/*
 * Holds the service pages: entering the factory serial number, naming the cashier before the FN
 * archive is closed, closing the archive with its optional X5 file, and printing the settlement
 * state report. Each page reaches the register through EnsureDriver and TDeviceTables. The closing
 * page keeps one FCloser across visits and starts a new pass only when RegGeneration changes. Each
 * page's Next picks the following page with GoTo; the serial page chooses by X5 mode.
 */
#include "wizard/flow/steps/ServicePages.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include "qtkit/Dialogs.h"
#include "wizard/flow/core/SerialNumber.h"
#include "wizard/flow/steps/DataPages.h"
#include "wizard/flow/steps/GatePages.h"
#include "wizard/flow/steps/PageKit.h"
#include "wizard/flow/steps/X5Pages.h"

namespace zel::wiz {

// ---- factory serial number ----

TfmEnterSerial::TfmEnterSerial() : TParamPage("Введите заводской номер") {
  setObjectName("fmEnterSerial");
  PageLayout(this);
  edtSerial = AddEdit(this, "edtSerial", "Заводской номер:", 20);
  // The filter catches Enter in the edit, so a scanned serial can be cut down in place.
  edtSerial->installEventFilter(this);
  lblEntered = AddLabel(this, "lblEntered", "Заводской номер уже введен. Нажмите \"Далее\"");
  lblEntered->hide();
}

void TfmEnterSerial::Enter() {
  TZelvox& d = EnsureDriver();
  TDeviceTables dev(d);
  const TSerialState state = ReadSerialState(dev);
  lblEntered->setVisible(state.Entered);
  // A serial already entered is shown read-only on the window colour; otherwise the edit is blank,
  // white and open for typing.
  edtSerial->setEnabled(!state.Entered);
  edtSerial->setStyleSheet(state.Entered ? "background-color: palette(window)" : "background-color: white");
  edtSerial->setText(state.Entered ? Q(state.Serial) : QString());
}

bool TfmEnterSerial::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtSerial && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Both Return and the keypad Enter replace the text with its SerialPart and move the cursor
      // to the end without selecting.
      edtSerial->setText(Q(SerialPart(S(edtSerial->text()))));
      edtSerial->end(false);
      return true;  // a scanner's Enter does not press anything else
    }
  }
  return TParamPage::eventFilter(watched, event);
}

void TfmEnterSerial::Next() {
  TZelvox& d = EnsureDriver();
  TDeviceTables dev(d);
  // The state is read again here instead of trusting Enter, and a serial is written only while
  // none is entered.
  if (!ReadSerialState(dev).Entered) {
    const TSerialEntryResult r = EnterSerial(dev, S(edtSerial->text()));
    // Only the Written and AlreadyEntered outcomes show a message; any other outcome passes on
    // silently.
    if (r.Outcome == ESerialEntry::Written)
      dialogs::Message(this, QTr("Информация"), Q(r.Message), dialogs::TIcon::Information);
    else if (r.Outcome == ESerialEntry::AlreadyEntered)
      dialogs::Message(this, QTr("Внимание"), Q(r.Message), dialogs::TIcon::Critical);
  }
  if (Controller().X5Mode)
    GoTo<TfmKKTParamsX5>();
  else
    GoTo<TfmSelectClientType>();
}

// ---- cashier before the archive closing ----

TfmBeforeCloseFN::TfmBeforeCloseFN() : TParamPage("Закрытие архива ФН") {
  setObjectName("fmBeforeCloseFN");
  PageLayout(this);
  AddLabel(this, "lblInfo", "Введите имя и должность кассира и нажмите \"Далее\", \r\nчтобы закрыть архив ФН");
  edtCashier = AddEdit(this, "edtCashier", "Имя и должность кассира:", 64);
}

void TfmBeforeCloseFN::Next() {
  // Only an empty edit is rejected, and the text is checked and written without trimming.
  if (edtCashier->text().isEmpty()) Fail(QTr("Введите имя и должность кассира"));
  TZelvox& d = EnsureDriver();
  TDeviceTables dev(d);
  TDisconnectGuard guard(d);
  WriteCashierName(dev, S(edtCashier->text()));
  GoTo<TfmCloseFN>();
}

// ---- archive closing ----

TfmCloseFN::TfmCloseFN() : TParamPage("Закрытие архива ФН") {
  setObjectName("fmCloseFN");
  PageLayout(this);
  lblStatus = AddLabel(this, "lblStatus", "");
  lblX5Error = AddLabel(this, "lblX5Error", "");
  SetTextColor(lblX5Error, "red");
  edtX5FactoryCode = AddEdit(this, "edtX5FactoryCode", "Код завода:");
  // Finds the caption AddEdit created, by its buddy, so that it can be hidden and shown along with
  // the edit.
  for (QLabel* l : findChildren<QLabel*>())
    if (l->buddy() == edtX5FactoryCode) lblX5FactoryCode = l;
  lblX5FactoryCode->setObjectName("lblX5FactoryCode");
  btnSaveX5 = new QPushButton(QTr("Сохранить в формате X5..."), this);
  btnSaveX5->setObjectName("btnSaveX5");
  layout()->addWidget(btnSaveX5);
  connect(btnSaveX5, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { SaveX5(); }); });
}

void TfmCloseFN::Enter() {
  // FCloser starts a new pass once per RegGeneration; later visits in the same pass reuse its
  // state, while Close runs on every visit.
  if (FGeneration != Controller().RegGeneration) {
    FGeneration = Controller().RegGeneration;
    FCloser.NewPass();
  }
  // All X5 controls start hidden, and only a closing that has X5 data shows them again.
  for (QWidget* w : {static_cast<QWidget*>(lblX5FactoryCode), static_cast<QWidget*>(edtX5FactoryCode),
                     static_cast<QWidget*>(btnSaveX5)})
    w->hide();
  lblX5Error->hide();
  TZelvox& d = EnsureDriver();
  TDeviceTables dev(d);
  const TArchiveClosing& c = FCloser.Close(dev, Controller().X5Mode);
  lblStatus->setText(Q(c.Text));
  // The status is black on success and red otherwise.
  SetTextColor(lblStatus, c.Succeeded() ? "black" : "red");
  if (c.HasX5) {
    lblX5FactoryCode->show();
    edtX5FactoryCode->show();
    btnSaveX5->show();
  } else if (!c.X5Error.empty()) {
    lblX5Error->setText(QTr("Данные для файла X5 не получены: ") + Q(c.X5Error));
    lblX5Error->show();
  }
}

void TfmCloseFN::SaveX5() {
  // Uses the closing from the last visit, and reads the factory code from the edit at the moment
  // of saving.
  const TArchiveClosing& c = FCloser.Last();
  if (!c.HasX5) return;
  const std::string name = X5FileName(kX5DocCloseArchive, c.X5.KKTSerial, S(edtX5FactoryCode->text()), c.X5.DateTime);
  const QString path = AskX5SaveName(this, Q(name));
  if (path.isEmpty()) return;
  SaveX5CloseReport(c.X5, S(path));
}

void TfmCloseFN::Next() { GoTo<TfmSelectWorkType>(); }

// ---- settlement state report ----

TfmCalculationStateReport::TfmCalculationStateReport() : TParamPage("Отчет о текущем состоянии расчетов") {
  setObjectName("fmCalculationStateReport");
  PageLayout(this);
  AddLabel(this, "lblInfo", "Нажмите \"Далее\" чтобы распечатать отчет о состоянии расчетов");
}

void TfmCalculationStateReport::Next() {
  TZelvox& d = EnsureDriver();
  TDeviceTables dev(d);
  // The text returned by the print is shown to the operator as information before the page returns
  // to the work-type choice.
  const std::string text = PrintCalculationStateReport(dev);
  dialogs::Message(this, QTr("Информация"), Q(text), dialogs::TIcon::Information);
  GoTo<TfmSelectWorkType>();
}

}  // namespace zel::wiz
