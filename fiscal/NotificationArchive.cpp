/*
 * Builds and saves the notification archive file. The file is a fixed-size header of CP866 text
 * fields and little-endian counters, then each stored notification as its tag-201 TLV, and a zlib
 * CRC-32 written into the header. Add checks a notification's own checksum before keeping it.
 * Build assembles the bytes, and SaveToFile writes them through a temporary file.
 */
#include "fiscal/NotificationArchive.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "common/TextCodec.h"
#include "common/Translate.h"

namespace zel {
namespace {

// CP866 text padded with blanks to `size` bytes and cut when longer.
void PutText(Bytes& out, std::size_t offset, const std::string& utf8, std::size_t size) {
  // The conversion is lenient; resize then pads short text with blanks and cuts long text, so
  // exactly size bytes are copied.
  std::string text = Utf8ToCp866(utf8, ECodecMode::Lenient);
  text.resize(size, ' ');
  std::copy(text.begin(), text.end(), out.begin() + static_cast<std::ptrdiff_t>(offset));
}

void PutUInt32(Bytes& out, std::size_t offset, std::uint32_t value) {
  // Least significant byte first: 0x01020304 is written as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::string NotificationArchiveProgramName(const std::string& version) { return "Veltrona: Zelvox " + version; }

TFNNotificationArchive::TFNNotificationArchive(std::string progName, std::string rnm, std::string fnSerial,
                                               std::uint32_t ffdVersion)
    : FProgName(std::move(progName)), FRNM(std::move(rnm)), FFNSerial(std::move(fnSerial)), FFFDVersion(ffdVersion) {}

void TFNNotificationArchive::Add(std::uint32_t number, const Bytes& data) {
  // A bad or missing checksum throws here, and nothing is added.
  CheckNotificationCRC(number, data);
  FNotifications.Add(number, data);
}

std::uint32_t NotificationArchiveCRC(const Bytes& file) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // Bytes from kCRCGapBegin up to kCRCGapEnd are left out of the checksum. A file no longer than
  // kCRCGapEnd contributes only the part before the gap.
  crc = crc32(crc, file.data(), static_cast<uInt>(std::min(file.size(), narc::kCRCGapBegin)));
  if (file.size() > narc::kCRCGapEnd)
    crc = crc32(crc, file.data() + narc::kCRCGapEnd, static_cast<uInt>(file.size() - narc::kCRCGapEnd));
  return static_cast<std::uint32_t>(crc);
}

Bytes TFNNotificationArchive::Build() const {
  if (FNotifications.Count() == 0) throw std::runtime_error(Tr("Нет ни одного уведомления"));
  Bytes out(narc::kHeaderSize, 0);
  PutText(out, narc::kTitle, kNotificationArchiveTitle, narc::kTitleSize);
  PutText(out, narc::kProgram, FProgName, narc::kProgramSize);
  PutText(out, narc::kRNM, FRNM, narc::kRNMSize);
  PutText(out, narc::kFNSerial, FFNSerial, narc::kFNSerialSize);
  // Only the low byte of the FFD version is stored.
  out[narc::kFFDVersion] = static_cast<std::uint8_t>(FFFDVersion & 0xFF);
  // First and last are the numbers of the first and last notification added, in insertion order,
  // not the smallest and largest.
  PutUInt32(out, narc::kFirst, FNotifications.GetItem(0).Number());
  PutUInt32(out, narc::kLast, FNotifications.GetItem(FNotifications.Count() - 1).Number());
  PutUInt32(out, narc::kCount, static_cast<std::uint32_t>(FNotifications.Count()));
  for (std::size_t i = 0; i < FNotifications.Count(); ++i) {
    const Bytes tlv = FNotifications.GetItem(i).Data();
    out.insert(out.end(), tlv.begin(), tlv.end());
  }
  // The CRC is computed after the header and every TLV are in place, so it covers the whole body.
  PutUInt32(out, narc::kCRC, NotificationArchiveCRC(out));
  return out;
}

void TFNNotificationArchive::SaveToFile(const std::string& fileName) const {
  const Bytes bytes = Build();
  // The bytes go to fileName.part and are renamed afterwards, so a failed write leaves no partial
  // file under fileName. The temporary file is removed after either failure.
  const std::string temporary = fileName + ".part";
  {
    std::ofstream f(temporary, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    f.close();
    // The stream is checked after close, so a failure during the final flush is caught as well.
    if (!f) {
      std::remove(temporary.c_str());
      throw std::runtime_error(Tr("Не удалось записать файл") + " " + fileName);
    }
  }
  if (std::rename(temporary.c_str(), fileName.c_str()) != 0) {
    std::remove(temporary.c_str());
    throw std::runtime_error(Tr("Не удалось записать файл") + " " + fileName);
  }
}

}  // namespace zel
