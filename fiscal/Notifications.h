#pragma once
// Sale notifications as the fiscal storage hands them out: the number, the
// bytes with their checksum in bytes 3 and 4, and the TLV (tag 201) they are
// archived in.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/Bytes.h"

namespace zel {

constexpr std::uint16_t kNotificationTag = 201;

// CRC-16/CCITT-FALSE over the notification without its 3rd and 4th byte.
std::uint16_t NotificationCRC(const Bytes& data);

// The checksum a notification carries in bytes 3 and 4 (little-endian);
// throws for data shorter than 4 bytes.
std::uint16_t StoredNotificationCRC(const Bytes& data);

// Throws "Notification N: Invalid CRC" unless the stored checksum matches,
// and a message of its own for data too short to carry one.
void CheckNotificationCRC(std::uint32_t number, const Bytes& data);

// The low `count` bytes of `value`, little-endian; a count outside 1..8
// throws "to large data".
Bytes Int2ValueTLV(std::uint64_t value, int count);

class TNotifications;

class TNotification {
 public:
  TNotification(TNotifications* owner, std::uint32_t number, Bytes data);

  std::uint32_t Number() const { return FNumber; }
  const Bytes& RawData() const { return FData; }
  TNotifications* Owner() const { return FOwner; }
  std::uint16_t CRC() const { return NotificationCRC(FData); }
  // Tag 201 and the length (two bytes each, little-endian), then the bytes;
  // throws "to large data" for more than 65535 bytes.
  Bytes Data() const;

 private:
  TNotifications* FOwner;
  std::uint32_t FNumber;
  Bytes FData;
};

struct TWholeNotification;

class TNotifications {
 public:
  TNotification& Add(std::uint32_t number, Bytes data);
  // A notification as ReadWholeNotification gave it: refused with a message
  // unless it was read from its start to its size and carries its checksum.
  TNotification& AddRead(const TWholeNotification& read);
  void Clear() { FItems.clear(); }
  std::size_t Count() const { return FItems.size(); }
  const TNotification& GetItem(std::size_t index) const { return *FItems.at(index); }

 private:
  std::vector<std::unique_ptr<TNotification>> FItems;
};

}  // namespace zel
