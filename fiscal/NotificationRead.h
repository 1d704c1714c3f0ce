#pragma once
// Reading one whole sale notification block by block, as the marking page and
// the notification export do.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "common/Bytes.h"

namespace zel {

struct TNotificationBlockRead {
  std::uint32_t Number = 0;
  std::size_t Offset = 0;
  std::size_t Size = 0;  // of the whole notification
  Bytes Data;
};

struct TWholeNotification {
  std::uint32_t Number = 0;
  std::uint16_t CRC = 0;   // computed only over a complete notification
  Bytes Data;
  bool StoppedEarly = false;  // the first block did not start at offset 0
  bool NoMoreData = false;    // the storage answered 8
  bool Complete = false;      // read from its start to its size
};

constexpr int kNoMoreData = 8;

// Calls `readBlock` (a driver call that fills the block and returns its result)
// until the buffer reaches the notification's size. Returns 0, or the first
// result other than 0 and 8. A block answered with 0 but carrying no data
// throws, so that the read cannot loop.
int ReadWholeNotification(const std::function<int(TNotificationBlockRead&)>& readBlock, TWholeNotification& out);

}  // namespace zel
