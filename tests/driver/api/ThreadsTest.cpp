// Two threads calling on one libzelvox handle: each reads back the result of
// its own call, never the other's, whichever way the calls interleave.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include <zelvox/zelvox.h>

namespace {

struct TOutcome {
  int Mixed = 0;  // results that were not the thread's own call's
  int Calls = 0;
};

// Calls `method` `count` times; after each call the thread's result code and
// text must be that call's: the code returned and a text holding `mark`. A
// few property reads between the call and its result give the other thread
// room to call in between.
void CallMany(zelvox_driver* d, const char* method, const char* mark, int count, TOutcome& out) {
  char text[512];
  for (int i = 0; i < count; ++i) {
    const int code = zelvox_call(d, method);
    for (int j = 0; j < 3; ++j) {
      zelvox_get(d, "ResultCodeDescription", text, sizeof text);
      std::this_thread::yield();
    }
    const int later = zelvox_result_code(d);
    zelvox_result_text(d, text, sizeof text);
    if (later != code || std::string(text).find(mark) == std::string::npos) ++out.Mixed;
    if (zelvox_call_result(d, method, text, sizeof text) != code || std::string(text).find(mark) == std::string::npos)
      ++out.Mixed;
    out.Calls += 2;
  }
}

TEST(ApiThreads, EachThreadReadsItsOwnCallsResult) {
  zelvox_driver* d = zelvox_new();
  ASSERT_NE(d, nullptr);
  // The second thread's calls fail on a TCP port where nothing listens (-1,
  // a text naming the address); the first thread's name no method (-13).
  zelvox_set_int(d, "ConnectionType", 6);
  zelvox_set(d, "IPAddress", "127.0.0.1");
  zelvox_set_int(d, "TCPPort", 1);
  TOutcome a, b;
  std::thread first([&] { CallMany(d, "NoSuchMethodOfTheFirstThread", "NoSuchMethodOfTheFirstThread", 300, a); });
  std::thread second([&] { CallMany(d, "GetECRStatus", "127.0.0.1:1", 300, b); });
  first.join();
  second.join();
  EXPECT_EQ(a.Calls, 600);
  EXPECT_EQ(b.Calls, 600);
  EXPECT_EQ(a.Mixed, 0);
  EXPECT_EQ(b.Mixed, 0);
  zelvox_free(d);
}

// A thread that made no call yet sees the handle's result; once it calls, its own.
TEST(ApiThreads, AThreadWithoutCallsSeesTheHandlesResult) {
  zelvox_driver* d = zelvox_new();
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(zelvox_call(d, "NoSuchMethod"), -13);
  int seen = 0, own = 0;
  std::thread other([&] {
    seen = zelvox_result_code(d);
    zelvox_set_int(d, "ConnectionType", 6);
    zelvox_set(d, "IPAddress", "127.0.0.1");
    zelvox_set_int(d, "TCPPort", 1);  // nothing listens there
    own = zelvox_call(d, "GetECRStatus");
  });
  other.join();
  EXPECT_EQ(seen, -13);
  EXPECT_LT(own, 0);
  EXPECT_NE(own, -13);
  EXPECT_EQ(zelvox_result_code(d), -13);  // this thread's own call, not the other's later one
  zelvox_free(d);
}

}  // namespace
