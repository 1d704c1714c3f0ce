#include "testbench/pages/fnreceipts/ExPaymentsDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <stdexcept>

#include "testbench/fn/Amount.h"
#include "qtkit/Dialogs.h"
#include "qtkit/QtText.h"
#include "testbench/core/ControlValues.h"
#include "testbench/core/Fields.h"
#include "testbench/core/MainWindow.h"

namespace zel::tb {
namespace {
std::string EditName(int n) { return "edtSumm" + std::to_string(n); }
}  // namespace

TfmExPayments::TfmExPayments(QWidget* parent) : QDialog(parent) {
  setObjectName("fmExPayments");
  setWindowTitle(QTr("Доп. типы оплаты"));
  auto* form = new QFormLayout;
  for (int n = kFirst; n <= kLast; ++n) {
    auto* edit = new QLineEdit("0");
    edit->setObjectName(QString::fromStdString(EditName(n)));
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

  QSettings settings(TfmMain::ParamsFile(), QSettings::IniFormat);
  settings.beginGroup(TfmMain::ParamsGroup);
  LoadControls(this, settings);
  for (int n = kFirst; n <= kLast; ++n) {
    double v = 0;  // a damaged stored value counts as 0: it must not stop the program
    ReadAmount(SummEdit(n)->text().toStdString(), v);
    FSumms[static_cast<std::size_t>(n - kFirst)] = v;
  }
}

TfmExPayments::~TfmExPayments() {
  QSettings settings(TfmMain::ParamsFile(), QSettings::IniFormat);
  settings.beginGroup(TfmMain::ParamsGroup);
  SaveControls(this, settings);
}

void TfmExPayments::Confirm() {
  std::array<double, kCount> sums{};
  try {
    for (int n = kFirst; n <= kLast; ++n)
      sums[static_cast<std::size_t>(n - kFirst)] = AmountField(this, EditName(n).c_str());
  } catch (const std::runtime_error& e) {
    dialogs::ShowError(this, QString::fromStdString(e.what()));
    return;
  }
  FSumms = sums;
  accept();
}

}  // namespace zel::tb
