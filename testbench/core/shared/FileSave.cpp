#include "testbench/core/shared/FileSave.h"

#include <QSaveFile>
#include <stdexcept>

#include "common/Translate.h"

namespace zel::tb {

void SaveWholeFile(const QString& name, const QByteArray& data) {
  QSaveFile file(name);  // a temporary beside it, renamed over it once complete
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
    throw std::runtime_error(Tr("Не удалось записать файл") + " \"" + name.toStdString() + "\"");
}

}  // namespace zel::tb
