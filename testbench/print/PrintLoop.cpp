/*
 * TGuiLoop clears a stop flag and enables the stop button for its lifetime, then disables the
 * button when destroyed. Stopped and Wait let pending GUI events run. ConnectStop wires a button
 * to a flag and starts it disabled.
 */
#include "testbench/print/PrintLoop.h"

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

namespace zel::tb {

TGuiLoop::TGuiLoop(QWidget* page, QPushButton* stop, bool& stopFlag)
    : FOthers(page), FStop(stop), FStopFlag(stopFlag) {
  FStopFlag = false;
  // FStop is a QPointer, so the destructor skips a button that was already deleted.
  if (FStop) FStop->setEnabled(true);
}

TGuiLoop::~TGuiLoop() {
  if (FStop) FStop->setEnabled(false);
}

bool TGuiLoop::Stopped() {
  // A click queued on the stop button runs here and sets the flag before it is read.
  QApplication::processEvents();
  return FStopFlag;
}

void TGuiLoop::Wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

void ConnectStop(QPushButton* stop, bool& stopFlag) {
  // All earlier clicked connections are removed first, so calling this again does not stack
  // handlers. The flag is captured by reference and must outlive the button.
  QObject::disconnect(stop, &QPushButton::clicked, nullptr, nullptr);
  QObject::connect(stop, &QPushButton::clicked, stop, [&stopFlag] { stopFlag = true; });
  stop->setEnabled(false);
}

}  // namespace zel::tb
