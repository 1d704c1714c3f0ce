#pragma once
// A loop that runs on the GUI thread inside a page's handler and lets pending
// events run between its steps. While it lives, every other page of the
// window and the window's driver controls are off, and of the page's own
// buttons only the stop button is on; so the events that run can only stop
// the loop. Afterwards all comes back as it was.
#include <QPointer>

#include "testbench/core/OtherPages.h"

class QPushButton;
class QWidget;

namespace zel::tb {

class TPage;

class TGuiLoop {
 public:
  TGuiLoop(TPage* page, QPushButton* stop);
  ~TGuiLoop();
  TGuiLoop(const TGuiLoop&) = delete;
  TGuiLoop& operator=(const TGuiLoop&) = delete;

  // Lets pending events run (a click on the stop button among them).
  void ProcessEvents();
  // True while any such loop runs.
  static bool AnyRunning();

 private:
  TOtherPagesOff FOthers;
  QPointer<QPushButton> FStop;
};

// True while the driver instance is in use beyond the page asking: a loop of
// the GUI thread, a worker (test loop, dump download, document list) or a
// handler holding the instance, or the driver's own firmware transfer.
bool DriverInUse();

}  // namespace zel::tb
