/*
 * Reads the marking pages' inputs: a typed number that raises a translated error naming its field
 * when it does not parse, the code memo's text with its line breaks removed, and a measure unit's
 * code looked up by list index.
 */
#include "testbench/core/shared/MarkingInputs.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <stdexcept>

#include "common/Translate.h"
#include "fiscal/MarkingCodeTables.h"
#include "fiscal/ReceiptCodes.h"

namespace zel::tb {

double NumberOf(const QLineEdit* edit, const char* field) {
  bool ok = false;
  const double v = edit->text().trimmed().toDouble(&ok);
  if (!ok) throw std::runtime_error(Tr("Некорректное значение в поле") + " \"" + Tr(field) + "\"");
  return v;
}

std::string CodeText(const QPlainTextEdit* memo) {
  QString text = memo->toPlainText();
  text.remove('\r');
  text.remove('\n');
  return text.toStdString();
}

int MeasureUnitCode(int index) {
  // A negative or too-large index gives 0 instead of reading past the table.
  if (index < 0 || static_cast<std::size_t>(index) >= kMeasureUnits.size()) return 0;
  return static_cast<int>(kMeasureUnits[static_cast<std::size_t>(index)].Code);
}

}  // namespace zel::tb
