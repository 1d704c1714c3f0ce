/*
 * Starts ZEL_EMU_PROGRAM as a TChildProcess and keeps the lines it prints before "ready" in
 * FAnnounced, from which TcpPort reads the port.
 */
#include "tests/support/EmuProcess.h"

#include <cstdlib>
#include <stdexcept>

namespace zel::test {

TEmuProcess::TEmuProcess(const std::vector<std::string>& args, EStart start) : TChildProcess(ZEL_EMU_PROGRAM, args) {
  if (start == EStart::Ready && !WaitReady()) throw std::runtime_error("zelvox-emu did not get ready: " + Output());
}

bool TEmuProcess::WaitReady(int timeoutMs) {
  return LineWhere(
             [this](const std::string& line) {
               if (line == "ready") return true;
               const auto blank = line.find(' ');
               FAnnounced[line.substr(0, blank)] = blank == std::string::npos ? "" : line.substr(blank + 1);
               return false;
             },
             timeoutMs)
      .has_value();
}

int TEmuProcess::TcpPort() const {
  const auto it = FAnnounced.find("tcp");
  if (it == FAnnounced.end()) return 0;
  const auto colon = it->second.rfind(':');
  // Takes the text after the last colon; atoi gives 0 when that text is not a number.
  return colon == std::string::npos ? 0 : std::atoi(it->second.c_str() + colon + 1);
}

}  // namespace zel::test
