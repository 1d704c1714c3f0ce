/*
 * Converts between UTF-8 and the two one-byte code pages one character at a time. WellFormed
 * validates one sequence and yields its code point, and DecodeUtf8 adds the mode's reaction; every
 * UTF-8 reader here builds on it. Each code page is a 128-entry table from upper-half byte to code
 * point, plus a reverse table sorted by code point for encoding, built once per page on first use.
 * Strict encoding gathers every refused character before throwing, so one message can name them
 * all.
 */
#include "common/TextCodec.h"

#include <algorithm>
#include <array>
#include <utility>

#include "common/Text.h"
#include "common/Translate.h"

namespace zel {

namespace {

// Code points of the bytes 0x80..0xFF; 0 marks an unassigned byte.
constexpr char16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

constexpr char16_t kCp866High[128] = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};

// A code page: its upper half and, for the way back, the same pairs ordered by
// code point.
struct TPageDef {
  const char16_t* High;
  const char* RefusedChars;  // message ids
  const char* Unassigned;
  // Reverse of High as (code point, byte) pairs; the constructor sorts them so PageByte can
  // binary-search.
  std::array<std::pair<char16_t, unsigned char>, 128> ByCodePoint{};

  TPageDef(const char16_t* high, const char* refusedChars, const char* unassigned)
      : High(high), RefusedChars(refusedChars), Unassigned(unassigned) {
    for (int i = 0; i < 128; ++i) ByCodePoint[i] = {high[i], static_cast<unsigned char>(0x80 + i)};
    // Pairs sort by code point first; the zero entries of unassigned bytes land at the front.
    std::sort(ByCodePoint.begin(), ByCodePoint.end());
  }
};

// Function-local statics build each reverse table once, on the first call, with initialisation the
// language makes thread-safe. Any page other than Cp1251 maps to 866.
const TPageDef& Page(ECodePage page) {
  static const TPageDef kCp1251(kCp1251High, "Символы не поддерживаются кодировкой Windows-1251: ",
                                "Байт не определен в кодировке Windows-1251: ");
  static const TPageDef kCp866(kCp866High, "Символы не поддерживаются кодировкой 866: ",
                               nullptr);  // every byte is assigned
  return page == ECodePage::Cp1251 ? kCp1251 : kCp866;
}

// The byte of a code point in the page, -1 when the page has none.
int PageByte(const TPageDef& page, char32_t c) {
  // ASCII is the same in both pages, so the byte is the code point itself.
  if (c < 0x80) return static_cast<int>(c);
  // Neither table holds a code point above U+FFFF, and the char16_t cast below would otherwise
  // wrap.
  if (c > 0xFFFF) return -1;
  const auto key = static_cast<char16_t>(c);
  const auto it = std::lower_bound(page.ByCodePoint.begin(), page.ByCodePoint.end(), key,
                                   [](const auto& entry, char16_t k) { return entry.first < k; });
  // lower_bound lands on the first entry not below the key; only an exact match yields a byte.
  return it != page.ByCodePoint.end() && it->first == key && key != 0 ? it->second : -1;
}

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the well-formed sequence at pos with its code point; 0 when the byte
// at pos does not begin one.
std::size_t WellFormed(std::string_view s, std::size_t pos, char32_t& cp) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[pos + k]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) {
    cp = lead;
    return 1;
  }
  std::size_t length = 0;
  // Narrowing the second byte's range rejects overlong forms, surrogates and values above U+10FFFF
  // before decoding: E0 80 80 fails because 0x80 is below 0xA0.
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong below U+10000
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return 0;  // a continuation byte, C0/C1 (overlong) or F5..FF
  }
  // A sequence cut short by the end of the text is malformed, and this check keeps at() inside the
  // text.
  if (pos + length > s.size()) return 0;
  if (at(1) < low || at(1) > high) return 0;
  // The lead keeps 7 - length payload bits. For C3 A9: 0xC3 & 0x1F = 3, then 3 << 6 | 0x29 = 0xE9,
  // U+00E9.
  cp = lead & (0xFF >> (length + 1));
  for (std::size_t k = 1; k < length; ++k) {
    if (!IsContinuation(at(k))) return 0;
    cp = cp << 6 | (at(k) & 0x3F);
  }
  return length;
}

[[noreturn]] void RefuseUtf8(std::size_t pos) {
  throw ETextEncoding(LibTr("Некорректный текст UTF-8 по смещению ") + std::to_string(pos));
}

}  // namespace

char32_t DecodeUtf8(std::string_view utf8, std::size_t& pos, ECodecMode mode) {
  char32_t cp = 0;
  const std::size_t length = WellFormed(utf8, pos, cp);
  if (length == 0) {
    // Strict reports the byte offset of the bad sequence. Lenient skips only one byte, so decoding
    // resumes at the next byte.
    if (mode == ECodecMode::Strict) RefuseUtf8(pos);
    ++pos;
    return kReplacementChar;
  }
  pos += length;
  return cp;
}

std::u32string Utf8ToUtf32(std::string_view utf8, ECodecMode mode) {
  std::u32string out;
  // Each byte yields at most one code point, so the byte count bounds the result.
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) out += DecodeUtf8(utf8, pos, mode);
  return out;
}

std::string Utf32ToUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  // Surrogates and values above U+10FFFF become U+FFFD here; AppendUtf8 would otherwise write
  // bytes that WellFormed rejects.
  for (char32_t c : text) AppendUtf8(out, (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF ? kReplacementChar : c);
  return out;
}

bool IsValidUtf8(std::string_view text) {
  char32_t cp = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = WellFormed(text, pos, cp);
    if (length == 0) return false;
    pos += length;
  }
  return true;
}

std::string Utf8ToCodePage(std::string_view utf8, ECodePage page, ECodecMode mode) {
  const TPageDef& def = Page(page);
  std::string out;
  out.reserve(utf8.size());
  std::u32string refused;
  for (std::size_t pos = 0; pos < utf8.size();) {
    // In Strict mode, malformed UTF-8 throws here at once, before any refused character is
    // reported.
    const char32_t c = DecodeUtf8(utf8, pos, mode);
    const int byte = PageByte(def, c);
    if (byte >= 0)
      out += static_cast<char>(byte);
    else if (mode == ECodecMode::Lenient)
      out += '?';
    else if (refused.find(c) == std::u32string::npos)
      refused += c;
  }
  if (!refused.empty()) {
    std::string names;
    for (char32_t c : refused) {
      if (!names.empty()) names += ", ";
      names += '"';
      AppendUtf8(names, c);
      names += '"';
    }
    // The page's translated message is followed by each refused character in double quotes,
    // separated by commas.
    throw ETextEncoding(LibTr(def.RefusedChars) + names);
  }
  return out;
}

std::string CodePageToUtf8(std::string_view bytes, ECodePage page, ECodecMode mode) {
  const TPageDef& def = Page(page);
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out += ch;
    } else if (const char16_t c = def.High[b - 0x80]) {
      AppendUtf8(out, c);
    } else if (mode == ECodecMode::Lenient) {
      out += '?';
    } else {
      static constexpr char kDigits[] = "0123456789ABCDEF";
      // The byte is named as two upper-case hex digits, so 0x98 appears as "0x98".
      throw ETextEncoding(LibTr(def.Unassigned) + "0x" + kDigits[b >> 4] + kDigits[b & 0xF]);
    }
  }
  return out;
}

}  // namespace zel
