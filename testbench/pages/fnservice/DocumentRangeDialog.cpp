/*
 * A modal dialog that picks a range of documents from 1 to the given count, plus
 * QuerySelectFNDocumentRange, which runs it. Two spin boxes hold the first and last number and
 * keep each other in order. OK accepts and Cancel rejects; the dialog opens centred on the primary
 * screen.
 */
#include "testbench/pages/fnservice/DocumentRangeDialog.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <algorithm>

#include "qtkit/Dialogs.h"
#include "qtkit/QtText.h"

namespace zel::tb {

TfmSelectFNDocumentRange::TfmSelectFNDocumentRange(int last, QWidget* parent) : QDialog(parent) {
  setObjectName("fmSelectFNDocumentRange");
  setWindowTitle(QTr("Выберите диапазон документов"));
  // At least 1, so the spin ranges stay valid when the count is 0 or less. The label still shows
  // the count as given.
  const int top = std::max(1, last);
  auto* grid = new QGridLayout(this);
  auto* label = new QLabel(QTr("В ФН доступно ") + QString::number(last) + " " + QTr("документов"), this);
  label->setObjectName("lblAvailable");
  grid->addWidget(label, 0, 0, 1, 2);
  FFirst = new QSpinBox(this);
  FFirst->setObjectName("seFirst");
  FLast = new QSpinBox(this);
  FLast->setObjectName("seLast");
  FFirst->setRange(1, top);
  FLast->setRange(1, top);
  FFirst->setValue(1);
  FLast->setValue(top);
  // the first never above the last: each bounds the other
  FFirst->setMaximum(FLast->value());
  FLast->setMinimum(FFirst->value());
  // With last = 50 both boxes run 1..50. Moving the first to 20 raises the last's minimum to 20;
  // moving the last to 30 lowers the first's maximum to 30.
  connect(FFirst, &QSpinBox::valueChanged, this, [this](int v) { FLast->setMinimum(v); });
  connect(FLast, &QSpinBox::valueChanged, this, [this](int v) { FFirst->setMaximum(v); });
  grid->addWidget(new QLabel(QTr("С:"), this), 1, 0);
  grid->addWidget(FFirst, 1, 1);
  grid->addWidget(new QLabel(QTr("По:"), this), 2, 0);
  grid->addWidget(FLast, 2, 1);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("btnOK");
  ok->setDefault(true);
  auto* cancel = new QPushButton(QTr("Отмена"), this);
  cancel->setObjectName("btnCancel");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, 3, 0, 1, 2);
  adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

// last is both the input (the available count) and an output. first and last are written only when
// OK is pressed; otherwise both stay as they were.
bool QuerySelectFNDocumentRange(QWidget* parent, int& first, int& last) {
  TfmSelectFNDocumentRange dialog(last, parent);
  if (dialogs::ExecDialog(dialog) != QDialog::Accepted) return false;
  first = dialog.First()->value();
  last = dialog.Last()->value();
  return true;
}

}  // namespace zel::tb
