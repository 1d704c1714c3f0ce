#pragma once
// Which notifications the export takes, and reading them into the archive.
#include <cstdint>
#include <functional>

#include "testbench/fn/NotificationArchive.h"
#include "fiscal/NotificationRead.h"

namespace zel {

struct TNotificationRange {
  std::int64_t First = 1;
  std::int64_t Count = 1;
  bool All = true;
};

// The count to export once the storage has said which notification it holds
// first and how many: with All every one; otherwise Count, less the numbers
// asked for below the first one held. 0 or below: nothing to export.
std::int64_t NotificationCountToExport(const TNotificationRange& range, std::int64_t firstHeld, std::int64_t held);

// Reads whole notifications in the storage's order (readNext gives 0 or a
// driver result) into the archive: numbers below First are read and skipped
// unless All; reading ends once the archive holds `count` or more, or when the
// storage has no more. `stopped` is asked before each read and ends the
// export with "Прервано пользователем"; `added` follows each archived one.
// Returns 0 or the first failing driver result.
int ReadNotifications(TFNNotificationArchive& archive, const TNotificationRange& range, std::int64_t count,
                      const std::function<int(TWholeNotification&)>& readNext, const std::function<bool()>& stopped,
                      const std::function<void()>& added);

}  // namespace zel
