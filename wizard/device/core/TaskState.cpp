#include "wizard/device/core/TaskState.h"

#include <chrono>

#include "common/Translate.h"

namespace zel::wiz {

std::uint64_t SteadyTickMs() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

void TTaskState::Start() {
  FCompleted = false;
  FSucceeded = false;
  FStopFlag = false;
  FItemNumber = 0;
  FUserCancelled = false;
  {
    std::lock_guard lock(FLock);
    FFailedInfo.clear();
  }
  FTickCount = SteadyTickMs();
  FIsRunning = true;
}

void TTaskState::Stop(const std::string& text, bool succeeded) {
  FText.SetValue(text);
  FStopFlag = true;
  FCompleted = true;
  FSucceeded = succeeded;
  FIsRunning = false;
  if (!succeeded) {
    std::lock_guard lock(FLock);
    FFailedInfo = text;
  }
}

void TTaskState::Fail(const std::string& errorText) {
  Stop(Tr("Ошибка"), false);
  std::lock_guard lock(FLock);
  FFailedInfo = errorText;
}

void TTaskState::UserCancel() {
  Stop(Tr("Операция отменена"), false);
  FUserCancelled = true;
  std::lock_guard lock(FLock);
  FFailedInfo = Tr("Операция отменена пользователем");
}

void TTaskState::CheckStopFlag() const {
  if (FStopFlag) throw ETaskAborted(Tr("Операция отменена"));
}

std::uint64_t TTaskState::TimeElapsed() const {
  const std::uint64_t now = SteadyTickMs();
  const std::uint64_t start = FTickCount;
  return now >= start ? now - start : 0;
}

std::string TTaskState::SuccessText() const {
  std::lock_guard lock(FLock);
  return FSuccessText;
}

void TTaskState::SetSuccessText(const std::string& text) {
  std::lock_guard lock(FLock);
  FSuccessText = text;
}

std::string TTaskState::FailedInfo() const {
  std::lock_guard lock(FLock);
  return FFailedInfo;
}

}  // namespace zel::wiz
