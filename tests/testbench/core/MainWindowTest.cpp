// The main window against the in-process virtual register: start-up choices,
// saved values across a restart, the password field and the result line.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QtTest/QTest>
#include <memory>

#include "emulator/model/CommandHandler.h"
#include "emulator/model/DeviceModel.h"
#include "qtkit/Dialogs.h"
#include "qtkit/ReasonCodes.h"
#include "testbench/core/Caption.h"
#include "testbench/core/Driver.h"
#include "testbench/core/Language.h"
#include "testbench/core/MainWindow.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/PasswordEdit.h"
#include "testbench/core/TabbedPage.h"
#include "testbench/pages/other/ConnectionTestPage.h"
#include "tests/support/qt/QtWait.h"

namespace zel::tb {
namespace {

// Settings keys are the object names from the top window down to the control, joined by dots. The
// double dot is an empty segment for an unnamed widget on the way, as TForm in PagesTest shows.
const char* const kPrintStringName =
    "fmMain.pnlMain.pnlSite.fmTabbedPage_4.PageControl..fmPrintText.grpPrintString.edtStringForPrinting";
const char* const kFontName =
    "fmMain.pnlMain.pnlSite.fmTabbedPage_4.PageControl..fmPrintText.grpPrintString.cbFont";
// The password field sits in the result panel outside every group, so its key has no page in its
// chain.
const char* const kPasswordName = "fmMain.pnlResult.edtPassword";

// Stands in for pages built elsewhere: a named box with a bound edit and a
// combo whose design default is not its first item.
class TFixturePage : public TPage {
 public:
  // Builds a group box holding an edit bound to "StringForPrinting" and a combo bound to
  // "FontType", using the same builder the real pages use.
  TFixturePage() {
    TPageBuilder b(this);
    b.Group("grpPrintString", "Строка");
    b.Edit("edtStringForPrinting", "Строка:", "StringForPrinting");
    // The design default is index 2 so that FreshStartShowsFirstGroupAndFirstComboItems can see a
    // start with no saved values put this combo back to index 0.
    b.Combo("cbFont", "Шрифт:", {"1", "2", "3"}, "FontType")->setCurrentIndex(2);
    b.End();
  }
};

class MainWindowTest : public ::testing::Test {
 protected:
  // Runs before every test; the page registration inside runs only once per process because it
  // sits in a function-local static.
  void SetUp() override {
    // The text printing group is not linked here: its first tab is the fixture
    // page; the fixture page also stands in for the full status.
    static const bool standIns = [] {
      // Each call builds a fresh fixture page, so every window gets its own copy, and so does
      // every place the factory is used.
      const TPageFactory fixture = [] { return static_cast<TPage*>(new TFixturePage); };
      // Linked as the first tab, caption "Текст", of the text printing group, which
      // PageCatalogueTest lists as group 05 (Group(4) here).
      RegisterPage({EPageGroup::Text, "Текст", 1, "TfmPrintText", fixture});
      // The result says whether the full status factory was replaced; the assertion below fails
      // every test if it was not.
      return ReplacePageFactory("TfmFullStatus", fixture);
    }();
    ASSERT_TRUE(standIns);
    // A params file left by an earlier test would change the start-up choices, so each test begins
    // from defaults.
    QFile::remove(TfmMain::ParamsFile());
    dialogs::ClearShown();
  }
  // The window is dropped here, before model and handler. Its device callback reaches the handler
  // through the captured fixture.
  void TearDown() override { window.reset(); }

  void Start() {
    // Every command the driver sends goes to the emulator's command handler inside this process,
    // and its answer comes back as the device's reply.
    Driver().SetInProcessDevice([this](const Bytes& command) { return handler.Handle(command); });
    window = std::make_unique<TfmMain>();
    window->show();
  }
  void Restart() {
    // Destroying the window writes its values to the params file. The new window reads them back,
    // and the Stored checks after a restart depend on this.
    window.reset();
    Start();
  }
  // Writes values into the window's settings group as if an earlier run had left them; call it
  // before Start so the window reads them.
  static void Store(std::initializer_list<std::pair<const char*, QVariant>> values) {
    QSettings settings(TfmMain::ParamsFile(), QSettings::IniFormat);
    settings.beginGroup(TfmMain::ParamsGroup);
    for (const auto& [name, value] : values) settings.setValue(name, value);
  }
  // An absent key gives an invalid QVariant, which is how the test checks that a value was not
  // saved.
  static QVariant Stored(const char* name) {
    QSettings settings(TfmMain::ParamsFile(), QSettings::IniFormat);
    settings.beginGroup(TfmMain::ParamsGroup);
    return settings.value(name);
  }
  template <class T>
  T* Find(const char* name) const {
    // A missing control is recorded as a failure naming it, and the null is still returned to the
    // caller.
    T* w = window->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // A control of the text printing group (the fixture page is also in group 01).
  template <class T>
  T* InPrintText(const char* name) const {
    // The search is kept to group 05 because the fixture page also stands in for full status in
    // group 01. A window-wide search could find that copy instead.
    T* w = window->Group(4)->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Index of the current tab in the group now shown.
  int ActiveTab() const { return window->ShownGroup()->PageControl()->currentIndex(); }

  emu::TDeviceModel model;
  emu::TCommandHandler handler{model};
  // Declared last, so it is destroyed before the handler and model its device callback uses.
  std::unique_ptr<TfmMain> window;
};

TEST_F(MainWindowTest, FreshStartShowsFirstGroupAndFirstComboItems) {
  Start();
  QListWidget* list = window->GroupList();
  // Ten groups, captioned "  NN. " plus the group name.
  ASSERT_EQ(list->count(), 10);
  EXPECT_EQ(list->item(0)->text(), "  01. Состояние");
  EXPECT_EQ(list->item(9)->text(), "  10. Прочее");
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(window->ShownGroup(), window->Group(0));
  EXPECT_TRUE(window->Group(0)->isVisible());
  // Only the shown group is visible; the others are hidden, not removed.
  EXPECT_FALSE(window->Group(4)->isVisible());
  // Only linked pages get a tab: group 01 has its two, group 02 none.
  EXPECT_EQ(window->Group(0)->PageControl()->count(), 2);
  EXPECT_EQ(window->Group(0)->PageControl()->tabText(0), "Запросы");
  // Group 02 has no registered pages in this binary, so its tab widget stays empty.
  EXPECT_EQ(window->Group(1)->PageControl()->count(), 0);
  const auto combos = window->findChildren<QComboBox*>();
  ASSERT_FALSE(combos.isEmpty());
  // This includes the fixture's cbFont with its design default of 2.
  for (QComboBox* c : combos) EXPECT_EQ(c->currentIndex(), 0) << c->objectName().toStdString();
  // A clean start raises no message box.
  EXPECT_TRUE(dialogs::Shown().empty());
}

TEST_F(MainWindowTest, StoredGroupAndTabOutsideTheirRangeGiveTheFirst) {
  struct Case {
    int PageIndex, TabIndex, Group, Tab;
  };
  // Traces: row 10 lies past rows 0..9, so it gives group 0 and tab 0. Row -1 gives group 0 but
  // keeps tab 1, because group 01 has two tabs. Tab 2 in group 01 gives tab 0. Row 9 with tab 99
  // gives group 9.
  for (const Case& c : {Case{10, 0, 0, 0}, Case{-1, 1, 0, 1}, Case{0, 2, 0, 0}, Case{0, 1, 0, 1},
                        Case{4, 0, 4, 0}, Case{9, 99, 9, 0}}) {
    SCOPED_TRACE(testing::Message() << c.PageIndex << "/" << c.TabIndex);
    // The old window is dropped before the file is removed, because its destruction writes the
    // file and would otherwise refill it.
    window.reset();
    QFile::remove(TfmMain::ParamsFile());
    Store({{"PageIndex", c.PageIndex}, {"TabIndex", c.TabIndex}});
    Start();
    EXPECT_EQ(window->GroupList()->currentRow(), c.Group);
    EXPECT_EQ(window->ShownGroup(), window->Group(c.Group));
    // A group without pages has no tab to compare, so only the group is checked.
    if (window->ShownGroup()->PageControl()->count() > 0) {
      EXPECT_EQ(ActiveTab(), c.Tab);
    }
  }
}

TEST_F(MainWindowTest, ValuesSurviveARestartUnderTheirChainNames) {
  Start();
  // Row 4 is group 05, where the fixture page is the first tab.
  window->GroupList()->setCurrentRow(4);
  InPrintText<QLineEdit>("edtStringForPrinting")->setText("Строка печати");
  InPrintText<QComboBox>("cbFont")->setCurrentIndex(1);
  // The driver's password is only set from this text; the restart has to bring it back from the
  // saved value.
  window->PasswordField()->setText("1234");
  window->resize(1100, 650);  // wider than the window's minimum (the group list stays readable)
  Restart();  // also drops the driver: the password must come back from the saved text

  EXPECT_EQ(Stored(kPrintStringName).toString(), "Строка печати");
  EXPECT_EQ(Stored(kFontName).toInt(), 1);
  EXPECT_EQ(Stored(kPasswordName).toString(), "1234");
  // PageIndex is the selected row of the group list.
  EXPECT_EQ(Stored("PageIndex").toInt(), 4);
  EXPECT_EQ(Stored("MPWidth").toInt(), 1100);
  EXPECT_EQ(Stored("MPHeigth").toInt(), 650);
  EXPECT_FALSE(Stored("fmMain..pnlResult.edtResult").isValid());  // read-only fields are not saved

  // The restored window reopens at the saved group and fills the fixture controls from their
  // chain-named keys.
  EXPECT_EQ(window->GroupList()->currentRow(), 4);
  EXPECT_EQ(InPrintText<QLineEdit>("edtStringForPrinting")->text(), "Строка печати");
  EXPECT_EQ(InPrintText<QComboBox>("cbFont")->currentIndex(), 1);
  // The saved text "1234" reaches the driver again after the restart, as the number 1234.
  EXPECT_EQ(Driver().get_Password(), 1234);
  EXPECT_EQ(window->width(), 1100);
}

// Whatever a group and the saved values ask, the window stays usable: the
// group list keeps its captions readable beside the widest group, and a
// position off every screen is brought back onto one.
TEST_F(MainWindowTest, TheGroupListStaysReadableAndAnOffScreenPositionComesBack) {
  // A position far to the left of and above any screen.
  Store({{"MPLeft", -20000}, {"MPTop", -20000}});
  Start();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The restored window is moved so its top-left corner lies in the primary screen's available
  // area.
  EXPECT_TRUE(screen.contains(window->pos())) << window->pos().x() << "," << window->pos().y();
  // A narrow window makes the widest group press on the list.
  window->resize(600, 500);
  QListWidget* list = window->GroupList();
  for (int g = 0; g < window->GroupCount(); ++g) {
    SCOPED_TRACE(g);
    list->setCurrentRow(g);
    // For every group shown, both width limits stay at or above the width the list's captions
    // need.
    EXPECT_GE(list->maximumWidth(), list->sizeHintForColumn(0));
    EXPECT_GE(list->minimumWidth(), list->sizeHintForColumn(0));
  }
}

// The change-reason dialog is made with the window and keeps its boxes under
// the settings key with the form's name.
TEST_F(MainWindowTest, ReasonDialogIsMadeAtStartAndKeepsItsBoxes) {
  // Settings key of one reason box inside the dialog's chain.
  const char* const kBox = "fmReasonCodes.sbReasonCodes.pnlReasons.cbReason31";
  Start();
  auto* made = window->findChild<QDialog*>("fmReasonCodes");
  ASSERT_NE(made, nullptr);
  // The accessor returns the dialog built with the window rather than a new one.
  TfmReasonCodes& dialog = ReasonCodesDialog(window.get());
  EXPECT_EQ(&dialog, made) << "the one made at start";
  // After the restart the saved boxes must rebuild this same code.
  dialog.SetCode(0x80000002u);
  Restart();
  // Saving happens when the window goes, so the key is read only after Restart.
  EXPECT_TRUE(Stored(kBox).toBool());
  EXPECT_EQ(ReasonCodesDialog(window.get()).GetCode(), 0x80000002u);
}

// Each case starts from the text "30" fully selected, so a paste either replaces it all or is
// refused and leaves "30".
TEST_F(MainWindowTest, PasswordPasteIsCheckedAndOddTextsLeaveThePassword) {
  Start();
  TPasswordEdit* field = window->PasswordField();
  const QString refused = "Поле «Пароль»: некорректное значение";
  struct Case {
    QString Clip;
    bool Accepted;
  };
  for (const Case& c : {Case{QString(1025, '7'), false}, Case{"123456789012", true},
                        Case{"12a", false}, Case{"", false}}) {
    SCOPED_TRACE(c.Clip.left(20).toStdString());
    dialogs::ClearShown();
    field->setText("30");
    field->setFocus();
    field->selectAll();
    // The paste goes through the system clipboard and a real Ctrl+V key press, so the field's
    // paste handling runs.
    QGuiApplication::clipboard()->setText(c.Clip);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    if (c.Accepted) {
      EXPECT_EQ(field->text(), c.Clip);
      // The accepted text goes to the driver as its long-long value.
      EXPECT_EQ(Driver().get_Password(), c.Clip.toLongLong());
      EXPECT_TRUE(dialogs::Shown().empty());
    } else {
      EXPECT_EQ(field->text(), "30");
      // Each refusal shows exactly one message box.
      ASSERT_EQ(dialogs::Shown().size(), 1u);
      // The message wording is checked only for the overlong case.
      if (c.Clip.size() > 1024) {
        EXPECT_EQ(dialogs::Shown()[0].Text, refused);
      }
    }
  }
  dialogs::ClearShown();
  field->setText("30");
  // Texts that are not a number set through setText leave the driver's password at 30.
  for (const char* text : {"", ".", "3.5"}) {
    field->setText(text);
    EXPECT_EQ(Driver().get_Password(), 30) << text;
  }
  field->clear();
  // Typing "4a.2b" drops the letters and gives "4.2". The driver keeps 4 from the last keystroke
  // that left a number, because "4." and "4.2" are odd texts.
  QTest::keyClicks(field, "4a.2b");
  EXPECT_EQ(field->text(), "4.2");
  EXPECT_EQ(Driver().get_Password(), 4);
  EXPECT_TRUE(dialogs::Shown().empty());
}

// One click runs a full call through the in-process register and fills every field of the result
// panel.
TEST_F(MainWindowTest, ButtonCallFillsTheResultLine) {
  Start();
  Find<QPushButton>("btnShortStatus")->click();
  const QString result = Find<QLineEdit>("edtResult")->text();
  // The result line begins with the result code in brackets, here 0, followed by its text.
  EXPECT_TRUE(result.startsWith("(0) ")) << result.toStdString();
  EXPECT_GT(result.size(), 4);
  EXPECT_FALSE(Find<QLineEdit>("edtTxData")->text().isEmpty());
  EXPECT_FALSE(Find<QLineEdit>("edtRxData")->text().isEmpty());
  // The call time is shown as whole milliseconds, for example "12 мс".
  EXPECT_TRUE(QRegularExpression("^\\d+ мс$").match(Find<QLineEdit>("edtTime")->text()).hasMatch());
  EXPECT_EQ(Find<QLineEdit>("edtOperator")->text(), QString::number(Driver().get_OperatorNumber()));
  // The page's memo gets the call's printed output under its heading.
  EXPECT_TRUE(Find<QPlainTextEdit>("Memo")->toPlainText().contains("Краткий запрос состояния:"));
  EXPECT_TRUE(dialogs::Shown().empty());
}

TEST_F(MainWindowTest, FailingCallShowsItsCodeAndNoMessage) {
  Start();
  // Every command now gets an empty answer, which makes the call fail.
  Driver().SetInProcessDevice([](const Bytes&) { return Bytes{}; });  // the device is gone
  Find<QPushButton>("btnShortStatus")->click();
  // The failing code is read from the driver and must be non-zero.
  const int code = static_cast<int>(Driver().get_ResultCode());
  EXPECT_NE(code, 0);
  EXPECT_TRUE(Find<QLineEdit>("edtResult")->text().startsWith(QString("(%1) ").arg(code)));
  // A failed call writes nothing to the memo.
  EXPECT_TRUE(Find<QPlainTextEdit>("Memo")->toPlainText().isEmpty());
  // The button comes back enabled even though the call failed.
  EXPECT_TRUE(Find<QPushButton>("btnShortStatus")->isEnabled());
  EXPECT_TRUE(dialogs::Shown().empty());
}

// Checks that a click queued while a call runs starts no call of its own.
TEST_F(MainWindowTest, QueuedClickDoesNotStartASecondCall) {
  Start();
  QPushButton* button = Find<QPushButton>("btnShortStatus");
  int calls = 0;
  // Counts every command the device receives.
  Driver().SetInProcessDevice([&](const Bytes& command) {
    ++calls;
    return handler.Handle(command);
  });
  // Posted before the direct click, so it waits in the event queue while that click's call runs.
  QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
  button->click();
  QCoreApplication::processEvents();
  // The commands of one click. The queued click must already have been delivered and must have
  // added none.
  const int oneCall = calls;
  button->click();
  // A later click adds exactly one more click's worth of commands.
  EXPECT_EQ(calls, 2 * oneCall);
}

// The properties dialog would hold the driver's lock while it is open, so it
// waits for a running loop like every other page.
TEST_F(MainWindowTest, PropertiesAreOffWhileALoopRuns) {
  Start();
  // The connection test page holds the loop; PageCatalogueTest places it in group 10.
  auto* loop = window->Pages().PageByClass<TfmConnectionTest>();
  ASSERT_NE(loop, nullptr);
  // Selects the group and then the tab that contain the loop page, so it becomes visible.
  for (int i = 0; i < window->GroupCount(); ++i) {
    if (!window->Group(i)->isAncestorOf(loop)) continue;
    window->GroupList()->setCurrentRow(i);
    QTabWidget* tabs = window->Group(i)->PageControl();
    for (int t = 0; t < tabs->count(); ++t)
      if (tabs->widget(t)->isAncestorOf(loop) || tabs->widget(t) == loop) tabs->setCurrentIndex(t);
  }
  ASSERT_TRUE(loop->isVisible());
  QPushButton* properties = Find<QPushButton>("btnProperties");
  QAction* menuItem = window->findChild<QAction*>("actProperties");
  ASSERT_NE(menuItem, nullptr);

  // Starts the loop; the checks below hold only while it runs.
  loop->findChild<QPushButton*>("btnStart")->click();
  ASSERT_TRUE(loop->LoopRunning());
  EXPECT_FALSE(properties->isEnabled());
  EXPECT_FALSE(menuItem->isEnabled());
  // Call buttons of other pages are also off while the loop runs.
  EXPECT_FALSE(Find<QPushButton>("btnShortStatus")->isEnabled());

  loop->findChild<QPushButton*>("btnStop")->click();
  // Waits up to 10000 ms for the loop to stop before checking that everything is back on.
  ASSERT_TRUE(test::QtWaitFor([&] { return !loop->LoopRunning(); }, 10000));
  EXPECT_TRUE(properties->isEnabled());
  EXPECT_TRUE(menuItem->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("btnShortStatus")->isEnabled());
  // Starting and stopping the loop raises no message box.
  EXPECT_TRUE(dialogs::Shown().empty());
}

TEST_F(MainWindowTest, LanguageChoiceIsWrittenForTheNextStart) {
  Start();
  QAction* english = nullptr;
  for (QAction* a : window->findChildren<QAction*>())
    if (a->text() == "English") english = a;
  ASSERT_NE(english, nullptr);
  // Choosing a language checks its menu item and writes the choice at once.
  english->trigger();
  EXPECT_TRUE(english->isChecked());
  // The choice is stored as "EN" under Locale/Lang in the locale ini file.
  EXPECT_EQ(QSettings(LocaleIniPath(), QSettings::IniFormat).value("Locale/Lang").toString(), "EN");
  // A single notice captioned "Внимание" tells the user about the choice.
  ASSERT_EQ(dialogs::Shown().size(), 1u);
  EXPECT_EQ(dialogs::Shown()[0].Caption, "Внимание");
  EXPECT_EQ(ChosenLanguage(), "RU");  // read once per run
}

TEST(CaptionTest, LinkInUseAndWordSize) {
  struct Case {
    int Type;
    const char* Want;
  };
  // Traces with 3 and 6 as the second and third arguments: type 0 gives the serial form with COM3
  // and 115200, types 1 and 2 the DCOM form with the host, type 6 the TCP form with address and
  // port, and type 5 no text at all.
  for (const Case& c : {Case{0, " [Serial: COM3 Baudrate 115200]"},
                        Case{1, " [DCOM:host COM3 Baudrate 115200]"},
                        Case{2, " [DCOM:host COM3 Baudrate 115200]"},
                        Case{6, " [TCP: 10.0.0.5: 7778]"}, Case{5, ""}})
    EXPECT_EQ(LinkText(c.Type, 3, 6, "host", "10.0.0.5", 7778).toStdString(), c.Want) << c.Type;
  // The third argument 42 gives 4800, the value asserted for it.
  EXPECT_EQ(LinkText(0, 1, 42, "", "", 0), " [Serial: COM1 Baudrate 4800]");
  // The bit count comes from the pointer size; 8-byte pointers give " (64-bit)".
  EXPECT_EQ(WordSizeText(), QString(" (%1-bit)").arg(sizeof(void*) * 8));
}

}  // namespace
}  // namespace zel::tb
