// TFairMutex: waiters get the lock in the order they came, the owner may take
// it again, and a thread that releases and asks again queues behind the rest.
#include "server/core/FairMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/support/Wait.h"

namespace zel {
namespace {

TEST(FairMutex, WaitersGetTheLockInTheOrderTheyCame) {
  TFairMutex lock;
  std::mutex orderCS;
  std::vector<int> order;
  lock.lock();
  lock.lock();  // the owner takes it again without blocking
  std::vector<std::thread> threads;
  for (int i = 0; i < 5; ++i) {
    threads.emplace_back([&, i] {
      std::lock_guard guard(lock);
      std::lock_guard recursive(lock);
      std::lock_guard o(orderCS);
      order.push_back(i);
    });
    ASSERT_TRUE(test::WaitFor([&] { return lock.Waiting() == static_cast<std::size_t>(i + 1); }));
  }
  lock.unlock();
  EXPECT_EQ(lock.Waiting(), 5u);  // still held once
  lock.unlock();
  for (auto& t : threads) t.join();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

// A thread that releases and at once asks again, while another waits, must
// not win the lock back: the turns alternate strictly between two threads
// that both keep asking (each turn lasts until the other thread is queued).
TEST(FairMutex, ReleasingAndAskingAgainQueuesBehindTheOthers) {
  TFairMutex lock;
  std::vector<int> owners;
  std::atomic<int> finished{0};
  lock.lock();
  auto worker = [&](int id) {
    for (int i = 0; i < 30; ++i) {
      std::lock_guard guard(lock);
      owners.push_back(id);
      ASSERT_TRUE(test::WaitFor([&] { return lock.Waiting() == 1 || finished > 0; }));
    }
    ++finished;
  };
  std::thread a(worker, 0);
  ASSERT_TRUE(test::WaitFor([&] { return lock.Waiting() == 1; }));
  std::thread b(worker, 1);
  ASSERT_TRUE(test::WaitFor([&] { return lock.Waiting() == 2; }));
  lock.unlock();
  a.join();
  b.join();
  ASSERT_EQ(owners.size(), 60u);
  for (std::size_t i = 0; i < owners.size(); ++i) ASSERT_EQ(owners[i], static_cast<int>(i % 2)) << "turn " << i;
}

// try_lock never queues: it fails while another thread owns the lock, and
// the owner itself may take it again.
TEST(FairMutex, TryLockFailsWhileAnotherThreadOwnsIt) {
  TFairMutex lock;
  ASSERT_TRUE(lock.try_lock());
  EXPECT_TRUE(lock.try_lock());
  bool other = true;
  std::thread([&] { other = lock.try_lock(); }).join();
  EXPECT_FALSE(other);
  lock.unlock();
  lock.unlock();
  std::thread([&] {
    other = lock.try_lock();
    if (other) lock.unlock();
  }).join();
  EXPECT_TRUE(other);
}

}  // namespace
}  // namespace zel
