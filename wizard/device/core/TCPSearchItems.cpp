/*
 * Parses one register announcement into serial, address and port, then rejects it unless all three
 * are valid. Parsing consumes the text field by field, erasing each handled prefix so the next key
 * is searched after it. TTCPSearchItems owns each entry through unique_ptr, so the pointers Add
 * and FindBySerial return survive the vector's growth.
 */
#include "wizard/device/core/TCPSearchItems.h"

#include <arpa/inet.h>

#include "common/Text.h"

namespace zel::wiz {

namespace {
// Text from `skip` characters after the first `key` up to the next ';' (or the end when untilSemicolon is false).
std::optional<std::string> ValueAfter(const std::string& text, const std::string& key, std::size_t skip,
                                      bool untilSemicolon) {
  const std::size_t at = text.find(key);
  // skip covers the key and its separator, e.g. 3 for "SN=".
  if (at == std::string::npos || at + skip > text.size()) return std::nullopt;
  const std::size_t start = at + skip;
  if (!untilSemicolon) return text.substr(start);
  const std::size_t end = text.find(';', start);
  // A field with no ';' after it rejects the whole datagram.
  if (end == std::string::npos) return std::nullopt;
  return text.substr(start, end - start);
}

bool IsPrintable(const std::string& s) {
  for (unsigned char c : s)
    if (c <= ' ' || c >= 0x7F) return false;
  return true;
}

bool IsIPv4(const std::string& s) {
  in_addr addr{};
  // inet_pton with AF_INET accepts only four dotted decimal parts, so "192.168.1" fails.
  return s.size() <= 15 && inet_pton(AF_INET, s.c_str(), &addr) == 1;
}

std::optional<int> PortOf(const std::string& s) {
  // At most 5 digits keeps stoi from overflowing; "0" and "70000" fail the range test below.
  if (!IsDigits(s) || s.size() > 5) return std::nullopt;
  const int port = std::stoi(s);
  if (port < 1 || port > 65535) return std::nullopt;
  return port;
}
}  // namespace

std::optional<TTCPSearchItem> ParseAnnouncement(const std::uint8_t* data, std::size_t size) {
  if (!data || size == 0 || size > kMaxAnnouncementSize) return std::nullopt;
  // Copied into a string of exactly size bytes, so the datagram need not end with a NUL.
  std::string text(reinterpret_cast<const char*>(data), size);
  if (text.find("SN") == std::string::npos || text.find("IP") == std::string::npos ||
      text.find("port") == std::string::npos)
    return std::nullopt;

  TTCPSearchItem item;
  const auto serial = ValueAfter(text, "SN", 3, true);
  if (!serial) return std::nullopt;
  item.Serial = *serial;
  text.erase(0, text.find(';') + 1);

  const auto ip = ValueAfter(text, "IP", 3, true);
  if (!ip) return std::nullopt;
  item.IP = *ip;
  // The address field, its ';' and the one separator character after it.
  text.erase(0, std::min(text.size(), text.find(';') + 2));

  const auto port = ValueAfter(text, "port", 5, false);
  if (!port) return std::nullopt;
  // Trim lets spaces or a line end follow the number.
  const auto number = PortOf(Trim(*port));

  // Validation waits until every field is extracted.
  if (item.Serial.empty() || item.Serial.size() > kMaxAnnouncedSerial || !IsPrintable(item.Serial) ||
      !IsIPv4(item.IP) || !number)
    return std::nullopt;
  item.Port = *number;
  return item;
}

const TTCPSearchItem* TTCPSearchItems::Add(const TTCPSearchItem& item) {
  // A repeated serial returns nullptr, so the first announcement heard wins.
  if (FindBySerial(item.Serial) || FItems.size() >= kMaxTCPSearchItems) return nullptr;
  FItems.push_back(std::make_unique<TTCPSearchItem>(item));
  return FItems.back().get();
}

const TTCPSearchItem* TTCPSearchItems::FindBySerial(const std::string& serial) const {
  for (const auto& i : FItems)
    if (i->Serial == serial) return i.get();
  return nullptr;
}

}  // namespace zel::wiz
