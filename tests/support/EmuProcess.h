#pragma once
// TEmuProcess: this build's zelvox-emu run by a test, with the options it is
// given (a COM link "--com N", a TCP port "--tcp 0", a state file "--state F",
// fault switches "--busy", "--silence", "--unplug-after", ...). It is ready
// when constructed: the lines it announces before "ready" ("tcp
// 127.0.0.1:PORT", "pty /dev/pts/N", ...) are kept. It ends with the object.
#include <map>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace zel::test {

class TEmuProcess : public TChildProcess {
 public:
  enum class EStart { Ready, NoWait };
  // Starts zelvox-emu with args. With EStart::Ready it waits for "ready"
  // (10 s) and throws std::runtime_error when that does not come; with
  // EStart::NoWait the caller reads what it prints (--help, bad options).
  explicit TEmuProcess(const std::vector<std::string>& args, EStart start = EStart::Ready);

  // Reads lines up to "ready" within timeoutMs; false when it does not come.
  bool WaitReady(int timeoutMs = 10000);
  // The lines before "ready": first word -> the rest ("tcp" -> "127.0.0.1:7001").
  const std::map<std::string, std::string>& Announced() const { return FAnnounced; }
  int TcpPort() const;  // from the "tcp" line; 0 without one

 private:
  std::map<std::string, std::string> FAnnounced;
};

}  // namespace zel::test
