/*
 * Assembles one notification from the blocks a driver call returns. Each block's data is appended
 * until the buffer reaches the size the latest block reports. Only the first block's offset is
 * checked; later blocks are appended in the order they arrive.
 */
#include "fiscal/NotificationRead.h"

#include <stdexcept>

#include "common/Translate.h"
#include "fiscal/Notifications.h"

namespace zel {

int ReadWholeNotification(const std::function<int(TNotificationBlockRead&)>& readBlock, TWholeNotification& out) {
  out = TWholeNotification{};
  std::size_t expected = 0;
  while (true) {
    TNotificationBlockRead block;
    const int result = readBlock(block);
    if (result == kNoMoreData) {
      out.NoMoreData = true;
      return 0;
    }
    if (result != 0) return result;
    if (out.Data.empty() && block.Offset != 0) {
      out.StoppedEarly = true;
      return 0;
    }
    if (block.Data.empty()) throw std::runtime_error(Tr("Пустой блок уведомления"));
    expected = block.Size;
    out.Number = block.Number;
    out.Data.insert(out.Data.end(), block.Data.begin(), block.Data.end());
    if (out.Data.size() >= expected) break;
  }
  out.Complete = true;
  // The CRC is filled in only on this complete path.
  out.CRC = NotificationCRC(out.Data);
  return 0;
}

}  // namespace zel
