// The text printing pages against the in-process virtual register: what
// reaches the register, the tape and the page.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <functional>
#include <string>

#include "emulator/model/TapeRender.h"
#include "qtkit/Dialogs.h"
#include "testbench/pages/text/DocumentPages.h"
#include "testbench/pages/text/PrintBufferPage.h"
#include "testbench/pages/text/PrintTestPage.h"
#include "testbench/pages/text/PrintTextPage.h"
#include "testbench/pages/text/TestEncodingPage.h"
#include "tests/support/qt/QtWait.h"
#include "tests/testbench/core/PrintPageFixture.h"

namespace zel::tb {
namespace {

using test::QtWaitFor;

using TextPagesTest = PrintPageFixture;

TEST_F(TextPagesTest, PrintingATextPutsItsLinesInTheChosenFontOnTheTapePicture) {
  Open<TfmPrintText>();
  const QStringList lines = {"Первая строка", "Second line", "Ёлка №3"};
  Find<QPlainTextEdit>("memText")->setPlainText(lines.join('\n'));
  EXPECT_EQ(Find<QLabel>("lblLineCount")->text(), "Количество строк: 3");
  // Font 3 is chosen for the whole text, and each of the three tape items must carry it.
  Find<QSpinBox>("seFont")->setValue(3);
  Click("btnPrint");
  EXPECT_EQ(Driver().get_ResultCode(), 0) << Driver().get_ResultCodeDescription();
  const auto tape = model.Tape();
  ASSERT_EQ(tape.size(), 3u);
  for (const auto& item : tape) EXPECT_EQ(item.font, 3);

  // The picture row by row is the font's glyphs of each line.
  const emu::TBitmap picture = model.RenderTape();
  const emu::TTapeFont font = *model.Font(3);
  // Each line is drawn at i times the font height, so three lines make a picture 3 * font.Height
  // rows tall.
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
  // An empty text must not even reach the register: no request at all.
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(model.Tape().empty());
  EXPECT_TRUE(AllButtonsEnabledBut("btnStop"));
}

// Each printing loop ends after the line in progress when "Прервать" is
// pressed, and the result line says how far it got, not the last line's success.
TEST_F(TextPagesTest, StopEndsATextLoopAfterTheLineInProgressAndSaysSo) {
  // Fifty lines, so a stop after the third can be told apart from running to the end.
  QStringList lines;
  for (int i = 0; i < 50; ++i) lines << QString("строка %1").arg(i);
  struct TCase {
    const char* name;
    std::function<void()> open;
    const char* button;
    // First byte of the request each loop sends per line or test print.
    std::uint8_t command;
  };
  const TCase cases[] = {
      {"text", [&] { Open<TfmPrintText>(); Find<QPlainTextEdit>("memText")->setPlainText(lines.join('\n')); },
       "btnPrint", 0x12},
      {"encoding", [&] { Open<TfmTestEncoding>(); Find<QPlainTextEdit>("memText")->setPlainText(lines.join('\n')); },
       "btnPrint", 0x12},
      {"speed", [&] { Open<TfmPrintTest>(); Find<QSpinBox>("seSpeedLines")->setValue(50); }, "btnSpeedTest", 0x17},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    // The third line presses "Прервать" as a user would while the loop runs.
    int printed = 0;
    hook = [&](const Bytes& command) {
      // The click is posted with a zero timer rather than made here, so it lands when the loop
      // next lets events run, as a user's would; hence at least three lines and fewer than fifty.
      if (command[0] == c.command && ++printed == 3) QTimer::singleShot(0, Button("btnStop"), &QPushButton::click);
      return Bytes{};
    };
    Click(c.button);
    // The hook captures printed and c by reference, and both end with this iteration, so it is
    // cleared before they go.
    hook = {};
    EXPECT_GE(printed, 3);
    EXPECT_LT(printed, 50);
    EXPECT_EQ(Driver().get_ResultCode(), 0);
    // The result line repeats the hook's own count, so the page counts exactly the lines that
    // reached the register.
    EXPECT_EQ(Driver().get_ResultCodeDescription(), "Прервано: выполнено " + std::to_string(printed) + " из 50");
    EXPECT_FALSE(Button("btnStop")->isEnabled());
    EXPECT_TRUE(Button(c.button)->isEnabled());
  }
}

TEST_F(TextPagesTest, TheWholeBufferOfAnEmptyBufferIsOneCountRequest) {
  Open<TfmPrintBuffer>();
  // Index 2 is the format the page starts with; an empty buffer then costs one request, 0xA9, and
  // shows nothing.
  EXPECT_EQ(Find<QComboBox>("cbPrintBufferFormat")->currentIndex(), 2);
  Click("btnReadPrintBuffer");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][0], 0xA9);
  EXPECT_TRUE(MemoText().isEmpty());

  // Two lines printed through the driver come back numbered from 000, with "&#9;" kept as written.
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
  // Rows 11 and 1 of table 4, field 1, are written first; the expected tape shows row 11 printed
  // as the cliché and row 1 closing the document.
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
  // Switching pages between clicks leaves the document open, so the attribute lands between the
  // cliché and the trailer.
  Open<TfmPrintAttribute>();
  Find<QSpinBox>("seAttributeNumber")->setValue(5);
  Find<QPlainTextEdit>("memAttributeValue")->setPlainText("ИНН 7701234567");
  Click("btnPrintAttribute");
  Open<TfmPrintHeader>();
  Click("btnFinishDocument");
  EXPECT_EQ(TapeTexts(), (std::vector<std::string>{"Заголовок документа N0001", "ООО \"Клише\"", "5: ИНН 7701234567",
                                                   "Спасибо за покупку"}));
  // Finishing the document ends the tape with a cut.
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

TEST_F(TextPagesTest, CodePageFillersFillTheText) {
  Open<TfmTestEncoding>();
  Click("btnCodePage");
  // The PC code page fills 16 lines and the device code page 32, replacing the earlier text rather
  // than adding to it.
  EXPECT_EQ(Find<QLabel>("lblLineCount")->text(), "Количество строк: 16");
  Click("btnDeviceCodePage");
  EXPECT_EQ(Find<QLabel>("lblLineCount")->text(), "Количество строк: 32");
  // Printed, "&#n;" reaches the register as device byte n.
  Find<QPlainTextEdit>("memText")->setPlainText("&#65;&#200;");
  Click("btnPrint");
  ASSERT_EQ(TapeTexts().size(), 1u);
  // The two entities make a single tape line, read back as "AИ".
  EXPECT_EQ(TapeTexts()[0], "AИ");
}

TEST_F(TextPagesTest, TheLockLoopPrintsUnderTheLockUntilStoppedAndShowsItsFigures) {
  // Another page of the window: off while the loop lets events run.
  QWidget window;
  // Both pages are children of window and are deleted with it; other is a second page that must be
  // disabled while the loop runs.
  auto* p = new TfmPrintTest;
  auto* other = new TfmPrintText;
  p->setParent(&window);
  other->setParent(&window);
  window.show();
  bool otherWasOff = false;
  int cuts = 0;
  hook = [&](const Bytes& command) {
    // On the second cut the hook records whether the other page is off at that moment, then posts
    // Stop for when the loop next yields.
    if (command[0] == 0x25 && ++cuts == 2) {
      otherWasOff = !other->isEnabled();
      QTimer::singleShot(0, p->findChild<QPushButton*>("btnStop"), &QPushButton::click);
    }
    return Bytes{};
  };
  p->findChild<QPushButton*>("btnStart")->click();
  EXPECT_EQ(cuts, 2);
  EXPECT_TRUE(otherWasOff);
  // Once stopped, the other page is enabled again.
  EXPECT_TRUE(other->isEnabled());
  EXPECT_EQ(p->findChild<QLabel*>("lblReps")->text(), "2");
  EXPECT_EQ(p->findChild<QLabel*>("lblErrors")->text(), "0");
  // Two repetitions without error give the figures 2, 0 and 0.00 percent.
  EXPECT_EQ(p->findChild<QLabel*>("lblErrorPercent")->text(), "0.00");
  EXPECT_TRUE(p->findChild<QPushButton*>("btnStart")->isEnabled());
  EXPECT_FALSE(p->findChild<QPushButton*>("btnStop")->isEnabled());
  // Numbered lines are recognised by this process's id in the form (ID:pid).
  const std::string pid = "(ID:" + std::to_string(QCoreApplication::applicationPid()) + ")";
  std::size_t numbered = 0;
  for (const auto& t : TapeTexts()) numbered += t.find(pid) != std::string::npos;
  EXPECT_EQ(numbered, 20u);  // ten numbered lines per repetition
}

// A failed print under the lock stays on the result line: neither the cut
// after it nor the loop's closing disconnect stands in its place.
TEST_F(TextPagesTest, TheLockLoopEndedByAFailedPrintLeavesItsCode) {
  auto* p = Open<TfmPrintTest>();
  // With stop on error set, the first failed print ends the loop.
  p->findChild<QCheckBox*>("chbStopOnError")->setChecked(true);
  int prints = 0;
  hook = [&](const Bytes& command) {
    // The third print gets its command byte back with code 0x73 instead of the register's own
    // answer.
    if (command[0] == 0x17 && ++prints == 3) return Bytes{0x17, 0x73};
    return Bytes{};
  };
  Click("btnStart");
  // One error only, since the loop stops at the first failure.
  EXPECT_EQ(p->findChild<QLabel*>("lblErrors")->text(), "1");
  EXPECT_EQ(Driver().get_ResultCode(), 0x73);
  EXPECT_TRUE(Button("btnStart")->isEnabled());
}

TEST_F(TextPagesTest, TheFontDialogSetsTheTextBoxFontOnly) {
  Open<TfmTestEncoding>();
  auto* text = Find<QPlainTextEdit>("memText");
  QFont chosen = text->font();
  chosen.setPointSize(chosen.pointSize() + 7);
  // The runner stands in for the dialog's own event loop: it sets the chosen font, accepts, and
  // returns the accepted result.
  dialogs::SetDialogRunner([&](QDialog& d) {
    static_cast<QFontDialog&>(d).setCurrentFont(chosen);
    d.accept();  // as the user's OK
    return d.result();
  });
  Click("btnFont");
  // Resetting the runner keeps the scripted font choice from reaching later tests.
  dialogs::SetDialogRunner({});
  EXPECT_EQ(text->font().pointSize(), chosen.pointSize());
  // Only the text box changes; the page keeps its own font and no request goes to the register.
  EXPECT_NE(page->font().pointSize(), chosen.pointSize());
  EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace zel::tb
