#pragma once
// A JSON-RPC client of the device server over loopback TCP, as bare as a
// client can be: one request line out, one reply line in.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace zel::bench {

class TBenchClient {
 public:
  explicit TBenchClient(int port) {
    FFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (FFd < 0) throw std::runtime_error("socket");
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int one = 1;
    setsockopt(FFd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    timeval tv{60, 0};
    setsockopt(FFd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    if (connect(FFd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      close(FFd);
      throw std::runtime_error("connect");
    }
    // Says who it is, as the server wants of a client within its connect limit.
    try {
      Call("Connect", "[" + std::to_string(getpid()) + ",\"zel-bench\",\"bench\"]");
    } catch (...) {
      close(FFd);
      throw;
    }
  }
  ~TBenchClient() { close(FFd); }
  TBenchClient(const TBenchClient&) = delete;
  TBenchClient& operator=(const TBenchClient&) = delete;

  std::string Call(const std::string& method, const std::string& params) {
    const std::string line = "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"" + method + "\",\"params\":" + params + "}\n";
    if (send(FFd, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size()))
      throw std::runtime_error("send");
    for (;;) {
      if (auto nl = FBuffer.find('\n'); nl != std::string::npos) {
        std::string reply = FBuffer.substr(0, nl);
        FBuffer.erase(0, nl + 1);
        return reply;
      }
      char chunk[4096];
      const ssize_t n = recv(FFd, chunk, sizeof chunk, 0);
      if (n <= 0) throw std::runtime_error("receive");
      FBuffer.append(chunk, static_cast<std::size_t>(n));
    }
  }
  // One command through the server; throws unless the device answered.
  void SendOk(const std::string& commandHex) {
    const std::string reply = Call("SendData", "[5000,\"" + commandHex + "\"]");
    if (reply.find("\"ResultCode\":0") == std::string::npos) throw std::runtime_error("exchange failed: " + reply);
  }

 private:
  int FFd = -1;
  std::string FBuffer;
};

}  // namespace zel::bench
