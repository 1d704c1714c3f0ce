// "Tillwatch" with real sockets on 127.0.0.1: the page listens on a port the
// system picks (port text "0") and peers of the test send to it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "qtkit/Dialogs.h"
#include "testbench/core/Controls.h"
#include "testbench/pages/other/TillwatchPage.h"
#include "testbench/pages/other/WSockets.h"
#include "tests/support/qt/QtWait.h"

namespace zel::tb {
namespace {

using test::QtWaitFor;

// Reads back the port the kernel gave a socket bound to port 0; a negative descriptor or a failed
// getsockname gives -1.
int BoundPort(int socket) {
  sockaddr_in a{};
  socklen_t n = sizeof a;
  if (socket < 0 || getsockname(socket, reinterpret_cast<sockaddr*>(&a), &n) != 0) return -1;
  return ntohs(a.sin_port);
}

// Address and port are stored in network byte order; port 0 lets bind pick a free one.
sockaddr_in Loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  return a;
}

// A socket of the test, closed when it goes.
struct TPeer {
  int Fd;
  // Fd stays -1 if socket() fails, and every later call on it then fails; SOCK_CLOEXEC keeps it
  // out of child processes.
  explicit TPeer(int type) : Fd(::socket(AF_INET, type | SOCK_CLOEXEC, 0)) {}
  ~TPeer() {
    if (Fd >= 0) ::close(Fd);
  }
  bool Connect(int port) {
    const sockaddr_in a = Loopback(port);
    return ::connect(Fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
  }
  bool Send(const std::string& data) {
    // Success only when the whole buffer went out in one call; MSG_NOSIGNAL turns a send to a
    // closed peer into an error return instead of SIGPIPE.
    return ::send(Fd, data.data(), data.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(data.size());
  }
  bool SendTo(int port, const std::string& data) {
    const sockaddr_in a = Loopback(port);
    return ::sendto(Fd, data.data(), data.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a) ==
           static_cast<ssize_t>(data.size());
  }
  // True once the other side has closed: a read gives nothing (or a reset).
  bool SeesEnd() {
    char c;
    // MSG_DONTWAIT makes this a poll: EAGAIN or EWOULDBLOCK mean the link is still open with
    // nothing to read, so callers repeat it inside QtWaitFor.
    const ssize_t n = ::recv(Fd, &c, 1, MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
  }
};

// Every test gets a fresh page and an emptied list of shown dialogs, so ErrorShown and
// Shown().empty() see only that test's messages.
class NetMonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialogs::ClearShown();
    page = std::make_unique<TfmTillwatch>();
    page->show();
  }
  template <class T = QWidget>
  T* Find(const char* name) {
    // A missing child records a failure naming it; the null is still returned.
    auto* w = page->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Protocol index 0 is TCP and 1 is UDP; the default port "0" lets the system choose, and tests
  // read it back with BoundPort.
  void OpenOn(bool udp, const QString& port = "0") {
    Find<TRadioGroup>("rgProtocol")->SetItemIndex(udp ? 1 : 0);
    Find<QLineEdit>("edtPort")->setText(port);
    Find<QPushButton>("btnOpen")->click();
  }
  QString Memo() { return Find<QPlainTextEdit>("Memo")->toPlainText(); }
  QString Count() { return Find<QLabel>("lblCount")->text(); }
  // Substring match over every dialog shown since the last ClearShown.
  bool ErrorShown(const QString& text) {
    for (const auto& m : dialogs::Shown())
      if (m.Text.contains(text)) return true;
    return false;
  }

  std::unique_ptr<TfmTillwatch> page;
};

TEST_F(NetMonitorTest, TcpTextIsShownAndItsLinesCounted) {
  OpenOn(false);
  ASSERT_EQ(page->TCPServer().SocketState(), TSocketState::ssListening);
  EXPECT_FALSE(Find<QPushButton>("btnOpen")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("btnClose")->isEnabled());
  const int port = BoundPort(page->TCPServer().LocalSocket());
  TPeer peer(SOCK_STREAM);
  ASSERT_TRUE(peer.Connect(port));

  ASSERT_TRUE(peer.Send("abc"));
  // QtWaitFor runs Qt events while it polls, which is when the page reads the socket; "abc" has no
  // break yet counts as one line, as CountLines gives.
  ASSERT_TRUE(QtWaitFor([&] { return page->LineCount() == 1; })) << page->LineCount();
  EXPECT_EQ(Memo(), "abc");
  EXPECT_EQ(Count(), "Количество пакетов: 1");

  ASSERT_TRUE(peer.Send("a\nb"));
  // The count adds each packet's lines, 1 + 2 = 3, though the memo "abca\nb" itself holds only two
  // lines.
  ASSERT_TRUE(QtWaitFor([&] { return page->LineCount() == 3; })) << page->LineCount();
  EXPECT_EQ(Memo(), "abca\nb") << "appended as it came, no separator";

  // With showing turned off "x\ny\n" still adds its 2 lines (3 to 5) while the memo keeps its
  // text.
  Find<QCheckBox>("chbShowData")->setChecked(false);
  ASSERT_TRUE(peer.Send("x\ny\n"));
  ASSERT_TRUE(QtWaitFor([&] { return page->LineCount() == 5; })) << page->LineCount();
  EXPECT_EQ(Memo(), "abca\nb") << "the count grows, the memo stays";
  EXPECT_TRUE(dialogs::Shown().empty());
}

TEST_F(NetMonitorTest, Cp866BytesShowAsCyrillicAndTheMemoIsSavedAsUtf8) {
  OpenOn(false);
  TPeer peer(SOCK_STREAM);
  ASSERT_TRUE(peer.Connect(BoundPort(page->TCPServer().LocalSocket())));
  ASSERT_TRUE(peer.Send("\x80\x81"));
  ASSERT_TRUE(QtWaitFor([&] { return page->LineCount() == 1; }));
  EXPECT_EQ(Memo(), "АБ");

  QTemporaryDir dir;
  const QString file = dir.filePath("watch");
  // PushFileName queues the name the save dialog will return; the page adds ".txt" to a name
  // without one and writes the memo as UTF-8 with a closing newline.
  dialogs::PushFileName(file);
  Find<QPushButton>("btnSave")->click();
  QFile f(file + ".txt");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the default extension is added";
  EXPECT_EQ(f.readAll(), QByteArray("АБ\n"));
  EXPECT_EQ(dialogs::LastProposedName(), "Tillwatch.txt");

  Find<QPushButton>("btnClear")->click();
  EXPECT_EQ(Memo(), "");
  EXPECT_EQ(page->LineCount(), 1) << "clearing keeps the count";
}

TEST_F(NetMonitorTest, UdpDatagramsUpTo2048BytesAndALongerOneFails) {
  OpenOn(true);
  ASSERT_EQ(page->UDPServer().SocketState(), TSocketState::ssListening);
  const int port = BoundPort(page->UDPServer().LocalSocket());
  TPeer peer(SOCK_DGRAM);
  // 2049 bytes is one past the 2048 the page takes: the read fails with code 10040 and its text,
  // and nothing of the datagram is counted or shown; the 2048-byte one after it arrives whole.
  ASSERT_TRUE(peer.SendTo(port, std::string(2049, 'x')));
  ASSERT_TRUE(QtWaitFor([&] { return ErrorShown("Message too long"); }));
  EXPECT_EQ(page->UDPServer().LastError(), 10040);
  EXPECT_EQ(page->LineCount(), 0);
  EXPECT_EQ(Memo(), "") << "nothing of the long datagram is shown";

  ASSERT_TRUE(peer.SendTo(port, std::string(2048, 'y')));
  ASSERT_TRUE(QtWaitFor([&] { return page->LineCount() == 1; }));
  EXPECT_EQ(Memo(), QString(2048, 'y'));
}

TEST_F(NetMonitorTest, PortInUseFailsAndThePageStaysClosed) {
  // The holder binds a free port and listens on it, so the page's bind to that same port fails and
  // its buttons fall back to the closed state.
  TPeer holder(SOCK_STREAM);
  const sockaddr_in any = Loopback(0);
  ASSERT_EQ(::bind(holder.Fd, reinterpret_cast<const sockaddr*>(&any), sizeof any), 0);
  ASSERT_EQ(::listen(holder.Fd, 1), 0);
  OpenOn(false, QString::number(BoundPort(holder.Fd)));
  EXPECT_TRUE(ErrorShown("Address already in use"));
  EXPECT_EQ(page->TCPServer().LastError(), 10048);
  EXPECT_EQ(page->TCPServer().SocketState(), TSocketState::ssClosed);
  EXPECT_TRUE(Find<QPushButton>("btnOpen")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>("btnClose")->isEnabled());

  dialogs::ClearShown();
  // The port error text quotes the refused text, so "'abc'" matches it.
  OpenOn(false, "abc");
  EXPECT_TRUE(ErrorShown("'abc'")) << "a port that is neither a service nor a number";
  EXPECT_TRUE(Find<QPushButton>("btnOpen")->isEnabled());
}

TEST_F(NetMonitorTest, ClosePortClosesEveryAcceptedClient) {
  OpenOn(false);
  const int port = BoundPort(page->TCPServer().LocalSocket());
  TPeer a(SOCK_STREAM), b(SOCK_STREAM);
  ASSERT_TRUE(a.Connect(port));
  ASSERT_TRUE(b.Connect(port));
  // The wait makes sure both peers were accepted before closing; b's unread data must not keep its
  // connection open.
  ASSERT_TRUE(b.Send("pending"));
  ASSERT_TRUE(QtWaitFor([&] { return page->TCPServer().Clients.Count() == 2; }));

  Find<QPushButton>("btnClose")->click();
  EXPECT_EQ(page->TCPServer().SocketState(), TSocketState::ssClosed);
  EXPECT_EQ(page->TCPServer().Clients.Count(), 0);
  EXPECT_EQ(page->TCPServer().LocalSocket(), -1);
  EXPECT_TRUE(Find<QPushButton>("btnOpen")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>("btnClose")->isEnabled());
  // SeesEnd on both peers shows their sockets were closed, not just dropped from Clients; the late
  // connect fails because the listening socket is gone as well.
  EXPECT_TRUE(QtWaitFor([&] { return a.SeesEnd() && b.SeesEnd(); }));
  TPeer late(SOCK_STREAM);
  EXPECT_FALSE(late.Connect(port)) << "nobody listens any more";
  EXPECT_TRUE(dialogs::Shown().empty());
}

TEST_F(NetMonitorTest, APeerThatLeavesIsDroppedFromTheClients) {
  OpenOn(false);
  const int port = BoundPort(page->TCPServer().LocalSocket());
  int closed = -1;
  // The hook records the socket the server closed; leaving the block closes peer a, the page reads
  // end of stream, drops it from Clients and calls OnClose, while the listener keeps listening.
  page->TCPServer().OnClose = [&](TCustomWSocket&, int s) { closed = s; };
  {
    TPeer a(SOCK_STREAM);
    ASSERT_TRUE(a.Connect(port));
    ASSERT_TRUE(QtWaitFor([&] { return page->TCPServer().Clients.Count() == 1; }));
  }
  ASSERT_TRUE(QtWaitFor([&] { return page->TCPServer().Clients.Count() == 0; }));
  EXPECT_GE(closed, 0);
  EXPECT_EQ(page->TCPServer().SocketState(), TSocketState::ssListening);
}

}  // namespace
}  // namespace zel::tb
