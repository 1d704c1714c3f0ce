/*
 * Counts nested busy indications in one atomic, so only the outermost sets and restores the wait
 * cursor while each one sends its text to the sink.
 */
#include "wizard/flow/ui/Busy.h"

#include <QApplication>
#include <QCursor>
#include <atomic>

#include "qtkit/Guarded.h"
#include "wizard/flow/ui/Title.h"

namespace zel::wiz {

namespace {
std::atomic<int> gDepth{0};
std::function<void(const QString&)>& Sink() {
  static std::function<void(const QString&)> sink;
  return sink;
}
}  // namespace

TBusyIndicator::TBusyIndicator(const QString& text) {
  // Only the first of nested indications sets the cursor. An empty text is replaced by the default
  // exchange message.
  if (gDepth.fetch_add(1) == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
  if (Sink()) Sink()(text.isEmpty() ? QTr("Обмен с ККТ...") : text);
}

TBusyIndicator::~TBusyIndicator() {
  // Only the last one to end restores the cursor and sends an empty text, which clears the status.
  if (gDepth.fetch_sub(1) != 1) return;
  QApplication::restoreOverrideCursor();
  if (Sink()) Sink()(QString());
}

int BusyDepth() { return gDepth.load(); }

void SetBusyStatusSink(std::function<void(const QString&)> sink) { Sink() = std::move(sink); }

bool RunBusy(QWidget* parent, const std::function<void()>& fn) {
  return RunGuarded(parent, [&fn] {
    TBusyIndicator busy;  // gone before the error box opens
    fn();
  });
}

}  // namespace zel::wiz
