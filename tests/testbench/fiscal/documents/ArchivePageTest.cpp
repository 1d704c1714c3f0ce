// "Архив ФН": the notification export against the in-process virtual register,
// its file checked with a reader of the format written here.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <fstream>
#include <iterator>

#include "common/Text.h"
#include "common/TextUtils.h"
#include "fiscal/Notifications.h"
#include "qtkit/Dialogs.h"
#include "testbench/fiscal/documents/FNArchivePage.h"
#include "tests/testbench/pages/PageFixture.h"

namespace zel::tb {
namespace {

// Reads four bytes starting at at as a little-endian unsigned value. The top byte is cast first,
// so the shift into bit 31 is done on an unsigned type rather than a promoted int. For example,
// bytes 01 02 03 04 give 0x04030201.
std::uint32_t Le32(const Bytes& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// A reader of the archive file, from its layout alone.
struct TArchiveFile {
  std::string title, program, rnm, fnSerial;
  int ffd = 0;
  std::uint32_t first = 0, last = 0, count = 0;
  std::vector<std::pair<std::uint16_t, Bytes>> records;  // tag, value
  bool crcOk = false;

  // A file under 375 bytes returns a default reader with crcOk false. The header is fixed: title
  // at 0 (66 bytes), program at 66 (256), RNM at 322 (20) and FN serial at 342 (16), each passed
  // through Str866To1251 and Trim. Then comes the FFD byte at 358, and first, last and count as
  // little-endian values at 359, 363 and 367.
  static TArchiveFile Read(const Bytes& f) {
    TArchiveFile a;
    if (f.size() < 375) return a;
    const auto text = [&](std::size_t at, std::size_t n) {
      return Trim(Str866To1251(std::string(f.begin() + static_cast<std::ptrdiff_t>(at),
                                            f.begin() + static_cast<std::ptrdiff_t>(at + n))));
    };
    a.title = text(0, 66);
    a.program = text(66, 256);
    a.rnm = text(322, 20);
    a.fnSerial = text(342, 16);
    a.ffd = f[358];
    a.first = Le32(f, 359);
    a.last = Le32(f, 363);
    a.count = Le32(f, 367);
    Bytes zeroed = f;
    std::fill(zeroed.begin() + 371, zeroed.begin() + 375, 0);
    // This is the reflected CRC-32 with polynomial 0xEDB88320, started at all ones and inverted at
    // the end. It runs over the copy with bytes 371 to 374 zeroed, and indices 370 to 373 are not
    // fed in.
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < zeroed.size(); ++i) {
      if (i >= 370 && i < 374) continue;
      crc ^= zeroed[i];
      // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial
      // is XORed in only after shifting out a 1.
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    a.crcOk = ~crc == Le32(f, 371);
    // Each record is a little-endian 16-bit tag, a little-endian 16-bit length and that many value
    // bytes. A record whose length runs past the end stops the loop, and fewer than four trailing
    // bytes are ignored.
    for (std::size_t at = 375; at + 4 <= f.size();) {
      const std::uint16_t tag = static_cast<std::uint16_t>(f[at] | f[at + 1] << 8);
      const std::size_t length = f[at + 2] | f[at + 3] << 8;
      if (at + 4 + length > f.size()) break;
      a.records.emplace_back(tag, Bytes(f.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                         f.begin() + static_cast<std::ptrdiff_t>(at + 4 + length)));
      at += 4 + length;
    }
    return a;
  }
};

// Makes a nine-byte notification with the marker at index 6, which keeps each one distinct. Bytes
// 2 and 3 receive NotificationCRC, low byte first, computed while they are still zero. Passing
// goodCrc false flips the high checksum byte so it no longer matches.
Bytes Notification(std::uint8_t marker, bool goodCrc = true) {
  Bytes d{9, 0, 0, 0, 1, 1, marker, 0x20, 0x21};
  const std::uint16_t crc = NotificationCRC(d);
  d[2] = static_cast<std::uint8_t>(crc);
  d[3] = static_cast<std::uint8_t>(crc >> 8);
  if (!goodCrc) d[3] ^= 0xFF;
  return d;
}

class ArchivePageTest : public PageFixture {
 protected:
  // The register is registered through the driver before the archive page opens. A nonzero result
  // on either step ends SetUp.
  void SetUp() override {
    PageFixture::SetUp();
    dialogs::ClearShown();
    TDriver& d = Driver();
    d.put_ReportTypeInt(0);
    ASSERT_EQ(d.FNBeginRegistrationReport(), 0);
    d.put_INN("7707083893");
    d.put_KKTRegistrationNumber("0000000001012345");
    d.put_TaxType(1);
    d.put_WorkMode(0);
    ASSERT_EQ(d.FNBuildRegistrationReport(), 0);
    archive = Open<TfmFNArchive>();
  }
  // Notifications 5.. in the storage's queue.
  void Queue(std::vector<Bytes> notifications) {
    // Edits a snapshot and restores it. Notifications are numbered from 5 upward and
    // nextNotification is set one past the last; for example, three entries take 5, 6 and 7 and
    // set it to 8.
    emu::TDeviceState s = model.Snapshot();
    std::uint32_t n = 5;
    for (Bytes& data : notifications) s.fn.marking.notifications.push_back({n++, 0, std::move(data)});
    s.fn.marking.nextNotification = n;
    model.Restore(s);
  }
  std::size_t Queued() { return model.Snapshot().fn.marking.notifications.size(); }
  void Export() {
    Click("btnExportNotifications");
    // The page exports in the background. The macro processes events until Exporting turns false,
    // or fails after 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!archive->Exporting(), 20000);
  }
  QTemporaryDir dir;
  TfmFNArchive* archive = nullptr;
};

// Queues notifications 5 to 7. The file must pass its checksum and name the range 5 to 7. Record 1
// must carry tag 201 and the second notification byte for byte. The proposed file name must be the
// serial followed by _5_7. Every exported notification must leave the queue, and the buttons must
// be back to idle.
TEST_F(ArchivePageTest, ExportWritesAFileTheReaderAcceptsThenConfirmsEach) {
  Queue({Notification(1), Notification(2), Notification(3)});
  const QString file = dir.filePath("out.crpt2");
  dialogs::PushFileName(file);
  Export();
  ASSERT_TRUE(dialogs::Shown().size() == 1 && dialogs::Shown()[0].Text == "Файл успешно сохранен")
      << (dialogs::Shown().empty() ? "" : dialogs::Shown().back().Text.toStdString());
  std::ifstream in(file.toStdString(), std::ios::binary);
  const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const TArchiveFile a = TArchiveFile::Read(bytes);
  EXPECT_TRUE(a.crcOk);
  EXPECT_EQ(a.title, "Отчет о реализации маркированного товара");
  EXPECT_EQ(a.program.rfind("Veltrona: Zelvox ", 0), 0u) << a.program;
  EXPECT_EQ(a.rnm, "0000000001012345");
  EXPECT_EQ(a.fnSerial.size(), 16u);
  EXPECT_EQ(a.first, 5u);
  EXPECT_EQ(a.last, 7u);
  EXPECT_EQ(a.count, 3u);
  ASSERT_EQ(a.records.size(), 3u);
  EXPECT_EQ(a.records[1].first, 201);
  EXPECT_EQ(a.records[1].second, Notification(2));
  EXPECT_EQ(dialogs::LastProposedName(), QString::fromStdString(a.fnSerial) + "_5_7");
  EXPECT_EQ(Queued(), 0u) << "every exported notification confirmed";
  EXPECT_TRUE(Button("btnExportNotifications")->isEnabled());
  EXPECT_FALSE(Button("btnStop")->isEnabled());
}

// With all unchecked, first 6 and count 2 export 6 and 7 out of the queue 5 to 8. That leaves 5
// and 8 behind.
TEST_F(ArchivePageTest, ChosenRangeAndACountThatFallsToNothing) {
  Queue({Notification(1), Notification(2), Notification(3), Notification(4)});
  page->findChild<QCheckBox*>("chbAllNotifications")->setChecked(false);
  page->findChild<QLineEdit*>("edtFirstNotification")->setText("6");
  page->findChild<QLineEdit*>("edtNotificationCount")->setText("2");
  const QString file = dir.filePath("part.crpt2");
  dialogs::PushFileName(file);
  Export();
  std::ifstream in(file.toStdString(), std::ios::binary);
  const TArchiveFile a = TArchiveFile::Read(Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  EXPECT_EQ(a.first, 6u);
  EXPECT_EQ(a.last, 7u);
  EXPECT_EQ(Queued(), 2u) << "5 was read and skipped, 8 not read";

  // the queue now starts at 5: first 2 with count 3 leaves nothing
  dialogs::ClearShown();
  // First 2 with count 3 asks for numbers 2 to 4, and the queue holds only 5 and 8. So the page
  // reports nothing to export and confirms nothing.
  page->findChild<QLineEdit*>("edtFirstNotification")->setText("2");
  page->findChild<QLineEdit*>("edtNotificationCount")->setText("3");
  sent.clear();
  Export();
  ASSERT_FALSE(dialogs::Shown().empty());
  EXPECT_EQ(dialogs::Shown().back().Text, "Нет уведомлений для выгрузки");
  EXPECT_EQ(Queued(), 2u);
}

// The bad checksum on notification 6 ends the export. No file is created and all three
// notifications stay queued.
TEST_F(ArchivePageTest, WrongChecksumStopsBeforeAnythingIsWrittenOrConfirmed) {
  Queue({Notification(1), Notification(2, false), Notification(3)});
  dialogs::PushFileName(dir.filePath("never.crpt2"));
  Export();
  ASSERT_FALSE(dialogs::Shown().empty());
  EXPECT_EQ(dialogs::Shown().back().Text, "Notification 6: Invalid CRC");
  EXPECT_FALSE(QFile::exists(dir.filePath("never.crpt2")));
  EXPECT_EQ(Queued(), 3u);
}

}  // namespace
}  // namespace zel::tb
