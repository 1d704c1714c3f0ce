/*
 * Works out how many notifications an export needs and reads them one at a time through
 * caller-supplied callbacks into a TFNNotificationArchive, whose Add checks each one's checksum.
 * The read loop's progress is the archive's own count, so notifications already in the archive
 * count toward the target.
 */
#include "testbench/fn/NotificationExport.h"

#include <stdexcept>

#include "common/Translate.h"

namespace zel {

std::int64_t NotificationCountToExport(const TNotificationRange& range, std::int64_t firstHeld, std::int64_t held) {
  if (range.All) return held;
  std::int64_t count = range.Count;
  // Numbers asked for below the first one held cannot be read, so they come off the count: First
  // 3, Count 10, firstHeld 5 gives 10 - 2 = 8.
  if (range.First < firstHeld) count -= firstHeld - range.First;
  return count;
}

int ReadNotifications(TFNNotificationArchive& archive, const TNotificationRange& range, std::int64_t count,
                      const std::function<int(TWholeNotification&)>& readNext, const std::function<bool()>& stopped,
                      const std::function<void()>& added) {
  // A count of 0 or below reads nothing; a skipped notification does not grow the archive, so it
  // does not advance the loop.
  while (static_cast<std::int64_t>(archive.Notifications().Count()) < count) {
    if (stopped()) throw std::runtime_error(Tr("Прервано пользователем"));
    TWholeNotification read;
    if (const int result = readNext(read); result != 0) return result;
    if (read.NoMoreData) break;
    if (!read.Complete) throw std::runtime_error(Tr("Уведомление прочитано не полностью"));
    // A notification below First is still read from the storage, so the next read moves past it.
    if (!range.All && read.Number < range.First) continue;
    archive.Add(read.Number, read.Data);
    added();
  }
  return 0;
}

}  // namespace zel
