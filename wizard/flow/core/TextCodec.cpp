/*
 * Turns a text file's bytes into UTF-8 by byte-order mark, reporting any malformed input as one
 * ETextEncoding message. Also upper-cases Latin and Cyrillic letters.
 */
#include "wizard/flow/core/TextCodec.h"

#include "common/Translate.h"

namespace zel::wiz {

namespace {
[[noreturn]] void BadText() { throw ETextEncoding(Tr("Некорректная кодировка текста файла")); }

std::string DecodeUtf16(const std::string& bytes, std::size_t start, bool bigEndian) {
  // Each UTF-16 unit takes two bytes, so an odd count after the mark cannot be decoded.
  if ((bytes.size() - start) % 2) BadText();
  std::u32string out;
  auto unit = [&](std::size_t i) {
    const unsigned a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char32_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  };
  for (std::size_t i = start; i < bytes.size(); i += 2) {
    const char32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 3 >= bytes.size()) BadText();
      const char32_t low = unit(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) BadText();
      // A high and a low surrogate combine, e.g. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
      // 0x1F600.
      out.push_back(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
      i += 2;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      BadText();
    } else {
      out.push_back(u);
    }
  }
  return Utf32ToUtf8(out);
}
}  // namespace

std::string DecodeTextFile(const std::string& bytes) {
  auto starts = [&](const char* bom, std::size_t n) { return bytes.size() >= n && bytes.compare(0, n, bom, n) == 0; };
  if (starts("\xEF\xBB\xBF", 3)) {
    // The rest is validated before the mark is dropped from the result.
    if (!IsValidUtf8(std::string_view(bytes).substr(3))) BadText();
    return bytes.substr(3);
  }
  if (starts("\xFF\xFE", 2)) return DecodeUtf16(bytes, 2, false);
  if (starts("\xFE\xFF", 2)) return DecodeUtf16(bytes, 2, true);
  try {
    return Cp1251ToUtf8(bytes, ECodecMode::Strict);
  } catch (const ETextEncoding&) {
    BadText();
  }
}

std::u32string UpperCase(std::u32string text) {
  for (char32_t& c : text) {
    if (c >= U'a' && c <= U'z') c -= 0x20;
    else if (c >= 0x0430 && c <= 0x044F) c -= 0x20;
    else if (c >= 0x0450 && c <= 0x045F) c -= 0x50;
  }
  return text;
}

}  // namespace zel::wiz
