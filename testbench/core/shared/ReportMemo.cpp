/*
 * Moves a report builder's text into a plain-text memo with the caret at the start, and writes
 * memo lines to a UTF-8 text file chosen through a save dialog, raising an error when the file
 * cannot be opened or flushed.
 */
#include "testbench/core/shared/ReportMemo.h"

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <stdexcept>

#include "qtkit/Dialogs.h"
#include "qtkit/QtText.h"

namespace zel::tb {

void TReportMemo::Clear() {
  FReport.Clear();
  FMemo->clear();
}

void TReportMemo::Show() {
  FMemo->setPlainText(QString::fromStdString(FReport.Text()));
  FMemo->moveCursor(QTextCursor::Start);
}

void WriteTextLines(const QString& fileName, const QStringList& lines) {
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw std::runtime_error(Tr("Не удалось записать файл") + " \"" + fileName.toStdString() + "\"");
  // Every line, the last one included, is written with a trailing "\n".
  for (const QString& line : lines) {
    file.write(line.toUtf8());
    file.write("\n");
  }
  if (!file.flush()) throw std::runtime_error(Tr("Не удалось записать файл") + " \"" + fileName.toStdString() + "\"");
}

bool SaveMemoLines(QWidget* parent, QPlainTextEdit* memo) {
  QString name = dialogs::SaveFileName(parent, QTr("Сохранить"), "*.txt (*.txt);;*.* (*)");
  // An empty name means the dialog gave no file, and nothing is written.
  if (name.isEmpty()) return false;
  // A name with no extension gets ".txt": "report" becomes "report.txt", while "report.log" stays
  // as it is.
  if (QFileInfo(name).suffix().isEmpty()) name += ".txt";
  // Splitting on '\n' keeps empty lines, so blank memo lines survive in the file.
  WriteTextLines(name, memo->toPlainText().split('\n'));
  return true;
}

}  // namespace zel::tb
