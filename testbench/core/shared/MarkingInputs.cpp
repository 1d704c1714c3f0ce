#include "testbench/core/shared/MarkingInputs.h"

#include <QPlainTextEdit>

#include "testbench/fn/MarkingCodeTables.h"
#include "testbench/fn/ReceiptCodes.h"

namespace zel::tb {

std::string CodeText(const QPlainTextEdit* memo) {
  QString text = memo->toPlainText();
  text.remove('\r');
  text.remove('\n');
  return text.toStdString();
}

int MeasureUnitCode(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= kMeasureUnits.size()) return 0;
  return static_cast<int>(kMeasureUnits[static_cast<std::size_t>(index)].Code);
}

}  // namespace zel::tb
