/*
 * Carries out TFairMutex's hand-over: FCS guards owner, depth and queue. A free lock is taken
 * directly only while nobody queues. Any other caller parks a waiter on its own stack and sleeps
 * on that waiter's condition variable. unlock makes the front waiter the owner with depth one
 * before waking it, so no newcomer can take the lock in between.
 */
#include "server/core/FairMutex.h"

namespace zel {

void TFairMutex::lock() {
  std::unique_lock lock(FCS);
  const auto self = std::this_thread::get_id();
  if (FDepth > 0 && FOwner == self) {
    ++FDepth;
    return;
  }
  if (FDepth == 0 && FQueue.empty()) {
    FOwner = self;
    FDepth = 1;
    return;
  }
  TWaiter waiter;
  waiter.Thread = self;
  FQueue.push_back(&waiter);
  // Granted, not the wakeup itself, ends the wait, so spurious wakeups are harmless. unlock alone
  // takes the waiter out of the queue.
  waiter.Wake.wait(lock, [&] { return waiter.Granted; });  // owner and depth set by the hand-over
}

bool TFairMutex::try_lock() {
  std::lock_guard lock(FCS);
  const auto self = std::this_thread::get_id();
  if (FDepth > 0 && FOwner == self) {
    ++FDepth;
    return true;
  }
  if (FDepth > 0 || !FQueue.empty()) return false;
  FOwner = self;
  FDepth = 1;
  return true;
}

void TFairMutex::unlock() {
  std::unique_lock lock(FCS);
  // Only the outermost unlock of a recursive owner releases or hands over the lock.
  if (--FDepth > 0) return;
  if (FQueue.empty()) {
    FOwner = {};
    return;
  }
  TWaiter* next = FQueue.front();
  FQueue.pop_front();
  FOwner = next->Thread;
  FDepth = 1;
  next->Granted = true;
  next->Wake.notify_one();  // under the lock: the waiter's frame lives until it sees Granted
}

std::size_t TFairMutex::Waiting() {
  std::lock_guard lock(FCS);
  return FQueue.size();
}

}  // namespace zel
