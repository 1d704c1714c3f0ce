#pragma once
// Saving a page's text or data to a file the user chose: the file is written
// whole or not at all, and an earlier file of that name stays as it was when
// the new one cannot be written.
#include <QByteArray>
#include <QString>

namespace zel::tb {

// Throws std::runtime_error "Не удалось записать файл "<name>"" on any failure.
void SaveWholeFile(const QString& name, const QByteArray& data);

}  // namespace zel::tb
