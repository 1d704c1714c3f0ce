#pragma once
// Translated texts as QString.
#include <QString>

#include "common/Translate.h"

namespace zel {

// The translation of a message id in the program's domain.
inline QString QTr(const char* msgid) { return QString::fromStdString(Tr(msgid)); }

}  // namespace zel
