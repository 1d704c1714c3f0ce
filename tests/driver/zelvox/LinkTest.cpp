// The driver's link: answers that do not fit, a device that does not answer,
// connection types, raw exchanges, TCP streams and calls from several threads.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "common/DriverError.h"
#include "common/Hex.h"
#include "driver/Json.h"
#include "driver/TcpPort.h"
#include "catalogue/Commands.h"
#include "driver/Zelvox.h"

namespace zel {
namespace {

// Each case answers Beep with one fixed reply. The cases show how replies map to codes: no reply
// gives -1; a reply that is too short gives -5; a reply that starts with another command byte
// (0x14 instead of 0x13) gives -4; a nonzero error byte is returned as it is (0x4F is 79); a full
// reply gives 0. The result code and its description are both set after every call.
TEST(Link, BadAnswersGiveDriverCodes) {
  struct Case {
    const char* Name;
    Bytes Answer;
    int Code;
  };
  const Case cases[] = {
      {"silence", {}, -1},
      {"only the code", {0x13}, -5},
      {"another code", {0x14, 0x00, 0x1E}, -4},
      {"device error", {0x13, 0x4F}, 79},
      {"fields cut short", {0x13, 0x00}, -5},
      {"done", {0x13, 0x00, 0x1E}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh driver for each case, so no link state or result code is carried over from the case
    // before.
    TZelvox drv;
    drv.SetInProcessDevice([&](const Bytes&) { return c.Answer; });
    EXPECT_EQ(drv.Beep(), c.Code);
    EXPECT_EQ(drv.get_ResultCode(), c.Code);
    EXPECT_FALSE(drv.get_ResultCodeDescription().empty());
  }
}

// A device made of the catalogue: every command answers the fields given here.
TEST(Link, AnswerFieldsReachTheirPropertiesWithTheirTypes) {
  const TFieldMap fields = {
      {"Summ1", std::int64_t{12345}},   {"Summ4", std::int64_t{1}},          {"FNMarkingFillPercentage", std::int64_t{-1}},
      {"FN5YearResource", std::int64_t{700}}, {"FNImplementation", std::string("ФН-М 1.2")},
      {"DocumentCount", std::int64_t{3}}, {"Date", TDate{5, 3, 2031}}, {"Time", TTime{7, 8, 9}},
      {"ECRAdvancedMode", std::int64_t{9}}};
  TZelvox drv;
  drv.SetInProcessDevice([&](const Bytes& cmd) {
    std::size_t pos = 0;
    // pos starts at 0, so the command code is read from the start of the request and looked up in
    // the catalogue.
    const TCommandDef* row = FindCommandByCode(static_cast<std::uint16_t>(ReadCode(cmd, pos)));
    // A command missing from the catalogue gets error byte 55 after its first byte, so the driver
    // sees a device error rather than a malformed reply.
    return row ? EncodeAnswer(*row, 0, fields) : Bytes{cmd[0], 55};
  });
  ASSERT_EQ(drv.FNGetNonClearableSumm(), 0);
  EXPECT_DOUBLE_EQ(drv.get_Summ1(), 123.45);  // kopecks on the wire, roubles in Currency
  EXPECT_DOUBLE_EQ(drv.get_Summ4(), 0.01);
  ASSERT_EQ(drv.FNGetFreeMemoryResource(), 0);
  // The -1 in the field map comes back as -1, so this field keeps its sign.
  EXPECT_EQ(drv.get_FNMarkingFillPercentage(), -1);
  EXPECT_EQ(drv.get_FN5YearResource(), 700);
  ASSERT_EQ(drv.FNGetImplementation(), 0);
  EXPECT_EQ(drv.get_FNImplementation(), "ФН-М 1.2");
  ASSERT_EQ(drv.FNGetUnconfirmedDocCount(), 0);
  EXPECT_EQ(drv.get_DocumentCount(), 3);
  ASSERT_EQ(drv.FNGetExpirationTime(), 0);
  std::string date;
  drv.GetPropertyText("Date", date);
  // Date carries only a day, so its text shows midnight.
  EXPECT_EQ(date, "05.03.2031 00:00:00");
  ASSERT_EQ(drv.GetShortECRStatus(), 0);
  EXPECT_EQ(drv.get_ECRMode(), 0);
  EXPECT_EQ(drv.get_ECRModeDescription(), "Рабочий режим");
  EXPECT_EQ(drv.get_ECRAdvancedModeDescription(), "Неизвестный режим");
  ASSERT_EQ(drv.FNGetInfoExchangeStatus(), 0);
  drv.GetPropertyText("Time", date);
  // A value that holds only a time is printed with the date of day zero, 30.12.1899.
  EXPECT_EQ(date, "30.12.1899 07:08:09");
}

TEST(Link, RequisitesWithTagsOfTheirOwnAreSentAsTlv) {
  Bytes sent;
  TZelvox drv;
  drv.SetInProcessDevice([&](const Bytes& cmd) {
    sent = cmd;
    // The reply repeats the first two request bytes (the two-byte command FF 0C), then error byte
    // 0.
    return Bytes{cmd[0], cmd[1], 0};
  });
  drv.put_CustomerEmail("a@b.ru");
  ASSERT_EQ(drv.FNSendCustomerEmail(), 0);
  EXPECT_EQ(BytesToHex(sent), "FF 0C 1E 00 00 00 F0 03 06 00 61 40 62 2E 72 75");
  drv.put_UserAttributeName("Код");
  drv.put_UserAttributeValue("7");
  ASSERT_EQ(drv.FNSendUserAttribute(), 0);
  // 1084 { 1085 "Код" (1251), 1086 "7" }
  EXPECT_EQ(BytesToHex(sent), "FF 0C 1E 00 00 00 3C 04 0C 00 3D 04 03 00 CA EE E4 3E 04 01 00 37");
}

// opened counts exchanges with the device, not connects. Its final value of 1 shows that neither
// Disconnect nor the Connected setter sends a command.
TEST(Link, LinkOpensOnDemandAndFollowsConnected) {
  int opened = 0;
  TZelvox drv;
  drv.SetInProcessDevice([&](const Bytes& cmd) {
    ++opened;
    return Bytes{cmd[0], 0x00, 0x1E};
  });
  EXPECT_FALSE(drv.get_Connected());
  EXPECT_EQ(drv.Beep(), 0);
  EXPECT_TRUE(drv.get_Connected());
  EXPECT_EQ(drv.Disconnect(), 0);
  EXPECT_FALSE(drv.get_Connected());
  // Setting Connected to true connects without an exchange.
  drv.put_Connected(true);
  EXPECT_TRUE(drv.get_Connected());
  drv.put_Connected(false);
  EXPECT_FALSE(drv.get_Connected());
  EXPECT_EQ(opened, 1);
}


TEST(Link, ExchangeBytesTakesHexEitherWayAndReturnsTheErrorByte) {
  Bytes seen;
  TZelvox drv;
  drv.SetInProcessDevice([&](const Bytes& cmd) {
    seen = cmd;
    // A one-byte request gets error byte 55; the driver returns it as the result (0x37 = 55).
    if (cmd.size() == 1) return Bytes{cmd[0], 55};
    return Bytes{cmd[0], 0x00, 0x1E};
  });
  drv.put_BinaryConversion(1);
  drv.put_TransferBytes("13 1e 00 00 00");
  EXPECT_EQ(drv.ExchangeBytes(), 0);
  EXPECT_EQ(seen, (Bytes{0x13, 0x1E, 0, 0, 0}));
  // The reply comes back as uppercase hex pairs separated by spaces, whichever form the input
  // took.
  EXPECT_EQ(drv.get_TransferBytes(), "13 00 1E");
  drv.put_TransferBytes("131E000000");
  EXPECT_EQ(drv.ExchangeBytes(), 0);
  EXPECT_EQ(seen, (Bytes{0x13, 0x1E, 0, 0, 0}));
  drv.put_TransferBytes("0a");
  EXPECT_EQ(drv.ExchangeBytes(), 55);
  EXPECT_EQ(drv.get_TransferBytes(), "0A 37");
  // Empty text, a non-hex digit and an odd number of digits are all refused with -6 before
  // anything is sent.
  for (const char* bad : {"", "1G", "123"}) {
    drv.put_TransferBytes(bad);
    EXPECT_EQ(drv.ExchangeBytes(), -6) << bad;
  }
}

TEST(Link, OneInstanceServesSeveralThreadsOneCallAtATime) {
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  TZelvox drv;
  drv.SetInProcessDevice([&](const Bytes& cmd) {
    // fetch_add returns the count before this call, so a nonzero value means another request is
    // still inside the device.
    if (inside.fetch_add(1) != 0) overlapped = true;
    // The pause widens each call's window, so overlapping calls would be caught.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    inside.fetch_sub(1);
    // The third reply byte is copied from the request's second byte, so each reply carries a value
    // taken from its own request.
    return Bytes{cmd[0], 0x00, cmd.size() > 1 ? cmd[1] : std::uint8_t{0}};
  });
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        // Each call's own request and answer stay together.
        if (drv.Beep() != 0) ++failures;
        // One thread changes a property between its calls while the other threads exchange, so
        // property writes mix with exchanges.
        if (t == 0) drv.put_Password(30);
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_FALSE(overlapped);
  EXPECT_EQ(failures, 0);
}

// Declared here because TListener, which FreePort uses, is defined further down.
int FreePort();

TEST(Link, UnreachableServerAndUnknownConnectionTypeSayWhy) {
  TZelvox drv;
  drv.put_ConnectionType(1);
  // The probe listener behind FreePort is closed by the time the port is returned, so nothing is
  // listening at this address.
  const std::string name = "127.0.0.1:" + std::to_string(FreePort());
  drv.put_ComputerName(name);
  EXPECT_EQ(drv.GetECRStatus(), -9);
  EXPECT_EQ(drv.get_ResultCodeDescription(), "Нет связи с сервером ККТ: " + name);
  // Type 5 is not a known connection type: Connect fails with -10 and the link stays closed.
  drv.put_ConnectionType(5);
  EXPECT_EQ(drv.Connect(), -10);
  EXPECT_FALSE(drv.get_Connected());
}

// A listening socket on 127.0.0.1 with an ephemeral port.
struct TListener {
  int Fd = -1;
  int Port = 0;
  // The zeroed address has port 0, so bind takes an ephemeral port. getsockname then reads that
  // port back into Port. The backlog of 1 is enough for the single client each test makes.
  TListener() {
    Fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(Fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(Fd, 1);
    socklen_t len = sizeof a;
    ::getsockname(Fd, reinterpret_cast<sockaddr*>(&a), &len);
    Port = ntohs(a.sin_port);
  }
  // Closing on destruction is what leaves FreePort's port without a listener.
  ~TListener() { ::close(Fd); }
};

int FreePort() {
  TListener probe;
  return probe.Port;
}

// A device server on 127.0.0.1 speaking the line protocol, with a register
// that answers every catalogue command with zeros; it records the calls.
class TFakeServer {
 public:
  // The thread starts in the member initialiser. FThread is declared after FListener, FMutex and
  // FCalls, so the socket is bound and the list exists before Serve runs.
  TFakeServer() : FThread([this] { Serve(); }) {}
  ~TFakeServer() {
    // Serve ends when the client closes the link, when a read or write fails, or after five
    // seconds with no client.
    FThread.join();
  }
  int Port() const { return FListener.Port; }
  // Returns a copy taken under the lock, because Serve appends from its own thread.
  std::vector<std::string> Calls() {
    std::lock_guard lock(FMutex);
    return FCalls;
  }

 private:
  // Serves one client with newline-terminated JSON requests, one reply line per request. Each
  // method name is recorded in arrival order.
  void Serve() {
    pollfd p{FListener.Fd, POLLIN, 0};
    if (::poll(&p, 1, 5000) != 1) return;  // no client: end instead of hanging the test
    const int fd = ::accept(FListener.Fd, nullptr, nullptr);
    if (fd < 0) return;
    std::string buffer;
    char chunk[512];
    // Lock state belongs to this one connection: the first LockPort gets 0 and every later one
    // gets -18.
    bool locked = false;
    while (true) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n <= 0) break;
      buffer.append(chunk, static_cast<std::size_t>(n));
      std::size_t nl;
      // Only complete lines are handled; a partial line waits in buffer for the next read.
      while ((nl = buffer.find('\n')) != std::string::npos) {
        const TJson request = TJson::Parse(buffer.substr(0, nl));
        buffer.erase(0, nl + 1);
        const std::string method = request.Find("method")->Text();
        {
          std::lock_guard lock(FMutex);
          FCalls.push_back(method);
        }
        // Methods not named below are answered with 0.
        TJson result = 0;
        if (method == "SendData") {
          // The command comes as hex text in the second element of params.
          const Bytes command = TryHexToBytes(request.Find("params")->Items()[1].Text()).value_or(Bytes{});
          std::size_t pos = 0;
          const int code = ReadCode(command, pos);
          const TCommandDef* row = FindCommandByCode(static_cast<std::uint16_t>(code));
          const Bytes answer = row ? EncodeAnswer(*row, 0, {}) : Bytes{command[0], 55};
          // The device reply goes back as packed uppercase hex in retval, with ResultCode 0 for
          // the transport.
          result = TJson::Object({{"ResultCode", 0}, {"retval", BytesToPackedHex(answer, THexCase::Upper)}});
        } else if (method == "LockPort") {
          result = locked ? -18 : 0;
          locked = true;
        } else if (method == "ResultDescription") {
          result = "Порт заблокирован DESK.1.'other'";
        } else if (method == "ProtocolType") {
          result = nullptr;
        }
        // The reply repeats the request's id, so each reply can be matched to its call.
        const std::string line =
            TJson::Object({{"jsonrpc", "2.0"}, {"id", *request.Find("id")}, {"result", result}}).Dump() + "\n";
        if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) break;
      }
    }
    ::close(fd);
  }

  TListener FListener;
  std::mutex FMutex;
  std::vector<std::string> FCalls;
  std::thread FThread;
};

TEST(Link, ThroughTheDeviceServer) {
  TFakeServer server;
  {
    TZelvox drv;
    drv.put_ConnectionType(2);
    drv.put_ComputerName("127.0.0.1:" + std::to_string(server.Port()));
    drv.put_ComNumber(5);
    // The description is printed on failure, which shows why the server link failed.
    EXPECT_EQ(drv.GetECRStatus(), 0) << drv.get_ResultCodeDescription();
    EXPECT_EQ(drv.get_ECRMode(), 0);
    EXPECT_EQ(drv.LockPort(), 0);
    EXPECT_EQ(drv.LockPort(), -18);
    // The driver fetches this text with a ResultDescription call after the refusal, as the
    // expected call list shows.
    EXPECT_EQ(drv.get_ResultCodeDescription(), "Порт заблокирован DESK.1.'other'");
    EXPECT_EQ(drv.UnlockPort(), 0);
    EXPECT_EQ(drv.Disconnect(), 0);
  }
  // The status (serial 0 in the record) is followed by the serial-number read.
  const std::vector<std::string> expected = {"Connect", "ProtocolType", "OpenPort", "SendData", "SendData", "LockPort",
                                             "LockPort", "ResultDescription", "UnlockPort", "ClosePort"};
  // The driver was destroyed at the end of the block above, so its socket is closed and Serve can
  // end before the server is joined.
  EXPECT_EQ(server.Calls(), expected);
}

TEST(TcpPort, CarriesBytesAndReportsAClosedPeerAsNoLink) {
  TListener server;
  TTcpPort port("127.0.0.1", server.Port, 1000);
  port.Open();
  // Open has already connected; the backlog holds the connection until it is accepted here.
  const int peer = ::accept(server.Fd, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  port.Write(Bytes{0x05});
  std::uint8_t c = 0;
  ASSERT_EQ(::read(peer, &c, 1), 1);
  EXPECT_EQ(c, 0x05);
  const std::uint8_t reply[] = {0x06, 0x02, 0x03};
  ASSERT_EQ(::write(peer, reply, 3), 3);
  port.SetCmdTimeout(500);
  ASSERT_TRUE(port.ReadChar(c));
  EXPECT_EQ(c, 0x06);
  // ReadEx takes exactly the two bytes still waiting after the first.
  EXPECT_EQ(port.ReadEx(2, 500), (Bytes{0x02, 0x03}));
  EXPECT_FALSE(port.ReadChar(c));  // nothing more within the timeout
  ::close(peer);
  // A read after the peer has closed throws EDriverError with code -1 and leaves the port closed.
  try {
    port.ReadEx(1, 500);
    FAIL() << "read from a closed peer succeeded";
  } catch (const EDriverError& e) {
    EXPECT_EQ(e.ErrorCode(), -1);
  }
  EXPECT_FALSE(port.GetOpened());
}

// The port reads ahead of its caller: what it took from the socket but was
// not read yet is pending input too, and a purge drops it.
TEST(TcpPort, PurgeDropsBytesAlreadyReceivedButNotRead) {
  TListener server;
  TTcpPort port("127.0.0.1", server.Port, 1000);
  port.Open();
  const int peer = ::accept(server.Fd, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  const std::uint8_t stale[] = {0x06, 0x02, 0x03};
  ASSERT_EQ(::write(peer, stale, 3), 3);
  port.SetCmdTimeout(500);
  std::uint8_t c = 0;
  // The port may read all three bytes from the socket even though only 0x06 is handed out.
  ASSERT_TRUE(port.ReadChar(c));
  EXPECT_EQ(c, 0x06);
  port.Purge();
  const std::uint8_t fresh = 0x15;
  ASSERT_EQ(::write(peer, &fresh, 1), 1);
  // Without the purge this read would return the stale 0x02 instead of the fresh 0x15.
  ASSERT_TRUE(port.ReadChar(c));
  EXPECT_EQ(c, 0x15);
  EXPECT_FALSE(port.ReadChar(c));
  ::close(peer);
}

TEST(TcpPort, RefusedOrUnreachableConnectFailsWithinTheTimeout) {
  const int freePort = FreePort();
  const auto start = std::chrono::steady_clock::now();
  TTcpPort refused("127.0.0.1", freePort, 2000);
  EXPECT_THROW(refused.Open(), EDriverError);
  // Port 0 cannot be connected to, so Open throws here as well.
  TTcpPort badPort("127.0.0.1", 0, 2000);
  EXPECT_THROW(badPort.Open(), EDriverError);
  // Both failed opens together take under three seconds, so neither waits beyond its own timeout.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

}  // namespace
}  // namespace zel
