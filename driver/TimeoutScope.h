#pragma once
// The driver's answer time-out (Timeout) set for one piece of work, such as a
// registration report the register takes long over, and put back however the
// work ends.
#include <cstdint>

#include "driver/Zelvox.h"

namespace zel {

class TTimeoutScope {
 public:
  TTimeoutScope(TZelvox& d, std::int64_t ms) : FDriver(d), FSaved(d.get_Timeout()) { d.put_Timeout(ms); }
  ~TTimeoutScope() { FDriver.put_Timeout(FSaved); }
  TTimeoutScope(const TTimeoutScope&) = delete;
  TTimeoutScope& operator=(const TTimeoutScope&) = delete;

 private:
  TZelvox& FDriver;
  std::int64_t FSaved;
};

}  // namespace zel
