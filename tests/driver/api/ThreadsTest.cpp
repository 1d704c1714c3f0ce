// Two threads calling on one libzelvox handle: each reads back the result of
// its own call, never the other's, whichever way the calls interleave.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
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

// A register that takes the connection and never answers: a call on it waits
// its whole link timeout. Meanwhile another thread's property reads and writes
// go through at once, and the writes outlive the call: the call hands back
// only the outputs it set, not the inputs as it found them.
TEST(ApiThreads, PropertiesDoNotWaitForARunningCall) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  socklen_t length = sizeof addr;
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &length), 0);

  zelvox_driver* d = zelvox_new();
  ASSERT_NE(d, nullptr);
  zelvox_set_int(d, "ConnectionType", 6);
  zelvox_set(d, "IPAddress", "127.0.0.1");
  zelvox_set_int(d, "TCPPort", ntohs(addr.sin_port));
  zelvox_set_int(d, "Timeout", 1500);
  zelvox_set_int(d, "MaxCommandSendCount", 1);
  zelvox_set_int(d, "Password", 30);

  std::atomic<bool> callOver{false};
  int callCode = 0;
  std::thread caller([&] {
    callCode = zelvox_call(d, "GetECRStatus");
    callOver = true;
  });
  const int peer = ::accept(listener, nullptr, nullptr);  // the call is on the link now
  ASSERT_GE(peer, 0);

  int64_t port = 0, connected = -1;
  EXPECT_EQ(zelvox_get_int(d, "TCPPort", &port), ZELVOX_OK);
  EXPECT_EQ(port, ntohs(addr.sin_port));
  EXPECT_EQ(zelvox_get_int(d, "Connected", &connected), ZELVOX_OK);
  EXPECT_EQ(connected, 0);  // the running call's outputs are not visible before it ends
  EXPECT_EQ(zelvox_set_int(d, "Password", 29), ZELVOX_OK);
  EXPECT_EQ(zelvox_set(d, "IPAddress", "127.0.0.2"), ZELVOX_OK);
  char text[64];
  EXPECT_EQ(zelvox_get(d, "IPAddress", text, sizeof text), 9);
  EXPECT_STREQ(text, "127.0.0.2");
  EXPECT_FALSE(callOver) << "property access waited for the call";

  caller.join();
  EXPECT_NE(callCode, 0);
  int64_t password = 0;
  EXPECT_EQ(zelvox_get_int(d, "Password", &password), ZELVOX_OK);
  EXPECT_EQ(password, 29);
  EXPECT_EQ(zelvox_get(d, "IPAddress", text, sizeof text), 9);
  EXPECT_STREQ(text, "127.0.0.2");
  ::close(peer);
  ::close(listener);
  zelvox_free(d);
}

}  // namespace
