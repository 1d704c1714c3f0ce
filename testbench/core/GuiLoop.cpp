#include "testbench/core/GuiLoop.h"

#include <QApplication>
#include <QPushButton>

#include "testbench/core/Driver.h"
#include "testbench/core/Pages.h"

namespace zel::tb {

namespace {
int gRunning = 0;
}  // namespace

TGuiLoop::TGuiLoop(TPage* page, QPushButton* stop) : FOthers(page), FStop(stop) {
  ++gRunning;
  if (FStop) FStop->setEnabled(true);
}

TGuiLoop::~TGuiLoop() {
  if (FStop) FStop->setEnabled(false);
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
