/*
 * Reads and writes firmware image files. ParseFirmwareImage checks, in this order, the magic, the
 * version and date text, the declared program size and the program's CRC-32. It returns the image
 * only when every check passes, and otherwise passes the first failure's reason through the
 * optional error pointer. FirmwareImageBytes writes the same 36-byte header from a TFirmwareImage,
 * using the anonymous helpers at the same fixed offsets.
 */
#include "catalogue/FirmwareImage.h"

#include <cctype>

#include "common/Crc.h"

namespace zel {

namespace {
constexpr char kMagic[] = "ZFW1";

std::optional<TFirmwareImage> Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

std::uint32_t Le32(const Bytes& b, std::size_t at) {
  // The top byte is widened to 32 bits before its shift, so a byte of 0x80 or more does not land
  // in the sign bit of an int.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

void PutLe32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::string Field(const Bytes& b, std::size_t at, std::size_t size) {
  std::string s(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + size));
  // The text stops at the first zero byte, so an 8-byte field holding "1.2" and five zeros reads
  // as "1.2".
  s.resize(s.find('\0') == std::string::npos ? s.size() : s.find('\0'));
  return s;
}

bool IsVersion(const std::string& v) {
  const auto dot = v.find('.');
  // Only the first dot counts, so every other character must be a digit: "1.2" passes, while "1.",
  // ".2" and "1.2.3" fail.
  if (dot == std::string::npos || dot == 0 || dot + 1 == v.size()) return false;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (i != dot && !std::isdigit(static_cast<unsigned char>(v[i]))) return false;
  return true;
}

bool IsIsoDate(const std::string& d) {
  if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!std::isdigit(static_cast<unsigned char>(d[i]))) return false;
  // The digit checks above keep stoi from throwing on these two-character slices.
  const int month = std::stoi(d.substr(5, 2)), day = std::stoi(d.substr(8, 2));
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}
}  // namespace

// Layout: "ZFW1", version (8 bytes, zero padded), build (4, little endian),
// date (10, ISO), 2 zero bytes, program size (4), program CRC-32 (4), program.
std::optional<TFirmwareImage> ParseFirmwareImage(const Bytes& b, std::string* error) {
  if (b.size() < kFirmwareHeaderSize || std::string(b.begin(), b.begin() + 4) != kMagic)
    return Fail(error, "not a firmware image");
  TFirmwareImage image;
  image.Version = Field(b, 4, 8);
  // The high bit is masked off, so the build always fits a non-negative int.
  image.Build = static_cast<int>(Le32(b, 12) & 0x7FFFFFFF);
  image.Date = Field(b, 16, 10);
  if (!IsVersion(image.Version)) return Fail(error, "bad version in the image");
  if (!IsIsoDate(image.Date)) return Fail(error, "bad date in the image");
  const std::uint32_t size = Le32(b, 28);
  // The file must be exactly the header plus the program: a 100-byte program needs a 136-byte
  // file, and any trailing byte rejects it.
  if (size == 0 || size > kMaxFirmwareProgram || b.size() != kFirmwareHeaderSize + size)
    return Fail(error, "the image's size does not match its header");
  image.Program.assign(b.begin() + kFirmwareHeaderSize, b.end());
  if (Crc32(image.Program) != Le32(b, 32)) return Fail(error, "the image's checksum does not match");
  return image;
}

Bytes FirmwareImageBytes(const TFirmwareImage& image) {
  Bytes b(kMagic, kMagic + 4);
  std::string version = image.Version.substr(0, 8);
  version.resize(8, '\0');
  b.insert(b.end(), version.begin(), version.end());
  PutLe32(b, static_cast<std::uint32_t>(image.Build));
  std::string date = image.Date.substr(0, 10);
  date.resize(10, '\0');
  b.insert(b.end(), date.begin(), date.end());
  b.push_back(0);
  b.push_back(0);
  PutLe32(b, static_cast<std::uint32_t>(image.Program.size()));
  PutLe32(b, Crc32(image.Program));
  b.insert(b.end(), image.Program.begin(), image.Program.end());
  return b;
}

}  // namespace zel
