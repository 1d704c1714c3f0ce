#pragma once
// The firmware transfer's thread and its cancel flag (ZelvoxFirmware.cpp).
#include <atomic>
#include <thread>

#include "driver/Zelvox.h"

namespace zel {

struct TZelvox::TFirmwareJob {
  std::thread Thread;
  std::atomic<bool> Cancel{false};
};

}  // namespace zel
