#pragma once
// Progress and outcome of a background task: written by the task's thread,
// read by the page's timer on the GUI thread.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>

#include "wizard/device/core/ThreadString.h"

namespace zel::wiz {

// Raised inside a task when it was asked to stop.
class ETaskAborted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Milliseconds of a monotonic clock.
std::uint64_t SteadyTickMs();

class TTaskState {
 public:
  void Start();
  void Stop(const std::string& text, bool succeeded);
  void Success() { Stop(SuccessText(), true); }
  void Fail(const std::string& errorText);
  void UserCancel();
  // Throws ETaskAborted when the stop flag is set.
  void CheckStopFlag() const;
  void Reset() { FStopFlag = false; }

  // Steps done since Start, and milliseconds since Start.
  void StepProgress(int count) { FItemNumber += count; }
  int ItemNumber() const { return FItemNumber; }
  std::uint64_t TimeElapsed() const;

  std::string Text() const { return FText.Value(); }
  void SetText(const std::string& text) { FText.SetValue(text); }
  std::string SuccessText() const;
  void SetSuccessText(const std::string& text);
  std::string FailedInfo() const;

  bool Completed() const { return FCompleted; }
  bool Succeeded() const { return FSucceeded; }
  bool IsRunning() const { return FIsRunning; }
  bool UserCancelled() const { return FUserCancelled; }

 private:
  TThreadString FText;
  std::atomic<bool> FStopFlag{false};
  std::atomic<int> FItemNumber{0};
  std::atomic<std::uint64_t> FTickCount{0};
  std::atomic<bool> FCompleted{false};
  std::atomic<bool> FSucceeded{false};
  std::atomic<bool> FIsRunning{false};
  std::atomic<bool> FUserCancelled{false};
  mutable std::mutex FLock;  // guards the texts below
  std::string FFailedInfo;
  std::string FSuccessText;
};

}  // namespace zel::wiz
