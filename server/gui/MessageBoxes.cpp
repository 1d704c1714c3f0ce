/*
 * Maps each message kind to one dialogs::Message call under the program title: an error or about
 * box returns true, and a question returns whether Yes was chosen, with No as the default.
 */
#include "server/gui/MessageBoxes.h"

#include <QMessageBox>

#include "qtkit/Dialogs.h"
#include "server/gui/ProgramInfo.h"

namespace zel::srv {

bool ShowMessage(QWidget* parent, TMessageKind kind, const QString& text) {
  const QString title = ProgramTitle();
  switch (kind) {
    case TMessageKind::Error:
      dialogs::Message(parent, title, text, dialogs::TIcon::Critical);
      return true;
    case TMessageKind::Question:
      return dialogs::Message(parent, title, text, dialogs::TIcon::Question, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) == QMessageBox::Yes;
    case TMessageKind::About:
      dialogs::Message(parent, title, text, dialogs::TIcon::About);
      return true;
  }
  // Reached only by a value outside the three enumerators.
  return false;
}

}  // namespace zel::srv
