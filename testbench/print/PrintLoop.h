#pragma once
// A loop on the GUI thread inside a page's handler (TPage::Run: the page's
// buttons are off and the driver's lock is held). Before any event runs, the
// window's other pages and driver controls go off; then the loop's stop
// button comes on, and pending events run between steps so that it works.
// Waits run the event loop on a timer; nothing sleeps on the GUI thread.
#include <QPointer>

#include "testbench/core/OtherPages.h"

class QPushButton;
class QWidget;

namespace zel::tb {

class TGuiLoop {
 public:
  // stopFlag is cleared; the stop button sets it (connect it with ConnectStop).
  TGuiLoop(QWidget* page, QPushButton* stop, bool& stopFlag);
  ~TGuiLoop();
  TGuiLoop(const TGuiLoop&) = delete;
  TGuiLoop& operator=(const TGuiLoop&) = delete;

  // Lets pending events run; true when the stop button was pressed.
  bool Stopped();
  // Lets events run for ms milliseconds.
  void Wait(int ms);

 private:
  TOtherPagesOff FOthers;
  QPointer<QPushButton> FStop;
  bool& FStopFlag;
};

// The stop button of a page: outside the handler pattern, it only sets the flag.
void ConnectStop(QPushButton* stop, bool& stopFlag);

}  // namespace zel::tb
