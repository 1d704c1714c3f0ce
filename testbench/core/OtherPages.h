#pragma once
// While a page runs a loop (on a worker, or on the GUI thread letting events
// run), nothing else may call the driver: the window's other pages and its own
// driver controls (kDriverControl) are off until Restore (or destruction).
// Pages already disabled for their own reasons are left alone.
#include <QPointer>
#include <vector>

class QAction;
class QWidget;

namespace zel::tb {

class TOtherPagesOff {
 public:
  TOtherPagesOff() = default;
  explicit TOtherPagesOff(QWidget* page) { Disable(page); }
  ~TOtherPagesOff() { Restore(); }
  TOtherPagesOff(const TOtherPagesOff&) = delete;
  TOtherPagesOff& operator=(const TOtherPagesOff&) = delete;

  // Every page of page's window but page and the groups holding it.
  void Disable(QWidget* page);
  void Restore();

 private:
  std::vector<QPointer<QWidget>> FDisabled;
  std::vector<QPointer<QAction>> FDisabledActions;
};

}  // namespace zel::tb
