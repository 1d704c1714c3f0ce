// TComPort against a real pty linked as COM12.
#include "common/ComPort.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <chrono>
#include <thread>

#include "common/ComResolver.h"
#include "common/DriverError.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PortHolder.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TempConfig.h"
#include "tests/support/Wait.h"

namespace zel {
namespace {

using test::LogCapture;
using test::PtyPair;
using Clock = std::chrono::steady_clock;

// Cyrillic capital Es, which starts the port error texts so that they look like "COM".
const std::string kCyrillicEs = "\u0421";

// Milliseconds elapsed on the steady clock since t.
long long MsSince(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// Expects body to raise EDriverError with code; returns its message.
template <class F>
std::string ExpectDriverError(int code, F&& body) {
  // Exceptions other than EDriverError pass through to gtest. If nothing is thrown, a failure is
  // recorded and "" is returned.
  try {
    body();
  } catch (const EDriverError& e) {
    EXPECT_EQ(e.ErrorCode(), code) << e.what();
    return e.what();
  }
  ADD_FAILURE() << "no EDriverError " << code;
  return {};
}

class ComPortTest : public ::testing::Test {
 protected:
  ComPortTest() {
    // COM12 must point at the pty's slave side before any Open, because Open resolves the number
    // through this link. BaudRate 2 is an index, which IntToBaudRate maps to 9600.
    test::LinkCom(12, FPty->SlavePath());
    FParams->ComNumber = 12;
    FParams->BaudRate = 2;
    FParams->Timeout = 50;
  }

  // Replaces the device behind COM12 by a new one ("plugged back in").
  void Replug() {
    // Swaps in a fresh pty and points the COM12 link at its slave path.
    FPty = std::make_unique<PtyPair>();
    test::LinkCom(12, FPty->SlavePath());
  }

  // Declared first so the config home holding the COM links exists before the constructor links
  // COM12, and is torn down after the port.
  test::ScopedConfigHome FHome;
  LogCapture FLog;
  std::unique_ptr<PtyPair> FPty = std::make_unique<PtyPair>();
  std::shared_ptr<TConnectionParams> FParams = std::make_shared<TConnectionParams>();
  // Holds the shared FParams, so changes a test makes to FParams before Open take effect.
  TComPort FPort{FParams};
};

TEST(BaudRate, IndexTable) {
  // Indexes 0–9 map to 2400…921600; any other index, such as 10, 42 or -1, falls back to 4800.
  const std::pair<int, int> cases[] = {{0, 2400},    {1, 4800},    {2, 9600},    {3, 19200},
                                       {4, 38400},   {5, 57600},   {6, 115200},  {7, 230400},
                                       {8, 460800},  {9, 921600},  {10, 4800},   {42, 4800},
                                       {-1, 4800}};
  for (auto [index, bitRate] : cases) EXPECT_EQ(IntToBaudRate(index), bitRate) << "index " << index;
}

TEST_F(ComPortTest, BaudIndexReachesTheLine) {
  // Index 42 checks that the fallback reaches the line as 4800. Each round also checks 8 data
  // bits, no parity, one stop bit, and no hardware or software flow control.
  for (int index : {1, 42, 6}) {
    FParams->BaudRate = index;
    FPort.Open();
    termios tio{};
    ASSERT_EQ(tcgetattr(FPort.Handle(), &tio), 0);
    EXPECT_EQ(SpeedToBaudRate(cfgetospeed(&tio)), IntToBaudRate(index)) << "index " << index;
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u);
    FPort.Close();
  }
}

TEST_F(ComPortTest, OpenAndCloseKeepHandleStrAndLog) {
  EXPECT_FALSE(FPort.GetOpened());
  FPort.Open();
  EXPECT_TRUE(FPort.GetOpened());
  EXPECT_EQ(FPort.HandleStr(), std::to_string(FPort.Handle()));
  FPort.Open();  // already open: nothing happens
  FPort.Close();
  EXPECT_FALSE(FPort.GetOpened());
  // A closed port reports "Invalid Handle" with a space; after a failed open, later tests expect
  // "InvalidHandle".
  EXPECT_EQ(FPort.HandleStr(), "Invalid Handle");
  const std::string log = FLog.Text();
  for (const std::string& line : std::vector<std::string>{"[DEBUG] TComPort Open COM12\r\n",
                                 "[DEBUG] TComPort CreateHandle " + ComLinkPath(12) + "\r\n",
                                 "[DEBUG] TComPort Close.1\r\n", "[DEBUG] TComPort Close.2\r\n",
                                 "[DEBUG] TComPort Close.3\r\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
}

// A pty has no low-latency setting: the port opens and carries bytes all the
// same, and the refusal is logged on the first open only, not on each reopen.
TEST_F(ComPortTest, LowLatencyRefusedByAPtyStillOpensAndLogsOnce) {
  for (int round = 0; round < 3; ++round) {
    FPort.Open();
    ASSERT_TRUE(FPort.GetOpened());
    FPort.SetCmdTimeout(500);
    FPort.Write({0x05});
    EXPECT_EQ(FPty->Receive(1, 1000), (Bytes{0x05}));
    FPty->Send({0x15});
    EXPECT_EQ(FPort.Read(1), (Bytes{0x15}));
    FPort.Close();
  }
  const std::string line = "TComPort Low latency mode not available: ";
  const std::size_t first = FLog.Find(line);
  ASSERT_NE(first, std::string::npos) << FLog.Text();
  // A second search from just after the first hit must find nothing, so the message is logged
  // once.
  EXPECT_EQ(FLog.Find(line, first + 1), std::string::npos);
}

TEST_F(ComPortTest, MissingDeviceGivesMinus2) {
  // The link points to a path that does not exist. Open must fail with kPortUnavailable and log
  // the "No such file or directory" error.
  test::LinkCom(12, "/dev/zel-no-such-device");
  const std::string text = ExpectDriverError(kPortUnavailable, [&] { FPort.Open(); });
  EXPECT_EQ(text.rfind(kCyrillicEs + "OM", 0), 0u) << text;
  EXPECT_EQ(FPort.HandleStr(), "InvalidHandle");
  EXPECT_FALSE(FPort.GetOpened());
  EXPECT_TRUE(FLog.Contains("[ERROR] TComPort CreateFile ERROR: 0x00000002, No such file or directory\r\n"));

  FParams->ComNumber = 0;  // no device at all for this number
  ExpectDriverError(kPortUnavailable, [&] { FPort.Open(); });
  FParams->ComNumber = 12;
  test::LinkCom(12, "/dev/null");  // exists but is no serial line
  ExpectDriverError(kPortUnavailable, [&] { FPort.Open(); });
}

TEST_F(ComPortTest, PortHeldElsewhereGivesMinus3) {
  {
    // While the holder keeps the slave path open, Open fails with kPortBusy and the port keeps no
    // handle.
    test::PortHolder holder(FPty->SlavePath());
    const std::string text = ExpectDriverError(kPortBusy, [&] { FPort.Open(); });
    EXPECT_EQ(text.rfind(kCyrillicEs + "OM", 0), 0u) << text;
    EXPECT_EQ(FPort.HandleStr(), "InvalidHandle");
  }
  FPort.Open();  // free again once the other process let go
  TComPort second(FParams);  // a second port object in this process is kept out as well
  ExpectDriverError(kPortBusy, [&] { second.Open(); });
}

TEST_F(ComPortTest, WriteAndReadBytes) {
  FPort.Open();
  FPort.SetCmdTimeout(500);
  FPort.Write({0x02, 0x05, 0xFC});
  EXPECT_EQ(FPty->Receive(3, 1000), (Bytes{0x02, 0x05, 0xFC}));
  FPty->Send({0x06, 0x10, 0x20});
  std::uint8_t c = 0;
  ASSERT_TRUE(FPort.ReadChar(c));
  EXPECT_EQ(c, 0x06);
  EXPECT_EQ(FPort.Read(2), (Bytes{0x10, 0x20}));
  // Read(0) returns nothing without waiting.
  EXPECT_TRUE(FPort.Read(0).empty());
  FPort.Write({});  // nothing to do
}

TEST_F(ComPortTest, ReadChar_SilentLineReturnsFalseAfterTimeout) {
  FPort.Open();
  FPort.SetCmdTimeout(120);
  const auto start = Clock::now();
  std::uint8_t c = 0;
  EXPECT_FALSE(FPort.ReadChar(c));
  const auto ms = MsSince(start);
  // At least 110 ms with a 120 ms timeout; the upper bound of 2000 only guards against a hang.
  EXPECT_GE(ms, 110);
  EXPECT_LT(ms, 2000);
  EXPECT_TRUE(FLog.Contains("[DEBUG] TComPort SetCmdTimeout 120\r\n"));
  EXPECT_TRUE(FLog.Contains("[DEBUG] TComPort ReadChar\r\n"));
  EXPECT_FALSE(FLog.Contains("ClearCommError"));
  EXPECT_FALSE(FLog.Contains("[ERROR]"));
}

TEST_F(ComPortTest, Read_ShortAnswerFailsWithMinus1) {
  FPort.Open();
  FPort.SetCmdTimeout(300);
  FPty->Send({0x01, 0x02});
  // Only two of the three bytes ever arrive, so Read throws kNoLink once the 300 ms pass.
  ExpectDriverError(kNoLink, [&] { FPort.Read(3); });
  EXPECT_TRUE(FLog.Contains("TComPort ReadFile ERROR: 0x"));
}

TEST_F(ComPortTest, Read_EndsAtTheGapBetweenBytes) {
  // Once bytes flow, a pause longer than Timeout ends the read, long before the 3000 ms command
  // timeout.
  FParams->Timeout = 40;  // gap limit once bytes flow
  FPort.Open();
  FPort.SetCmdTimeout(3000);
  FPty->Send({0x01, 0x02});
  const auto start = Clock::now();
  ExpectDriverError(kNoLink, [&] { FPort.Read(5); });
  EXPECT_LT(MsSince(start), 1500) << "the gap limit did not end the read";
}

// The answer comes in two pieces, the second 200 ms after the first. ReadEx
// goes by the test's clock: once the port has taken the first piece, the
// clock jumps 200 ms and the second piece is sent.
TEST_F(ComPortTest, ReadEx_TwoPiecesAgainstItsLimit) {
  FParams->Timeout = 30;
  struct Case {
    int LimitMs;
    bool Completes;
  };
  // The jumped 200 ms fits within a limit of 800 but not within 120.
  for (const Case& c : {Case{800, true}, Case{120, false}}) {
    SCOPED_TRACE(c.LimitMs);
    FPort.Open();
    FPort.SetCmdTimeout(600);
    // FIONREAD counts the bytes waiting in the port's input, and -1 means the ioctl failed.
    auto pending = [&] {
      int n = -1;
      return ::ioctl(FPort.Handle(), FIONREAD, &n) == 0 ? n : -1;
    };
    FPty->Send({1, 2, 3});
    // All three first bytes must be waiting before the clock is swapped in, so the port takes them
    // as one piece.
    ASSERT_TRUE(test::WaitFor([&] { return pending() == 3; }));
    auto now = Clock::now();
    bool late = false;
    // The first time the clock is read with the input drained, it jumps 200 ms ahead and sends the
    // second piece; later calls return the moved time unchanged.
    FPort.SetClock([&] {
      if (!late && pending() == 0) {
        late = true;
        now += std::chrono::milliseconds(200);
        FPty->Send({4, 5, 6});
      }
      return now;
    });
    if (c.Completes) {
      EXPECT_EQ(FPort.ReadEx(6, c.LimitMs), (Bytes{1, 2, 3, 4, 5, 6}));
    } else {
      ExpectDriverError(kNoLink, [&] { FPort.ReadEx(6, c.LimitMs); });
    }
    EXPECT_TRUE(late) << "the first piece was not taken alone";
    // Removes the test clock before the round ends, because it captures this round's locals.
    FPort.SetClock(nullptr);
    FPort.Close();
  }
}

TEST_F(ComPortTest, ReadEx_SilentLineHitsItsLimit) {
  FPort.Open();
  FPort.SetCmdTimeout(50);
  const auto start = Clock::now();
  // The 200 ms limit of ReadEx governs a silent line, not the 50 ms command timeout, so the call
  // takes at least 190 ms.
  ExpectDriverError(kNoLink, [&] { FPort.ReadEx(4, 200); });
  const auto ms = MsSince(start);
  EXPECT_GE(ms, 190);
  EXPECT_LT(ms, 2000);
  FPty->Send({7, 8});
  EXPECT_EQ(FPort.ReadEx(2, 500), (Bytes{7, 8}));
  // Zero bytes with a zero limit return empty at once.
  EXPECT_TRUE(FPort.ReadEx(0, 0).empty());
}

TEST_F(ComPortTest, Purge_DropsPendingInputAndReopensAClosedPort) {
  FPort.Open();
  FPort.SetCmdTimeout(100);
  FPty->Send({1, 2, 3});
  ASSERT_TRUE(test::WaitFor([&] {  // the bytes wait in the port's input
    int pending = 0;
    return ::ioctl(FPort.Handle(), FIONREAD, &pending) == 0 && pending == 3;
  }));
  // Purge drops the three waiting bytes, so ReadChar finds nothing within its 100 ms.
  FPort.Purge();
  std::uint8_t c = 0;
  EXPECT_FALSE(FPort.ReadChar(c));
  FPort.Close();
  FPort.Purge();  // fails on the closed port, reopens, purges
  EXPECT_TRUE(FPort.GetOpened());
  EXPECT_TRUE(FLog.Contains("[DEBUG] TComPort Purge\r\n"));
}

TEST_F(ComPortTest, UnplugDuringReadClosesThePort) {
  FPort.Open();
  FPort.SetCmdTimeout(2000);
  // The line hangs up 100 ms into a ReadChar allowed 2000 ms, and the read must end well before
  // 1500 ms.
  std::thread unplug([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    FPty->Unplug();
  });
  std::uint8_t c = 0;
  const auto start = Clock::now();
  ExpectDriverError(kNoLink, [&] { FPort.ReadChar(c); });
  unplug.join();
  EXPECT_LT(MsSince(start), 1500) << "the hang-up did not end the read";
  EXPECT_FALSE(FPort.GetOpened());
  EXPECT_EQ(FPort.HandleStr(), "Invalid Handle");
  EXPECT_TRUE(FLog.Contains("[DEBUG] TComPort Device closed by deviceremovecomplete\r\n"));
  // After the hang-up the port is not reopened on its own: Read throws kNoLink.
  ExpectDriverError(kNoLink, [&] { FPort.Read(1); });  // stays closed

  Replug();
  // Once the device is back, an explicit Open works again and bytes reach the new pty.
  FPort.Open();
  FPort.Write({0x05});
  EXPECT_EQ(FPty->Receive(1, 1000), Bytes{0x05});
}

TEST_F(ComPortTest, UnplugWhileIdleIsSeenByTheWatcher) {
  FPort.Open();
  FPty->Unplug();
  // The port closes without any call from the owner; the wait allows up to 3000 ms. The
  // notification logs 8004 in hex, and the port logs the same value in decimal, 32772.
  EXPECT_TRUE(test::WaitFor([&] { return !FPort.GetOpened(); }, 3000));
  EXPECT_TRUE(FLog.Contains("[DEBUG] TDeviceNotification DEVICECHANGE: 8004\r\n"));
  EXPECT_TRUE(FLog.Contains("[DEBUG] TComPort DeviceChanged: 32772\r\n"));
  std::uint8_t c = 0;
  ExpectDriverError(kNoLink, [&] { FPort.ReadChar(c); });  // the owner's next call closes it
  EXPECT_EQ(FPort.HandleStr(), "Invalid Handle");
  EXPECT_TRUE(FLog.Contains("[DEBUG] TComPort Device closed by deviceremovecomplete\r\n"));
}

TEST_F(ComPortTest, Write_ReopensOnceAfterAFailure) {
  FPort.Open();
  const std::string firstHandle = FPort.HandleStr();
  FPty->Unplug();
  Replug();
  FPort.Write({0x05, 0x06});  // first write fails on the dead line, the retry reaches the new device
  EXPECT_EQ(FPty->Receive(2, 1000), (Bytes{0x05, 0x06}));
  EXPECT_TRUE(FPort.GetOpened());
  const std::string log = FLog.Text();
  // The reopen must be logged after Close.3, the last step of closing the dead line.
  const auto close = log.find("TComPort Close.3");
  ASSERT_NE(close, std::string::npos);
  EXPECT_NE(log.find("TComPort Open COM12", close), std::string::npos);

  FPty->Unplug();  // and no device at all: the reopen fails
  test::LinkCom(12, "/dev/zel-no-such-device");
  // With no device, the single reopen fails and Write throws kPortUnavailable.
  ExpectDriverError(kPortUnavailable, [&] { FPort.Write({0x05}); });
}

TEST_F(ComPortTest, SharedAsISerialPort) {
  // CreateComPort hands the port out through the ISerialPort interface.
  std::shared_ptr<ISerialPort> port = CreateComPort(FParams);
  port->Open();
  EXPECT_TRUE(port->GetOpened());
  port.reset();  // destruction closes
  FPort.Open();  // so the device is free again
}

}  // namespace
}  // namespace zel
