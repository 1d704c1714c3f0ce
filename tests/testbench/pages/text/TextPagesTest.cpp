// The text printing, fonts and firmware pages against the in-process
// virtual register: what reaches the register, the tape and the page.
#include <unistd.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QTimer>
#include <cstdio>
#include <fstream>

#include "catalogue/Cp1251.h"
#include "catalogue/FirmwareImage.h"
#include "common/Crc.h"
#include "emulator/model/TapeRender.h"
#include "qtkit/Dialogs.h"
#include "testbench/print/firmware/FirmwareUpdatePage.h"
#include "testbench/print/text/DocumentPages.h"
#include "testbench/print/text/FontPage.h"
#include "testbench/print/text/PrintBufferPage.h"
#include "testbench/print/text/PrintTestPage.h"
#include "testbench/print/text/PrintTextPage.h"
#include "testbench/print/text/TestEncodingPage.h"
#include "tests/support/qt/QtWait.h"
#include "tests/testbench/pages/PageFixture.h"

namespace zel::tb {
namespace {

using test::QtWaitFor;

class TextPagesTest : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    dialogs::SetScripted(true);
    dialogs::ClearShown();
    dialogs::ClearAnswers();
  }
  void TearDown() override {
    dialogs::ClearAnswers();
    PageFixture::TearDown();
    for (const auto& f : files) std::remove(f.c_str());
  }
  std::string TempFile(const char* name) {
    files.push_back(::testing::TempDir() + "/" + std::to_string(::getpid()) + "-" + name);
    return files.back();
  }
  template <class W>
  W* Find(const char* name) {
    auto* w = page->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  std::vector<std::string> TapeTexts() {
    std::vector<std::string> texts;
    for (const auto& item : model.Tape())
      if (item.kind == emu::TTapeItem::kText) texts.push_back(item.text);
    return texts;
  }
  bool Sent(std::uint8_t code) const {
    for (const auto& c : sent)
      if (!c.empty() && c[0] == code) return true;
    return false;
  }
  bool AllButtonsEnabledBut(const char* except) {
    for (auto* b : page->findChildren<QPushButton*>())
      if (b->objectName() != except && !b->isEnabled()) return false;
    return true;
  }
  std::vector<std::string> files;
};

TEST_F(TextPagesTest, PrintingATextPutsItsLinesInTheChosenFontOnTheTapePicture) {
  Open<TfmPrintText>();
  const QStringList lines = {"Первая строка", "Second line", "Ёлка №3"};
  Find<QPlainTextEdit>("memText")->setPlainText(lines.join('\n'));
  EXPECT_EQ(Find<QLabel>("lblLineCount")->text(), "Количество строк: 3");
  Find<QSpinBox>("seFont")->setValue(3);
  Click("btnPrint");
  EXPECT_EQ(Driver().get_ResultCode(), 0) << Driver().get_ResultCodeDescription();
  const auto tape = model.Tape();
  ASSERT_EQ(tape.size(), 3u);
  for (const auto& item : tape) EXPECT_EQ(item.font, 3);

  // The picture row by row is the font's glyphs of each line.
  const emu::TBitmap picture = model.RenderTape();
  const emu::TTapeFont font = *model.Font(3);
  ASSERT_EQ(picture.Height, 3 * font.Height);
  emu::TBitmap want(picture.Width, picture.Height);
  for (int i = 0; i < 3; ++i) emu::DrawText(want, 0, i * font.Height, lines[i].toStdString(), font, false);
  EXPECT_EQ(picture.Bits, want.Bits);
  EXPECT_TRUE(AllButtonsEnabledBut("btnStop"));
  EXPECT_FALSE(Button("btnStop")->isEnabled());
}

TEST_F(TextPagesTest, AnEmptyTextPrintsNothingAndLeavesTheButtonsEnabled) {
  Open<TfmPrintText>();
  Find<QPlainTextEdit>("memText")->clear();
  EXPECT_EQ(Find<QLabel>("lblLineCount")->text(), "Количество строк: 0");
  Click("btnPrint");
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(model.Tape().empty());
  EXPECT_TRUE(AllButtonsEnabledBut("btnStop"));
}

TEST_F(TextPagesTest, StopEndsTheTextLoopAfterTheLineInProgress) {
  Open<TfmPrintText>();
  QStringList lines;
  for (int i = 0; i < 50; ++i) lines << QString("строка %1").arg(i);
  Find<QPlainTextEdit>("memText")->setPlainText(lines.join('\n'));
  // The third line presses "Прервать" as a user would while the loop runs.
  int printed = 0;
  hook = [&](const Bytes& command) {
    if (command[0] == 0x12 && ++printed == 3) QTimer::singleShot(0, Button("btnStop"), &QPushButton::click);
    return Bytes{};
  };
  Click("btnPrint");
  EXPECT_GE(printed, 3);
  EXPECT_LT(printed, 50);
  EXPECT_FALSE(Button("btnStop")->isEnabled());
  EXPECT_TRUE(Button("btnPrint")->isEnabled());
}

TEST_F(TextPagesTest, TheWholeBufferOfAnEmptyBufferIsOneCountRequest) {
  Open<TfmPrintBuffer>();
  EXPECT_EQ(Find<QComboBox>("cbPrintBufferFormat")->currentIndex(), 2);
  Click("btnReadPrintBuffer");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][0], 0xA9);
  EXPECT_TRUE(MemoText().isEmpty());

  Driver().put_StringForPrinting("a&#9;b");
  ASSERT_EQ(Driver().PrintString(), 0);
  Driver().put_StringForPrinting("вторая");
  ASSERT_EQ(Driver().PrintString(), 0);
  Click("btnReadPrintBuffer");
  EXPECT_EQ(MemoText(), "000: a&#9;b\n001: вторая");
  Click("btnReadPrintBufferLineNumber");
  EXPECT_EQ(MemoText(), "Количество строк в буфере печати: 2\nКоличество напечатаных строк: 2");
}

TEST_F(TextPagesTest, ADocumentShowsTitleClicheAttributesAndTrailerInThatOrder) {
  TDriver& d = Driver();
  for (auto [row, text] : {std::pair{11, "ООО \"Клише\""}, {1, "Спасибо за покупку"}}) {
    d.put_TableNumber(4);
    d.put_RowNumber(row);
    d.put_FieldNumber(1);
    d.put_ValueOfFieldString(text);
    ASSERT_EQ(d.WriteTable(), 0);
  }
  Open<TfmPrintHeader>();
  Click("btnPrintDocumentTitle");
  EXPECT_EQ(Find<QLineEdit>("edtOpenDocumentNumber")->text(), "1");
  Click("btnPrintCliche");
  Open<TfmPrintAttribute>();
  Find<QSpinBox>("seAttributeNumber")->setValue(5);
  Find<QPlainTextEdit>("memAttributeValue")->setPlainText("ИНН 7701234567");
  Click("btnPrintAttribute");
  Open<TfmPrintHeader>();
  Click("btnFinishDocument");
  EXPECT_EQ(TapeTexts(), (std::vector<std::string>{"Заголовок документа N0001", "ООО \"Клише\"", "5: ИНН 7701234567",
                                                   "Спасибо за покупку"}));
  EXPECT_EQ(model.Tape().back().kind, emu::TTapeItem::kCut);
}

TEST_F(TextPagesTest, TheTestRunStartsAndInterruptStopsIt) {
  Open<TfmPrintOperations>();
  Click("btnTest");
  EXPECT_EQ(model.Mode(), kModeTestRun);
  Click("btnInterruptTest");
  EXPECT_EQ(Driver().get_ResultCode(), 0);
  EXPECT_NE(model.Mode(), kModeTestRun);
  EXPECT_EQ(TapeTexts().back(), "ПРОГОН ПРЕРВАН");
}

TEST_F(TextPagesTest, AUserFontFromAFileDrawsFont9AndItsHashReadsBack) {
  // Every glyph a checkerboard of 10 x 12 dots.
  std::string file = std::string("ZSPF\x01\x0A\x0C\x00", 8);
  for (int g = 0; g < 256; ++g)
    for (int row = 0; row < 12; ++row) file += row % 2 ? std::string("\x55\x40", 2) : std::string("\xAA\x80", 2);
  const std::string path = TempFile("checker.spf");
  std::ofstream(path, std::ios::binary) << file;
  Open<TfmFont>();
  dialogs::PushFileName(QString::fromStdString(path));
  Click("btnLoadFont");
  EXPECT_EQ(MemoText(), "Загрузка шрифта...\nШрифт загружен");
  ASSERT_EQ(model.Font(9)->Width, 10);

  Driver().put_FontType(9);
  Driver().put_StringForPrinting("Ж");
  ASSERT_EQ(Driver().PrintStringWithFont(), 0);
  const emu::TBitmap picture = model.RenderTape();
  ASSERT_EQ(picture.Height, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) EXPECT_EQ(picture.Pixel(x, y), x < 10 && (x + y) % 2 == 0) << x << "," << y;

  Click("btnReadFontHash");
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08X", Crc32(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
  EXPECT_TRUE(MemoText().endsWith(hex)) << MemoText().toStdString();

  Click("btnResetFont");
  EXPECT_EQ(model.Font(9)->Width, 8);
  // A file that is no font: the memo says so and nothing reaches the register.
  std::ofstream(path) << "no font";
  const std::size_t before = sent.size();
  dialogs::PushFileName(QString::fromStdString(path));
  Click("btnLoadFont");
  EXPECT_TRUE(MemoText().endsWith("Ошибка загрузки шрифта"));
  EXPECT_EQ(sent.size(), before);
  EXPECT_EQ(Driver().get_ResultCode(), -6);
}

TEST_F(TextPagesTest, FontMetricsLinesAndTheSmallFont) {
  Open<TfmFont>();
  Find<QSpinBox>("seFontType")->setValue(1);
  Click("btnFontMetrics");
  // The empty line in front is the memo's first, empty line.
  EXPECT_EQ(MemoText().toStdString(), " Ширина печати в точках  : 576\n Ширина символа в точках : 12\n Высота символа в точках : 24\n"
                        " Количество шрифтов      : 9\n Символов в строке       : 48");
  Click("btnLoadSmallFont");
  EXPECT_TRUE(MemoText().endsWith("Шрифт загружен")) << SmallFontFile().toStdString();
  EXPECT_EQ(model.Font(9)->Height, 8);
}

TEST_F(TextPagesTest, CodePageFillersFillTheText) {
  Open<TfmTestEncoding>();
  Click("btnCodePage");
  EXPECT_EQ(Find<QLabel>("lblLineCount")->text(), "Количество строк: 16");
  Click("btnDeviceCodePage");
  EXPECT_EQ(Find<QLabel>("lblLineCount")->text(), "Количество строк: 32");
  // Printed, "&#n;" reaches the register as device byte n.
  Find<QPlainTextEdit>("memText")->setPlainText("&#65;&#200;");
  Click("btnPrint");
  ASSERT_EQ(TapeTexts().size(), 1u);
  EXPECT_EQ(TapeTexts()[0], "AИ");
}

TEST_F(TextPagesTest, TheLockLoopPrintsUnderTheLockUntilStoppedAndShowsItsFigures) {
  // Another page of the window: off while the loop lets events run.
  QWidget window;
  auto* p = new TfmPrintTest;
  auto* other = new TfmPrintText;
  p->setParent(&window);
  other->setParent(&window);
  window.show();
  bool otherWasOff = false;
  int cuts = 0;
  hook = [&](const Bytes& command) {
    if (command[0] == 0x25 && ++cuts == 2) {
      otherWasOff = !other->isEnabled();
      QTimer::singleShot(0, p->findChild<QPushButton*>("btnStop"), &QPushButton::click);
    }
    return Bytes{};
  };
  p->findChild<QPushButton*>("btnStart")->click();
  EXPECT_EQ(cuts, 2);
  EXPECT_TRUE(otherWasOff);
  EXPECT_TRUE(other->isEnabled());
  EXPECT_EQ(p->findChild<QLabel*>("lblReps")->text(), "2");
  EXPECT_EQ(p->findChild<QLabel*>("lblErrors")->text(), "0");
  EXPECT_EQ(p->findChild<QLabel*>("lblErrorPercent")->text(), "0.00");
  EXPECT_TRUE(p->findChild<QPushButton*>("btnStart")->isEnabled());
  EXPECT_FALSE(p->findChild<QPushButton*>("btnStop")->isEnabled());
  const std::string pid = "(ID:" + std::to_string(QCoreApplication::applicationPid()) + ")";
  std::size_t numbered = 0;
  for (const auto& t : TapeTexts()) numbered += t.find(pid) != std::string::npos;
  EXPECT_EQ(numbered, 20u);  // ten numbered lines per repetition
}

TEST_F(TextPagesTest, TheFontDialogSetsTheTextBoxFontOnly) {
  Open<TfmTestEncoding>();
  auto* text = Find<QPlainTextEdit>("memText");
  QFont chosen = text->font();
  chosen.setPointSize(chosen.pointSize() + 7);
  dialogs::SetDialogRunner([&](QDialog& d) {
    static_cast<QFontDialog&>(d).setCurrentFont(chosen);
    d.accept();  // as the user's OK
    return d.result();
  });
  Click("btnFont");
  dialogs::SetDialogRunner({});
  EXPECT_EQ(text->font().pointSize(), chosen.pointSize());
  EXPECT_NE(page->font().pointSize(), chosen.pointSize());
  EXPECT_TRUE(sent.empty());
}

// ---- Прошивка ---------------------------------------------------------------

class FirmwarePageTest : public TextPagesTest {
 protected:
  std::string WriteImage() {
    const std::string path = TempFile("update.bin");
    const Bytes image = FirmwareImageBytes({"5.0", 40000, "2032-01-02", Bytes(2000, 0x5A)});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    return path;
  }
};

TEST_F(FirmwarePageTest, OnASerialLinkQ1AppearsAndCancelSendsNoUpdate) {
  auto* p = Open<TfmFirmwareUpdate>();
  Find<QLineEdit>("edtFileName")->setText(QString::fromStdString(WriteImage()));
  Find<QComboBox>("cbUpdateMethod")->setCurrentIndex(1);
  dialogs::PushAnswer(QMessageBox::Cancel);
  Click("btnUpdateFirmware");
  ASSERT_EQ(dialogs::Shown().size(), 1u);
  EXPECT_EQ(dialogs::Shown()[0].Caption, "Внимание!");
  EXPECT_EQ(dialogs::Shown()[0].Text, "Данный тип подключения не поддерживает прошивку по dfu.\r\n"
                                      "Выберите xmodem или подключите аппарат по USB.\r\nВсе равно продолжить?");
  EXPECT_EQ(dialogs::Shown()[0].Icon, dialogs::TIcon::Warning);
  EXPECT_FALSE(Sent(0xF0));
  EXPECT_FALSE(p->StatusTimer()->isActive());
}

TEST_F(FirmwarePageTest, AnUpdateRunsToItsEndWithTheStatusFollowingIt) {
  auto* p = Open<TfmFirmwareUpdate>();
  Find<QLineEdit>("edtFileName")->setText(QString::fromStdString(WriteImage()));
  Find<QComboBox>("cbUpdateMethod")->setCurrentIndex(1);
  Click("btnUpdateFirmware");  // every question answered OK
  EXPECT_EQ(Driver().get_ResultCode(), 0) << Driver().get_ResultCodeDescription();
  EXPECT_TRUE(p->StatusTimer()->isActive());
  auto* status = Find<QLineEdit>("edtUpdateStatus");
  EXPECT_TRUE(QtWaitFor([&] { return !p->StatusTimer()->isActive(); }, 30000));
  EXPECT_EQ(status->text(), "2, Прошивка обновлена");
  ASSERT_EQ(Driver().GetECRStatus(), 0);
  EXPECT_EQ(Driver().get_ECRSoftVersion(), "5.0");
  EXPECT_TRUE(Sent(0xF2));
}

TEST_F(FirmwarePageTest, AMissingComplexUpdateFileIsReportedAfterTheQuestions) {
  ASSERT_FALSE(QFileInfo::exists(QCoreApplication::applicationDirPath() + "/comlex/update.cpx"));
  Open<TfmFirmwareUpdate>();
  Find<QComboBox>("cbUpdateMethod")->setCurrentIndex(1);
  Click("btnComplexUpdate");
  EXPECT_EQ(Find<QComboBox>("cbUpdateMethod")->currentIndex(), 0);
  ASSERT_FALSE(dialogs::Shown().empty());
  EXPECT_EQ(dialogs::Shown().back().Text, "Файл комплексной отладки не найден.");
  EXPECT_EQ(dialogs::Shown().back().Icon, dialogs::TIcon::Critical);
  EXPECT_FALSE(Sent(0xF0));
}

}  // namespace
}  // namespace zel::tb
