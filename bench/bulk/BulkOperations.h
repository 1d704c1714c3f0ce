#pragma once
// The bulk operations the bench measures, one row each: what a user waits
// for when a register's data or a file goes over the line in thousands of
// exchanges. Prepare runs on the unpaced line; Run calls `start` once its
// window or files are ready, and the time runs from there to its return.
#include <functional>
#include <string>
#include <vector>

#include "bench/bulk/BulkWorld.h"

namespace zel::bench {

struct TBulkOutcome {
  long long Items = 0;        // documents, lines, blocks, ... as the operation counts them
  double PrescribedMs = 0;    // waits the operation is specified to make (not the line's)
};

struct TBulkOperation {
  const char* Name;
  const char* Unit;  // what Items counts
  std::function<void(TBulkWorld&, double scale)> Prepare;
  std::function<TBulkOutcome(TBulkWorld&, double scale, const std::function<void()>& start)> Run;
};

// In the order they run: each leaves the register as the next expects.
const std::vector<TBulkOperation>& BulkOperations();

// n scaled down for a quick run, at least 1.
int Scaled(int n, double scale);

}  // namespace zel::bench
