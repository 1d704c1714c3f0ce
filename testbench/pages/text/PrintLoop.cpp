/*
 * Wraps a TGuiLoop with a stop flag: the constructor clears the flag, and Stopped runs pending
 * events before reading it.
 */
#include "testbench/pages/text/PrintLoop.h"

#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

namespace zel::tb {

TPrintLoop::TPrintLoop(TPage* page, QPushButton* stop, bool& stopFlag) : FLoop(page, stop), FStopFlag(stopFlag) {
  FStopFlag = false;
}

bool TPrintLoop::Stopped() {
  FLoop.ProcessEvents();
  return FStopFlag;
}

// Runs a nested event loop until the single-shot timer quits it.
void TPrintLoop::Wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace zel::tb
