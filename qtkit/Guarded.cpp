/*
 * Catches everything a handler throws. EAbort yields an empty text, any other std::exception its
 * what() text, and anything else a translated generic text. RunGuarded shows a non-empty text in
 * the error box.
 */
#include "qtkit/Guarded.h"

#include <stdexcept>

#include "qtkit/Dialogs.h"
#include "qtkit/QtText.h"

namespace zel {

QString GuardedFailure(const std::function<void()>& fn, bool* completed) {
  // Set to false first, so it stays false when fn throws.
  if (completed) *completed = false;
  try {
    fn();
    if (completed) *completed = true;
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QTr("Неизвестная ошибка");
  }
  return {};
}

bool RunGuarded(QWidget* parent, const std::function<void()>& fn) {
  bool completed = false;
  if (QString error = GuardedFailure(fn, &completed); !error.isEmpty()) dialogs::ShowError(parent, error);
  return completed;
}

}  // namespace zel
