#pragma once
// While a page runs something long (a loop on a worker, an upload or report
// on the GUI thread that keeps the window responsive), the window's other
// pages and its own driver controls (kDriverControl) are disabled, so that no
// other handler can reach the driver in between.
#include <QPointer>
#include <vector>

class QAction;
class QWidget;

namespace zel::tb {

class TOtherPages {
 public:
  // Disables every page of page's window except page and the groups holding
  // it; pages already disabled for their own reasons are left alone.
  void Disable(QWidget* page);
  // Enables again what Disable turned off.
  void Restore();

 private:
  std::vector<QPointer<QWidget>> FDisabled;
  std::vector<QPointer<QAction>> FDisabledActions;
};

}  // namespace zel::tb
