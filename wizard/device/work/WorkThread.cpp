/*
 * Runs DoExecute on a TNotifyThread and reports back through a QObject created on the constructing
 * thread. Each Execute waits out the previous run and resets the flags. After the body returns,
 * FOnCompleted is queued to that object's thread.
 */
#include "wizard/device/work/WorkThread.h"

#include <QMetaObject>

#include "common/NotifyThread.h"
#include "common/Translate.h"

namespace zel::wiz {

TWorkThread::TWorkThread() : FContext(std::make_unique<QObject>()) {}

TWorkThread::~TWorkThread() {
  WaitFor();
  FThread.reset();
}

void TWorkThread::Execute() {
  WaitFor();
  FThread.reset();
  // These flags are reset before the new thread starts, so a Stop from an earlier run does not
  // abort this one and Running is already true when Execute returns.
  FStopRequested = false;
  FRunning = true;
  FThread = TNotifyThread::CreateThread([this](TNotifyThread&) {
    FStarted = true;
    DoExecute();
    FStarted = false;
    FRunning = false;
    // Dropped by Qt when the work object is gone before the event loop gets to it.
    QMetaObject::invokeMethod(
        FContext.get(), [this] {
          if (FOnCompleted) FOnCompleted(*this);
        },
        Qt::QueuedConnection);
  });
  FThread->Start();
}

void TWorkThread::Stop() {
  if (!FThread || !FRunning) return;
  FStopRequested = true;
  FState.Stop(Tr("Операция прервана"), false);
  Cancel();
  FThread->Terminate();
  WaitFor();
}

void TWorkThread::WaitFor() {
  if (FThread) FThread->WaitFor();
}

void TWorkThread::Cancel() {
  FState.SetText(Tr("Операция отменяется..."));
  WaitFor();
}

void TWorkThread::CheckStop() const {
  if (FStopRequested) throw ETaskAborted(Tr("Операция отменена"));
  FState.CheckStopFlag();
}

}  // namespace zel::wiz
