/*
 * Shows a byte buffer as a read-only hex table in a dialog titled with the device code and
 * description, where the bytes can be saved to a file or compared with a reference file.
 * FillDumpGrid builds the table, and WriteDumpFile hands the bytes unchanged to SaveWholeFile. The
 * dialog keeps its own copy of the bytes for both buttons. Each button handler runs inside
 * RunGuarded, so an exception from Save or Compare, such as a failed read, is raised inside that
 * call. ShowDumpDlg builds the dialog on the stack and runs it through ExecDialog.
 */
#include "testbench/pages/service/DumpViewer.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "qtkit/Dialogs.h"
#include "qtkit/QtText.h"
#include "testbench/core/Pages.h"
#include "testbench/core/shared/FileSave.h"

namespace zel::tb {

namespace {
constexpr int kBytesPerRow = 16;
}

void FillDumpGrid(QTableWidget* grid, const Bytes& data) {
  // The row count is the byte count divided by 16 and rounded up, with a floor of one: 33 bytes
  // give (33 + 15) / 16 = 3 rows, and an empty buffer still gives one row of blank cells.
  const int rows = std::max(1, static_cast<int>((data.size() + kBytesPerRow - 1) / kBytesPerRow));
  grid->clear();
  grid->setColumnCount(kBytesPerRow + 1);
  grid->setRowCount(rows);
  // The first header is left empty over the offset column, and the other sixteen read 00 to 0F.
  QStringList header{QString()};
  for (int c = 0; c < kBytesPerRow; ++c) header << QString::asprintf("%.2X", c);
  grid->setHorizontalHeaderLabels(header);
  grid->setColumnWidth(0, 60);
  for (int r = 0; r < rows; ++r) {
    // The offset is the row index times 16, so row 2 shows 000020.
    grid->setItem(r, 0, new QTableWidgetItem(QString::asprintf("%.6X", r * kBytesPerRow)));
    for (int c = 0; c < kBytesPerRow; ++c) {
      // Cells past the end of the data get an empty string: with 33 bytes, row 2 fills only column
      // 1.
      const std::size_t i = static_cast<std::size_t>(r * kBytesPerRow + c);
      grid->setItem(r, c + 1, new QTableWidgetItem(i < data.size() ? QString::asprintf("%.2X", data[i]) : QString()));
    }
  }
}

void WriteDumpFile(const QString& fileName, const Bytes& data) {
  SaveWholeFile(fileName, QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())));
}

TfmDump::TfmDump(QWidget* owner, Bytes data, TDumpDevice device) : QDialog(owner), FData(std::move(data)) {
  setObjectName("fmDump");
  // Code 10 gives the title prefix "0Ah ", followed by the description.
  setWindowTitle(QString::asprintf("%.2Xh ", device.Code) + device.Description);
  auto* layout = new QVBoxLayout(this);
  FGrid = new QTableWidget(this);
  FGrid->setObjectName("Grid");
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGrid->verticalHeader()->hide();
  FillDumpGrid(FGrid, FData);
  layout->addWidget(FGrid);
  auto* buttons = new QHBoxLayout;
  auto* save = new QPushButton(QTr("Сохранить"), this);
  save->setObjectName("btnSave");
  auto* compare = new QPushButton(QTr("Сравнить с эталоном"), this);
  compare->setObjectName("btnCompare");
  buttons->addWidget(save);
  buttons->addWidget(compare);
  buttons->addStretch();
  layout->addLayout(buttons);
  // The lambdas capture this and are connected with this as context, so they are dropped together
  // with the dialog.
  connect(save, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { Save(); }); });
  connect(compare, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { Compare(); }); });
  resize(640, 400);
}

void TfmDump::Save() {
  const QString name = dialogs::SaveFileName(this, QTr("Сохранить"), "*.* (*)");
  // An empty name means the file dialog was cancelled, and nothing is written.
  if (!name.isEmpty()) WriteDumpFile(name, FData);
}

void TfmDump::Compare() {
  const QString name = dialogs::OpenFileName(this, QTr("Выбрать эталонный файл"), "*.* (*)");
  if (name.isEmpty()) return;
  QFile file(name);
  // An unreadable reference throws here, before any comparison, and no message box is shown.
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error(Tr("Не удалось прочитать файл") + " \"" + name.toStdString() + "\"");
  const QByteArray reference = file.readAll();
  // The sizes are compared first, so std::equal never reads past the end of the reference. A
  // reference even one byte longer counts as different.
  const bool same = reference.size() == static_cast<qsizetype>(FData.size()) &&
                    std::equal(FData.begin(), FData.end(), reinterpret_cast<const std::uint8_t*>(reference.constData()));
  dialogs::Message(this, QApplication::applicationName(),
                   same ? QTr("Прошивка совпадает с эталонной.") : QTr("Прошивка не совпадает с эталонной."));
}

void ShowDumpDlg(QWidget* owner, const Bytes& data, const TDumpDevice& device) {
  TfmDump dialog(owner, data, device);
  dialogs::ExecDialog(dialog);
}

}  // namespace zel::tb
