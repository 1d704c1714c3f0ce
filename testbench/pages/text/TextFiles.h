#pragma once
// Texts of the printing pages: line counts, and loading and saving a memo as
// UTF-8 through the dialogs' seam with the filters "Текстовые файлы (*.txt)"
// and "Все файлы (*.*)".
#include <QString>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QWidget;

namespace zel::tb {

// The lines a text prints: none for an empty text.
QStringList TextLines(const QString& text);
// "Количество строк: N" under the memo, kept up to date as it changes.
void ShowLineCount(QPlainTextEdit* memo, QLabel* label);
void RefreshLineCount(QPlainTextEdit* memo, QLabel* label);
QString TextFileFilter();
// False when the user cancelled; a file that cannot be read or written throws.
bool LoadTextFile(QWidget* parent, QPlainTextEdit* memo);
bool SaveTextFile(QWidget* parent, QPlainTextEdit* memo);

}  // namespace zel::tb
