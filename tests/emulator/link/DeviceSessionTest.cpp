// What every device session shares: fault switches on the byte stream, delay,
// silence, unplugging, the host going away, sockets and wire pacing.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <thread>

#include <gtest/gtest.h>

#include "tests/emulator/link/TestLink.h"
#include "tests/support/Wait.h"

namespace zel::test {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// A lone ENQ gets NAK from the session when no reply is owed, and after a faulted reply ENQ brings
// the clean reply again.
constexpr std::uint8_t ENQ = 0x05, ACK = 0x06, NAK = 0x15;
const Bytes kCommandFC{0x02, 0x01, 0xFC, 0xFD};
// ACK sits at offset 0, STX at offset 1 and the LRC at offset 5, which is where the outgoing fault
// cases aim.
const Bytes kReplyFC{ACK, 0x02, 0x02, 0xFC, 0x00, 0xFE};  // ACK, then the answer frame


// Kind is applied at Offset of the session's output with Value, and Expected is everything the
// host should read; the drop and duplicate cases pass 0 as Value.
struct ByteFaultCase {
  const char* Name;
  EByteFault Kind;
  std::size_t Offset;
  std::uint8_t Value;
  Bytes Expected;
};

TEST(DeviceSession, OutgoingByteFaultsHitTheChosenByte) {
  const ByteFaultCase cases[] = {
      {"drop ACK", EByteFault::Drop, 0, 0, {0x02, 0x02, 0xFC, 0x00, 0xFE}},
      {"corrupt LRC", EByteFault::Corrupt, 5, 0x01, {ACK, 0x02, 0x02, 0xFC, 0x00, 0xFF}},
      {"duplicate STX", EByteFault::Duplicate, 1, 0, {ACK, 0x02, 0x02, 0x02, 0xFC, 0x00, 0xFE}},
      {"noise before STX", EByteFault::Insert, 1, 0xAA, {ACK, 0xAA, 0x02, 0x02, 0xFC, 0x00, 0xFE}},
  };
  for (const auto& c : cases) {
    // Each case gets its own fixture, so a fault set in one case cannot reach the next.
    TLinkFixture f(0);
    f.Session->Faults().AddByteFault(EFaultDirection::Out, c.Kind, c.Offset, c.Value);
    f.Host.Write(kCommandFC);
    EXPECT_EQ(f.Host.ReadQuiet(), c.Expected) << c.Name;
    f.Host.Write({ENQ});  // one-shot: the resend on ENQ is clean
    EXPECT_EQ(f.Host.ReadQuiet(), kReplyFC) << c.Name;
  }
}

// Offset 0 counts from the first byte sent after AddByteFault: the NAK already sent is not
// counted, so the second NAK is the one dropped and the third arrives.
TEST(DeviceSession, OffsetsCountFromWhenTheFaultIsSet) {
  TLinkFixture f(0);
  f.Host.Write({ENQ});
  EXPECT_EQ(f.Host.Read(1), Bytes{NAK});
  f.Session->Faults().AddByteFault(EFaultDirection::Out, EByteFault::Drop, 0);
  f.Host.Write({ENQ});
  EXPECT_TRUE(f.Host.ReadQuiet().empty());
  f.Host.Write({ENQ});
  EXPECT_EQ(f.Host.Read(1), Bytes{NAK});
}

TEST(DeviceSession, IncomingByteFaults) {
  {
    TLinkFixture f(0);  // a corrupted data byte fails the LRC
    // Offset 2 of the command is its FC byte; the handler never sees the frame, so Commands stays
    // empty.
    f.Session->Faults().AddByteFault(EFaultDirection::In, EByteFault::Corrupt, 2, 0x40);
    f.Host.Write(kCommandFC);
    EXPECT_EQ(f.Host.ReadQuiet(), Bytes{NAK});
    EXPECT_TRUE(f.Device.Commands().empty());
  }
  {
    TLinkFixture f(0);  // a lost LRC leaves the frame short: NAK once the gap is too long
    f.Session->Faults().AddByteFault(EFaultDirection::In, EByteFault::Drop, 3);
    f.Host.Write(kCommandFC);
    // The NAK only comes once the device gives up waiting for the missing byte, so this read
    // allows 2000 ms.
    EXPECT_EQ(f.Host.Read(1, 2000), Bytes{NAK});
    EXPECT_TRUE(f.Device.Commands().empty());
  }
  {
    TLinkFixture f(0);  // noise before the frame is skipped
    f.Session->Faults().AddByteFault(EFaultDirection::In, EByteFault::Insert, 0, 0x33);
    f.Host.Write(kCommandFC);
    // The inserted byte is inbound, so none of it comes back and the host reads the plain six-byte
    // reply.
    EXPECT_EQ(f.Host.Read(6), kReplyFC);
  }
}

TEST(DeviceSession, DelayAndTimedSilence) {
  TLinkFixture f(0);
  // One write is held back 300 ms: nothing arrives within 150 ms, the NAK arrives within 2 s, and
  // the next NAK within 100 ms.
  f.Session->Faults().SetDelay(300, 1);
  f.Host.Write({ENQ});
  EXPECT_TRUE(f.Host.Read(1, 150).empty());
  EXPECT_EQ(f.Host.Read(1, 2000), Bytes{NAK});
  f.Host.Write({ENQ});  // only one write was delayed
  EXPECT_EQ(f.Host.Read(1, 100), Bytes{NAK});

  // A command sent during the silence is dropped, not queued: after the 300 ms, ENQ gets NAK
  // because no reply is owed, and the handler was never called.
  f.Session->Faults().SilenceFor(300);
  f.Host.Write(kCommandFC);
  EXPECT_TRUE(f.Host.ReadQuiet().empty());
  std::this_thread::sleep_for(300ms);  // the silence runs out
  f.Host.Write({ENQ});
  EXPECT_EQ(f.Host.Read(1), Bytes{NAK});
  EXPECT_TRUE(f.Device.Commands().empty());
}

TEST(DeviceSession, HangUpUnplugsTheLine) {
  TLinkFixture f(0);
  f.Host.Write({ENQ});
  EXPECT_EQ(f.Host.Read(1), Bytes{NAK});
  f.Session->HangUp();
  EXPECT_EQ(f.Session->State(), ESessionState::HungUp);
  // After HangUp, the host's slave end must report POLLHUP within one second.
  pollfd p{f.Host.Slave(), POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 1000), 1);
  EXPECT_TRUE(p.revents & POLLHUP);
}

TEST(DeviceSession, HangUpOnCommandUnplugsBeforeAnswering) {
  TLinkFixture f(0);
  f.Session->Faults().HangUpOnCommand();
  f.Host.Write(kCommandFC);
  // The frame was taken (its ACK may be lost with the line), then the line went dead.
  const Bytes got = f.Host.Read(6);
  EXPECT_TRUE(got.empty() || got == Bytes{ACK});
  // The state is polled for up to 2 s because the hang-up follows taking the frame rather than
  // coming with the Write call.
  EXPECT_TRUE(test::WaitFor([&] { return f.Session->State() == ESessionState::HungUp; }, 2000));
  EXPECT_TRUE(f.Device.Commands().empty());
}

// Closing the slave side, as a host closing its port does, must not end the session; after
// reopening, the same session answers in full.
TEST(DeviceSession, SurvivesTheHostReopeningItsPort) {
  TLinkFixture f(0);
  f.Host.CloseSlave();
  std::this_thread::sleep_for(100ms);  // a window, not a wait: the session must not end
  EXPECT_TRUE(f.Session->Running());
  f.Host.OpenSlave();
  f.Host.Write(kCommandFC);
  EXPECT_EQ(f.Host.Read(6), kReplyFC);
}

TEST(DeviceSession, FailingHandlerLeavesTheDeviceSilentButAlive) {
  THostEnd host;
  int calls = 0;
  // The handler throws only on its first call. The frame was already acknowledged, so the host
  // reads just the ACK, and the second command gets the full reply from the same session.
  auto session = CreateDeviceSession(0, host.TakeMaster(), [&](const Bytes&) -> Bytes {
    if (++calls == 1) throw std::runtime_error("model failure");
    return {0xFC, 0x00};
  });
  session->Start();
  host.Write(kCommandFC);
  EXPECT_EQ(host.ReadQuiet(), Bytes{ACK});
  host.Write(kCommandFC);
  EXPECT_EQ(host.Read(6), kReplyFC);
}

TEST(DeviceSession, ServesAConnectedSocketUntilThePeerCloses) {
  // The session runs on a TCP socket as well as a pty: the listener binds loopback port 0, and
  // getsockname reads back the port the kernel picked.
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  const int served = accept(listener, nullptr, nullptr);
  close(listener);
  ASSERT_GE(served, 0);

  TEchoDevice device;
  auto session = CreateDeviceSession(0, served, device.Handler());
  session->Start();
  ASSERT_EQ(write(client, kCommandFC.data(), kCommandFC.size()), 4);
  Bytes got(6);
  std::size_t have = 0;
  // TCP may split the reply, so reads loop until all six bytes are in, each waiting at most 1 s.
  while (have < got.size()) {
    pollfd p{client, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 1000), 1);
    const ssize_t n = read(client, got.data() + have, got.size() - have);
    ASSERT_GT(n, 0);
    have += static_cast<std::size_t>(n);
  }
  EXPECT_EQ(got, kReplyFC);
  // Closing the client is the peer leaving, which ends the session in PeerClosed rather than
  // HungUp.
  close(client);
  EXPECT_TRUE(test::WaitFor([&] { return session->State() == ESessionState::PeerClosed; }, 2000));
}

TEST(DeviceSession, PacingTakesAtLeastTheWireTime) {
  TSessionOptions options;
  // At 1200 baud with 10 bits a byte, the line carries 120 bytes a second.
  options.BaudRate = 1200;  // 8.33 ms a byte
  TLinkFixture f(0, options);
  const auto start = steady_clock::now();
  f.Host.Write(kCommandFC);
  EXPECT_EQ(f.Host.Read(6, 3000), kReplyFC);
  // Four command bytes plus six reply bytes are 10 bytes, so the exchange takes at least 10 times
  // 8333 µs, about 83 ms.
  EXPECT_GE(steady_clock::now() - start, 10 * 8333us);
  EXPECT_EQ(f.Session->BytesIn(), 4u);
  EXPECT_TRUE(test::WaitFor([&] { return f.Session->BytesOut() == 6u; }, 2000));
  EXPECT_EQ(f.Session->DirectionChanges(), 1u);  // the command in, the reply out
  // A host that thinks 50 ms before its next command: the line waited for it.
  std::this_thread::sleep_for(50ms);
  f.Host.Write(kCommandFC);
  EXPECT_EQ(f.Host.Read(6, 3000), kReplyFC);
  // The second exchange adds two changes, the turn back to the host's command and the new reply,
  // making 3.
  EXPECT_EQ(f.Session->DirectionChanges(), 3u);
  // The 50 ms sleep is 50,000,000 ns, the least idle time counted while the line waited for the
  // host.
  EXPECT_GE(f.Session->HostWaitNs(), 50'000'000u);
}

TEST(DeviceSession, StopEndsANeverStartedOrBusySession) {
  THostEnd host;
  auto idle = CreateDeviceSession(0, host.TakeMaster(), [](const Bytes&) { return Bytes{}; });
  // A session that was never started can still be stopped, and it reports Stopped.
  idle->Stop();
  EXPECT_EQ(idle->State(), ESessionState::Stopped);

  TSessionOptions slow;
  slow.BaudRate = 300;
  TLinkFixture f(0, slow);
  // At 300 baud the line carries 30 bytes a second, so 200 bytes take about 6.7 s, and Stop comes
  // while the reply is still going out.
  f.Device.SetAnswer(Bytes(200, 0x01));  // about 7 s of wire time
  f.Host.Write(kCommandFC);
  EXPECT_FALSE(f.Host.Read(2, 2000).empty());
  const auto start = steady_clock::now();
  f.Session->Stop();
  // Stop has to cut the pacing short: it returns in under 2 s even though most of the 6.7 s of
  // wire time remains.
  EXPECT_LT(steady_clock::now() - start, 2s);
  EXPECT_EQ(f.Session->State(), ESessionState::Stopped);
}

}  // namespace
}  // namespace zel::test
