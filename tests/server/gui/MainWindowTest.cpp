// The server's main window under the offscreen platform: start-up, rows that
// follow the port registry and the client list, editing, applying settings
// with connected clients, and closing.
#include <gtest/gtest.h>

#include <cstdio>

#include "common/tls/PskKey.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QRegularExpression>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <optional>
#include <thread>

#include "common/Translate.h"
#include "qtkit/Dialogs.h"
#include "server/core/Settings.h"
#include "server/core/TcpServer.h"
#include "server/core/Zelserv.h"
#include "server/gui/MainWindow.h"
#include "tests/server/FakeDevice.h"
#include "tests/server/RpcClient.h"
#include "tests/server/TestEnv.h"
#include "tests/support/qt/QtWait.h"

// Qt's font configuration keeps a cache for the whole process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace zel::srv {
namespace {

// Must match the shown question exactly, CR LF and the space before the question mark included,
// because Questions() compares the whole text.
const char kDropClients[] = "К серверу подключены клиенты и они будут отключены.\r\nВы уверены ?";

class MainWindowTest : public ::testing::Test {
 protected:
  // Runs once for the suite, so every window here loads the server's text domain and starts in
  // Russian unless a test switches language.
  static void SetUpTestSuite() {
    SetTextDomain("Zelserv");
    SetLanguage("ru");
  }

  void SetUp() override {
    // In scripted mode dialogs are recorded in Shown() and take their answers from what PushAnswer
    // queued; clearing both keeps one test's dialogs and answers out of the next.
    dialogs::SetScripted(true);
    dialogs::ClearShown();
    dialogs::ClearAnswers();
  }
  void TearDown() override {
    // The window is destroyed while dialogs are still scripted, so a dialog raised during its
    // teardown is recorded rather than shown.
    FWindow.reset();
    dialogs::SetScripted(false);
  }

  // Stored settings for the next window: TCP on an ephemeral local port.
  static TServerSettings Stored() {
    TServerSettings s;
    s.TCPEnabled = true;
    // Port 0 lets the system pick a free port; tests read the real one from Server().BoundPort().
    s.TCPPort = 0;
    s.BindAddress = "127.0.0.1";
    return s;
  }

  TfmMain& Open(const std::vector<std::string>& switches = {}, bool tray = true) {
    // Replaces any earlier window; the fixture owns it and TearDown destroys it.
    FWindow = std::make_unique<TfmMain>(switches, tray);
    return *FWindow;
  }

  template <class T>
  T* Child(const char* name) {
    T* widget = FWindow->findChild<T*>(QString::fromLatin1(name));
    // A missing control records a non-fatal failure and hands the null pointer back to the caller.
    if (!widget) ADD_FAILURE() << "no control " << name;
    return widget;
  }

  static QStringList Row(QTreeWidget* list, int index) {
    QStringList texts;
    // A row that does not exist gives an empty list, so comparing it with expected texts fails
    // instead of crashing.
    if (QTreeWidgetItem* row = list->topLevelItem(index))
      for (int c = 0; c < list->columnCount(); ++c) texts << row->text(c);
    return texts;
  }

  QTreeWidgetItem* PortRow(const QString& caption) {
    // Looks only in the first column, where a port row shows its caption such as COM 3, and takes
    // the first exact match.
    auto found = Child<QTreeWidget>("lvPorts")->findItems(caption, Qt::MatchExactly, 0);
    return found.isEmpty() ? nullptr : found.front();
  }

  static int Questions() {
    int n = 0;
    // Counts only question dialogs carrying the drop-clients text; each match adds the bool as 1.
    for (const auto& s : dialogs::Shown()) n += s.Icon == dialogs::TIcon::Question && s.Text == kDropClients;
    return n;
  }
  // The next question's answer.
  static void Answer(bool yes) { dialogs::PushAnswer(yes ? QMessageBox::Yes : QMessageBox::No); }

  // A configuration home for the test; the network test builds the key file path under its Path().
  test::TConfigHome FHome;
  test::TFakeFactory FFakes;
  std::unique_ptr<TfmMain> FWindow;
};

using test::QtWaitFor;

// Stored settings hold a 7400 ms close timeout with auto port close on. The spin box shows whole
// seconds, 7, while the applied CloseTimeout keeps 7400; the /p20 switch replaces the stored
// settings, giving 20 s, so 20000 ms, with TCP and auto unlock unchecked.
TEST_F(MainWindowTest, StartUpTakesStoredSettingsOrSwitchesAndStaysHiddenBehindTheTray) {
  struct {
    std::vector<std::string> switches;
    bool tray;
    bool visible, tcp;
    int timeout;
    bool autoUnlock;
  } cases[] = {
      {{}, true, false, true, 7, true},         // stored settings, hidden
      {{"/p20"}, true, false, false, 20, false}, // switches replace them
      {{}, false, true, true, 7, true},         // no tray: the window shows
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.switches.empty() ? "stored" : c.switches.front());
    TServerSettings stored = Stored();
    stored.CloseTimeout = 7400;
    stored.AutoPortClose = true;
    SaveSettings(stored);
    TfmMain& w = Open(c.switches, c.tray);

    // Without a tray the window shows at once; with one it starts hidden and only the tray icon is
    // visible.
    EXPECT_EQ(w.isVisible(), c.visible);
    EXPECT_EQ(w.TrayIcon()->isVisible(), c.tray);
    EXPECT_EQ(Child<QCheckBox>("chbTCPEnabled")->isChecked(), c.tcp);
    EXPECT_EQ(Child<QSpinBox>("udTimeout")->value(), c.timeout);
    EXPECT_EQ(Child<QCheckBox>("chbAutoUnlock")->isChecked(), c.autoUnlock);
    EXPECT_FALSE(Child<QPushButton>("btnApply")->isEnabled());
    // The listener runs exactly when the TCP box ends up checked.
    EXPECT_EQ(w.Server().Active(), c.tcp);
    EXPECT_EQ(ServerSettings().CloseTimeout, c.timeout == 7 ? 7400 : c.timeout * 1000);
    EXPECT_EQ(LoadSettings(), ServerSettings()) << "start-up saves what it applied";
    // Destroyed before the next case so only one window exists at a time.
    FWindow.reset();
  }
}

// Connect, lock and release run on other threads; a single processEvents call delivers the
// resulting updates, so each check below sees the rows after one event cycle.
TEST_F(MainWindowTest, RowsFollowLocksAndClientsFromOtherThreadsWithinOneCycle) {
  Open();
  auto* ports = Child<QTreeWidget>("lvPorts");
  auto* clients = Child<QTreeWidget>("lvClients");
  auto first = std::make_unique<TZelserv>();
  TZelserv second;
  std::thread([&] {
    first->Connect(4242, "Cash desk", "SHOP-1");
    second.Connect(77, "Back office", "SHOP-2");
    // An ASSERT inside the lambda leaves only the lambda; the failure is still recorded for the
    // test.
    ASSERT_EQ(first->LockPort(3), 0);
  }).join();
  QCoreApplication::processEvents();
  // The port row shows the caption, the busy text and the holder's host, number and name.
  EXPECT_EQ(Row(ports, 0), QStringList({"COM 3", "занят", "SHOP-1", "4242", "Cash desk"}));
  EXPECT_EQ(Row(clients, 0), QStringList({"1", "SHOP-1", "4242", "Cash desk"}));
  EXPECT_EQ(Row(clients, 1), QStringList({"2", "SHOP-2", "77", "Back office"}));
  EXPECT_EQ(Child<QLineEdit>("edtClientCount")->text(), "2");

  std::thread([&] { first.reset(); }).join();  // unlocks, releases COM 3, leaves
  QCoreApplication::processEvents();
  EXPECT_EQ(ports->topLevelItemCount(), 0);
  // The first column is a row position, not the client id: B's row now reads 1 instead of 2.
  EXPECT_EQ(Row(clients, 0), QStringList({"1", "SHOP-2", "77", "Back office"}));
  EXPECT_EQ(clients->topLevelItemCount(), 1);
  EXPECT_EQ(Child<QLineEdit>("edtClientCount")->text(), "1");
}

// The timeout edit takes digits only, so typing 2x5 leaves 25. Cancel hides the window and keeps
// the 10000 ms default; the spin box shows seconds, so reopening shows 10.
TEST_F(MainWindowTest, CancelKeepsTheOldTimeoutAndOkAppliesIt) {
  TfmMain& w = Open();
  w.ShowWindow();
  auto* timeout = Child<QSpinBox>("udTimeout");
  auto* edit = Child<QLineEdit>("edtTimeout");
  auto* apply = Child<QPushButton>("btnApply");
  // Selecting all first makes the typed keys replace the current text.
  edit->selectAll();
  QTest::keyClicks(edit, "2x5");
  EXPECT_EQ(edit->text(), "25") << "letters are rejected";
  EXPECT_TRUE(apply->isEnabled());

  QTest::mouseClick(Child<QPushButton>("btnCancel"), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(ServerSettings().CloseTimeout, 10000);
  w.ShowWindow();
  EXPECT_EQ(timeout->value(), 10) << "reopening shows the kept value";
  EXPECT_FALSE(apply->isEnabled());

  edit->selectAll();
  QTest::keyClicks(edit, "99999");
  QTest::keyClick(edit, Qt::Key_Return);
  // 99999 is pulled down to at most 32767 when Enter is pressed.
  EXPECT_LE(timeout->value(), 32767);
  edit->selectAll();
  QTest::keyClicks(edit, "30");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(timeout->value(), 30);
  EXPECT_EQ(ServerSettings().CloseTimeout, 10000) << "Enter only takes the value";
  // OK applies and saves: 30 s becomes 30000 ms in both the live and the stored settings.
  QTest::mouseClick(Child<QPushButton>("btnOK"), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(ServerSettings().CloseTimeout, 30000);
  EXPECT_EQ(LoadSettings().CloseTimeout, 30000);
}

TEST_F(MainWindowTest, CheckBoxesGreyTheirDependentControls) {
  const struct {
    const char* box;
    std::vector<const char*> dependents;
  } cases[] = {{"chbAutoUnlock", {"chbAutoCancel"}}, {"chbTCPEnabled", {"edtTCPPort", "lblTCPPort"}}};
  Open().ShowWindow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    auto* box = Child<QCheckBox>(c.box);
    // Checked first so the click below always unchecks the box, whatever state the window started
    // in.
    box->setChecked(true);
    for (const char* d : c.dependents) EXPECT_TRUE(Child<QWidget>(d)->isEnabled()) << d;
    box->click();
    for (const char* d : c.dependents) EXPECT_FALSE(Child<QWidget>(d)->isEnabled()) << d;
    EXPECT_TRUE(Child<QPushButton>("btnApply")->isEnabled());
  }
}

// COM 5 is opened but not locked and COM 3 is locked, so the unlock button is enabled only while
// COM 3 is the current row.
TEST_F(MainWindowTest, UnlockButtonFollowsTheSelectedPortAndUnlocksIt) {
  Open().ShowWindow();
  TZelserv holder, other;
  holder.Connect(10, "Till", "SHOP-1");
  ASSERT_EQ(holder.LockPort(3), 0);
  ASSERT_EQ(other.OpenPort(5, 2, 100), 0);
  QCoreApplication::processEvents();
  auto* ports = Child<QTreeWidget>("lvPorts");
  auto* unlock = Child<QPushButton>("btnUnlockPort");
  ASSERT_NE(PortRow("COM 3"), nullptr);
  ASSERT_NE(PortRow("COM 5"), nullptr);

  ports->setCurrentItem(PortRow("COM 5"));
  EXPECT_FALSE(unlock->isEnabled());
  ports->setCurrentItem(PortRow("COM 3"));
  EXPECT_TRUE(unlock->isEnabled());
  // The click unlocks at once, but the row changes to the free text only when the update arrives,
  // hence the wait.
  QTest::mouseClick(unlock, Qt::LeftButton);
  EXPECT_FALSE(holder.Port()->Locked());
  ASSERT_TRUE(QtWaitFor([&] { return PortRow("COM 3")->text(1) == "свободен"; }));
  EXPECT_FALSE(unlock->isEnabled());

  ASSERT_EQ(other.LockPort(5), 0);  // another port's lock leaves the button alone
  ASSERT_TRUE(QtWaitFor([&] { return PortRow("COM 5")->text(1) == "занят"; }));
  EXPECT_FALSE(unlock->isEnabled());
}

// Only turning TCP off with a client connected asks; No keeps the listener, the connection and the
// stored settings and leaves Apply enabled, Yes drops the client and stops the listener. applied
// is true when no question is needed or it is answered Yes.
TEST_F(MainWindowTest, QuestionOnlyWhenClientsWouldBeDroppedAndNoKeepsThem) {
  enum TEdit { etTimeout, etTCPOff };
  const struct {
    const char* name;
    bool client;
    TEdit edit;
    std::optional<bool> answer;
    bool asked, connected, listening;
  } cases[] = {
      {"timeout only", true, etTimeout, std::nullopt, false, true, true},
      {"TCP off, no clients", false, etTCPOff, std::nullopt, false, false, false},
      {"TCP off, No", true, etTCPOff, false, true, true, true},
      {"TCP off, Yes", true, etTCPOff, true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaveSettings(Stored());
    TfmMain& w = Open();
    w.ShowWindow();
    std::unique_ptr<test::TRpcClient> rpc;
    if (c.client) {
      // The RPC client talks to the listener on its bound port; its Connect call makes the
      // connection count 1.
      rpc = std::make_unique<test::TRpcClient>(w.Server().BoundPort());
      ASSERT_EQ(rpc->Code("Connect", R"([501,"Cash desk","TILL-1"])"), 0);
    }
    // Dialogs from the client's connection are cleared so only those raised by Apply are counted.
    dialogs::ClearShown();
    // The answer is queued before the click because the question is asked while Apply runs.
    if (c.answer) Answer(*c.answer);
    if (c.edit == etTimeout)
      Child<QSpinBox>("udTimeout")->setValue(33);
    else
      Child<QCheckBox>("chbTCPEnabled")->setChecked(false);
    const bool applied = !c.answer || *c.answer;
    QTest::mouseClick(Child<QPushButton>("btnApply"), Qt::LeftButton);

    EXPECT_EQ(Questions(), c.asked ? 1 : 0);
    // The total equals the question count, so Apply raised no other dialog.
    EXPECT_EQ(dialogs::Shown().size(), c.asked ? 1u : 0u);
    EXPECT_EQ(w.Server().Active(), c.listening);
    EXPECT_EQ(ServerSettings().TCPEnabled, c.listening);
    EXPECT_EQ(LoadSettings().TCPEnabled, c.listening) << "declining saves nothing";
    EXPECT_EQ(Child<QPushButton>("btnApply")->isEnabled(), !applied);
    if (c.client) {
      EXPECT_EQ(w.Server().ConnectionCount(), c.connected ? 1 : 0);
      if (c.connected)
        EXPECT_EQ(rpc->Code("OpenPort", "[3,2,100]"), 0) << "the client still works";
      else
        EXPECT_TRUE(rpc->ClosedByServer(5000));
    }
    // The RPC client goes before the window so it never outlives the server it talks to.
    rpc.reset();
    FWindow.reset();
  }
}

TEST_F(MainWindowTest, ApplyRejectsBadPortTextAndSwitchesTcpOffWhenTheListenerCannotStart) {
  // Listening on an ephemeral port gives a port the window's own listener then cannot bind.
  TTCPServer occupier;  // holds a port the window then asks for
  occupier.SetBindAddress("127.0.0.1");
  occupier.SetPort(0);
  occupier.SetEnabled(true);
  // Update starts the listener here, so BoundPort is known when the cases are built.
  occupier.Update();
  // 21x is not a number and 70000 is beyond the TCP port range, so both are refused and nothing
  // changes; the busy port passes that check, the listener fails to start, and TCP is switched off
  // with the port kept in the live settings.
  const struct {
    QString text;
    const char* message;
    bool tcpAfter;
    int portAfter;
  } cases[] = {
      {"21x", "Неверный номер порта TCP: 21x", true, 0},
      {"70000", "Неверный номер порта TCP: 70000", true, 0},
      {QString::number(occupier.BoundPort()), "Ошибка TCP сервера: ", false, occupier.BoundPort()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    SaveSettings(Stored());
    TfmMain& w = Open();
    w.ShowWindow();
    dialogs::ClearShown();
    Child<QLineEdit>("edtTCPPort")->setText(c.text);
    EXPECT_FALSE(w.ApplySettings());
    ASSERT_EQ(dialogs::Shown().size(), 1u);
    EXPECT_EQ(dialogs::Shown()[0].Icon, dialogs::TIcon::Critical);
    // startsWith is used because the listener's failure text follows the prefix.
    EXPECT_TRUE(dialogs::Shown()[0].Text.startsWith(QString::fromUtf8(c.message))) << dialogs::Shown()[0].Text.toStdString();
    EXPECT_EQ(ServerSettings().TCPEnabled, c.tcpAfter);
    EXPECT_EQ(Child<QCheckBox>("chbTCPEnabled")->isChecked(), c.tcpAfter);
    EXPECT_EQ(ServerSettings().TCPPort, c.portAfter) << "a bad port text is never taken";
    // The stored port stays 0 in every case, since a failed apply saves nothing.
    EXPECT_EQ(LoadSettings().TCPPort, 0) << "nothing saved";
    FWindow.reset();
  }
}

TEST_F(MainWindowTest, NetworkSettingsAreCheckedLikeTheFileAndEveryAddressNeedsTheKey) {
  const std::string keyFile = FHome.Path() + "/Veltrona/Zelserv.key";
  const struct {
    const char* bind;
    const char* allowed;
    bool withKey;
    const char* message;  // nullptr: applied
    bool secured;
  } cases[] = {
      {"10.0.0.999", "", false, "Неверные параметры сети: BindAddress", false},
      {"127.0.0.1", "10.0.0.0/99", false, "Неверные параметры сети: AllowedNetworks", false},
      {"", "", false, "Ошибка TCP сервера: TCP access on every address needs an access key", false},
      {"127.0.0.1", "127.0.0.0/8", false, nullptr, false},
      {"", "127.0.0.0/8", true, nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.bind) + " " + c.allowed);
    // The key file is removed before each case so only the case that creates it has one.
    std::remove(keyFile.c_str());
    std::string error;
    if (c.withKey) {
      ASSERT_TRUE(CreatePskFile(keyFile, error)) << error;
    }
    SaveSettings(Stored());
    TfmMain& w = Open();
    w.ShowWindow();
    dialogs::ClearShown();
    Child<QLineEdit>("edtBindAddress")->setText(QString::fromUtf8(c.bind));
    Child<QLineEdit>("edtAllowedNetworks")->setText(QString::fromUtf8(c.allowed));
    EXPECT_EQ(w.ApplySettings(), c.message == nullptr);
    if (c.message) {
      ASSERT_EQ(dialogs::Shown().size(), 1u);
      EXPECT_TRUE(dialogs::Shown()[0].Text.startsWith(QString::fromUtf8(c.message))) << dialogs::Shown()[0].Text.toStdString();
      // A failed apply leaves the stored bind address from Stored().
      EXPECT_EQ(LoadSettings().BindAddress, "127.0.0.1") << "nothing saved";
    } else {
      EXPECT_TRUE(dialogs::Shown().empty());
      EXPECT_EQ(LoadSettings().BindAddress, c.bind);
      EXPECT_EQ(LoadSettings().AllowedNetworks, c.allowed);
    }
    EXPECT_EQ(w.Server().Secured(), c.secured);
    FWindow.reset();
  }
}

// Questions() counts from the start: the first attempt leaves one question, the second makes two.
// Declining keeps the program running and the client served; accepting closes the connection from
// the server's side, releases the client's lock and port, and hides the tray icon.
TEST_F(MainWindowTest, ClosingAsksWhileClientsAreConnectedAndReleasesThemFirst) {
  SaveSettings(Stored());
  TfmMain& w = Open();
  test::TRpcClient rpc(w.Server().BoundPort());
  ASSERT_EQ(rpc.Code("Connect", R"([501,"Cash desk","TILL-1"])"), 0);
  ASSERT_EQ(rpc.Code("LockPort", "[3]"), 0);
  // A further link to the port registry lets the test look up COM 3 as the server's client left
  // it.
  TPrinterPortsLink registry;
  ASSERT_TRUE(registry.Owner().ItemByPortNumber(3)->Locked());

  Answer(false);
  EXPECT_FALSE(w.CloseProgram());
  EXPECT_EQ(Questions(), 1);
  EXPECT_EQ(rpc.Code("OpenPort", "[3,2,100]"), 0) << "still served";

  Answer(true);
  EXPECT_TRUE(w.CloseProgram());
  EXPECT_EQ(Questions(), 2);
  EXPECT_TRUE(rpc.ClosedByServer(5000));
  EXPECT_EQ(registry.Owner().ItemByPortNumber(3), nullptr) << "the client's lock and port are released";
  EXPECT_FALSE(w.TrayIcon()->isVisible());
}

TEST_F(MainWindowTest, CaptionAboutTrayMenuAndMinimising) {
  TfmMain& w = Open();
  // The caption's bit suffix follows the pointer size of this build.
  const QString bits = sizeof(void*) == 8 ? " (64-bit)" : " (32-bit)";
  EXPECT_EQ(w.windowTitle(), "Zelserv " ZEL_VERSION + bits);
  EXPECT_EQ(w.TrayIcon()->toolTip(), "Zelserv");

  QStringList items;
  for (QAction* a : w.PopupMenu()->actions()) items << a->text();
  // The empty entry lies between Close and Properties; About sits at index 3, which the trigger
  // below uses.
  EXPECT_EQ(items, QStringList({"&Закрыть", "", "&Свойства", "О программе..."}));
  EXPECT_EQ(w.PopupMenu()->defaultAction()->text(), "&Свойства");

  w.PopupMenu()->actions()[3]->trigger();
  ASSERT_EQ(dialogs::Shown().size(), 1u);
  EXPECT_EQ(dialogs::Shown()[0].Icon, dialogs::TIcon::About);
  EXPECT_TRUE(dialogs::Shown()[0].Text.contains("Версия: " ZEL_VERSION + bits)) << dialogs::Shown()[0].Text.toStdString();

  EXPECT_FALSE(w.isVisible());
  // Triggering the default action, Properties, shows the hidden window.
  w.PopupMenu()->defaultAction()->trigger();
  EXPECT_TRUE(w.isVisible());
  w.setWindowState(Qt::WindowMinimized);
  // Hiding on minimise goes through the event loop, so the check waits for it.
  EXPECT_TRUE(QtWaitFor([&] { return !w.isVisible(); })) << "minimising hides into the tray";
  // Emitting activated with Trigger acts like a click on the tray icon: the window shows again and
  // is no longer minimised.
  emit w.TrayIcon()->activated(QSystemTrayIcon::Trigger);
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(w.isMinimized());
}

TEST_F(MainWindowTest, EveryTextOfTheWindowHasAnEnglishTranslation) {
  // English is set before the window is built so its controls take the English texts.
  SetLanguage("en");
  TfmMain& w = Open();
  QStringList texts;
  for (auto* label : w.findChildren<QLabel*>()) texts << label->text();
  for (auto* button : w.findChildren<QAbstractButton*>()) texts << button->text();
  for (auto* tabs : w.findChildren<QTabWidget*>())
    for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
  for (auto* list : w.findChildren<QTreeWidget*>())
    for (int i = 0; i < list->columnCount(); ++i) texts << list->headerItem()->text(i);
  for (QAction* a : w.PopupMenu()->actions()) texts << a->text();
  w.ShowAbout();
  // Russian is restored before any ASSERT, so an early return cannot leave English for later
  // tests.
  SetLanguage("ru");
  ASSERT_EQ(dialogs::Shown().size(), 1u);
  texts << dialogs::Shown()[0].Text;
  // Without the catalogue the texts would stay Russian; finding &Properties shows it was loaded.
  EXPECT_TRUE(texts.contains("&Properties")) << "the catalogue was found";
  // The range covers the Cyrillic block, U+0400 to U+04FF.
  const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
  for (const QString& t : texts) EXPECT_FALSE(t.contains(cyrillic)) << t.toStdString();
}

}  // namespace
}  // namespace zel::srv
