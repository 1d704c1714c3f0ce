/*
 * Keeps the receipt's payment sums Summ3..Summ13 as one edit each, persisted through the bench's
 * INI settings group, with a parsed copy in FSumms that callers read through Summ(n). The
 * constructor parses the stored texts at once, so the sums are usable before the dialog is ever
 * shown. Confirm re-parses every edit on OK and commits all of them or none. The destructor writes
 * the edit texts back.
 */
#include "testbench/pages/fnreceipts/ExPaymentsDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <stdexcept>

#include "fiscal/Amount.h"
#include "qtkit/Dialogs.h"
#include "qtkit/QtText.h"
#include "testbench/core/ControlValues.h"
#include "testbench/core/MainWindow.h"

namespace zel::tb {
namespace {

// Gives the field name passed to GetSumm with the text, so 5 yields "Summ5".
std::string FieldName(int n) { return "Summ" + std::to_string(n); }

}  // namespace

TfmExPayments::TfmExPayments(QWidget* parent) : QDialog(parent) {
  setObjectName("fmExPayments");
  setWindowTitle(QTr("Доп. типы оплаты"));
  auto* form = new QFormLayout;
  // Sum n is stored at index n - kFirst, so Summ3 goes to 0 and Summ13 goes to 10.
  for (int n = kFirst; n <= kLast; ++n) {
    auto* edit = new QLineEdit("0");
    edit->setObjectName(QString("edtSumm%1").arg(n));
    form->addRow(QTr(("Сумма " + std::to_string(n) + ":").c_str()), edit);
    FEdits[static_cast<std::size_t>(n - kFirst)] = edit;
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("btnOK");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { Confirm(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  // LoadControls runs only after every edit exists with its object name, so the saved values can
  // reach them.
  QSettings settings(TfmMain::ParamsFile(), QSettings::IniFormat);
  settings.beginGroup(TfmMain::ParamsGroup);
  LoadControls(this, settings);
  for (int n = kFirst; n <= kLast; ++n) {
    double v = 0;
    try {
      v = GetSumm(SummEdit(n)->text().toStdString(), FieldName(n));
    } catch (const std::runtime_error&) {
      v = 0;  // a damaged stored value must not stop the program
    }
    FSumms[static_cast<std::size_t>(n - kFirst)] = v;
  }
}

// The texts are saved even after Cancel, because the edits keep whatever was typed while FSumms
// stays unchanged.
TfmExPayments::~TfmExPayments() {
  QSettings settings(TfmMain::ParamsFile(), QSettings::IniFormat);
  settings.beginGroup(TfmMain::ParamsGroup);
  SaveControls(this, settings);
}

void TfmExPayments::Confirm() {
  // The sums are parsed into a local array, so a bad Summ7 leaves every stored sum as it was.
  std::array<double, kCount> sums{};
  try {
    for (int n = kFirst; n <= kLast; ++n)
      sums[static_cast<std::size_t>(n - kFirst)] = GetSumm(SummEdit(n)->text().toStdString(), FieldName(n));
  } catch (const std::runtime_error& e) {
    dialogs::ShowError(this, QString::fromStdString(e.what()));
    return;
  }
  FSumms = sums;
  accept();
}

}  // namespace zel::tb
