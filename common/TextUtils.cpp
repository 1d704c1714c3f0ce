#include "common/TextUtils.h"

#include "common/BinUtils.h"
#include "common/Text.h"
#include "common/Translate.h"

namespace zel {

namespace {
// Code page 866, bytes 0x80..0xFF.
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
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,};

std::string OrDefault(std::string_view text, const char* whenEmpty) {
  return text.empty() ? Tr(whenEmpty) : std::string(text);
}
}  // namespace

std::string BoolToYesNo(bool flag) { return flag ? Tr("[да]") : Tr("[нет]"); }
std::string GetBitStr(std::int64_t value, int bit) { return BoolToYesNo(TestBit(value, bit)); }

std::string GetINN(std::string_view inn) { return OrDefault(inn, "не задан"); }
std::string GetRNM(std::string_view rnm) { return OrDefault(rnm, "не задан"); }
std::string GetSerialNumber(std::string_view serialNumber) { return OrDefault(serialNumber, "не введен"); }

std::string AddLeadingZeros(std::string_view s, int n) {
  if (n <= 0) return {};
  const auto width = static_cast<std::size_t>(n);
  const std::size_t length = Utf8Length(s);
  if (length < width) return std::string(width - length, '0') + std::string(s);
  return Utf8Left(s, width);
}

std::string Str866To1251(std::string_view cp866) {
  std::string out;
  out.reserve(cp866.size() * 2);
  for (char c : cp866) {
    const auto byte = static_cast<unsigned char>(c);
    AppendUtf8(out, byte < 0x80 ? char32_t(byte) : char32_t(kCp866High[byte - 0x80]));
  }
  return out;
}

std::string Utf8To866(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    char32_t cp = length == 1 ? lead : length == 2 ? (lead & 0x1Fu) : length == 3 ? (lead & 0x0Fu) : (lead & 0x07u);
    bool ok = length != 0 && i + length <= utf8.size();
    for (std::size_t k = 1; ok && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      ok = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3Fu);
    }
    if (!ok) {
      out += '?';
      ++i;
      continue;
    }
    i += length;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    char byte = '?';
    for (std::size_t b = 0; b < 128; ++b)
      if (kCp866High[b] == cp) byte = static_cast<char>(0x80 + b);
    out += byte;
  }
  return out;
}

}  // namespace zel
