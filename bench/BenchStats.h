#pragma once
// Order statistics and the machine's load, shared by the benches.
#include <sched.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

namespace zel::bench {

// The q-quantile (0..1) of the values, nearest rank; 0 for none.
inline double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(rank, values.size() - 1)];
}

inline double Median(const std::vector<double>& values) { return Quantile(values, 0.5); }

// Figures from a shared machine mean little without its load.
inline std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// How the bench runs: a real-time policy (`chrt -f 50 ...`) keeps other
// programs' load from delaying its wake-ups by whole scheduler ticks.
inline std::string Scheduling() {
  sched_param param{};
  sched_getparam(0, &param);
  switch (sched_getscheduler(0)) {
    case SCHED_FIFO: return "SCHED_FIFO " + std::to_string(param.sched_priority);
    case SCHED_RR: return "SCHED_RR " + std::to_string(param.sched_priority);
    default: return "normal";
  }
}

}  // namespace zel::bench
