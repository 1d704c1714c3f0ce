// The notification archive file, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "common/Hex.h"
#include "common/Translate.h"
#include "fiscal/NotificationArchive.h"
#include "tests/fiscal/NotificationArchiveFixture.h"

namespace zel {
namespace {

// Add checks each notification's stored checksum before accepting it, so the fixtures must carry
// valid ones.
TFNNotificationArchive FixtureArchive() {
  TFNNotificationArchive a(NotificationArchiveProgramName("1.4.0"), "0000000001002292", "99990789000012345678", 0x104);
  a.Add(7, *PackedHexToBytes(test::kNotification7Hex));
  a.Add(8, *PackedHexToBytes(test::kNotification8Hex));
  return a;
}

TEST(NotificationArchive, FileMatchesTheFixtureByteForByte) {
  SetLanguage("ru");
  const Bytes expected = *PackedHexToBytes(test::kArchiveFixtureHex);
  const Bytes built = FixtureArchive().Build();
  ASSERT_EQ(built.size(), expected.size());
  // ASSERT stops at the first differing byte and reports its offset.
  for (std::size_t i = 0; i < built.size(); ++i) ASSERT_EQ(built[i], expected[i]) << "offset " << i;
  // spot checks of the layout the fixture was written from
  EXPECT_EQ(built[0], 0x8E) << "'О' in CP866";
  EXPECT_EQ(built[narc::kTitle + 65], ' ');
  EXPECT_EQ(std::string(built.begin() + narc::kFNSerial, built.begin() + narc::kFNSerial + 16), "9999078900001234");
  EXPECT_EQ(built[narc::kFFDVersion], 4);
  EXPECT_EQ(built[narc::kCount], 2);
  EXPECT_EQ(built[narc::kHeaderSize], 201) << "tag 201, little-endian";
}

// The checksum is recomputed with its field zeroed and must equal the stored one. Flipping any
// single header byte must then change it, except inside the gap.
TEST(NotificationArchive, ChecksumCoversEveryHeaderByteButThoseAt370To373) {
  Bytes file = FixtureArchive().Build();
  const std::uint32_t stored =
      file[371] | file[372] << 8 | file[373] << 16 | static_cast<std::uint32_t>(file[374]) << 24;
  // computed with the checksum field still 0
  std::fill(file.begin() + narc::kCRC, file.begin() + narc::kCRC + 4, 0);
  const std::uint32_t crc = NotificationArchiveCRC(file);
  EXPECT_EQ(crc, stored);
  for (std::size_t i = 0; i < narc::kHeaderSize; ++i) {
    Bytes changed = file;
    changed[i] ^= 0x5A;
    // Bytes inside the gap are the only ones allowed to leave the checksum unchanged.
    const bool leftOut = i >= narc::kCRCGapBegin && i < narc::kCRCGapEnd;
    EXPECT_EQ(NotificationArchiveCRC(changed) == crc, leftOut) << "offset " << i;
  }
}

TEST(NotificationArchive, WrongChecksumOrEmptyListIsRefusedAndNothingIsWritten) {
  SetLanguage("ru");
  TFNNotificationArchive a("p", "r", "f", 4);
  Bytes bad = *PackedHexToBytes(test::kNotification8Hex);
  // This byte is part of the checksum the notification carries, so the check must fail.
  bad[2] ^= 1;
  try {
    a.Add(8, bad);
    FAIL() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Notification 8: Invalid CRC");
  }
  // A refused notification must not stay in the list.
  EXPECT_EQ(a.Notifications().Count(), 0u);
  const auto path = std::filesystem::temp_directory_path() / "zel-empty-archive.crpt2";
  // An earlier run's leftover file is removed first, so the exists check below tests only this
  // save.
  std::filesystem::remove(path);
  // An archive with no notifications throws and writes no file.
  EXPECT_THROW(a.SaveToFile(path.string()), std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_THROW(a.SaveToFile("/nonexistent-dir/x.crpt2"), std::runtime_error);

  const auto saved = std::filesystem::temp_directory_path() / "zel-archive.crpt2";
  FixtureArchive().SaveToFile(saved.string());
  std::ifstream in(saved, std::ios::binary);
  const Bytes read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(read, *PackedHexToBytes(test::kArchiveFixtureHex));
  std::filesystem::remove(saved);
}

}  // namespace
}  // namespace zel
