#pragma once
// Runs a handler of a window so that no exception reaches the event loop.
#include <QString>
#include <functional>

#include "qtkit/Abort.h"

class QWidget;

namespace zel {

// The failure text of fn: empty when it completed or ended by a silent abort
// (EAbort); completed tells which.
QString GuardedFailure(const std::function<void()>& fn, bool* completed = nullptr);

// Runs fn: a silent abort ends it quietly, any other failure is shown in the
// error box. True when fn completed.
bool RunGuarded(QWidget* parent, const std::function<void()>& fn);

}  // namespace zel
