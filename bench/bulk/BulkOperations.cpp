/*
 * Builds the operations the bulk bench measures, one row each, and the inputs they need: a
 * generated 1-bit BMP picture, a firmware image with its header and CRC, documents and
 * notifications in the register. Each Run sets up its driver properties or test-bench page, calls
 * start just before the work whose time counts, and returns how many items it handled. Pages are
 * driven by clicking their buttons and, where they work asynchronously, by running the event loop
 * until they finish. BulkOperations lists them in the order they run, so each finds the register
 * as the one before left it.
 */
#include "bench/bulk/BulkOperations.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "common/Crc.h"
#include "qtkit/Dialogs.h"
#include "testbench/pages/fnservice/FNDataPage.h"
#include "testbench/pages/text/PrintTestPage.h"

namespace zel::bench {

namespace {

constexpr int kDocuments = 1000;
constexpr int kNotifications = 100;
constexpr int kGraphicsLines = 1200;
constexpr int kFirmwareBytes = 256 * 1024;
constexpr int kFirmwareBlock = 128;
constexpr int kPositions = 100;
constexpr int kPrintLines = 1000;
constexpr int kLockRepetitions = 10;
// Run multiplies this by the repetitions made to give the operation's prescribed wait.
constexpr double kLockPauseMs = 500;  // the lock loop's wait after each unlock
// 1,800,000 ms, that is 30 minutes, before WaitUntil gives up on a page.
constexpr int kPageWaitMs = 1'800'000;

// Truncates any earlier file; the stream state is checked only once, after the write.
void WriteFile(const std::string& path, const Bytes& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// Little-endian, as the BMP and firmware headers store their numbers.
void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A 1-bit bitmap of 320 x lines dots: a pattern that differs from line to line.
Bytes Picture(int lines) {
  // 320 dots at 1 bit are 40 bytes a line, a multiple of 4, so the BMP rows need no padding.
  constexpr int kStride = 40;
  // 62 bytes of file header, info header and two-colour palette before the pixels; 1200 lines give
  // 62 + 48000 = 48062 bytes.
  Bytes f(62 + static_cast<std::size_t>(kStride) * lines, 0);
  f[0] = 'B';
  f[1] = 'M';
  // The BMP fields: file size at 2, pixel offset at 10, info header size at 14, width at 18,
  // height at 22.
  PutU32(f, 2, static_cast<std::uint32_t>(f.size()));
  PutU32(f, 10, 62);
  PutU32(f, 14, 40);
  PutU32(f, 18, 320);
  PutU32(f, 22, static_cast<std::uint32_t>(lines));
  // One plane and 1 bit per dot.
  f[26] = 1;
  f[28] = 1;
  // Two palette colours used; the palette starts at 54, four bytes an entry, so entry 1 starts at
  // 58.
  PutU32(f, 46, 2);
  f[58] = f[59] = f[60] = 0xFF;  // colour 1 white, colour 0 black
  // The byte is y * 7 + x * 13 taken mod 256, so neighbouring lines differ.
  for (int y = 0; y < lines; ++y)
    for (int x = 0; x < kStride; ++x) f[62 + static_cast<std::size_t>(y) * kStride + x] = static_cast<std::uint8_t>(y * 7 + x * 13);
  return f;
}

// A firmware image file of `size` program bytes (docs/firmware-update.md).
Bytes FirmwareImage(int size) {
  Bytes program(static_cast<std::size_t>(size));
  std::uint32_t seed = 12345;
  // A linear congruential generator with a fixed seed, so every run transfers the same program
  // bytes.
  for (auto& b : program) b = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
  Bytes f(36, 0);
  const char head[] = "ZFW1" "01.00\0\0\0";
  // Copies 12 bytes: the literal's terminating null is left out.
  std::copy(head, head + 12, f.begin());
  PutU32(f, 12, 4242);
  const char date[] = "2026-12-14";
  std::copy(date, date + 10, f.begin() + 16);
  PutU32(f, 28, static_cast<std::uint32_t>(size));
  // The CRC covers the program bytes only, which follow the 36-byte header.
  PutU32(f, 32, Crc32(program));
  f.insert(f.end(), program.begin(), program.end());
  return f;
}

using TStart = std::function<void()>;

// Runs the events until done() holds, asleep between them as the program
// would be (a loop that polled would take a core from the line's threads).
void WaitUntil(const std::function<bool()>& done) {
  // The deadline starts when the wait does, not when the page started.
  QDeadlineTimer deadline(kPageWaitMs);
  QTimer tick;  // wakes the wait now and then, so the deadline is seen
  // WaitForMoreEvents blocks until an event arrives; this tick is one every 100 ms, so the loop
  // rechecks done() and the deadline even when the page posts nothing.
  tick.start(100);
  while (!done() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // done() is asked once more, so a page finishing just as the deadline passes still counts.
  if (!done()) throw std::runtime_error("the page did not finish in time");
}

TBulkOutcome DocumentList(TBulkWorld&, double, const TStart& start) {
  tb::TfmFNData page;
  page.show();
  // Every dialog the page raises is answered Accepted at once, so no one needs to press a button.
  dialogs::SetDialogRunner([](QDialog&) { return int(QDialog::Accepted); });
  QApplication::processEvents();  // the page painted
  start();
  page.findChild<QPushButton*>("btnUpdate")->click();
  // The click starts the reading; the page reports it is done through Reading().
  WaitUntil([&] { return !page.Reading(); });
  dialogs::SetDialogRunner({});
  // The items are the records the page ended with, as many as it read.
  return {static_cast<long long>(page.Records().size()), 0};
}

TBulkOutcome ArchiveExport(TBulkWorld& w, double scale, const TStart& start) {
  tb::TDriver& d = w.Driver();
  const int count = Scaled(kDocuments, scale);
  start();
  Require(d, d.FNBeginReadArchive(), "FNBeginReadArchive");
  // Documents 1 to count, one exchange each, before the whole archive is saved to the file.
  for (int n = 1; n <= count; ++n) {
    d.put_DocumentNumber(n);
    Require(d, d.FNReadArchiveItem(), "FNReadArchiveItem");
  }
  d.put_FileName(w.Folder() + "/archive.crpt");
  d.put_FNArchiveType(0);
  d.put_MarkingOnly(false);
  Require(d, d.FNSaveArchive(), "FNSaveArchive");
  return {count, 0};
}

TBulkOutcome TableDump(TBulkWorld& w, double, const TStart& start) {
  tb::TDriver& d = w.Driver();
  const std::string path = w.Folder() + "/tables.csv";
  d.put_FileName(path);
  start();
  Require(d, d.ExportTables(), "ExportTables");
  std::ifstream in(path);
  // Every line after the header counts as one field: a file with only its header gives 0.
  long long fields = -1;  // the first line is the file's header
  for (std::string line; std::getline(in, line);) ++fields;
  return {fields, 0};
}

TBulkOutcome Graphics(TBulkWorld& w, double scale, const TStart& start) {
  tb::TDriver& d = w.Driver();
  // The picture's height is its line count: each line is one line loaded and drawn.
  const int lines = Scaled(kGraphicsLines, scale);
  const std::string path = w.Folder() + "/picture.bmp";
  WriteFile(path, Picture(lines));
  d.put_FileName(path);
  d.put_LineNumber(1);
  d.put_CenterImage(false);
  // Writing the picture file happens before start, so disk time is not in the measurement.
  start();
  Require(d, d.LoadImage(), "LoadImage");
  // Draws every loaded line, 1 to lines, on the receipt ribbon only.
  d.put_FirstLineNumber(1);
  d.put_LastLineNumber(lines);
  d.put_UseReceiptRibbon(true);
  d.put_UseJournalRibbon(false);
  d.put_UseSlipDocument(false);
  Require(d, d.DrawEx(), "DrawEx");
  return {lines, 0};
}

TBulkOutcome Receipt(TBulkWorld& w, double scale, const TStart& start) {
  tb::TDriver& d = w.Driver();
  const int positions = Scaled(kPositions, scale);
  start();
  for (int i = 1; i <= positions; ++i) {
    d.put_CheckType(1);
    d.put_Price(12.5);
    d.put_Quantity(2);
    d.put_Tax1(1);
    d.put_StringForPrinting("Позиция " + std::to_string(i));
    Require(d, d.FNOperation(), "FNOperation");
    d.put_TagNumber(1191);
    d.put_TagType(7);
    d.put_TagValueStr("Дополнительный реквизит " + std::to_string(i));
    Require(d, d.FNSendTagOperation(), "FNSendTagOperation");
  }
  d.put_CustomerEmail("buyer@example.org");
  Require(d, d.FNSendCustomerEmail(), "FNSendCustomerEmail");
  // Each position is 12.5 x 2 = 25, so 100 positions are paid with exactly 2500.
  d.put_Summ1(25.0 * positions);
  Require(d, d.FNCloseCheckEx(), "FNCloseCheckEx");
  return {positions, 0};
}

TBulkOutcome PrintSpeed(TBulkWorld&, double scale, const TStart& start) {
  tb::TfmPrintTest page;
  page.show();
  const int lines = Scaled(kPrintLines, scale);
  page.findChild<QSpinBox*>("seSpeedLines")->setValue(lines);
  QApplication::processEvents();
  start();
  // The time stops when this click returns.
  page.findChild<QPushButton*>("btnSpeedTest")->click();
  return {lines, 0};
}

TBulkOutcome PrintLockLoop(TBulkWorld&, double scale, const TStart& start) {
  tb::TfmPrintTest page;
  page.show();
  const int wanted = Scaled(kLockRepetitions, scale);
  auto* reps = page.findChild<QLabel*>("lblReps");
  auto* stop = page.findChild<QPushButton*>("btnStop");
  // The loop lets events run only in its waits: once the count before the last
  // is shown, a stop pressed a little later lands in the last repetition.
  QTimer watch;
  QElapsedTimer sinceLast;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    // Acts only from the repetition before the last on, and only while stop can be pressed: with
    // 10 wanted, from the label showing 9.
    if (reps->text().toInt() < wanted - 1 || !stop->isEnabled()) return;
    if (!sinceLast.isValid()) sinceLast.start();
    // The stop lands 100 ms after that count is first seen.
    if (sinceLast.elapsed() >= 100) stop->click();
  });
  // Checks every millisecond, within the waits where the loop lets events run.
  watch.start(1);
  QApplication::processEvents();
  start();
  page.findChild<QPushButton*>("btnStart")->click();  // returns when stopped
  const int made = reps->text().toInt();
  // The items are the repetitions the label shows at the end, each with its prescribed pause.
  return {made, made * kLockPauseMs};
}

void PrepareNotifications(TBulkWorld& w, double scale) { w.MakeNotifications(Scaled(kNotifications, scale)); }

TBulkOutcome Notifications(TBulkWorld& w, double, const TStart& start) {
  tb::TDriver& d = w.Driver();
  start();
  Require(d, d.FNBeginReadNotifications(), "FNBeginReadNotifications");
  const std::int64_t count = d.get_NotificationCount();
  std::vector<TWholeNotification> read;
  // All notifications are read whole first; each is confirmed with its number and CRC only after
  // the last read.
  for (std::int64_t i = 0; i < count; ++i) {
    TWholeNotification one;
    Require(d, d.ReadNotification(one), "FNReadNotificationBlock");
    if (!one.Complete) throw std::runtime_error("a notification was not read whole");
    read.push_back(std::move(one));
  }
  for (const TWholeNotification& n : read) {
    d.put_NotificationNumber(n.Number);
    d.put_CheckSum(n.CRC);
    Require(d, d.FNConfirmNotificationRead(), "FNConfirmNotificationRead");
  }
  return {static_cast<long long>(read.size()), 0};
}

void PrepareFirmware(TBulkWorld& w, double scale) {
  WriteFile(w.Folder() + "/firmware.bin", FirmwareImage(Scaled(kFirmwareBytes, scale)));
}

TBulkOutcome Firmware(TBulkWorld& w, double scale, const TStart& start) {
  tb::TDriver& d = w.Driver();
  d.put_FileName(w.Folder() + "/firmware.bin");
  d.put_UpdateFirmwareMethod(1);
  start();
  Require(d, d.UpdateFirmware(), "UpdateFirmware");
  while (d.get_UpdateFirmwareStatus() == 1) std::this_thread::sleep_for(std::chrono::microseconds(200));
  // Any end other than status 2 fails the row with the driver's message.
  if (d.get_UpdateFirmwareStatus() != 2) throw std::runtime_error("firmware: " + d.get_UpdateFirmwareStatusMessage());
  const int size = Scaled(kFirmwareBytes, scale);
  // Blocks of 128 bytes, rounded up: the full 262144 bytes are 2048 blocks; at scale 0.1, 26214
  // bytes are 205.
  return {(size + kFirmwareBlock - 1) / kFirmwareBlock, 0};
}

// The preparation of operations that need none.
void Nothing(TBulkWorld&, double) {}

}  // namespace

// Rounds to nearest: 1000 at 0.1 is 100; 100 at 0.001 rounds to 0 and becomes 1.
int Scaled(int n, double scale) { return std::max(1, static_cast<int>(std::lround(n * scale))); }

const std::vector<TBulkOperation>& BulkOperations() {
  // Built once on first use; the first row's preparation fills the documents the later rows read.
  static const std::vector<TBulkOperation> kOperations = {
      {"FN document list", "documents", [](TBulkWorld& w, double s) { w.FillDocuments(Scaled(kDocuments, s)); },
       DocumentList},
      {"archive to .crpt", "documents", Nothing, ArchiveExport},
      {"notifications", "notifications", PrepareNotifications, Notifications},
      {"graphics load+print", "lines", Nothing, Graphics},
      {"table dump", "fields", Nothing, TableDump},
      {"receipt with tags", "positions", Nothing, Receipt},
      {"print test, speed", "lines", Nothing, PrintSpeed},
      {"print test, lock loop", "repetitions", Nothing, PrintLockLoop},
      {"firmware transfer", "blocks", PrepareFirmware, Firmware},  // the register restarts after it
  };
  return kOperations;
}

}  // namespace zel::bench
