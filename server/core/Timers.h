#pragma once
// Timers that any thread may start, stop or re-arm; every change is posted to
// the timer service thread, and every event runs on that thread.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace zel {

class TTimer;

class TTimers {
 public:
  using TClock = std::chrono::steady_clock;
  using TNow = std::function<TClock::time_point()>;

  static TTimers& Instance();  // created on first use, stopped at exit
  ~TTimers();

  // The time the timers go by: the steady clock, or a test's own clock (an
  // empty one gives the steady clock back). A test's clock wakes nobody when
  // it moves: call TimeMoved after moving it. Never called from an event.
  void SetClock(TNow now);
  void TimeMoved();
  // Returns once every posted change is handled and no event runs or is due;
  // with a test's clock that is a still point the test can look from.
  void WaitIdle();

  int Count();
  std::vector<int> IDs();          // ids of the live timers, in creation order
  std::uint64_t PostCount();       // start/stop requests posted so far
  bool OnTimerThread() const { return std::this_thread::get_id() == FThread.get_id(); }

 private:
  friend class TTimer;
  enum class TMessage { Start, Stop };
  struct TSlot {
    TTimer* Timer = nullptr;
    std::chrono::steady_clock::time_point Due{};
    bool Armed = false;
    int Interval = 0;
  };

  TTimers();
  void Post(TMessage message, int id);  // caller holds FCS
  void Run();
  void Handle(TMessage message, int id);
  TClock::time_point Now() const { return FNow ? FNow() : TClock::now(); }  // caller holds FCS

  std::mutex FCS;
  std::condition_variable FWake;
  std::condition_variable FEventDone;  // also told when the thread goes idle
  TNow FNow;                           // empty: the steady clock
  std::map<int, TSlot> FList;  // by timer id
  std::deque<std::pair<TMessage, int>> FQueue;
  std::uint64_t FPosted = 0;
  int FNextTimerID = 0;
  int FFiring = 0;  // id of the timer whose event runs now
  int FRetryMs = 0;  // asked by the running event: its next event comes this soon
  bool FTimeMoved = false;  // the clock changed: look at the due times again
  bool FIdle = false;       // the thread waits with nothing to handle and nothing due
  bool FStop = false;
  std::thread FThread;
};

class TTimer {
 public:
  using TEvent = std::function<void(TTimer& sender)>;

  TTimer();
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  int ID() const { return FID; }
  bool Enabled();
  void SetEnabled(bool value);
  int Interval();
  void SetInterval(int ms);
  void SetOnTimer(TEvent event);
  bool Running();  // an OS-level schedule is active (after the posted start ran)
  // Called by this timer's own event: the next event comes after ms instead
  // of a full interval (work that found its port busy tries again soon).
  void FireAgainIn(int ms);

 private:
  friend class TTimers;
  void UpdateTimer();  // caller holds the manager's lock

  TTimers& FManager;
  const int FID;
  int FTimerID = 0;
  bool FEnabled = false;
  int FInterval = 1000;
  bool FStartPending = false;
  TEvent FOnTimer;
};

}  // namespace zel
