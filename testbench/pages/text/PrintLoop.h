#pragma once
// A loop on the GUI thread inside a page's handler (TPage::Run: the page's
// buttons are off and the driver's lock is held). Before any event runs, the
// window's other pages and driver controls go off; then the loop's stop
// button comes on, and pending events run between steps so that it works.
// Waits run the event loop on a timer; nothing sleeps on the GUI thread.
#include "testbench/core/GuiLoop.h"

class QPushButton;

namespace zel::tb {

class TPrintLoop {
 public:
  // stopFlag is cleared; the stop button sets it (TPageBuilder::StopButton).
  TPrintLoop(TPage* page, QPushButton* stop, bool& stopFlag);
  TPrintLoop(const TPrintLoop&) = delete;
  TPrintLoop& operator=(const TPrintLoop&) = delete;

  // Lets pending events run; true when the stop button was pressed.
  bool Stopped();
  // Lets events run for ms milliseconds.
  void Wait(int ms);

 private:
  TGuiLoop FLoop;
  bool& FStopFlag;
};

}  // namespace zel::tb
