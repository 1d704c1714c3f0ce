/*
 * Runs a test's child program with posix_spawn and collects its standard output, and optionally
 * its standard error, through one pipe into FOutput. ReadSome is the only reader: it polls the
 * pipe and appends to FOutput. LineWhere walks FOutput from FLineStart, so each line is handed out
 * once across Line, WaitForLine, LineContaining and LineMatching. Wait drains the pipe while
 * polling waitpid, and Terminate sends a signal first. Both record the result in FStatus and set
 * FPid to -1, so later calls return that status without touching the process.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include "tests/support/Wait.h"

extern char** environ;

namespace zel::test {

namespace {

using Clock = std::chrono::steady_clock;

// A deadline already passed clamps to 0, which callers treat as time up; the cast truncates, so
// 1.9 ms left gives 1.
int MillisLeft(Clock::time_point deadline) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return ms < 0 ? 0 : static_cast<int>(ms);
}

// The parent's environment with the changes applied ("NAME=value" sets, "NAME" unsets).
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  for (const auto& change : changes) {
    const std::string name = change.substr(0, change.find('='));
    // Matching on the "NAME=" prefix keeps "PATH" from removing "PATHEXT". A change without '='
    // only removes; one with '=' removes and then appends, so the set value replaces the inherited
    // one.
    std::erase_if(env, [&](const std::string& e) { return e.compare(0, name.size() + 1, name + "=") == 0; });
    if (change.find('=') != std::string::npos) env.push_back(change);
  }
  return env;
}

}  // namespace

TChildProcess::TChildProcess(const std::string& program, const std::vector<std::string>& args, EOutput output,
                             const std::vector<std::string>& env) {
  int out[2];
  // O_CLOEXEC keeps both ends out of the child, except where dup2 installs the write end as its
  // stdout or stderr; the dup2 copy does not carry the flag.
  if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  // Everything the child gets is built before it exists: posix_spawn keeps a
  // process with threads from allocating between fork and exec.
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers point into words and envWords, which must stay alive and unchanged until
  // posix_spawn returns.
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::vector<std::string> envWords = ChildEnvironment(env);
  std::vector<char*> envp;
  for (auto& e : envWords) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  if (output == EOutput::StdoutAndStderr) posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  // posix_spawn returns its error code rather than setting errno, hence strerror(error) below.
  const int error = ::posix_spawn(&FPid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (error != 0) {
    ::close(out[0]);
    FPid = -1;
    throw std::runtime_error("cannot start " + program + ": " + std::strerror(error));
  }
  FOut = out[0];
}

TChildProcess::~TChildProcess() {
  // Terminate sends SIGTERM with the default 5 s wait and falls back to SIGKILL inside Wait.
  if (FPid > 0) Terminate();
  if (FOut >= 0) ::close(FOut);
}

bool TChildProcess::ReadSome(int timeoutMs) {
  if (FOut < 0) return false;
  pollfd p{FOut, POLLIN, 0};
  // A timeout or poll error reports false but keeps the pipe. Only end of file or a read error
  // below closes FOut, after which every call returns false.
  if (::poll(&p, 1, timeoutMs) != 1) return false;
  char buf[4096];
  const ssize_t n = ::read(FOut, buf, sizeof buf);
  if (n <= 0) {
    ::close(FOut);
    FOut = -1;
    return false;
  }
  FOutput.append(buf, static_cast<std::size_t>(n));
  return true;
}

std::optional<std::string> TChildProcess::LineWhere(const std::function<bool(const std::string&)>& match,
                                                    int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // FLineStart survives between calls, so a line already examined, matching or not, is never
    // looked at again. A trailing piece without '\n' waits in FOutput: with "a\nb" and FLineStart
    // 0, the loop yields "a" and leaves FLineStart at 2.
    for (std::size_t nl; (nl = FOutput.find('\n', FLineStart)) != std::string::npos;) {
      std::string line = FOutput.substr(FLineStart, nl - FLineStart);
      FLineStart = nl + 1;
      if (match(line)) return line;
    }
    const int left = MillisLeft(deadline);
    // One read per round with the time still left, then a rescan. The deadline or end of output
    // gives nullopt, even when an unterminated last line is buffered.
    if (left == 0 || !ReadSome(left)) return std::nullopt;
  }
}

std::string TChildProcess::Line(int timeoutMs) {
  // An empty printed line and a timeout both come back as "".
  return LineWhere([](const std::string&) { return true; }, timeoutMs).value_or("");
}

bool TChildProcess::WaitForLine(const std::string& wanted, int timeoutMs) {
  return LineWhere([&](const std::string& line) { return line == wanted; }, timeoutMs).has_value();
}

std::string TChildProcess::LineContaining(const std::string& text, int timeoutMs) {
  return LineWhere([&](const std::string& line) { return line.find(text) != std::string::npos; }, timeoutMs)
      .value_or("");
}

std::string TChildProcess::LineMatching(const std::regex& pattern, int timeoutMs) {
  return LineWhere([&](const std::string& line) { return std::regex_search(line, pattern); }, timeoutMs)
      .value_or("");
}

int TChildProcess::Terminate(int timeoutMs, int signal) {
  if (FPid > 0) ::kill(FPid, signal);
  return Wait(timeoutMs);
}

int TChildProcess::Wait(int timeoutMs) {
  // Once the child is reaped or killed FPid is -1, so repeated calls just return the recorded
  // status.
  if (FPid <= 0) return FStatus;
  int status = 0;
  const bool ended = WaitFor(
      [&] {
        // Draining the pipe while waiting keeps a child that writes a lot from blocking on a full
        // pipe and never exiting.
        while (ReadSome(0)) {
        }
        return ::waitpid(FPid, &status, WNOHANG) == FPid;
      },
      timeoutMs);
  // A child still running at the deadline is killed and reaped without reading its status, and -1
  // is recorded.
  if (!ended) {
    ::kill(FPid, SIGKILL);
    ::waitpid(FPid, nullptr, 0);
    FPid = -1;
    return FStatus = -1;
  }
  while (ReadSome(50)) {  // what it wrote last, unless a grandchild keeps the pipe open
  }
  FPid = -1;
  // For example, exit(3) gives 3, and death by SIGTERM (15) gives 143.
  return FStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TRunResult RunProgram(const std::string& program, const std::vector<std::string>& args, int timeoutMs) {
  // Standard error is merged into the output. A timeout yields Status -1 together with whatever
  // output had been read.
  TChildProcess child(program, args, TChildProcess::EOutput::StdoutAndStderr);
  TRunResult r;
  r.Status = child.Wait(timeoutMs);
  r.Output = child.Output();
  return r;
}

}  // namespace zel::test
