/*
 * Keeps the raw GS character (0x1D) out of a marking-code memo by writing the kGsMark text in its
 * place. An event filter catches a typed GS before the editor sees it and inserts the mark at the
 * caret. Any GS that still reaches the text, for example by pasting, is rewritten over the whole
 * text by the textChanged slot.
 */
#include "testbench/pages/fnreceipts/GsCodeMemo.h"

#include <QKeyEvent>
#include <QObject>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "fiscal/GsMarks.h"

namespace zel::tb {

namespace {

const QChar kGs(0x1D);

class TGsKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Only a key press whose text is exactly one GS is taken. Every other key or event goes on to
    // the memo.
    if (key->text() != QString(kGs)) return false;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(watched); memo && !memo->isReadOnly()) {
      memo->textCursor().insertText(QString::fromLatin1(kGsMark.data(), static_cast<int>(kGsMark.size())));
      return true;
    }
    return false;
  }
};

// Rewrites GS characters that reached the text; the caret keeps its place
// after the rewritten characters.
void RewriteGs(QPlainTextEdit* memo) {
  const QString text = memo->toPlainText();
  if (!text.contains(kGs)) return;
  QTextCursor cursor = memo->textCursor();
  const int caret = cursor.position();
  const QString before = text.left(caret);
  const QString mark = QString::fromLatin1(kGsMark.data(), static_cast<int>(kGsMark.size()));
  // Each GS before the caret grows by the mark's length minus one. With a six-character mark,
  // caret 10 and two GS before it, the caret moves to 10 + 2 × 5 = 20.
  const int newCaret = caret + static_cast<int>(before.count(kGs)) * (static_cast<int>(mark.size()) - 1);
  QString rewritten = text;
  rewritten.replace(kGs, mark);
  const QSignalBlocker block(memo);
  memo->setPlainText(rewritten);
  cursor = memo->textCursor();
  cursor.setPosition(newCaret);
  memo->setTextCursor(cursor);
}

}  // namespace

void InstallGsMarks(QPlainTextEdit* memo) {
  memo->installEventFilter(new TGsKeyFilter(memo));
  QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo] { RewriteGs(memo); });
}

}  // namespace zel::tb
