#include "testbench/core/GuiLoop.h"

#include <QApplication>
#include <QPushButton>
#include <cstdint>
#include <memory>

#include "testbench/core/Driver.h"
#include "testbench/core/Pages.h"

namespace zel::tb {

namespace {
int gRunning = 0;
// UpdateFirmwareStatus while the driver's own thread sends an image.
constexpr std::int64_t kFirmwareSending = 1;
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
  const std::shared_ptr<TDriver> driver = DriverShared();
  // The instance itself and the copy made here; any further owner uses it.
  if (driver.use_count() > 2) return true;
  // A firmware transfer freed with its driver would be cut off halfway.
  return driver->get_UpdateFirmwareStatus() == kFirmwareSending;
}

}  // namespace zel::tb
