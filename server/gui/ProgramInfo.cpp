/*
 * Builds the program's fixed texts and icon: the title, a four-part version from the ZEL_VERSION
 * macros, and the pointer width, combined into the window caption and the about text.
 */
#include "server/gui/ProgramInfo.h"

namespace zel::srv {

QIcon ProgramIcon() { return QIcon(QStringLiteral(":/zelserv/zelserv.png")); }

QString ProgramTitle() { return QStringLiteral("Zelserv"); }

QString ProgramVersion() {
  return QStringLiteral("%1.%2.%3.%4")
      .arg(ZEL_VERSION_MAJOR)
      .arg(ZEL_VERSION_MINOR)
      .arg(ZEL_VERSION_PATCH)
      .arg(ZEL_VERSION_BUILD);
}

// With 8-byte pointers this gives " (64-bit)", with its leading space.
QString WordSize() { return QStringLiteral(" (%1-bit)").arg(sizeof(void*) * 8); }

QString WindowCaption() { return ProgramTitle() + " " + ProgramVersion() + WordSize(); }

QString AboutText() {
  return ProgramTitle() + "\n" +
         QTr("Сервер ККТ: общий доступ к регистраторам на COM портах") + "\n\n" +
         QTr("Версия: ") + ProgramVersion() + WordSize();
}

}  // namespace zel::srv
