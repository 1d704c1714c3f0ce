#pragma once
// The notification archive file the marking operator takes: a 375-byte header
// (title, program name, register and FN numbers, FFD version, first and last
// notification number, count, CRC-32), then each notification as its TLV.
#include <cstdint>
#include <string>

#include "common/Bytes.h"
#include "fiscal/Notifications.h"

namespace zel {

namespace narc {
inline constexpr std::size_t kTitle = 0, kTitleSize = 66;
inline constexpr std::size_t kProgram = 66, kProgramSize = 256;
inline constexpr std::size_t kRNM = 322, kRNMSize = 20;
inline constexpr std::size_t kFNSerial = 342, kFNSerialSize = 16;
inline constexpr std::size_t kFFDVersion = 358;
inline constexpr std::size_t kFirst = 359, kLast = 363, kCount = 367, kCRC = 371;
inline constexpr std::size_t kHeaderSize = 375;
// The bytes the checksum leaves out: the last byte of the count and the first
// three of the checksum field (readers of these files compute it so).
inline constexpr std::size_t kCRCGapBegin = 370, kCRCGapEnd = 374;
}  // namespace narc

inline constexpr char kNotificationArchiveTitle[] = "Отчет о реализации маркированного товара";
// "Veltrona: Zelvox " and the version of the program.
std::string NotificationArchiveProgramName(const std::string& version);

class TFNNotificationArchive {
 public:
  TFNNotificationArchive(std::string progName, std::string rnm, std::string fnSerial, std::uint32_t ffdVersion);

  // Refused with "Notification N: Invalid CRC" unless the checksum the data
  // carries matches.
  void Add(std::uint32_t number, const Bytes& data);
  const TNotifications& Notifications() const { return FNotifications; }

  // The file's bytes; "Нет ни одного уведомления" for an empty list.
  Bytes Build() const;
  // Writes the file whole (through a temporary file beside it), or leaves
  // nothing and throws.
  void SaveToFile(const std::string& fileName) const;

 private:
  std::string FProgName, FRNM, FFNSerial;
  std::uint32_t FFFDVersion;
  TNotifications FNotifications;
};

// CRC-32 (IEEE 802.3) over every byte but those at 370..373, of a file whose
// checksum field (371..374) is still 0: the field's last byte is counted.
std::uint32_t NotificationArchiveCRC(const Bytes& file);

}  // namespace zel
