// Port sharing, locks, timers and the server object's members, over fake
// serial ports and engines.
#include <gtest/gtest.h>

#include <limits>

#include <unistd.h>

#include <future>
#include <memory>
#include <thread>

#include "common/Translate.h"
#include "server/core/PrinterPort.h"
#include "server/core/ServerTexts.h"
#include "server/core/Zelserv.h"
#include "tests/server/FakeDevice.h"
#include "tests/server/TestEnv.h"

namespace zel {
namespace {

using test::TFakeFactory;
using test::WaitFor;

// Each test gets fresh fake devices, keyed by port number, that count the serial ports and engines
// made and record the commands sent; FPorts lets the tests look into the shared port registry
// through Owner().
class ZelservTest : public ::testing::Test {
 protected:
  TFakeFactory FFakes;
  TPrinterPortsLink FPorts;  // keeps the registry alive between clients
};

// The port object stays in the registry as long as any client links to it: releasing A leaves it
// for B, and releasing B removes the entry and closes the fake device.
TEST_F(ZelservTest, ClientsOfOnePortShareObjectSerialPortAndEngineUntilBothRelease) {
  auto a = std::make_unique<TZelserv>();
  auto b = std::make_unique<TZelserv>();
  ASSERT_EQ(a->OpenPort(3, 6, 100), 0);
  // Port 3 is opened at baud 6 and then asked for at baud 2; the port keeps 6 because the second
  // open finds it already open, and the device shows one serial port and one engine made for both
  // clients.
  ASSERT_EQ(b->OpenPort(3, 2, 200), 0);
  EXPECT_EQ(a->Port(), b->Port());
  EXPECT_EQ(FPorts.Owner().Count(), 1);
  EXPECT_EQ(a->Port()->LinkCount(), 2);
  EXPECT_EQ(a->Port()->BaudRate(), 6) << "the second client found the port open";
  auto& device = FFakes.Device(3);
  EXPECT_EQ(device.SerialPortsMade, 1);
  EXPECT_EQ(device.EnginesMade, 1);

  // Read before A is released, since A's Port() cannot be asked once A is destroyed.
  const int portID = a->Port()->ID();
  a.reset();
  ASSERT_NE(FPorts.Owner().ItemByID(portID), nullptr) << "B still uses the port";
  b.reset();
  EXPECT_EQ(FPorts.Owner().ItemByID(portID), nullptr);
  EXPECT_EQ(FPorts.Owner().Count(), 0);
  EXPECT_FALSE(device.Opened);
}

// Connect's arguments build the holder description a refused client sees: host, number and name
// joined as SHOP-1.4242.'Cash desk'. The lock only gates LockPort and UnlockPort; B's SendData
// still reaches the engine while A holds the lock.
TEST_F(ZelservTest, LockRefusesOthersWithHolderDescriptionButTheirCommandsPass) {
  TZelserv a, b;
  a.Connect(4242, "Cash desk", "SHOP-1");
  b.Connect(77, "Back office", "SHOP-2");
  ASSERT_EQ(a.LockPort(3), 0);
  EXPECT_EQ(a.LockPort(3), 0) << "the holder may lock again";

  // The refusal text is the Russian port-locked message followed by the holder description; the
  // translation test below shows the same text in English.
  EXPECT_EQ(b.LockPort(3), -18);
  EXPECT_EQ(b.ResultDescription(), "Порт заблокирован SHOP-1.4242.'Cash desk'");
  EXPECT_EQ(b.ResultCode(), 0) << "a refused lock leaves ResultCode alone";

  // rc starts at -99 so the check shows SendData wrote it.
  int rc = -99;
  EXPECT_EQ(b.SendData(1000, "1100", rc), "110000");
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(b.UnlockPort(), -18) << "only the holder unlocks";
  EXPECT_TRUE(a.Port()->Locked());
  EXPECT_EQ(a.UnlockPort(), 0);
  EXPECT_FALSE(a.Port()->Locked());
  // Once A unlocks, B's lock succeeds at once, so the refused attempt left nothing behind.
  EXPECT_EQ(b.LockPort(3), 0);
}

TEST_F(ZelservTest, UnlockPortByHolderOrAdministratorOnly) {
  TZelserv holder;
  ASSERT_EQ(holder.LockPort(3), 0);
  auto port = holder.Port();
  const struct {
    int id;
    bool unlocks;
  } cases[] = {{holder.ID() + 1000, false}, {holder.ID(), true}, {0, true}};
  for (const auto& c : cases) {
    // Each case locks again; after the first case the lock is still held by the same id, and
    // LockPort accepts the holder relocking, so this assertion holds in every case.
    ASSERT_TRUE(port->LockPort({holder.ID(), 1, "a", "b"}));
    EXPECT_EQ(port->UnlockPort(c.id), c.unlocks) << c.id;
    EXPECT_EQ(port->Locked(), !c.unlocks) << c.id;
  }
}

// Releasing A, the lock holder, frees the lock and closes the device although B still links to the
// port; B can lock at once, and its next SendData opens the device again.
TEST_F(ZelservTest, ReleasedClientDropsItsLockAndClosesThePort) {
  auto a = std::make_unique<TZelserv>();
  TZelserv b;
  ASSERT_EQ(a->OpenPort(3, 2, 100), 0);
  ASSERT_EQ(a->LockPort(3), 0);
  ASSERT_EQ(b.OpenPort(3, 2, 100), 0);
  a.reset();
  EXPECT_FALSE(b.Port()->Locked());
  EXPECT_FALSE(FFakes.Device(3).Opened);
  EXPECT_EQ(b.LockPort(3), 0);
  int rc = -1;
  EXPECT_EQ(b.SendData(100, "10", rc), "1000") << "the next command reopens the port";
}

// The admin calls come from a client that holds nothing: on port 9, which no client uses,
// AdminUnlockPort returns 0 without adding a registry entry, and on port 3 it clears A's lock.
// AdminUnlockPorts clears A's lock the same way.
TEST_F(ZelservTest, AdminUnlockWorksForAnyClientAndForUnusedPorts) {
  TZelserv a, admin;
  ASSERT_EQ(a.LockPort(3), 0);
  EXPECT_EQ(admin.AdminUnlockPort(9), 0);
  EXPECT_EQ(FPorts.Owner().ItemByPortNumber(9), nullptr) << "no port is created for it";
  EXPECT_EQ(admin.AdminUnlockPort(3), 0);
  EXPECT_FALSE(a.Port()->Locked());
  ASSERT_EQ(a.LockPort(3), 0);
  EXPECT_EQ(admin.AdminUnlockPorts(), 0);
  EXPECT_FALSE(a.Port()->Locked());
}

// The table pairs fake answers with the code that both rc and ResultCode must show; the one-byte,
// two-byte and empty answers at the end expect 0.
TEST_F(ZelservTest, ResultCodeIsTheAnswersErrorByte) {
  const struct {
    Bytes answer;
    int code;
  } cases[] = {
      {{0x80, 0x00, 0x01}, 0},        {{0x80, 0x45}, 0x45},
      {{0xFF, 0x01, 0x2A, 0x00}, 0x2A}, {{0x80, 0x45, 0x01}, 0x45},
      {{0x80}, 0},                    {{0xFF, 0x01}, 0},
      {{}, 0},
  };
  TZelserv client;
  ASSERT_EQ(client.OpenPort(1, 2, 100), 0);
  for (const auto& c : cases) {
    // The responder captures c by reference; it is replaced before each send, so it never runs
    // after its case is gone.
    FFakes.Device(1).Responder = [&](const Bytes&) { return c.answer; };
    int rc = -99;
    client.SendData(1000, "80", rc);
    EXPECT_EQ(rc, c.code) << ::testing::PrintToString(c.answer);
    EXPECT_EQ(client.ResultCode(), c.code);
  }
}

// A client that has not opened a port gets an empty answer with rc 0, and the send creates no
// registry entry.
TEST_F(ZelservTest, SendDataDecodesHexAndAnswersInLowerCase) {
  TZelserv client;
  int rc = -99;
  EXPECT_EQ(client.SendData(1000, "fc", rc), "") << "no port yet";
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(FPorts.Owner().Count(), 0);

  ASSERT_EQ(client.OpenPort(1, 2, 100), 0);
  // The answer echoes the first command byte, so the returned hex shows which byte the text
  // decoded to.
  FFakes.Device(1).Responder = [](const Bytes& c) { return Bytes{c.at(0), 0x00, 0xAB, 0xCD}; };
  // Case by case: upper-case input decodes like lower case and the answer comes back in lower
  // case; with fc0 the odd trailing digit is dropped and only 0xFC is sent; a non-hex digit or a
  // space rejects the whole text with -8 before anything is sent.
  const struct {
    const char* tx;
    int rc;
    Bytes sent;  // empty: nothing reached the engine
    const char* answer;
  } cases[] = {
      {"fc", 0, {0xFC}, "fc00abcd"},
      {"FC", 0, {0xFC}, "fc00abcd"},
      {"fc0", 0, {0xFC}, "fc00abcd"},
      {"fg", -8, {}, ""},
      {"f c", -8, {}, ""},
  };
  for (const auto& c : cases) {
    // Drains commands left by earlier cases, so the next TakeCommands holds only this send.
    FFakes.Device(1).TakeCommands();
    EXPECT_EQ(client.SendData(1000, c.tx, rc), c.answer) << c.tx;
    EXPECT_EQ(rc, c.rc) << c.tx;
    const auto sent = FFakes.Device(1).TakeCommands();
    if (c.sent.empty()) {
      EXPECT_TRUE(sent.empty()) << c.tx;
      EXPECT_EQ(client.ResultDescription(), "Неверный формат данных");
    } else {
      ASSERT_EQ(sent.size(), 1u) << c.tx;
      EXPECT_EQ(sent[0], c.sent) << c.tx;
      // The raw strings keep bytes around the payload that SendData's answer leaves out; they
      // match in every accepted case because each one sends only 0xFC.
      EXPECT_EQ(client.RawTxData(), "02fc");
      EXPECT_EQ(client.RawAnswer(), "0602fc00abcd");
    }
  }
}

// After the second open succeeds, ResultCode still holds -2 from the failed one; only the
// description is reset to the no-errors text, so the return value is what shows the second open
// worked.
TEST_F(ZelservTest, FailedOpenLeavesResultCodeWhileLaterSuccessResetsOnlyTheText) {
  TZelserv client;
  FFakes.Device(2).OpenError = -2;
  EXPECT_EQ(client.OpenPort(2, 2, 100), -2);
  EXPECT_EQ(client.ResultCode(), -2);
  FFakes.Device(2).OpenError = 0;
  EXPECT_EQ(client.OpenPort(2, 2, 100), 0);
  EXPECT_EQ(client.ResultCode(), -2);
  EXPECT_EQ(client.ResultDescription(), "Ошибок нет");
}

// While the device is unplugged, a send returns an empty answer, -1 in both rc and ResultCode, and
// the no-link text; once it is plugged back, the same client's next send succeeds without another
// OpenPort.
TEST_F(ZelservTest, UnpluggedDeviceGivesNoLinkAndRecoversWhenBack) {
  TZelserv client;
  ASSERT_EQ(client.OpenPort(1, 2, 100), 0);
  FFakes.Device(1).Unplugged = true;
  int rc = 0;
  EXPECT_EQ(client.SendData(1000, "10", rc), "");
  EXPECT_EQ(rc, -1);
  EXPECT_EQ(client.ResultCode(), -1);
  EXPECT_EQ(client.ResultDescription(), "Нет связи");
  FFakes.Device(1).Unplugged = false;
  EXPECT_EQ(client.SendData(1000, "10", rc), "1000");
  EXPECT_EQ(rc, 0);
}

// Each client sets its protocol type before opening; port 5 takes type 1 from A, the first to open
// it, and B's type 2 is ignored.
TEST_F(ZelservTest, FirstClientsProtocolTypeWinsAndMovingToAnotherPortFreesTheOld) {
  TZelserv a, b;
  a.SetProtocolType(1);
  b.SetProtocolType(2);
  ASSERT_EQ(a.OpenPort(5, 2, 100), 0);
  ASSERT_EQ(b.OpenPort(5, 2, 100), 0);
  EXPECT_EQ(FFakes.Device(5).ProtocolType, 1);
  EXPECT_EQ(b.Port()->ProtocolType(), 1);

  // After both clients move to port 6, port 5 has no links left and leaves the registry; port 6
  // again gets A's type because A opens it first.
  ASSERT_EQ(a.OpenPort(6, 2, 100), 0);
  ASSERT_EQ(b.OpenPort(6, 2, 100), 0);
  EXPECT_EQ(FPorts.Owner().ItemByPortNumber(5), nullptr);
  EXPECT_EQ(FFakes.Device(6).ProtocolType, 1);
}

TEST_F(ZelservTest, OnePortSerialisesItsClientsWhileOtherPortsRunInParallel) {
  // Port 1's exchange waits for port 2's: it can only finish if the two run at once.
  std::promise<void> port2Done;
  // share() gives a copyable future, so the responder lambda that holds it can be stored and
  // copied as a function object.
  auto port2Future = port2Done.get_future().share();
  FFakes.Device(1).Responder = [port2Future](const Bytes& c) {
    // If port 2's exchange never runs, the wait ends after five seconds and the answer carries
    // 0x55 as its second byte, so rc1 is no longer 0.
    const bool parallel = port2Future.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    return Bytes{c.at(0), static_cast<std::uint8_t>(parallel ? 0 : 0x55)};
  };
  FFakes.Device(2).Responder = [&](const Bytes& c) {
    port2Done.set_value();
    return Bytes{c.at(0), 0};
  };
  TZelserv one, two;
  ASSERT_EQ(one.OpenPort(1, 2, 100), 0);
  ASSERT_EQ(two.OpenPort(2, 2, 100), 0);
  int rc1 = -1, rc2 = -1;
  std::thread t([&] { one.SendData(1000, "10", rc1); });
  test::TFakeDevice& device1 = FFakes.Device(1);
  // Waits, under the device's own lock, until port 1's send is counted, so port 2's send below
  // starts while port 1's exchange is still waiting inside its responder.
  EXPECT_TRUE(WaitFor([&] {  // port 1's exchange has begun
    std::lock_guard lock(device1.CS);
    return device1.Sends == 1;
  }));
  two.SendData(1000, "10", rc2);
  t.join();
  EXPECT_EQ(rc1, 0);
  EXPECT_EQ(rc2, 0);

  // Eight clients on one port: the engine never sees two exchanges at once.
  FFakes.Device(4).DelayMs = 2;
  std::vector<std::thread> clients;
  for (int i = 0; i < 8; ++i)
    clients.emplace_back([] {
      TZelserv c;
      c.OpenPort(4, 2, 100);
      for (int n = 0; n < 20; ++n) {
        int rc;
        c.SendData(1000, "11", rc);
      }
    });
  for (auto& c : clients) c.join();
  // Eight clients with twenty sends each give 160 exchanges.
  EXPECT_EQ(FFakes.Device(4).Sends, 160);
  EXPECT_EQ(FFakes.Device(4).MaxInFlight, 1);
}

// Setting the counter to max - 1 shows the wrap: the next ids are max, then 1 and 2, skipping 0.
// It is set through a static member, so clients made later go on from this point.
TEST(ZelservIdTest, ClientIdsNeverReachTheAdministratorsId) {
  TZelserv::SetLastClientID(std::numeric_limits<int>::max() - 1);
  std::vector<int> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(TZelserv().ID());
  EXPECT_EQ(ids, (std::vector<int>{std::numeric_limits<int>::max(), 1, 2}));
}

// Only a client's first Connect inserts it: A's second Connect adds no event, so the list holds
// two clients with B at index 1 until A's release removes A and moves B to 0.
TEST_F(ZelservTest, ClientListFollowsConnectAndRelease) {
  std::vector<std::pair<int, TChangeType>> events;
  std::mutex m;
  TClientsLink clients;
  clients.Owner().SetOnChange([&](int id, TChangeType t) {
    std::lock_guard lock(m);
    events.emplace_back(id, t);
  });
  auto a = std::make_unique<TZelserv>();
  TZelserv b;
  a->Connect(1, "a", "host");
  a->Connect(2, "a2", "host");
  b.Connect(3, "b", "host");
  EXPECT_EQ(clients.Owner().Count(), 2);
  EXPECT_EQ(clients.Owner().IndexOf(b.ID()), 1);
  const int aID = a->ID();
  a.reset();
  EXPECT_EQ(clients.Owner().Count(), 1);
  EXPECT_EQ(clients.Owner().IndexOf(b.ID()), 0);
  // The handler captures this test's locals, so it is cleared before they go out of scope.
  clients.Owner().SetOnChange(nullptr);
  const std::vector<std::pair<int, TChangeType>> expected = {
      {aID, TChangeType::ctInsert}, {b.ID(), TChangeType::ctInsert}, {aID, TChangeType::ctRemove}};
  EXPECT_EQ(events, expected);
}

// The handler runs outside the notifier's lock: it may drop itself as it runs.
TEST(ChangeNotifierTest, AHandlerMayReplaceItselfWhileItRuns) {
  // The handler clears itself during the first Notify; the second Notify finds no handler, so only
  // id 1 is recorded.
  TChangeNotifier notifier;
  std::vector<int> told;
  notifier.Set([&](int id, TChangeType) {
    told.push_back(id);
    notifier.Set(nullptr);
  });
  notifier.Notify(1, TChangeType::ctInsert);
  notifier.Notify(2, TChangeType::ctRemove);
  EXPECT_EQ(told, std::vector<int>{1});
}

TEST_F(ZelservTest, VersionAndComputerName) {
  TZelserv client;
  EXPECT_EQ(client.FileVersion(), ZEL_VERSION);
  // The buffer is zeroed and gethostname gets one byte less than its size, so the name stays
  // terminated even when it is cut.
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  // GetComputerName gives at most the first 15 characters of the host name.
  EXPECT_EQ(client.GetComputerName(), std::string(host).substr(0, 15));
}

// Each server text must translate to something different that holds no 0xD0 or 0xD1 bytes, the
// UTF-8 lead bytes of most Cyrillic letters.
TEST_F(ZelservTest, TextsHaveEnglishTranslations) {
  SetLanguage("en");
  for (const char* text : {kTextNoErrors, kTextPortLocked, kTextBadDataFormat, kTextCloseTimeout, kTextDropClients}) {
    const std::string english = Tr(text);
    EXPECT_NE(english, text);
    EXPECT_EQ(english.find_first_of("\xD0\xD1"), std::string::npos) << english << " still has Cyrillic";
  }
  // CR LF line ends survive the catalogue, and an unknown text comes back as it is
  EXPECT_EQ(Tr(kTextDropClients), "Clients are connected to the server and will be disconnected.\r\nAre you sure?");
  // A text missing from the catalogue comes back unchanged, CR LF included.
  EXPECT_EQ(Tr("Нет\r\nтакого текста"), "Нет\r\nтакого текста");
  TZelserv a, b;
  a.Connect(9, "app", "pc");
  ASSERT_EQ(a.LockPort(3), 0);
  EXPECT_EQ(b.LockPort(3), -18);
  // The refusal is built from the translated text and the holder's Connect arguments: pc.9.'app'.
  EXPECT_EQ(b.ResultDescription(), "Port is locked pc.9.'app'");
  // Resets the language so later tests do not get English texts.
  SetLanguage("");
}

// ---- inactivity timer ------------------------------------------------------

Bytes StatusAnswer(std::uint8_t mode) {
  // The answer is two leading bytes plus a zeroed status record; the first byte matches the
  // command byte the responders below look for, and mode goes at the record's mode offset, moved
  // past the two leading bytes.
  Bytes a(2 + TStatusRec::kSize, 0);
  a[0] = 0x11;
  a[2 + TStatusRec::kModeFrOffset] = mode;
  return a;
}

TEST_F(ZelservTest, WithoutAutoPortCloseNoTimerRuns) {
  test::TScopedSettings scoped(test::PortCloseSettings(false, true, 50));
  TZelserv client;
  ASSERT_EQ(client.OpenPort(1, 2, 100), 0);
  client.OpenCheck(1, 30);
  ASSERT_EQ(client.LockPort(1), 0);
  // A window, not a wait: nothing may happen in six close timeouts.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(client.Port()->Locked());
  EXPECT_FALSE(client.Port()->TimerRunning());
  EXPECT_TRUE(FFakes.Device(1).TakeCommands().empty());
}

TEST_F(ZelservTest, SilenceCancelsAnOpenReceiptAndUnlocks) {
  test::TScopedSettings scoped(test::PortCloseSettings(true, true, 150));
  const struct {
    std::uint8_t mode;
    bool cancels;
  } cases[] = {{8, true}, {0x18, true}, {4, false}};
  // The device number is the mode, so each case gets its own fresh device; its responder answers
  // the status command with that mode and any other command with a zero code.
  for (const auto& c : cases) {
    auto& device = FFakes.Device(c.mode);
    device.Responder = [&](const Bytes& cmd) {
      return cmd.at(0) == 0x11 ? StatusAnswer(c.mode) : Bytes{cmd.at(0), 0};
    };
    TZelserv client;
    ASSERT_EQ(client.OpenPort(c.mode, 2, 100), 0);
    // The check number 0x0102031E is sent low byte first: 1E 03 02 01 follow the command byte in
    // both expected commands.
    ASSERT_EQ(client.OpenCheck(c.mode, 0x0102031E), 0);
    ASSERT_EQ(client.LockPort(c.mode), 0);
    // Waits up to five seconds for the 150 ms timer to unlock; the mode then decides whether a
    // second command follows the status read.
    ASSERT_TRUE(WaitFor([&] { return !client.Port()->Locked(); }, 5000)) << int(c.mode);
    std::vector<Bytes> expected = {{0x11, 0x1E, 0x03, 0x02, 0x01}};
    if (c.cancels) expected.push_back({0x88, 0x1E, 0x03, 0x02, 0x01});
    auto sent = device.TakeCommands();  // the periodic timer may have read the status again
    ASSERT_GE(sent.size(), expected.size()) << int(c.mode);
    // Only the first commands are compared, since repeated status reads may follow them.
    sent.resize(expected.size());
    EXPECT_EQ(sent, expected) << int(c.mode);
    EXPECT_EQ(client.Port()->CheckOpened(), !c.cancels);
    EXPECT_EQ(client.Port()->Status().ModeFr(), c.mode);
    // CommandCode holds the last command byte sent: the second command's when the mode led to one,
    // else the status read's.
    EXPECT_EQ(client.Port()->CommandCode(), c.cancels ? 0x88 : 0x11);
  }
}

TEST_F(ZelservTest, ActivityPostponesTheTimerAndAFailingStatusReadStillUnlocks) {
  test::TScopedSettings scoped(test::PortCloseSettings(true, true, 1000));
  // The test moves the timer clock itself, so the timings below are exact. Thirty commands 60 ms
  // apart cover 1800 ms, past the 1000 ms timeout, yet the port stays locked because each command
  // restarts the countdown.
  test::TScopedTimerClock clock;
  TZelserv client;
  ASSERT_EQ(client.OpenPort(1, 2, 100), 0);
  ASSERT_EQ(client.LockPort(1), 0);
  // Commands every 60 ms keep the lock for well over one timeout.
  for (int i = 0; i < 30; ++i) {
    int rc;
    client.SendData(1000, "10", rc);
    clock.Advance(60);
  }
  EXPECT_TRUE(client.Port()->Locked());
  // The loop ends 60 ms after the last command; 939 more makes 999 ms, one short of the timeout,
  // and the Advance(1) below reaches it.
  clock.Advance(939);
  EXPECT_TRUE(client.Port()->Locked()) << "unlocked before a full timeout after the last command";

  // An open check with the device unplugged makes the status read fail; the timer still unlocks,
  // sends no 0x88 command and leaves the check marked open.
  client.OpenCheck(1, 1);
  FFakes.Device(1).Unplugged = true;
  FFakes.Device(1).TakeCommands();
  clock.Advance(1);
  EXPECT_FALSE(client.Port()->Locked());
  const auto sent = FFakes.Device(1).TakeCommands();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0][0], 0x11) << "status read tried";
  for (const Bytes& c : sent) EXPECT_NE(c[0], 0x88) << "no cancel without a status";
  EXPECT_TRUE(client.Port()->CheckOpened());
}

}  // namespace
}  // namespace zel
