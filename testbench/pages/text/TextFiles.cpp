/*
 * Turns memo text into the lines a page prints and keeps a label showing their count. Loads and
 * saves a memo as UTF-8 through the dialogs' file pickers. Loading and saving return false on
 * cancel and throw std::runtime_error naming the file and Qt's error text on failure.
 */
#include "testbench/pages/text/TextFiles.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <stdexcept>

#include "qtkit/Dialogs.h"
#include "qtkit/QtText.h"

namespace zel::tb {

QStringList TextLines(const QString& text) {
  // Without this check, QString::split would return one empty string for "", and an empty memo
  // would count and print as one line. A trailing newline still adds an empty last line: "a\n"
  // gives 2.
  if (text.isEmpty()) return {};
  return text.split(QLatin1Char('\n'));
}

void RefreshLineCount(QPlainTextEdit* memo, QLabel* label) {
  label->setText(QTr("Количество строк:") + " " + QString::number(TextLines(memo->toPlainText()).size()));
}

void ShowLineCount(QPlainTextEdit* memo, QLabel* label) {
  // The label is the connection's context, so the connection ends when the label is destroyed.
  QObject::connect(memo, &QPlainTextEdit::textChanged, label, [memo, label] { RefreshLineCount(memo, label); });
  RefreshLineCount(memo, label);
}

QString TextFileFilter() { return QTr("Текстовые файлы (*.txt)") + ";;" + QTr("Все файлы (*.*)"); }

bool LoadTextFile(QWidget* parent, QPlainTextEdit* memo) {
  const QString name = dialogs::OpenFileName(parent, QTr("Открыть файл"), TextFileFilter());
  if (name.isEmpty()) return false;
  QFile f(name);
  if (!f.open(QIODevice::ReadOnly))
    throw std::runtime_error((QTr("Не удалось открыть файл") + " " + name + ": " + f.errorString()).toStdString());
  // The file is read as UTF-8 whatever its real encoding. The whole memo is replaced, which fires
  // textChanged and so updates any count connected to it.
  memo->setPlainText(QString::fromUtf8(f.readAll()));
  return true;
}

bool SaveTextFile(QWidget* parent, QPlainTextEdit* memo) {
  const QString name = dialogs::SaveFileName(parent, QTr("Сохранить в файл"), TextFileFilter());
  if (name.isEmpty()) return false;
  QSaveFile f(name);  // the old file stays whole until the new one is written
  // The conditions short-circuit: a failed open, a write returning -1, or a failed commit throws.
  // Only commit replaces the old file.
  if (!f.open(QIODevice::WriteOnly) || f.write(memo->toPlainText().toUtf8()) < 0 || !f.commit())
    throw std::runtime_error((QTr("Не удалось записать файл") + " " + name + ": " + f.errorString()).toStdString());
  return true;
}

}  // namespace zel::tb
