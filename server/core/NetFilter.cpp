/*
 * Parses a client allow-list into binary network entries and tells whether a peer lies inside any
 * of them. Parse splits on commas, blanks, tabs and semicolons, reads each token with inet_pton
 * (IPv4 first, then IPv6) and keeps its prefix length. Allows compares the peer's leading address
 * bytes, in network order, with each entry of the same family. ClientGroup names the bucket a
 * connection counts against for per-address limits.
 */
#include "server/core/NetFilter.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>
#include <stdexcept>

#include "common/Text.h"

namespace zel {

namespace {

bool PrefixEqual(const std::uint8_t* a, const std::uint8_t* b, int bits) {
  // Example: with bits 20, two whole bytes are compared, then the third under mask 0xF0. With bits
  // 0 nothing is compared, so a /0 entry matches every address of its family.
  const int whole = bits / 8;
  if (std::memcmp(a, b, whole) != 0) return false;
  const int rest = bits % 8;
  if (rest == 0) return true;
  const std::uint8_t mask = static_cast<std::uint8_t>(0xFF << (8 - rest));
  return (a[whole] & mask) == (b[whole] & mask);
}

}  // namespace

TNetFilter TNetFilter::Parse(const std::string& list) {
  TNetFilter filter;
  std::string token;
  auto flush = [&] {
    if (token.empty()) return;
    TEntry e;
    std::string address = token;
    int maxBits = 32;
    std::string prefixText;
    if (auto slash = token.find('/'); slash != std::string::npos) {
      address = token.substr(0, slash);
      prefixText = token.substr(slash + 1);
    }
    if (inet_pton(AF_INET, address.c_str(), e.Net.data()) == 1) {
      e.V6 = false;
    } else if (inet_pton(AF_INET6, address.c_str(), e.Net.data()) == 1) {
      e.V6 = true;
      maxBits = 128;
    } else {
      throw std::invalid_argument("bad network address: " + token);
    }
    e.Prefix = maxBits;
    // A trailing slash with no number still goes through the prefix check instead of meaning one
    // host. The three-digit limit keeps stoi in range.
    if (!prefixText.empty() || token.back() == '/') {
      if (!IsDigits(prefixText) || prefixText.size() > 3)
        throw std::invalid_argument("bad network prefix: " + token);
      e.Prefix = std::stoi(prefixText);
      if (e.Prefix > maxBits) throw std::invalid_argument("bad network prefix: " + token);
    }
    filter.FEntries.push_back(e);
    token.clear();
  };
  // Doubled separators make empty tokens, which flush ignores.
  for (char c : list) {
    if (c == ',' || c == ' ' || c == '\t' || c == ';')
      flush();
    else
      token.push_back(c);
  }
  flush();
  return filter;
}

bool TNetFilter::Matches(bool v6, const std::uint8_t* addr) const {
  for (const TEntry& e : FEntries)
    if (e.V6 == v6 && PrefixEqual(e.Net.data(), addr, e.Prefix)) return true;
  return false;
}

bool TNetFilter::Allows(const sockaddr* peer) const {
  // An empty list lets in every peer, whatever its address family.
  if (FEntries.empty()) return true;
  if (peer->sa_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(peer);
    return Matches(false, reinterpret_cast<const std::uint8_t*>(&in->sin_addr));
  }
  if (peer->sa_family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(peer);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&in6->sin6_addr);
    // The IPv4 address of an IPv4-mapped peer is its last four bytes, matched against IPv4 entries
    // only.
    if (IN6_IS_ADDR_V4MAPPED(&in6->sin6_addr)) return Matches(false, bytes + 12);
    return Matches(true, bytes);
  }
  // Address families other than IPv4 and IPv6 never match a non-empty list.
  return false;
}

bool TNetFilter::Allows(const std::string& address) const {
  sockaddr_in6 in6{};
  sockaddr_in in{};
  if (inet_pton(AF_INET, address.c_str(), &in.sin_addr) == 1) {
    in.sin_family = AF_INET;
    return Allows(reinterpret_cast<const sockaddr*>(&in));
  }
  if (inet_pton(AF_INET6, address.c_str(), &in6.sin6_addr) == 1) {
    in6.sin6_family = AF_INET6;
    return Allows(reinterpret_cast<const sockaddr*>(&in6));
  }
  // Text that is neither numeric form is refused.
  return false;
}

std::string ClientGroup(const sockaddr* peer) {
  char text[INET6_ADDRSTRLEN] = {};
  if (peer->sa_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(peer)->sin_addr, text, sizeof text);
    return text;
  }
  // Peers of other families get an empty group.
  if (peer->sa_family != AF_INET6) return {};
  in6_addr a = reinterpret_cast<const sockaddr_in6*>(peer)->sin6_addr;
  if (IN6_IS_ADDR_V4MAPPED(&a)) {
    inet_ntop(AF_INET, a.s6_addr + 12, text, sizeof text);
    return text;
  }
  // Clears the interface half. For example, 2001:db8:1:2:aaaa::1 becomes "2001:db8:1:2::/64".
  std::memset(a.s6_addr + 8, 0, 8);
  inet_ntop(AF_INET6, &a, text, sizeof text);
  return std::string(text) + "/64";
}

}  // namespace zel
