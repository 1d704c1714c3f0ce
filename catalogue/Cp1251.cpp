/*
 * Converts text between UTF-8 and Windows-1251 one character at a time. Bytes below 0x80 map to
 * themselves, and 0xC0..0xFF map by arithmetic onto a contiguous Cyrillic block. Bytes 0x80..0xBF
 * go through the kHigh table, which is searched linearly in the other direction.
 */
#include "catalogue/Cp1251.h"

#include <array>
#include <cstdint>

#include "common/Text.h"

namespace zel {

namespace {

// Code points of bytes 0x80..0xBF (0 = unassigned); 0xC0..0xFF are U+0410..U+044F.
constexpr std::array<std::uint16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

std::uint32_t ByteToCodePoint(std::uint8_t b) {
  if (b < 0x80) return b;
  if (b >= 0xC0) return 0x0410 + (b - 0xC0);
  const std::uint16_t cp = kHigh[b - 0x80];
  return cp != 0 ? cp : '?';
}

char CodePointToByte(std::uint32_t cp) {
  if (cp < 0x80) return static_cast<char>(cp);
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<char>(0xC0 + (cp - 0x0410));
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == cp && cp != 0) return static_cast<char>(0x80 + i);
  return '?';
}

}  // namespace

std::string Utf8ToCp1251(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<std::uint8_t>(utf8[i]);
    // The lead byte gives the sequence length: 110xxxxx gives two, 1110xxxx three and 11110xxx
    // four, while a stray continuation byte or any other lead gives 0.
    std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    // A bad lead, or a sequence cut by the end of the string, yields one '?' and skips only one
    // byte, so the following bytes are tried again as leads.
    if (len == 0 || i + len > utf8.size()) {
      out += '?';
      ++i;
      continue;
    }
    std::uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = true;
    for (std::size_t k = 1; k < len; ++k) {
      const auto c = static_cast<std::uint8_t>(utf8[i + k]);
      if ((c & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // For example, D0 91 gives (0x10 << 6) | 0x11 = U+0411, which CodePointToByte maps to 0xC1.
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      out += '?';
      ++i;
      continue;
    }
    out += CodePointToByte(cp);
    i += len;
  }
  return out;
}

std::string Cp1251ToUtf8(const std::string& cp1251) {
  std::string out;
  // Each Cyrillic character takes two UTF-8 bytes per input byte; the few characters that need
  // three simply grow the string.
  out.reserve(cp1251.size() * 2);
  for (char c : cp1251) {
    AppendUtf8(out, ByteToCodePoint(static_cast<std::uint8_t>(c)));
  }
  return out;
}

}  // namespace zel
