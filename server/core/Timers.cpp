/*
 * Runs every TTimer on one shared service thread. A setter changes the timer's fields under the
 * manager's lock and posts a Start or Stop message. The thread drains that queue in order, arming
 * or disarming slots, then sleeps until the earliest due slot or until a post, a clock move or the
 * stop wakes it. An event is called with the lock released, so it may use its timer's setters.
 * Afterwards the slot is re-armed one interval, or a FireAgainIn delay, later.
 */
#include "server/core/Timers.h"

#include <algorithm>
#include <atomic>

namespace zel {

namespace {
// Pre-incremented, so the first timer gets id 1 and 0 is never a timer id.
std::atomic<int> gNextTimerID{0};
}

TTimers& TTimers::Instance() {
  static TTimers timers;
  return timers;
}

// FThread is the last member declared, so every other field is initialized before Run starts.
TTimers::TTimers() : FThread([this] { Run(); }) {}

TTimers::~TTimers() {
  {
    std::lock_guard lock(FCS);
    FStop = true;
  }
  FWake.notify_all();
  FThread.join();
}

int TTimers::Count() {
  std::lock_guard lock(FCS);
  return static_cast<int>(FList.size());
}

std::vector<int> TTimers::IDs() {
  std::lock_guard lock(FCS);
  std::vector<int> ids;
  for (const auto& [id, slot] : FList) ids.push_back(id);
  return ids;
}

void TTimers::SetClock(TNow now) {
  {
    std::lock_guard lock(FCS);
    FNow = std::move(now);
    // Set so the thread recomputes due times against the new clock even when nothing is posted.
    FTimeMoved = true;
  }
  FWake.notify_all();
}

void TTimers::TimeMoved() {
  {
    std::lock_guard lock(FCS);
    FTimeMoved = true;
  }
  FWake.notify_all();
}

void TTimers::WaitIdle() {
  std::unique_lock lock(FCS);
  // FIdle is set only while the thread waits with nothing due; requiring !FTimeMoved means a clock
  // move has already been looked at.
  FEventDone.wait(lock, [this] { return FStop || (FIdle && FQueue.empty() && !FTimeMoved); });
}

std::uint64_t TTimers::PostCount() {
  std::lock_guard lock(FCS);
  return FPosted;
}

void TTimers::Post(TMessage message, int id) {
  FQueue.emplace_back(message, id);
  ++FPosted;
  FWake.notify_all();
}

// Runs on the timer thread with FCS held.
void TTimers::Handle(TMessage message, int id) {
  // A message for a destroyed timer is dropped.
  auto it = FList.find(id);
  if (it == FList.end()) return;
  TSlot& slot = it->second;
  TTimer& timer = *slot.Timer;
  if (message == TMessage::Start) timer.FStartPending = false;
  // Checked against the fields as they are now, not when posted: a Start followed by
  // SetInterval(0) before handling disarms the slot.
  const bool runnable = timer.FEnabled && timer.FInterval > 0 && timer.FOnTimer;
  if (message == TMessage::Start && runnable) {
    // Starting a running timer re-arms it: the next event is one full interval away.
    slot.Interval = timer.FInterval;
    slot.Due = Now() + std::chrono::milliseconds(slot.Interval);
    slot.Armed = true;
    timer.FTimerID = ++FNextTimerID;
  } else {
    slot.Armed = false;
    timer.FTimerID = 0;
  }
}

void TTimers::Run() {
  std::unique_lock lock(FCS);
  const auto woken = [this] { return FStop || !FQueue.empty() || FTimeMoved; };
  while (!FStop) {
    // Posted changes are applied before the next timer is chosen.
    while (!FQueue.empty()) {
      auto [message, id] = FQueue.front();
      FQueue.pop_front();
      Handle(message, id);
    }
    // Earliest armed timer.
    TSlot* next = nullptr;
    int nextID = 0;
    for (auto& [id, slot] : FList)
      if (slot.Armed && (!next || slot.Due < next->Due)) {
        next = &slot;
        nextID = id;
      }
    if (!next || Now() < next->Due) {
      FIdle = true;
      FEventDone.notify_all();
      // The steady clock wakes the thread when the timer is due; a test's
      // clock does it through TimeMoved.
      if (next && !FNow) {
        // The slot may be erased while the lock is released during the wait.
        const auto due = next->Due;  // the slot may go while the thread waits
        FWake.wait_until(lock, due, woken);
      } else {
        FWake.wait(lock, woken);
      }
      FIdle = false;
      FTimeMoved = false;
      continue;
    }
    TTimer& timer = *next->Timer;
    // Copied so a SetOnTimer from another thread while the lock is released cannot destroy the
    // function that is running.
    TTimer::TEvent event = timer.FOnTimer;
    FFiring = nextID;
    FRetryMs = 0;
    // Unlocked so the event may call its timer's setters, which take FCS.
    lock.unlock();
    if (event) event(timer);
    lock.lock();
    FFiring = 0;
    // Wakes a ~TTimer on another thread waiting for this event to end.
    FEventDone.notify_all();
    // Looked up again by id because the event may have destroyed its own timer. Due counts from
    // the end of the event: with interval 1000, FireAgainIn(200) gives 200 ms and
    // FireAgainIn(5000) is capped to 1000.
    auto it = FList.find(nextID);
    if (it != FList.end() && it->second.Armed)
      it->second.Due = Now() + std::chrono::milliseconds(FRetryMs > 0 ? std::min(FRetryMs, it->second.Interval)
                                                                      : it->second.Interval);
    FRetryMs = 0;
  }
  // Lets WaitIdle and waiting destructors return once stopped.
  FEventDone.notify_all();
}

TTimer::TTimer() : FManager(TTimers::Instance()), FID(++gNextTimerID) {
  std::lock_guard lock(FManager.FCS);
  FManager.FList[FID].Timer = this;
}

TTimer::~TTimer() {
  std::unique_lock lock(FManager.FCS);
  // An event of this timer may be running on the timer thread: let it finish,
  // unless the event itself is destroying its timer.
  if (!FManager.OnTimerThread())
    FManager.FEventDone.wait(lock, [this] { return FManager.FFiring != FID; });
  FManager.FList.erase(FID);
}

bool TTimer::Enabled() {
  std::lock_guard lock(FManager.FCS);
  return FEnabled;
}

int TTimer::Interval() {
  std::lock_guard lock(FManager.FCS);
  return FInterval;
}

bool TTimer::Running() {
  std::lock_guard lock(FManager.FCS);
  return FTimerID != 0;
}

void TTimer::SetEnabled(bool value) {
  std::lock_guard lock(FManager.FCS);
  if (value == FEnabled) return;
  FEnabled = value;
  UpdateTimer();
}

void TTimer::SetInterval(int ms) {
  std::lock_guard lock(FManager.FCS);
  if (ms == FInterval) return;
  FInterval = ms;
  UpdateTimer();
}

void TTimer::SetOnTimer(TEvent event) {
  std::lock_guard lock(FManager.FCS);
  FOnTimer = std::move(event);
  UpdateTimer();
}

void TTimer::FireAgainIn(int ms) {
  std::lock_guard lock(FManager.FCS);
  // Only this timer's own running event can shorten its next wait; values below 1 become 1.
  if (FManager.FFiring == FID && FManager.OnTimerThread()) FManager.FRetryMs = std::max(ms, 1);
}

void TTimer::UpdateTimer() {
  // Any change while runnable posts Start, which re-arms to a full interval, so replacing the
  // handler also restarts the countdown. Stop is posted only when something is running or a start
  // is pending.
  if (FInterval > 0 && FEnabled && FOnTimer) {
    FStartPending = true;
    FManager.Post(TTimers::TMessage::Start, FID);
  } else if (FTimerID != 0 || FStartPending) {
    FStartPending = false;
    FManager.Post(TTimers::TMessage::Stop, FID);
  }
}

}  // namespace zel
