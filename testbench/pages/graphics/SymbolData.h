#pragma once
// The data of a 2D symbol read from a file, with the status line the 2D and
// PDF417 pages show for it.
#include <QString>

#include "common/Bytes.h"

namespace zel::tb {

// Reads the whole file; "Файл открыт, длина %d байт" for the status field.
// A file that cannot be read raises std::runtime_error.
Bytes ReadSymbolFile(const QString& name, QString& status);

}  // namespace zel::tb
