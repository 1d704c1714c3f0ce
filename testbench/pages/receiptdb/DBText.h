#pragma once
// The lines "Суммы чеков за смену" writes for one document.
#include <QStringList>

namespace zel::tb {

// Four lines for a receipt (types 1 to 4): shift and number, date-time and
// receipt kind, total, an empty line; nothing for other documents.
QStringList SessionSumLines(int docType, long long session, long long number, const QString& dateTime,
                            double sum);

}  // namespace zel::tb
