// The serial search page of the wizard's window against zelvox-emu registers
// and a silent line: the register found first is taken while the silent port
// is still probed, and stopping ends every probe after its current attempt.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest/QTest>
#include <chrono>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "tests/support/EmuProcess.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TempConfig.h"
#include "tests/support/qt/QtWait.h"
#include "tests/wizard/support/WizardWindowTest.h"
#include "wizard/flow/steps/PageList.h"
#include "wizard/flow/ui/Controller.h"

namespace zel::wiz {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::QtWaitFor;
using test::TEmuProcess;

TEmuProcess Register(int com, int baud, const std::string& serial) {
  return TEmuProcess({"--com", std::to_string(com), "--baud", std::to_string(baud), "--strict-baud", "--serial",
                      serial});
}

class SearchPage : public test::TWizardWindowTest {
 protected:
  void SetUp() override { SetDriverSetup({}); }

  // The real page and probes, over these COM numbers only.
  void OpenOnPorts(std::vector<int> numbers) {
    TSearchSource source;
    source.Ports = [numbers] {
      TSerialPorts all, ours;
      all.EnumPorts();
      for (const auto& p : all.Items)
        if (std::find(numbers.begin(), numbers.end(), p.ComNumber) != numbers.end()) ours.Add(p);
      return ours;
    };
    SetSearchSource(source);
    OpenWindow();
    Next();
    ASSERT_TRUE(On<TfmSelectPortType>());
    Next();  // the first entry: serial ports
    ASSERT_TRUE(On<TfmSearchDevice>());
    page = Page<TfmSearchDevice>();
    list = Ctl<QListWidget>(page, "lvDevices");
  }
  // The page over these ports as they are, listed or not.
  void OpenOnPortList(const std::vector<std::pair<int, std::string>>& ports) {
    TSearchSource source;
    source.Ports = [ports] {
      TSerialPorts out;
      for (const auto& [number, path] : ports) {
        TSerialPortRec p;
        p.ComNumber = number;
        p.Name = "COM" + std::to_string(number);
        p.DevicePath = path;
        out.Add(p);
      }
      return out;
    };
    SetSearchSource(source);
    OpenWindow();
    Next();
    Next();
    ASSERT_TRUE(On<TfmSearchDevice>());
    page = Page<TfmSearchDevice>();
    list = Ctl<QListWidget>(page, "lvDevices");
  }
  QString Status() { return Ctl<QLabel>(page, "lblStatus")->text(); }
  QPushButton* PageButton(const char* name) { return Ctl<QPushButton>(page, name); }

  test::ScopedConfigHome links;  // the COM links of this test only
  QWidget* page = nullptr;
  QListWidget* list = nullptr;
};

TEST_F(SearchPage, FirstRegisterFoundIsTakenWhileASilentPortIsStillProbed) {
  test::PtyPair silent;  // takes the bytes, never answers: ten attempts of seconds each
  test::LinkCom(63, silent.SlavePath());
  TEmuProcess first = Register(61, 115200, "0000000061");  // found on the first attempt
  TEmuProcess second = Register(62, 4800, "0000000062");   // on the second
  OpenOnPorts({61, 62, 63});
  EXPECT_FALSE(Button("btnNext")->isEnabled());
  EXPECT_TRUE(PageButton("btnStop")->isEnabled());
  EXPECT_FALSE(PageButton("btnStart")->isEnabled());

  ASSERT_TRUE(QtWaitFor([&] { return list->count() > 0; }, 10000));
  const Clock::time_point listed = Clock::now();
  ASSERT_TRUE(QtWaitFor([&] { return Button("btnNext")->isEnabled(); }, 1000));
  EXPECT_LT(Clock::now() - listed, 1s);
  EXPECT_NE(list->item(0)->text().indexOf("COM61, 115200, ЗН: 0000000061"), -1) << list->item(0)->text().toStdString();
  EXPECT_EQ(Status(), "Поиск устройств..");
  EXPECT_TRUE(Ctl<QProgressBar>(page, "pbProgress")->isVisible());

  // Without a selection there is nothing to go on with.
  list->clearSelection();
  EXPECT_FALSE(Button("btnNext")->isEnabled());
  list->item(0)->setSelected(true);
  list->setCurrentRow(0);
  EXPECT_TRUE(Button("btnNext")->isEnabled());

  ASSERT_TRUE(QtWaitFor([&] { return list->count() == 2; }, 15000)) << "the second register is listed too";
  EXPECT_EQ(Status(), "Поиск устройств..") << "the silent port is still probed";
  QCoreApplication::processEvents();
  Shot(window.get(), "tamarex-search");  // docs screenshot, with ZEL_WIZARD_SHOTS set
  // A double click on the first found is "Далее".
  emit list->itemDoubleClicked(list->item(0));
  ASSERT_TRUE(On<TfmSelectWorkType>()) << LastMessage().toStdString();
  EXPECT_EQ(Controller().KKTSN, "0000000061");
}

TEST_F(SearchPage, StopEndsEveryProbeWithinOneAttempt) {
  test::PtyPair a, b;
  test::LinkCom(64, a.SlavePath());
  test::LinkCom(65, b.SlavePath());
  OpenOnPorts({64, 65});
  ASSERT_FALSE(a.Receive(1, 3000).empty()) << "the probes are under way";
  PageButton("btnStop")->click();
  const Clock::time_point stopped = Clock::now();
  // An attempt on a silent line lasts the driver's five unanswered ENQs of a second each.
  ASSERT_TRUE(QtWaitFor([&] { return Status() == "Поиск завершен"; }, 12000)) << Status().toStdString();
  EXPECT_LT(Clock::now() - stopped, 7s) << "the current attempt at most";
  EXPECT_TRUE(PageButton("btnStart")->isEnabled());
  EXPECT_FALSE(PageButton("btnStop")->isEnabled());
  EXPECT_FALSE(Ctl<QProgressBar>(page, "pbProgress")->isVisible());
  EXPECT_EQ(list->count(), 0);
  EXPECT_FALSE(Button("btnNext")->isEnabled());

  PageButton("btnStart")->click();  // searches again
  EXPECT_TRUE(PageButton("btnStop")->isEnabled());
  EXPECT_FALSE(PageButton("btnStart")->isEnabled());
  ASSERT_TRUE(QtWaitFor([&] { return Status() == "Поиск устройств.."; }, 1000));
  PageButton("btnStop")->click();
}

// A search that finds no register says so, with every port tried and what it
// did: one port held by another program, one whose device is gone.
TEST_F(SearchPage, NothingFoundNamesThePortsTried) {
  test::PtyPair held;
  test::LinkCom(66, held.SlavePath());
  const int fd = ::open(held.SlavePath().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);  // another program has the port
  const std::string gone = links.Path() + "/no-such-device";
  test::LinkCom(67, gone);
  OpenOnPortList({{66, held.SlavePath()}, {67, gone}});
  ASSERT_TRUE(QtWaitFor([&] { return Ctl<QPushButton>(page, "btnStart")->isEnabled(); }, 20000)) << Status().toStdString();
  ::close(fd);
  EXPECT_EQ(list->count(), 0);
  EXPECT_FALSE(Button("btnNext")->isEnabled());
  EXPECT_EQ(Status(), "Устройства не найдены. Опрошены порты: COM66 (занят другим приложением), COM67 (недоступен).");
  Shot(window.get(), "tamarex-search-none");
}

}  // namespace
}  // namespace zel::wiz
