// The TLS channel over a socket pair: data both ways, and a peer that has
// gone turning the next writes into Closed instead of a SIGPIPE that would
// end the host program (the driver's host programs keep SIGPIPE's default).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <memory>
#include <string>

#include "common/tls/TlsChannel.h"

namespace zel {
namespace {

const Bytes kKey(32, 0x5A);

TEST(TlsChannelTest, CarriesDataAndAGonePeerIsClosedNotASignal) {
  signal(SIGPIPE, SIG_DFL);
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  auto server = std::make_unique<TTlsChannel>(fds[1], TTlsChannel::ERole::Server, kKey);
  TTlsChannel client(fds[0], TTlsChannel::ERole::Client, kKey);
  auto accepted = std::async(std::launch::async, [&] {
    std::string error;
    return server->Handshake(5000, error);
  });
  std::string error;
  ASSERT_TRUE(client.Handshake(5000, error)) << error;
  ASSERT_TRUE(accepted.get());

  const std::string hello = "hello\n";
  ASSERT_EQ(client.Write(hello.data(), hello.size(), 5000), TTlsChannel::EIo::Done);
  char buf[16];
  std::size_t n = 0;
  ASSERT_EQ(server->Read(buf, sizeof buf, n, 5000), TTlsChannel::EIo::Done);
  EXPECT_EQ(std::string(buf, n), hello);

  server.reset();
  ::close(fds[1]);
  // The first writes may still land in the socket buffer before the pair
  // notices; a bounded number of them must end in Closed.
  const std::string chunk(4096, 'x');
  TTlsChannel::EIo last = TTlsChannel::EIo::Done;
  for (int i = 0; i < 64 && last == TTlsChannel::EIo::Done; ++i) last = client.Write(chunk.data(), chunk.size(), 1000);
  EXPECT_EQ(last, TTlsChannel::EIo::Closed);
  EXPECT_EQ(client.Read(buf, sizeof buf, n, 1000), TTlsChannel::EIo::Closed);
  ::close(fds[0]);
}

}  // namespace
}  // namespace zel
