/*
 * A line edit for a numeric password that checks both typed keys and pasted text. keyPressEvent
 * drops printable characters other than digits and ".". The paste shortcut, the context menu's
 * paste action and the middle-button selection paste all go through PasteChecked. PasteChecked
 * shows an error and inserts nothing when the text is too long, is not all digits, or does not
 * parse as a 64-bit integer. Value reads the text back as a number, and OnLeave runs after focus
 * has left.
 */
#include "testbench/core/PasswordEdit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <memory>

#include "qtkit/Dialogs.h"
#include "testbench/core/Fields.h"

namespace zel::tb {

namespace {
constexpr int kMaxLength = 100;
constexpr int kMaxPasteLength = 1024;

// Empty text counts as not digits, so Value and PasteChecked both refuse it.
bool AllDigits(const QString& text) {
  if (text.isEmpty()) return false;
  for (QChar c : text)
    if (c < '0' || c > '9') return false;
  return true;
}
}  // namespace

TPasswordEdit::TPasswordEdit(QWidget* parent) : QLineEdit(parent) {
  setMaxLength(kMaxLength);
  setAcceptDrops(false);
}

bool TPasswordEdit::Value(qint64& value) const {
  if (!AllDigits(text())) return false;
  bool ok = false;
  value = text().toLongLong(&ok);
  return ok;
}

bool TPasswordEdit::PasteChecked(const QString& text) {
  QString refusal;
  bool ok = false;
  // The checks run in order, length first, so a 2000-digit paste gets the invalid-field message
  // rather than the digits or range one.
  if (text.size() > kMaxPasteLength)
    refusal = FieldMessage(this, kFieldInvalid);
  else if (!AllDigits(text))
    refusal = FieldMessage(this, kFieldDigitsOnly);
  else if (text.toLongLong(&ok); !ok)
    refusal = FieldRangeMessage(this, 0, kIntMax);
  if (!refusal.isEmpty()) {
    dialogs::ShowError(this, refusal);
    return false;
  }
  insert(text);
  return true;
}

void TPasswordEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    PasteChecked(QGuiApplication::clipboard()->text());
    return;
  }
  if (const QString typed = event->text(); !typed.isEmpty()) {
    const QChar c = typed[0];
    // A typed "." passes here, but AllDigits then makes Value return false for that text.
    const bool allowed = (c >= '0' && c <= '9') || c == '.';
    if (c.isPrint() && !allowed) return;
  }
  QLineEdit::keyPressEvent(event);
}

void TPasswordEdit::contextMenuEvent(QContextMenuEvent* event) {
  std::unique_ptr<QMenu> menu(createStandardContextMenu());
  for (QAction* action : menu->actions()) {
    if (action->objectName() != "edit-paste") continue;
    // Dropping the standard connection leaves PasteChecked as the only thing the paste action
    // runs.
    action->disconnect();
    connect(action, &QAction::triggered, this,
            [this] { PasteChecked(QGuiApplication::clipboard()->text()); });
  }
  menu->exec(event->globalPos());
}

void TPasswordEdit::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes the selection: the same checks apply.
  if (event->button() == Qt::MiddleButton) {
    if (QGuiApplication::clipboard()->supportsSelection())
      PasteChecked(QGuiApplication::clipboard()->text(QClipboard::Selection));
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void TPasswordEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (OnLeave) OnLeave();
}

}  // namespace zel::tb
