// Timers: changes are posted, events run on the timer thread. The timers go by
// a clock the test moves, so no test depends on how fast the machine is.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "server/core/Timers.h"
#include "tests/server/TestEnv.h"

namespace zel {
namespace {

using test::WaitFor;

class TimersTest : public ::testing::Test {
 protected:
  test::TScopedTimerClock FClock;
};

TEST_F(TimersTest, RunsPeriodicallyOnTheTimerThreadUntilStopped) {
  std::atomic<int> events{0};
  std::atomic<bool> onTimerThread{true};
  TTimer timer;
  timer.SetInterval(20);
  timer.SetOnTimer([&](TTimer&) {
    if (!TTimers::Instance().OnTimerThread()) onTimerThread = false;
    ++events;
  });
  EXPECT_FALSE(timer.Running()) << "created disabled";
  timer.SetEnabled(true);
  FClock.Advance(19);
  EXPECT_EQ(events, 0);
  FClock.Advance(1);
  EXPECT_EQ(events, 1);
  FClock.Advance(20);
  FClock.Advance(20);
  EXPECT_EQ(events, 3);
  EXPECT_TRUE(onTimerThread);
  EXPECT_TRUE(timer.Running());
  timer.SetEnabled(false);
  FClock.Advance(100);
  EXPECT_FALSE(timer.Running());
  EXPECT_EQ(events, 3) << "an event after the stop";
}

TEST_F(TimersTest, IntervalZeroStopsAnEnabledTimer) {
  std::atomic<int> events{0};
  TTimer timer;
  timer.SetOnTimer([&](TTimer&) { ++events; });
  timer.SetInterval(20);
  timer.SetEnabled(true);
  FClock.Advance(20);
  EXPECT_EQ(events, 1);
  timer.SetInterval(0);
  EXPECT_TRUE(timer.Enabled());
  FClock.Advance(100);
  EXPECT_FALSE(timer.Running());
  EXPECT_EQ(events, 1);
}

TEST_F(TimersTest, OnlyRealChangesArePosted) {
  TTimer timer;
  timer.SetOnTimer([](TTimer&) {});
  auto posts = [] { return TTimers::Instance().PostCount(); };
  const auto before = posts();
  timer.SetEnabled(false);  // same value
  timer.SetInterval(1000);  // same value
  EXPECT_EQ(posts(), before);
  timer.SetEnabled(true);
  EXPECT_EQ(posts(), before + 1);
  timer.SetEnabled(true);
  EXPECT_EQ(posts(), before + 1);
  timer.SetEnabled(false);
  EXPECT_EQ(posts(), before + 2);
}

TEST_F(TimersTest, RestartReArmsAFullInterval) {
  std::atomic<int> events{0};
  TTimer timer;
  timer.SetInterval(600);
  timer.SetOnTimer([&](TTimer&) { ++events; });
  timer.SetEnabled(true);
  // Re-arming every 100 ms keeps a 600 ms timer from ever firing.
  for (int i = 0; i < 10; ++i) {
    FClock.Advance(100);
    timer.SetEnabled(false);
    timer.SetEnabled(true);
  }
  FClock.Advance(599);
  EXPECT_EQ(events, 0);
  FClock.Advance(1);
  EXPECT_EQ(events, 1);
}

// An event that found its port busy asks for its next event sooner.
TEST_F(TimersTest, FireAgainInShortensOnlyTheNextInterval) {
  std::atomic<int> events{0};
  TTimer timer;
  timer.SetInterval(500);
  timer.SetOnTimer([&](TTimer& sender) {
    if (++events == 1) sender.FireAgainIn(100);
  });
  timer.SetEnabled(true);
  FClock.Advance(500);
  FClock.Advance(100);
  EXPECT_EQ(events, 2);
  FClock.Advance(499);
  EXPECT_EQ(events, 2);
  FClock.Advance(1);
  EXPECT_EQ(events, 3);
}

TEST_F(TimersTest, DestroyingATimerWaitsForItsRunningEvent) {
  std::atomic<bool> inEvent{false}, finished{false};
  auto timer = std::make_unique<TTimer>();
  timer->SetInterval(10);
  timer->SetOnTimer([&](TTimer&) {
    inEvent = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a long event, running while the timer goes
    finished = true;
  });
  timer->SetEnabled(true);
  FClock.Advance(0);  // the start is handled
  FClock.MoveOn(10);
  ASSERT_TRUE(WaitFor([&] { return inEvent.load(); }));
  timer.reset();
  EXPECT_TRUE(finished);
  EXPECT_EQ(TTimers::Instance().Count(), 0);
}

}  // namespace
}  // namespace zel
