/*
 * Builds the tables window. LoadTables lists the tables the device reports, and SelectTable reads
 * a table's structure and sizes the grid. ReadRow fills one row's fields, and WriteChanges writes
 * back only the values edited since the last read. Each step sets the driver's TableNumber,
 * RowNumber and FieldNumber properties, then calls a method. Check shows each call's code and text
 * below the grid.
 */
#include "driver/dialogs/TablesDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "catalogue/ErrorCodes.h"
#include "driver/Zelvox.h"
#include "driver/dialogs/DialogTexts.h"
#include "qtkit/QtText.h"

namespace zel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
constexpr int kMaxTables = 255;
// The value column is the only editable one; every other cell is made with ReadOnly.
constexpr int kValueColumn = 5;

QTableWidgetItem* ReadOnly(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
}

}  // namespace

TTablesDialog::TTablesDialog(TZelvox& driver, QWidget* parent) : QDialog(parent), FDriver(driver) {
  setWindowTitle(QLibTr(dlg::kTablesTitle));
  resize(820, 480);
  FTables = new QListWidget;
  FTables->setObjectName("lbTables");
  FRow = new QSpinBox;
  FRow->setObjectName("edtRow");
  FRow->setToolTip("RowNumber");
  // The range is one row until a table's structure gives the real count.
  FRow->setRange(1, 1);
  FFields = new QTableWidget(0, 6);
  FFields->setObjectName("gridFields");
  FFields->setHorizontalHeaderLabels(
      {QLibTr(dlg::kField), QLibTr(dlg::kName), QLibTr(dlg::kType), QLibTr(dlg::kMin), QLibTr(dlg::kMax), QLibTr(dlg::kValue)});
  FFields->horizontalHeader()->setStretchLastSection(true);
  FFields->verticalHeader()->hide();
  auto* read = new QPushButton(QLibTr(dlg::kRead));
  read->setObjectName("btnRead");
  auto* write = new QPushButton(QLibTr(dlg::kWrite));
  write->setObjectName("btnWrite");
  FResult = new QLabel;
  FResult->setObjectName("lblResult");

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QLibTr(dlg::kRow)));
  top->addWidget(FRow);
  top->addStretch();
  top->addWidget(read);
  top->addWidget(write);
  auto* right = new QVBoxLayout;
  right->addLayout(top);
  right->addWidget(FFields);
  right->addWidget(FResult);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(FTables, 1);
  layout->addLayout(right, 3);

  // The item's UserRole holds the table number, and the index is -1 while the list is being
  // cleared.
  connect(FTables, &QListWidget::currentRowChanged, this, [this](int index) {
    if (index >= 0) SelectTable(FTables->item(index)->data(Qt::UserRole).toInt());
  });
  connect(FRow, &QSpinBox::valueChanged, this, [this] { ReadRow(); });
  connect(read, &QPushButton::clicked, this, [this] { ReadRow(); });
  connect(write, &QPushButton::clicked, this, [this] { WriteChanges(); });
  LoadTables();
}

// Shows the code and the driver's last result text, and returns true only for 0.
bool TTablesDialog::Check(int code) {
  FResult->setText(QString("(%1) %2").arg(code).arg(Q(FDriver.get_ResultCodeDescription())));
  return code == 0;
}

QString TTablesDialog::ResultText() const { return FResult->text(); }

void TTablesDialog::LoadTables() {
  FTables->clear();
  // Probes tables from 1 upward and stops at the first failure, so a gap in the numbering ends the
  // list.
  for (int n = 1; n <= kMaxTables; ++n) {
    FDriver.put_TableNumber(n);
    const int code = FDriver.GetTableStruct();
    if (code != 0) {
      if (code != result::kNoSuchTable) Check(code);  // 93 is the normal end of the list
      break;
    }
    auto* item = new QListWidgetItem(QString("%1. %2").arg(n).arg(Q(FDriver.get_TableName())));
    item->setData(Qt::UserRole, n);
    FTables->addItem(item);
  }
  // Selecting the first table fires currentRowChanged, which loads its structure and first row.
  if (FTables->count() > 0) FTables->setCurrentRow(0);
}

void TTablesDialog::SelectTable(int number) {
  FDriver.put_TableNumber(number);
  if (!Check(FDriver.GetTableStruct())) return;
  // FRow's signals are blocked so setRange and setValue do not read a row before the grid has its
  // new row count. ReadRow is then called once at the end.
  const QSignalBlocker block(FRow);
  FRow->setRange(1, std::max<int>(1, static_cast<int>(FDriver.get_RowNumber())));
  FRow->setValue(1);
  FFields->setRowCount(static_cast<int>(FDriver.get_FieldNumber()));
  ReadRow();
}

void TTablesDialog::ReadRow() {
  if (!FTables->currentItem()) return;
  const int table = FTables->currentItem()->data(Qt::UserRole).toInt();
  // FReadValues keeps what was read for each field, for WriteChanges to compare against. Fields
  // after a failed read keep an empty string.
  FReadValues.assign(static_cast<std::size_t>(FFields->rowCount()), QString());
  int code = 0;
  for (int f = 0; f < FFields->rowCount(); ++f) {
    FDriver.put_TableNumber(table);
    FDriver.put_RowNumber(FRow->value());
    FDriver.put_FieldNumber(f + 1);
    if ((code = FDriver.ReadTable()) != 0) break;
    // FieldType 0 means a number. Only numbers show min and max, cast to unsigned 32-bit, so -1
    // would show as 4294967295.
    const bool text = FDriver.get_FieldType() != 0;
    const QString value = Q(FDriver.get_ValueOfFieldString());
    FFields->setItem(f, 0, ReadOnly(QString::number(f + 1)));
    FFields->setItem(f, 1, ReadOnly(Q(FDriver.get_FieldName())));
    FFields->setItem(f, 2, ReadOnly(QString("%1 %2").arg(QLibTr(text ? dlg::kText : dlg::kNumber)).arg(FDriver.get_FieldSize())));
    FFields->setItem(f, 3, ReadOnly(text ? QString() : QString::number(static_cast<std::uint32_t>(FDriver.get_MINValueOfField()))));
    FFields->setItem(f, 4, ReadOnly(text ? QString() : QString::number(static_cast<std::uint32_t>(FDriver.get_MAXValueOfField()))));
    FFields->setItem(f, kValueColumn, new QTableWidgetItem(value));
    FReadValues[static_cast<std::size_t>(f)] = value;
  }
  Check(code);
}

void TTablesDialog::WriteChanges() {
  if (!FTables->currentItem()) return;
  const int table = FTables->currentItem()->data(Qt::UserRole).toInt();
  for (int f = 0; f < FFields->rowCount(); ++f) {
    const QTableWidgetItem* item = FFields->item(f, kValueColumn);
    // Skips cells with no item, fields that were not read, and values unchanged since the read, so
    // only edits are written.
    if (!item || static_cast<std::size_t>(f) >= FReadValues.size() || item->text() == FReadValues[static_cast<std::size_t>(f)])
      continue;
    FDriver.put_TableNumber(table);
    FDriver.put_RowNumber(FRow->value());
    FDriver.put_FieldNumber(f + 1);
    FDriver.put_ValueOfFieldString(item->text().toStdString());
    if (!Check(FDriver.WriteTable())) return;  // the row stays as edited so the value can be corrected
  }
  // The row is reread so the grid and FReadValues match what the device now holds.
  ReadRow();
}

}  // namespace zel
