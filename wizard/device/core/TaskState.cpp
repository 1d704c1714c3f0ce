/*
 * Worker thread calls Start, advances counters, and ends with Success, Fail or UserCancel, while
 * the GUI thread reads Percents, TimeRemain and the texts. Counters are atomics; the strings and
 * start time sit behind FLock or inside TThreadString. Time comes from an injectable millisecond
 * tick, so elapsed and remaining times can be driven by a test clock.
 */
#include "wizard/device/core/TaskState.h"

#include "common/Translate.h"

namespace zel::wiz {

std::uint64_t SteadyTickMs() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

// An empty function falls back to SteadyTickMs.
TTaskState::TTaskState(TTickSource tick) : FTick(tick ? std::move(tick) : TTickSource(SteadyTickMs)) {}

void TTaskState::Start(int itemCount) {
  FDataSize = 0;
  FDataSpeed = 0;
  FCompleted = false;
  FSucceeded = false;
  FStopFlag = false;
  FItemNumber = 0;
  FErrorCount = 0;
  FUserCancelled = false;
  {
    std::lock_guard lock(FLock);
    FFailedInfo.clear();
    FStartTime = std::chrono::system_clock::now();
  }
  FTickCount = FTick();
  FItemCount = itemCount;
  // Stored last, and atomics default to sequentially consistent order, so a reader that sees
  // IsRunning true also sees the reset counters.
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
    // Only a failure records its text as FailedInfo; a success leaves the cleared value from
    // Start.
    FFailedInfo = text;
  }
}

void TTaskState::Fail(const std::string& errorText) {
  // Text shows the generic error while FailedInfo then receives the detail; between the two steps
  // FailedInfo briefly holds the generic text.
  Stop(Tr("Ошибка"), false);
  std::lock_guard lock(FLock);
  FFailedInfo = errorText;
}

void TTaskState::UserCancel() {
  Stop(Tr("Операция отменена"), false);
  // Set after Stop, so a reader can see Completed before UserCancelled.
  FUserCancelled = true;
  std::lock_guard lock(FLock);
  FFailedInfo = Tr("Операция отменена пользователем");
}

void TTaskState::CheckStopFlag() const {
  if (FStopFlag) throw ETaskAborted(Tr("Операция отменена"));
}

void TTaskState::UpdateDataSize(std::int64_t dataSize) {
  FDataSize += dataSize;
  const std::uint64_t seconds = TimeElapsed() / 1000;
  // Whole seconds only: 5000 after 2500 ms gives 5000 / 2 = 2500 per second; below one second the
  // speed keeps its last value.
  if (seconds >= 1) FDataSpeed = FDataSize / static_cast<std::int64_t>(seconds);
}

int TTaskState::Percents() const {
  const std::int64_t count = FItemCount;
  if (count <= 0) return 0;
  // Rounded to nearest: 1 of 3 gives (200 + 3) / 6 = 33, and 2 of 3 gives (400 + 3) / 6 = 67.
  return static_cast<int>((static_cast<std::int64_t>(FItemNumber) * 100 * 2 + count) / (2 * count));
}

std::uint64_t TTaskState::TimeElapsed() const {
  const std::uint64_t now = FTick();
  const std::uint64_t start = FTickCount;
  // A tick earlier than the start gives 0 instead of wrapping around.
  return now >= start ? now - start : 0;
}

std::uint64_t TTaskState::TimeRemain() const {
  const std::int64_t count = FItemCount;
  const std::int64_t done = FItemNumber;
  if (!FIsRunning || count <= 0 || done <= 0 || done >= count) return 0;
  // From the fraction done itself, not from the rounded percentage: a task with
  // thousands of steps shows 0 % for its first ones.
  const std::uint64_t elapsed = TimeElapsed();
  // The pace so far scaled up and rounded: 10000 ms for 1 of 4 items gives (80000 + 1) / 2 = 40000
  // total, so 30000 ms remain.
  const std::uint64_t total = (elapsed * static_cast<std::uint64_t>(count) * 2 + static_cast<std::uint64_t>(done)) /
                              (2 * static_cast<std::uint64_t>(done));
  return total - elapsed;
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

std::chrono::system_clock::time_point TTaskState::StartTime() const {
  std::lock_guard lock(FLock);
  return FStartTime;
}

}  // namespace zel::wiz
