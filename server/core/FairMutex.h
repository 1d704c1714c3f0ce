#pragma once
// TFairMutex: a recursive lock that goes to its waiters in the order they
// came. Releasing hands the lock straight to the longest waiter, so a client
// that has just had its turn and asks again queues behind everybody else:
// with many clients on one port every client gets its exchanges in turn.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

namespace zel {

class TFairMutex {
 public:
  TFairMutex() = default;
  TFairMutex(const TFairMutex&) = delete;
  TFairMutex& operator=(const TFairMutex&) = delete;

  void lock();
  void unlock();
  // Takes the lock only when it is free (or already this thread's) and
  // nobody waits for it; never queues.
  bool try_lock();
  std::size_t Waiting();  // threads queued for the lock

 private:
  struct TWaiter {
    std::thread::id Thread;
    std::condition_variable Wake;
    bool Granted = false;
  };
  std::mutex FCS;
  std::thread::id FOwner;
  int FDepth = 0;
  std::deque<TWaiter*> FQueue;
};

}  // namespace zel
