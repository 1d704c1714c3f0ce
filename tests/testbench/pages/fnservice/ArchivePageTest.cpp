// "Архив ФН": the FN archive export and the notification export against the
// in-process virtual register, their files checked with readers of the formats.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <algorithm>
#include <fstream>
#include <iterator>

#include "common/Text.h"
#include "common/TextCodec.h"
#include "fiscal/Notifications.h"
#include "qtkit/Dialogs.h"
#include "testbench/pages/fnservice/FNArchivePage.h"
#include "tests/fiscal/FnArchiveReader.h"
#include "tests/testbench/core/PageFixture.h"
#include "tests/testbench/core/Registration.h"

namespace zel::tb {
namespace {

std::uint32_t Le32(const Bytes& b, std::size_t at) {
  // Reads four bytes at the given offset as a little-endian value. The top byte is widened to 32
  // bits before the shift by 24, so the result does not pass through a signed int. The caller
  // keeps at + 4 within b.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// A reader of the archive file, from its layout alone.
struct TArchiveFile {
  // The text fields sit in fixed-width CP866 slots of the 375-byte header. They are decoded
  // leniently and then trimmed.
  std::string title, program, rnm, fnSerial;
  int ffd = 0;
  // first and last are the numbers of the first and last notification in the file, and count is
  // how many it holds. Each is stored as four little-endian bytes.
  std::uint32_t first = 0, last = 0, count = 0;
  std::vector<std::pair<std::uint16_t, Bytes>> records;  // tag, value
  bool crcOk = false;

  // The header holds the title at 0–65, the program at 66–321, the registration number at 322–341
  // and the storage serial at 342–357. The FFD byte is at 358, first, last and count at 359, 363
  // and 367, and the checksum at 371–374; records start at 375. A file shorter than the header
  // gives an empty result with crcOk false.
  static TArchiveFile Read(const Bytes& f) {
    TArchiveFile a;
    if (f.size() < 375) return a;
    const auto text = [&](std::size_t at, std::size_t n) {
      return Trim(Cp866ToUtf8(std::string(f.begin() + static_cast<std::ptrdiff_t>(at),
                                           f.begin() + static_cast<std::ptrdiff_t>(at + n)),
                              ECodecMode::Lenient));
    };
    a.title = text(0, 66);
    a.program = text(66, 256);
    a.rnm = text(322, 20);
    a.fnSerial = text(342, 16);
    a.ffd = f[358];
    a.first = Le32(f, 359);
    a.last = Le32(f, 363);
    a.count = Le32(f, 367);
    // The checksum is the reflected CRC-32 (polynomial 0xEDB88320, all-ones start) over a copy
    // with bytes 371–374 zeroed, with bytes 370 to 373 left out of the sum. Its inverse is
    // compared with the stored value.
    Bytes zeroed = f;
    std::fill(zeroed.begin() + 371, zeroed.begin() + 375, 0);
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < zeroed.size(); ++i) {
      if (i >= 370 && i < 374) continue;
      crc ^= zeroed[i];
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    a.crcOk = ~crc == Le32(f, 371);
    // Each record is a two-byte tag and a two-byte length, both little-endian, followed by the
    // value. A record that would run past the end stops the walk, so a truncated tail is dropped
    // rather than read.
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

// Builds a nine-byte notification whose bytes 2 and 3 carry its NotificationCRC, low byte first.
// The CRC is computed while those two bytes are still zero. With goodCrc false every bit of the
// high byte is flipped so the check fails.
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
  // Recorded dialogs and proposed file names are cleared before registration, so each test sees
  // only its own messages.
  void SetUp() override {
    PageFixture::SetUp();
    dialogs::ClearShown();
    dialogs::ClearFileNames();
    ASSERT_NO_FATAL_FAILURE(test::RegisterForTests());
    archive = Open<TfmFNArchive>();
  }
  // Notifications 5.. in the storage's queue.
  void Queue(std::vector<Bytes> notifications) {
    // The queue is replaced through a snapshot. Numbers start at 5 and nextNotification is set
    // past the last, so three notifications become 5, 6 and 7, with 8 next.
    emu::TDeviceState s = model.Snapshot();
    std::uint32_t n = 5;
    for (Bytes& data : notifications) s.fn.marking.notifications.push_back({n++, 0, std::move(data)});
    s.fn.marking.nextNotification = n;
    model.Restore(s);
  }
  std::size_t Queued() { return model.Snapshot().fn.marking.notifications.size(); }
  void Export() {
    Click("btnExportNotifications");
    // The export runs on its own. The macro spins the event loop for up to 20 seconds until
    // Exporting() is false, so files and dialogs are checked only after it has ended.
    QTRY_VERIFY_WITH_TIMEOUT(!archive->Exporting(), 20000);
  }
  QTemporaryDir dir;
  TfmFNArchive* archive = nullptr;
};

// A full export writes every queued notification, and the header records 5 to 7 with a count of 3.
// Record 1 holds notification 6's bytes unchanged. Each notification is confirmed afterwards, so
// the queue empties.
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
  // The proposed file name is the storage serial followed by the first and last numbers.
  EXPECT_EQ(dialogs::LastProposedName(), QString::fromStdString(a.fnSerial) + "_5_7");
  EXPECT_EQ(Queued(), 0u) << "every exported notification confirmed";
  EXPECT_TRUE(Button("btnExportNotifications")->isEnabled());
  EXPECT_FALSE(Button("btnStop")->isEnabled());
}

// With "all" unticked, first 6 and count 2 export 6 and 7. Notification 5 is read and skipped and
// 8 is never reached, so two stay queued.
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
  // Numbers 2 to 4 lie below every queued one, so the export finds nothing, shows its message and
  // confirms none.
  page->findChild<QLineEdit*>("edtFirstNotification")->setText("2");
  page->findChild<QLineEdit*>("edtNotificationCount")->setText("3");
  sent.clear();
  Export();
  ASSERT_FALSE(dialogs::Shown().empty());
  EXPECT_EQ(dialogs::Shown().back().Text, "Нет уведомлений для выгрузки");
  EXPECT_EQ(Queued(), 2u);
}

// A bad checksum on notification 6 ends the export with that message, before the file is created
// and before anything is confirmed.
TEST_F(ArchivePageTest, WrongChecksumStopsBeforeAnythingIsWrittenOrConfirmed) {
  Queue({Notification(1), Notification(2, false), Notification(3)});
  dialogs::PushFileName(dir.filePath("never.crpt2"));
  Export();
  ASSERT_FALSE(dialogs::Shown().empty());
  EXPECT_EQ(dialogs::Shown().back().Text, "Notification 6: Invalid CRC");
  EXPECT_FALSE(QFile::exists(dir.filePath("never.crpt2")));
  EXPECT_EQ(Queued(), 3u);
}

// The FN archive: a shift, a receipt whose position carries tag 1162 and one without.
class FnArchiveExportTest : public ArchivePageTest {
 protected:
  // After registration this builds document 2, a shift opening, and documents 3 and 4, each a sale
  // of one item at 10. The first sale gets TLV data on its position: tag 0x048A (1162), a two-byte
  // length of 2, then AB CD.
  void SetUp() override {
    ArchivePageTest::SetUp();
    TDriver& d = Driver();
    ASSERT_EQ(d.OpenSession(), 0);  // 2
    for (bool marked : {true, false}) {  // 3, 4
      d.put_CheckType(1);
      d.put_Price(10);
      d.put_Quantity(1);
      ASSERT_EQ(d.FNOperation(), 0);
      if (marked) {
        d.put_TLVData(std::string("\x8A\x04\x02\x00\xAB\xCD", 6));
        ASSERT_EQ(d.FNSendTLVOperation(), 0);
      }
      d.put_Summ1(10);
      ASSERT_EQ(d.FNCloseCheckEx(), 0);
    }
    // The last document is set to 4, so exports cover the documents built here.
    page->findChild<QSpinBox*>("seLastDocument")->setValue(4);
  }
  void ExportArchive() {
    Click("btnExportArchive");
    QTRY_VERIFY_WITH_TIMEOUT(!archive->Exporting(), 20000);
  }
  static std::string Read(const QString& file) {
    std::ifstream in(file.toStdString(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Counts sent commands whose first byte is 0xFF and whose second is the given code.
  std::size_t Sent(std::uint8_t code) const {
    return static_cast<std::size_t>(std::count_if(sent.begin(), sent.end(), [code](const Bytes& c) {
      return c.size() > 1 && c[0] == 0xFF && c[1] == code;
    }));
  }
  QString Percent() const { return page->findChild<QLabel*>("lblArchivePercent")->text(); }
};

TEST_F(FnArchiveExportTest, WritesTheCrptFileAndTheTextThatReadBack) {
  page->findChild<QSpinBox*>("seLastDocument")->setValue(1);
  Click("btnReadLastDocument");
  // Reading the last document moves the spin from 1 back to 4.
  EXPECT_EQ(page->findChild<QSpinBox*>("seLastDocument")->value(), 4);

  dialogs::PushFileName(dir.filePath("arc"));  // no extension: the first filter's is added
  ExportArchive();
  ASSERT_FALSE(dialogs::Shown().empty()) << Driver().get_ResultCode() << " " << Driver().get_ResultCodeDescription();
  EXPECT_EQ(dialogs::Shown().back().Text, "Файл успешно сохранен");
  const std::string serial = model.Snapshot().fn.serial;
  // The proposed name is "Arc_", then the serial, then first and last as two-digit numbers.
  EXPECT_EQ(dialogs::LastProposedName().toStdString(), "Arc_" + serial + "_01_04");
  const std::string bytes = Read(dir.filePath("arc.crpt"));
  const auto file = test::TFnArchiveFile::Read(Bytes(bytes.begin(), bytes.end()));
  ASSERT_TRUE(file.Valid) << file.Why;
  EXPECT_EQ(file.FNSerial, serial);
  ASSERT_EQ(file.Items.size(), 4u);
  for (std::uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(file.Items[i].Number, i + 1);
    // each document's records begin with its number (1040)
    EXPECT_EQ(Bytes(file.Items[i].Tlv.begin(), file.Items[i].Tlv.begin() + 8), (Bytes{0x10, 0x04, 4, 0, static_cast<std::uint8_t>(i + 1), 0, 0, 0}));
  }
  EXPECT_EQ(file.Items[0].Type, 1);
  EXPECT_EQ(file.Items[2].Type, 3);
  const std::string marked(file.Items[2].Tlv.begin(), file.Items[2].Tlv.end());
  EXPECT_NE(marked.find(std::string("\x8A\x04\x02\x00\xAB\xCD", 6)), std::string::npos);
  // Four of four items read gives 100% and puts the bar at 4.
  EXPECT_EQ(Percent(), "100%");
  EXPECT_EQ(page->findChild<QProgressBar*>("pbArchive")->value(), 4);
  EXPECT_TRUE(Button("btnExportArchive")->isEnabled());
  EXPECT_FALSE(Button("btnStopArchive")->isEnabled());

  // the text, only the receipts with tag 1162
  page->findChild<QCheckBox*>("chbMarkingOnly")->setChecked(true);
  dialogs::PushFileName(dir.filePath("marked.txt"));
  ExportArchive();
  EXPECT_EQ(dialogs::Shown().back().Text, "Файл успешно сохранен");
  const std::string text = Read(dir.filePath("marked.txt"));
  EXPECT_NE(text.find("Marking only: yes"), std::string::npos) << text;
  EXPECT_NE(text.find("\nDocument 3, type 3"), std::string::npos) << text;
  EXPECT_EQ(text.find("\nDocument 4,"), std::string::npos) << text;
  // The chosen name already ends in .txt, so no second extension is added.
  EXPECT_FALSE(QFile::exists(dir.filePath("marked.txt.txt")));
}

// Three exports that save nothing: a range refused up front, a read that fails partway, and a stop
// during the read.
TEST_F(FnArchiveExportTest, RefusedRangeFailedReadAndStopSaveNothing) {
  // last below first: refused before the register is asked for the archive
  page->findChild<QSpinBox*>("seFirstDocument")->setValue(3);
  page->findChild<QSpinBox*>("seLastDocument")->setValue(2);
  dialogs::PushFileName(dir.filePath("never.crpt"));
  ExportArchive();
  ASSERT_FALSE(dialogs::Shown().empty());
  EXPECT_EQ(dialogs::Shown().back().Text,
            "Номер последнего документа не может быть меньше номера первого документа");
  // The refused range is caught before command 0x3E is ever sent.
  EXPECT_EQ(Sent(0x3E), 0u) << "FNBeginReadArchive";

  // a range past the last document: the read fails at 5, nothing is written
  page->findChild<QSpinBox*>("seFirstDocument")->setValue(1);
  page->findChild<QSpinBox*>("seLastDocument")->setValue(6);
  dialogs::PushFileName(dir.filePath("never.crpt"));
  ExportArchive();
  EXPECT_TRUE(dialogs::Shown().back().Text.startsWith("Ошибка 8: ")) << dialogs::Shown().back().Text.toStdString();
  // Only documents 1 to 4 exist, so items 1 to 4 are read and the fifth read fails. That gives
  // five item reads and error 8 in the message.
  EXPECT_EQ(Sent(0x3F), 5u) << "FNReadArchiveItem 1 to 5";

  // stopped at the second document: it ends there, without a file or a message
  dialogs::ClearShown();
  page->findChild<QSpinBox*>("seLastDocument")->setValue(4);
  sent.clear();
  hook = [this](const Bytes& c) {
    // When an item read carries 2 at byte 6, the hook asks the export to abort. Exactly two item
    // reads then go out, and progress stops at 2 of 4, which is 50%.
    if (c.size() > 2 && c[0] == 0xFF && c[1] == 0x3F && c[6] == 2) archive->Abort();
    return Bytes{};
  };
  dialogs::PushFileName(dir.filePath("never.crpt"));
  ExportArchive();
  // The hook is cleared so later commands run without it.
  hook = nullptr;
  EXPECT_EQ(Sent(0x3F), 2u);
  EXPECT_TRUE(dialogs::Shown().empty());
  EXPECT_EQ(Percent(), "50%");
  EXPECT_FALSE(QFile::exists(dir.filePath("never.crpt")));
  EXPECT_FALSE(Button("btnStopArchive")->isEnabled());
  EXPECT_TRUE(Button("btnExportArchive")->isEnabled());
}

}  // namespace
}  // namespace zel::tb
