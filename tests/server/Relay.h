#pragma once
// TRelay: a TCP forwarder on 127.0.0.1 that passes every connection on to a
// target port and keeps a copy of all bytes both ways, as a capture on the
// wire would show them.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace zel::test {

class TRelay {
 public:
  explicit TRelay(int targetPort);  // throws when it cannot listen
  ~TRelay();
  TRelay(const TRelay&) = delete;
  TRelay& operator=(const TRelay&) = delete;

  int Port() const { return FPort; }
  std::string Captured();  // everything seen so far, both directions

 private:
  void Run();
  int FTarget;
  int FListen = -1;
  int FPort = 0;
  int FWake = -1;
  std::mutex FCS;
  std::string FCaptured;
  std::thread FThread;
};

}  // namespace zel::test
