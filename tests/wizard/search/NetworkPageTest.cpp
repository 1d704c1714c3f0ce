// The network page of the wizard's window: a zelvox-emu register announcing
// itself over UDP is listed, picked, checked with "Проверить связь c ККТ" and
// gone on with; an address that does not answer keeps "Далее" off.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/EmuProcess.h"
#include "tests/support/LoopbackPorts.h"
#include "tests/support/qt/QtWait.h"
#include "tests/wizard/support/WizardWindowTest.h"
#include "wizard/flow/steps/PageList.h"
#include "wizard/flow/ui/Controller.h"

namespace zel::wiz {
namespace {

using test::QtWaitFor;
using test::TEmuProcess;

class NetworkPage : public test::TWizardWindowTest {
 protected:
  void SetUp() override {
    SetDriverSetup({});
    // A UDP port of this test's own for the announcements.
    const int fd = test::BoundLoopbackSocket(SOCK_DGRAM, announcePort);
    ::close(fd);
    SetAnnouncePort(announcePort);
    OpenWindow();
    Next();
    ASSERT_TRUE(On<TfmSelectPortType>());
    Ctl<QListWidget>(Page<TfmSelectPortType>(), "lbPortType")->setCurrentRow(1);
    Next();
    ASSERT_TRUE(On<TfmTCPParams>());
    page = Page<TfmTCPParams>();
  }
  QString Info() { return Ctl<QLabel>(page, "lblInfo")->text(); }
  void Check() { Ctl<QPushButton>(page, "btnCheckConnection")->click(); }

  std::uint16_t announcePort = 0;
  QWidget* page = nullptr;
};

TEST_F(NetworkPage, AnnouncedRegisterIsPickedCheckedAndGoneOnWith) {
  EXPECT_FALSE(Button("btnNext")->isEnabled());
  auto* list = Ctl<QTreeWidget>(page, "lvDevices");
  ASSERT_EQ(list->columnCount(), 3);
  EXPECT_EQ(list->headerItem()->text(0), "Зав.Номер");
  EXPECT_EQ(list->headerItem()->text(1), "IP адрес");
  EXPECT_EQ(list->headerItem()->text(2), "Порт");

  // Nothing answers at the address shown: no way on.
  Ctl<QLineEdit>(page, "edtIP")->setText("127.0.0.1");
  Ctl<QLineEdit>(page, "edtTCPPort")->setText(QString::number(test::ClosedTcpPort()));
  Check();
  EXPECT_EQ(Info(), "Нет связи с устройством");
  EXPECT_FALSE(Button("btnNext")->isEnabled());

  TEmuProcess reg({"--tcp", "0", "--announce", "lo", "--announce-port", std::to_string(announcePort),
                   "--announce-interval", "50", "--serial", "0000000095"});
  ASSERT_TRUE(QtWaitFor([&] { return list->topLevelItemCount() > 0; }, 5000));
  QTreeWidgetItem* row = list->topLevelItem(0);
  EXPECT_EQ(row->text(0), "0000000095");
  EXPECT_EQ(row->text(1), "127.0.0.1");
  EXPECT_EQ(row->text(2), QString::number(reg.TcpPort()));
  QTest::qWait(300);  // a window, not a wait: more announcements of the same register come
  EXPECT_EQ(list->topLevelItemCount(), 1) << "one row per register";

  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
  EXPECT_EQ(Ctl<QLineEdit>(page, "edtTCPPort")->text(), QString::number(reg.TcpPort())) << "the click copies the row";
  EXPECT_EQ(Ctl<QLineEdit>(page, "edtIP")->text(), "127.0.0.1");
  EXPECT_FALSE(Button("btnNext")->isEnabled());
  Check();
  EXPECT_TRUE(Info().startsWith("Найдено устройство ")) << Info().toStdString();
  EXPECT_TRUE(Info().endsWith(", Зав. номер: 0000000095\r\nДля продолжения нажмите \"Далее\"")) << Info().toStdString();
  ASSERT_TRUE(Button("btnNext")->isEnabled());
  QCoreApplication::processEvents();
  Shot(window.get(), "tamarex-network");  // docs screenshot, with ZEL_WIZARD_SHOTS set
  Next();
  ASSERT_TRUE(On<TfmSelectWorkType>()) << LastMessage().toStdString();
  EXPECT_EQ(Controller().KKTSN, "0000000095");
}

// The page comes back with the last address and port that answered, not with a
// later one that did not.
TEST_F(NetworkPage, ComesBackWithTheAddressThatAnswered) {
  TEmuProcess reg({"--tcp", "0", "--serial", "0000000096"});
  Ctl<QLineEdit>(page, "edtIP")->setText("127.0.0.1");
  Ctl<QLineEdit>(page, "edtTCPPort")->setText(QString::number(reg.TcpPort()));
  Check();
  ASSERT_TRUE(Button("btnNext")->isEnabled()) << Info().toStdString();
  Ctl<QLineEdit>(page, "edtTCPPort")->setText(QString::number(test::ClosedTcpPort()));
  Check();
  EXPECT_EQ(Info(), "Нет связи с устройством");
  Back();
  ASSERT_TRUE(On<TfmSelectPortType>());
  Next();
  ASSERT_TRUE(On<TfmTCPParams>());
  EXPECT_EQ(Ctl<QLineEdit>(page, "edtIP")->text(), "127.0.0.1");
  EXPECT_EQ(Ctl<QLineEdit>(page, "edtTCPPort")->text(), QString::number(reg.TcpPort()));
}

}  // namespace
}  // namespace zel::wiz
