/*
 * Makes the call, and while result::IsBusy says the answer is busy and fewer than retry.Attempts
 * calls were made, pauses and calls again. An Attempts value of 1 or less gives a single call.
 */
#include "driver/BusyRetry.h"

#include <thread>

#include "catalogue/RegisterFacts.h"

namespace zel {

int CallWhileBusy(const std::function<int()>& call, const TBusyRetry& retry) {
  int result = call();
  for (int made = 1; made < retry.Attempts && result::IsBusy(result); ++made) {
    if (retry.Sleep)
      retry.Sleep(retry.Pause);
    else
      std::this_thread::sleep_for(retry.Pause);
    result = call();
  }
  return result;
}

}  // namespace zel
