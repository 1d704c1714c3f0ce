#pragma once
// TChildProcess: one of our programs run by a test. Its standard output (and,
// when asked, its standard error) comes on a pipe that the test reads with
// bounded waits, line by line or as a whole. The destructor ends it (SIGTERM,
// then SIGKILL after 5 s) and reaps it.
#include <sys/types.h>

#include <csignal>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace zel::test {

class TChildProcess {
 public:
  enum class EOutput { Stdout, StdoutAndStderr };
  // Starts program with args; env entries ("NAME=value" sets, "NAME" unsets)
  // change the child's environment only. Throws std::runtime_error when it
  // cannot be started.
  TChildProcess(const std::string& program, const std::vector<std::string>& args,
                EOutput output = EOutput::Stdout, const std::vector<std::string>& env = {});
  ~TChildProcess();
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  // The next line it prints; "" when none comes within timeoutMs or its output ended.
  std::string Line(int timeoutMs = 5000);
  // Reads lines until one satisfies match, within timeoutMs; that line, or none.
  std::optional<std::string> LineWhere(const std::function<bool(const std::string&)>& match, int timeoutMs = 5000);
  bool WaitForLine(const std::string& line, int timeoutMs = 5000);
  // The first line that contains text (matches pattern); "" when none comes in time.
  std::string LineContaining(const std::string& text, int timeoutMs = 5000);
  std::string LineMatching(const std::regex& pattern, int timeoutMs = 5000);
  // Everything it printed so far.
  const std::string& Output() const { return FOutput; }
  pid_t Pid() const { return FPid; }

  // Sends signal, then waits as Wait does.
  int Terminate(int timeoutMs = 5000, int signal = SIGTERM);
  // Waits for it to end by itself: its exit status (128 + the signal when a
  // signal ended it); -1 when it was still running after timeoutMs (it is
  // killed then). The output it left is read.
  int Wait(int timeoutMs = 5000);

 private:
  bool ReadSome(int timeoutMs);  // false on timeout or end of output
  pid_t FPid = -1;
  int FOut = -1;
  int FStatus = -1;
  std::string FOutput;
  std::size_t FLineStart = 0;  // where the next unread line begins in FOutput
};

// Runs a program to its end (at most timeoutMs) and returns status and output
// (standard output and error).
struct TRunResult {
  int Status = -1;
  std::string Output;
};
TRunResult RunProgram(const std::string& program, const std::vector<std::string>& args, int timeoutMs);

}  // namespace zel::test
