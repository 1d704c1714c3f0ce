/*
 * Reads a whole file as the byte data of a 2D symbol and fills a status line with its length; a
 * file that cannot be opened throws instead of giving empty data.
 */
#include "testbench/pages/graphics/SymbolData.h"

#include <QFile>
#include <stdexcept>

#include "qtkit/QtText.h"

namespace zel::tb {

Bytes ReadSymbolFile(const QString& name, QString& status) {
  QFile f(name);
  if (!f.open(QIODevice::ReadOnly))
    throw std::runtime_error(QString(QTr("Не удалось открыть файл %1")).arg(name).toStdString());
  const QByteArray data = f.readAll();
  // The translated template goes through UTF-8 as the asprintf format, so a 100-byte file has its
  // %d replaced by 100.
  status = QString::asprintf(QTr("Файл открыт, длина %d байт").toUtf8().constData(), static_cast<int>(data.size()));
  return Bytes(data.begin(), data.end());
}

}  // namespace zel::tb
