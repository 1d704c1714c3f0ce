// The storage's sale notifications in the state file: mknext number (the next
// notification's), mknote number time hex (one not yet confirmed).
#include "common/Hex.h"
#include "emulator/model/StateRecords.h"
#include "fiscal/Notifications.h"

namespace zel::emu {

// Built once, on the first call, as a function-local static: a writer lambda, no second handler,
// and one reader per record keyword.
const TStatePart& NotificationRecords() {
  static const TStatePart part{
      [](const TDeviceState& s, TStateWriter& w) {
        // The next-number line is written before the pending notifications, one mknote line each
        // in queue order.
        w.Line("mknext", s.fn.marking.nextNotification);
        for (const auto& n : s.fn.marking.notifications)
          w.Line("mknote", n.number, n.time, BytesToPackedHex(n.data, THexCase::Upper));
      },
      nullptr,
      {
          {"mknext",
           [](TDeviceState& s, const TStateRecord& r) {
             r.Need(1);
             s.fn.marking.nextNotification = static_cast<std::uint32_t>(r.Num(1));
           }},
          {"mknote",
           [](TDeviceState& s, const TStateRecord& r) {
             r.Need(3);
             const std::optional<Bytes> data = PackedHexToBytes(r.Token(3));
             // Data shorter than 4 bytes is refused before the checksum is read, since the stored
             // checksum lies in bytes 3 and 4. Bad hex or a checksum mismatch aborts loading with
             // an exception.
             if (!data || data->size() < 4 || StoredNotificationCRC(*data) != NotificationCRC(*data))
               throw std::runtime_error("notification data damaged");
             // Notifications are appended in file order, which rebuilds the queue as it was
             // written.
             s.fn.marking.notifications.push_back({static_cast<std::uint32_t>(r.Num(1)), r.Num(2), *data});
           }},
      },
  };
  return part;
}

}  // namespace zel::emu
