#pragma once
// Translated texts as QString.
#include <QString>

#include "common/Translate.h"

namespace zel {

// The translation of a message id in the program's domain.
inline QString QTr(const char* msgid) { return QString::fromStdString(Tr(msgid)); }
// The translation of a message id in the libraries' domain (the driver's texts).
inline QString QLibTr(const char* msgid) { return QString::fromStdString(LibTr(msgid)); }

}  // namespace zel
