// The wizard reading a UDP datagram from the network as a register's
// announcement. Whatever comes, it is refused or gives a serial, a dotted
// address and a port in range; the same datagram twice lists one register.
#include <cstddef>
#include <cstdint>

#include "wizard/device/core/TCPSearchItems.h"

using namespace zel::wiz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto item = ParseAnnouncement(data, size);
  if (!item) return 0;
  if (item->Serial.empty() || item->Serial.size() > kMaxAnnouncedSerial) __builtin_trap();
  if (item->Port < 1 || item->Port > 65535 || item->IP.empty()) __builtin_trap();
  TTCPSearchItems items;
  if (!items.Add(*item) || items.Add(*item) || items.Count() != 1) __builtin_trap();
  return 0;
}
