#include "testbench/core/GuiLoop.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

#include "testbench/core/Driver.h"
#include "testbench/core/Pages.h"

namespace zel::tb {

namespace {
int gRunning = 0;
}  // namespace

TGuiLoop::TGuiLoop(TPage* page, QPushButton* stop) : FStop(stop) {
  ++gRunning;
  QWidget* window = page->window();
  for (QWidget* w : window->findChildren<QWidget*>()) {
    auto* p = dynamic_cast<TPage*>(w);
    if (!p || p == page || p->isAncestorOf(page) || !p->isEnabled()) continue;
    p->setEnabled(false);
    FDisabled.emplace_back(p);
  }
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->property(kDriverControl).toBool() || !w->isEnabled()) continue;
    w->setEnabled(false);
    FDisabled.emplace_back(w);
  }
  for (QAction* a : window->findChildren<QAction*>()) {
    if (!a->property(kDriverControl).toBool() || !a->isEnabled()) continue;
    a->setEnabled(false);
    FDisabledActions.emplace_back(a);
  }
  if (FStop) FStop->setEnabled(true);
}

TGuiLoop::~TGuiLoop() {
  if (FStop) FStop->setEnabled(false);
  for (const QPointer<QWidget>& w : FDisabled)
    if (w) w->setEnabled(true);
  for (const QPointer<QAction>& a : FDisabledActions)
    if (a) a->setEnabled(true);
  --gRunning;
}

void TGuiLoop::ProcessEvents() { QApplication::processEvents(); }

bool TGuiLoop::AnyRunning() { return gRunning > 0; }

bool DriverInUse() {
  if (TGuiLoop::AnyRunning()) return true;
  if (!DriverExists()) return false;
  // The instance itself and the copy made here; any further owner uses it.
  return DriverShared().use_count() > 2;
}

}  // namespace zel::tb
