#include "testbench/core/OtherPages.h"

#include <QAction>
#include <QWidget>

#include "testbench/core/Pages.h"

namespace zel::tb {

void TOtherPages::Restore() {
  for (const QPointer<QWidget>& w : FDisabled)
    if (w) w->setEnabled(true);
  FDisabled.clear();
  for (const QPointer<QAction>& a : FDisabledActions)
    if (a) a->setEnabled(true);
  FDisabledActions.clear();
}

void TOtherPages::Disable(QWidget* page) {
  QWidget* root = page->window();
  // (TPage has no meta-object of its own, so findChildren<TPage*> would
  // give every widget.)
  for (QWidget* w : root->findChildren<QWidget*>()) {
    auto* p = dynamic_cast<TPage*>(w);
    if (!p || p == page || p->isAncestorOf(page) || p->testAttribute(Qt::WA_ForceDisabled)) continue;
    p->setEnabled(false);
    FDisabled.emplace_back(p);
  }
  // The window's driver controls outside the pages ("Настройка свойств" opens
  // a dialog that would hold the driver's lock for as long as it is open).
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (!w->property(kDriverControl).toBool() || !w->isEnabled()) continue;
    w->setEnabled(false);
    FDisabled.emplace_back(w);
  }
  for (QAction* a : root->findChildren<QAction*>()) {
    if (!a->property(kDriverControl).toBool() || !a->isEnabled()) continue;
    a->setEnabled(false);
    FDisabledActions.emplace_back(a);
  }
}

}  // namespace zel::tb
