/*
 * Builds the four memo lines for one receipt, with types 1 to 4 choosing the kind word.
 */
#include "testbench/pages/receiptdb/DBText.h"

#include "qtkit/QtText.h"

namespace zel::tb {

QStringList SessionSumLines(int docType, long long session, long long number, const QString& dateTime,
                            double sum) {
  static const char* const kKinds[] = {"ПРИХОД", "РАСХОД", "ВОЗВРАТ ПРИХОДА", "ВОЗВРАТ РАСХОДА"};
  // For example, type 3 picks kKinds[2], "ВОЗВРАТ ПРИХОДА"; types 0 or 5 give an empty list.
  if (docType < 1 || docType > 4) return {};
  return {QTr("СМЕНА %1/ФД %2").arg(session).arg(number),
          dateTime + QTr("  КАССОВЫЙ ЧЕК/") + QTr(kKinds[docType - 1]),
          QTr("ИТОГ =%1").arg(sum, 0, 'f', 2), QString()};
}

}  // namespace zel::tb
