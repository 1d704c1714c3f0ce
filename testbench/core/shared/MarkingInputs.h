#pragma once
// Inputs of the marking pages: the code memo's text, the measure unit's code.
#include <string>

class QPlainTextEdit;

namespace zel::tb {

// The memo's text without line breaks.
std::string CodeText(const QPlainTextEdit* memo);
// The code of the measure unit at this index of the list (the number before the point).
int MeasureUnitCode(int index);

}  // namespace zel::tb
