// The text printing, fonts and firmware pages in the test bench's main window
// against a zelvox-emu process on a COM number (a pty): each page's main
// buttons give a successful result line, the page's output and the tape,
// which the register also draws into a picture after every cut.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "tests/testbench/pages/ShowPage.h"
#include "catalogue/FirmwareImage.h"
#include "common/ComResolver.h"
#include "qtkit/Dialogs.h"
#include "testbench/core/Driver.h"
#include "testbench/core/MainWindow.h"
#include "testbench/core/TabbedPage.h"
#include "testbench/print/firmware/FirmwareUpdatePage.h"
#include "tests/support/EmuProcess.h"
#include "tests/support/qt/QtWait.h"

namespace zel::tb {
namespace {

// The emulator is started on this COM number and the driver pointed at it, so both use the same
// pty.
constexpr int kCom = 217;
constexpr int kWaitMs = 30000;
using test::QtWaitFor;

// Reads the whole file as bytes; a file not yet written reads as empty, which lets the waits below
// simply poll.
std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

class TextEmuSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialogs::SetScripted(true);
    dialogs::ClearShown();
    dialogs::ClearAnswers();
    // Old tape and picture files are removed first so leftovers from an earlier run cannot satisfy
    // the waits.
    std::remove(tape.c_str());
    std::remove(picture.c_str());
    emu = std::make_unique<test::TEmuProcess>(
        std::vector<std::string>{"--com", std::to_string(kCom), "--tape", tape, "--tape-png", picture});
    // The emulator must have made the COM device before the driver is pointed at it and the window
    // opens.
    ASSERT_TRUE(std::filesystem::exists(ComDevicePath(kCom))) << "zelvox-emu made no COM link";
    Driver().put_ConnectionType(0);
    Driver().put_ComNumber(kCom);
    window = std::make_unique<TfmMain>();
    window->show();
  }
  void TearDown() override {
    // The window goes before the emulator; then the tape, picture and firmware image files are
    // removed.
    window.reset();
    emu.reset();
    for (const auto& f : {tape, picture, image}) std::remove(f.c_str());
  }

  QWidget* Open(const char* objectName) { return test::ShowPage(*window, objectName); }
  QString Result() const { return window->findChild<QLineEdit*>("edtResult")->text(); }

  // Files are named after the process id so two runs at once do not share a tape.
  const std::string base = ::testing::TempDir() + "/text-e2e-" + std::to_string(::getpid());
  const std::string tape = base + ".txt", picture = base + ".png", image = base + ".bin";
  std::unique_ptr<test::TEmuProcess> emu;
  std::unique_ptr<TfmMain> window;
};

TEST_F(TextEmuSessionTest, MainButtonsOfEachPagePrintAndShowTheirOutput) {
  struct Case {
    const char* Page;
    std::vector<const char*> Buttons;
    const char* Output;  // the field that shows the answer ("" for none)
    const char* Want;    // text it holds
    const char* Tape;    // text the tape holds afterwards ("" for none)
  };
  const Case cases[] = {
      {"fmPrintText", {"btnPrintString", "btnPrintWideString", "btnPrint"}, "", "", "{wide} Строка для печати\n"},
      {"fmPrintHeader", {"btnPrintDocumentTitle", "btnPrintCliche", "btnFinishDocument"}, "edtOpenDocumentNumber", "1",
       "Заголовок документа N0001\n"},
      {"fmPrintAttribute", {"btnPrintAttribute"}, "", "", "1: Значение реквизита\n"},
      {"fmPrintBuffer", {"btnReadPrintBufferLineNumber"}, "Memo", "Количество строк в буфере печати: ", ""},
      {"fmPrintBuffer", {"btnReadPrintBuffer"}, "Memo", "001: ", ""},
      {"fmPrintOperations", {"btnFeedDocument", "btnCutCheck", "btnJournalOperation"}, "", "", "КОНТРОЛЬНАЯ ЛЕНТА\n"},
      {"fmPrintTest", {"btnFontTest"}, "", "", "{font 9} 0123456789"},
      {"fmTestEncoding", {"btnDeviceCodePage", "btnPrint"}, "", "", "0x40 @ABCDEFG\n"},
      {"fmFont", {"btnFontMetrics", "btnLoadSmallFont", "btnReadFontHash"}, "Memo", "Шрифт загружен\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Page);
    QWidget* page = Open(c.Page);
    ASSERT_NE(page, nullptr) << "page not shown";
    for (const char* name : c.Buttons) {
      SCOPED_TRACE(name);
      auto* button = page->findChild<QPushButton*>(name);
      ASSERT_NE(button, nullptr);
      button->click();
      // Every press must leave a result line starting with code zero.
      EXPECT_TRUE(Result().startsWith("(0) ")) << Result().toStdString();
    }
    // An empty Output or Tape skips that check; the output may be a multi-line memo or a one-line
    // edit, tried in that order.
    if (*c.Output) {
      QString text;
      if (auto* memo = page->findChild<QPlainTextEdit*>(c.Output)) text = memo->toPlainText();
      else if (auto* edit = page->findChild<QLineEdit*>(c.Output)) text = edit->text();
      EXPECT_TRUE(text.contains(QString::fromUtf8(c.Want))) << text.toStdString();
    }
    if (*c.Tape) {
      // The emulator writes the tape itself, so the test polls the file for up to 30 seconds
      // instead of reading it once.
      EXPECT_TRUE(QtWaitFor([&] { return ReadAll(tape).find(c.Tape) != std::string::npos; }, kWaitMs)) << c.Tape;
    }
  }
  // The picture after the cuts: a PNG as wide as the head.
  const std::string png = ReadAll(picture);
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // A PNG starts with one byte and then "PNG", and its IHDR width is a big-endian 32-bit value at
  // bytes 16 to 19; the low two bytes must make 576.
  EXPECT_EQ(static_cast<unsigned char>(png[18]) << 8 | static_cast<unsigned char>(png[19]), 576);
  // None of the pages raised a message box.
  EXPECT_TRUE(dialogs::Shown().empty());
}

TEST_F(TextEmuSessionTest, AFirmwareUpdateOverThePtyEndsWithTheNewVersion) {
  // An image for version 6.1 with a 3000-byte body of one value is written to the file the page
  // will load.
  const Bytes bytes = FirmwareImageBytes({"6.1", 50000, "2033-03-04", Bytes(3000, 0x11)});
  std::ofstream(image, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  auto* page = static_cast<TfmFirmwareUpdate*>(Open("fmFirmwareUpdate"));
  ASSERT_NE(page, nullptr);
  page->findChild<QLineEdit*>("edtFileName")->setText(QString::fromStdString(image));
  // The second update method in the list is chosen.
  page->findChild<QComboBox*>("cbUpdateMethod")->setCurrentIndex(1);
  page->findChild<QPushButton*>("btnUpdateFirmware")->click();  // the questions answered OK
  EXPECT_TRUE(Result().startsWith("(0) ")) << Result().toStdString();
  EXPECT_EQ(dialogs::Shown().front().Caption, "Внимание!");
  // The update goes on after the click; its status timer stopping marks the end, waited for up to
  // 30 seconds.
  ASSERT_TRUE(QtWaitFor([&] { return !page->StatusTimer()->isActive(); }, kWaitMs));
  EXPECT_EQ(page->findChild<QLineEdit*>("edtUpdateStatus")->text(), "2, Прошивка обновлена");
  // A long status request refreshes the driver's software version, which must now read 6.1.
  Open("fmDeviceStatus")->findChild<QPushButton*>("btnLongStatus")->click();
  EXPECT_EQ(Driver().get_ECRSoftVersion(), "6.1");
}

}  // namespace
}  // namespace zel::tb
