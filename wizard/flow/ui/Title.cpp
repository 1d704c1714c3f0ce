/*
 * Builds the window caption from the title, the build's version macro and the pointer width;
 * 8-byte pointers give "(64-bit)".
 */
#include "wizard/flow/ui/Title.h"

namespace zel::wiz {

QString ProgramTitle() { return QStringLiteral("Tamarex"); }

QString MainCaption(bool x5Mode) {
  QString caption = ProgramTitle() + " " + QStringLiteral(ZEL_VERSION) +
                    QString(" (%1-bit)").arg(static_cast<int>(sizeof(void*) * 8));
  if (x5Mode) caption += " [X5]";
  return caption;
}

}  // namespace zel::wiz
