#pragma once
// Inputs of the marking pages: numbers typed by the user, the code memo's
// text, the measure unit's code.
#include <string>

class QLineEdit;
class QPlainTextEdit;

namespace zel::tb {

// The edit's number; a text that is not one raises an error naming the field.
double NumberOf(const QLineEdit* edit, const char* field);
// The memo's text without line breaks.
std::string CodeText(const QPlainTextEdit* memo);
// The code of the measure unit at this index of the list (the number before the point).
int MeasureUnitCode(int index);

}  // namespace zel::tb
