// Sale notifications as the fiscal storage hands them out, read into the
// notification archive: the input is cut into notifications (a length byte,
// then that many bytes). Each is refused with std::runtime_error or archived,
// and a built archive carries every archived one at its place with a CRC-32
// that the file's own rule reproduces.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "testbench/fn/NotificationExport.h"

using namespace zel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  std::uint32_t number = 1;
  TFNNotificationArchive archive("fuzz", "0000000001002292", "9999078900001234", 4);
  const TNotificationRange range{1, 1000, false};
  try {
    ReadNotifications(
        archive, range, 1000,
        [&](TWholeNotification& w) {
          w = {};
          if (at >= size) {
            w.NoMoreData = true;
            return 0;
          }
          const std::size_t length = data[at++];
          const std::size_t take = length < size - at ? length : size - at;
          w.Number = number++;
          w.Data.assign(data + at, data + at + take);
          w.Complete = true;
          at += take;
          return 0;
        },
        [] { return false; }, [] {});
  } catch (const std::runtime_error&) {
  }
  if (archive.Notifications().Count() == 0) return 0;
  Bytes file = archive.Build();
  if (file.size() < narc::kHeaderSize) __builtin_trap();
  const std::uint32_t stored = file[371] | file[372] << 8 | file[373] << 16 | static_cast<std::uint32_t>(file[374]) << 24;
  for (std::size_t i = narc::kCRC; i < narc::kCRC + 4; ++i) file[i] = 0;
  if (NotificationArchiveCRC(file) != stored) __builtin_trap();
  return 0;
}
