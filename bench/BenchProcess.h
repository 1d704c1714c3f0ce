#pragma once
// A child program for the benches: started with its output on a pipe, read
// line by line with a deadline, ended with SIGTERM (SIGKILL after a bound).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace zel::bench {

// A line of a process's /proc status ("VmRSS", "Threads") without its key:
// "12820 kB"; "?" when the process or the line is not there.
inline std::string ProcStatus(pid_t pid, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + ":", 0) == 0) {
      line.erase(0, key.size() + 1);
      line.erase(0, line.find_first_not_of(" \t"));
      return line;
    }
  return "?";
}

class TBenchProcess {
 public:
  // Runs argv[0] with its standard output and error on one pipe.
  explicit TBenchProcess(const std::vector<std::string>& argv) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const int error = posix_spawnp(&FPid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    FOut = fds[0];
    if (error != 0) {
      close(FOut);
      throw std::runtime_error("cannot start " + argv[0]);
    }
  }
  ~TBenchProcess() {
    kill(FPid, SIGTERM);
    for (int i = 0; i < 300; ++i) {  // 3 s, then it is killed
      if (waitpid(FPid, nullptr, WNOHANG) == FPid) {
        close(FOut);
        return;
      }
      usleep(10000);
    }
    kill(FPid, SIGKILL);
    waitpid(FPid, nullptr, 0);
    close(FOut);
  }
  TBenchProcess(const TBenchProcess&) = delete;
  TBenchProcess& operator=(const TBenchProcess&) = delete;

  pid_t Pid() const { return FPid; }
  // The next line that starts with prefix (earlier lines are skipped), without
  // the prefix; throws when none comes within timeoutMs.
  std::string WaitLine(const std::string& prefix, int timeoutMs = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      for (auto nl = FBuffer.find('\n'); nl != std::string::npos; nl = FBuffer.find('\n')) {
        std::string line = FBuffer.substr(0, nl);
        FBuffer.erase(0, nl + 1);
        // A service's lines may start with a journal priority, "<5>".
        if (line.size() > 3 && line[0] == '<' && line[2] == '>' && line[1] >= '0' && line[1] <= '7') line.erase(0, 3);
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd p{FOut, POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
        throw std::runtime_error("no \"" + prefix + "\" line in time");
      char chunk[1024];
      const ssize_t n = read(FOut, chunk, sizeof chunk);
      if (n <= 0) throw std::runtime_error("the program ended before \"" + prefix + "\"");
      FBuffer.append(chunk, static_cast<std::size_t>(n));
    }
  }

 private:
  pid_t FPid = -1;
  int FOut = -1;
  std::string FBuffer;
};

}  // namespace zel::bench
