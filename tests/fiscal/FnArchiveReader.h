/*
 * Parses the bytes of an archive file into its header fields and items. The read checks magic,
 * version, body size, CRC, item bounds, item count and first/last numbers, in that order. The
 * first mismatch stops the read with Valid false and Why naming the check, leaving the fields read
 * so far filled. The header is 44 bytes, followed by items that each have a 12-byte header and a
 * TLV body. Le decodes little-endian integers and Crc computes CRC-32 while skipping one byte
 * range.
 */
#pragma once
// A reader of the FN archive .crpt file written from its description in
// docs/fn-archive.md alone, for the tests that check what the program writes.
#include <cstdint>
#include <string>
#include <vector>

#include "common/Bytes.h"

namespace zel::test {

struct TFnArchiveFile {
  struct TItem {
    std::uint32_t Number = 0;
    int Type = 0;
    bool Ticket = false;
    Bytes Tlv;
  };
  bool Valid = false;  // magic, version, sizes and CRC all agree
  std::string Why;     // what did not agree
  std::string FNSerial;
  int Flags = 0;
  std::uint32_t First = 0, Last = 0, Count = 0;
  std::vector<TItem> Items;

  // The caller must have checked that at + size fits in b. For example, bytes 01 02 read with size
  // 2 give 0x0201.
  static std::uint32_t Le(const Bytes& b, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
    return v;
  }
  // Bytes in [skipFrom, skipTo) are left out, so the stored checksum field does not feed its own
  // value.
  static std::uint32_t Crc(const Bytes& b, std::size_t skipFrom, std::size_t skipTo) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < b.size(); ++i) {
      if (i >= skipFrom && i < skipTo) continue;
      crc ^= b[i];
      // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial
      // is XORed in without a branch.
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
  }

  static TFnArchiveFile Read(const Bytes& f) {
    TFnArchiveFile a;
    const auto fail = [&a](const char* why) {
      a.Why = why;
      return a;
    };
    if (f.size() < 44) return fail("shorter than the header");
    if (std::string(f.begin(), f.begin() + 4) != "ZFNA") return fail("magic");
    if (Le(f, 4, 2) != 1) return fail("version");
    a.Flags = static_cast<int>(Le(f, 6, 2));
    a.FNSerial = std::string(f.begin() + 8, f.begin() + 24);
    while (!a.FNSerial.empty() && a.FNSerial.back() == ' ') a.FNSerial.pop_back();
    a.First = Le(f, 24, 4);
    a.Last = Le(f, 28, 4);
    a.Count = Le(f, 32, 4);
    // The body-size field must equal exactly the bytes after the 44-byte header.
    if (Le(f, 36, 4) != f.size() - 44) return fail("body size");
    if (Le(f, 40, 4) != Crc(f, 40, 44)) return fail("CRC");
    for (std::size_t at = 44; at < f.size();) {
      // The item header holds the number (4 bytes), type (2), ticket flag (1), one unread byte at
      // offset 7 and the length (4).
      if (at + 12 > f.size()) return fail("item header cut");
      TItem item;
      item.Number = Le(f, at, 4);
      item.Type = static_cast<int>(Le(f, at + 4, 2));
      item.Ticket = f[at + 6] != 0;
      const std::size_t length = Le(f, at + 8, 4);
      if (at + 12 + length > f.size()) return fail("item cut");
      item.Tlv.assign(f.begin() + static_cast<std::ptrdiff_t>(at + 12),
                      f.begin() + static_cast<std::ptrdiff_t>(at + 12 + length));
      a.Items.push_back(std::move(item));
      at += 12 + length;
    }
    if (a.Items.size() != a.Count) return fail("count");
    // First and Last are compared only when items exist, so an empty archive passes whatever
    // values they hold.
    if (!a.Items.empty() && (a.Items.front().Number != a.First || a.Items.back().Number != a.Last))
      return fail("first or last");
    a.Valid = true;
    return a;
  }
};

}  // namespace zel::test
