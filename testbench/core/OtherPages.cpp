#include "testbench/core/OtherPages.h"

#include <QAction>
#include <QWidget>

#include "testbench/core/Pages.h"

namespace zel::tb {

void TOtherPagesOff::Restore() {
  for (const QPointer<QWidget>& w : FDisabled)
    if (w) w->setEnabled(true);
  FDisabled.clear();
  for (const QPointer<QAction>& a : FDisabledActions)
    if (a) a->setEnabled(true);
  FDisabledActions.clear();
}

void TOtherPagesOff::Disable(QWidget* page) {
  if (!FDisabled.empty() || !FDisabledActions.empty()) return;
  // (TPage has no meta-object of its own, so findChildren<TPage*> would
  // give every widget.)
  for (QWidget* w : page->window()->findChildren<QWidget*>()) {
    auto* p = dynamic_cast<TPage*>(w);
    if (!p || p == page || p->isAncestorOf(page) || p->testAttribute(Qt::WA_ForceDisabled)) continue;
    p->setEnabled(false);
    FDisabled.emplace_back(p);
  }
  // The window's driver controls outside the pages ("Настройка свойств" opens
  // a dialog that would hold the driver's lock for as long as it is open).
  for (QWidget* w : page->window()->findChildren<QWidget*>()) {
    if (!w->property(kDriverControl).toBool() || !w->isEnabled()) continue;
    w->setEnabled(false);
    FDisabled.emplace_back(w);
  }
  for (QAction* a : page->window()->findChildren<QAction*>()) {
    if (!a->property(kDriverControl).toBool() || !a->isEnabled()) continue;
    a->setEnabled(false);
    FDisabledActions.emplace_back(a);
  }
}

}  // namespace zel::tb
