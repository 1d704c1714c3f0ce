/*
 * Computes and checks notification checksums and wraps notifications in their tag-201 TLV.
 * TNotifications owns each notification through a unique_ptr, so a reference returned by Add stays
 * valid while the list grows.
 */
#include "fiscal/Notifications.h"

#include <stdexcept>
#include <string>

#include "common/Crc.h"
#include "common/Translate.h"
#include "fiscal/NotificationRead.h"

namespace zel {

std::uint16_t NotificationCRC(const Bytes& data) {
  // Covers bytes 0–1 and then byte 4 onward, skipping the stored checksum, with the second pass
  // seeded by the first. For 10 bytes that is bytes 0, 1 and 4..9.
  const std::size_t head = data.size() < 2 ? data.size() : 2;
  std::uint16_t crc = Crc16CcittFalse(data.data(), head);
  if (data.size() > 4) crc = Crc16CcittFalse(data.data() + 4, data.size() - 4, crc);
  return crc;
}

std::uint16_t StoredNotificationCRC(const Bytes& data) {
  if (data.size() < 4)
    throw std::runtime_error("notification of " + std::to_string(data.size()) + " bytes carries no checksum");
  // Byte 2 is the low byte and byte 3 the high byte.
  return static_cast<std::uint16_t>(data[2] | (data[3] << 8));
}

void CheckNotificationCRC(std::uint32_t number, const Bytes& data) {
  if (StoredNotificationCRC(data) != NotificationCRC(data))
    throw std::runtime_error("Notification " + std::to_string(number) + ": Invalid CRC");
}

// Example: value 201 with count 2 gives C9 00; bytes above count are dropped.
Bytes Int2ValueTLV(std::uint64_t value, int count) {
  if (count < 1 || count > 8) throw std::runtime_error("to large data");
  Bytes out(static_cast<std::size_t>(count));
  for (auto& b : out) {
    b = static_cast<std::uint8_t>(value & 0xFF);
    value >>= 8;
  }
  return out;
}

TNotification::TNotification(TNotifications* owner, std::uint32_t number, Bytes data)
    : FOwner(owner), FNumber(number), FData(std::move(data)) {}

Bytes TNotification::Data() const {
  if (FData.size() > 0xFFFF) throw std::runtime_error("to large data");
  // The result is four header bytes plus the payload, so 100 bytes of data become 104.
  Bytes out = Int2ValueTLV(kNotificationTag, 2);
  const Bytes length = Int2ValueTLV(FData.size(), 2);
  out.insert(out.end(), length.begin(), length.end());
  out.insert(out.end(), FData.begin(), FData.end());
  return out;
}

TNotification& TNotifications::Add(std::uint32_t number, Bytes data) {
  FItems.push_back(std::make_unique<TNotification>(this, number, std::move(data)));
  return *FItems.back();
}

TNotification& TNotifications::AddRead(const TWholeNotification& read) {
  // Completeness is checked before the CRC, so a partial read is refused with its own message.
  if (!read.Complete) throw std::runtime_error(Tr("Уведомление прочитано не полностью"));
  CheckNotificationCRC(read.Number, read.Data);
  return Add(read.Number, read.Data);
}

}  // namespace zel
