// The network check task against a virtual register reached over its pty,
// whose tables point at its own TCP port (or at a closed one).
#include <gtest/gtest.h>

#include <chrono>

#include "driver/Zelvox.h"
#include "tests/support/TempConfig.h"
#include "tests/support/EmuProcess.h"
#include "tests/support/LoopbackPorts.h"
#include "tests/support/qt/CoreApp.h"
#include "tests/support/qt/QtWait.h"
#include "wizard/device/search/DriverCheck.h"
#include "wizard/device/work/CheckLANWorkTask.h"

namespace zel::wiz {
namespace {

using test::QtWaitFor;
using test::TEmuProcess;
// The COM number shared by the emulator's --com argument and the driver's ComNumber in PointAt, so
// both ends meet on the same pty link.
constexpr int kCom = 95;

// The table, row and field are selected before the value is put, because WriteTable writes at
// whatever position those properties hold. Its result goes through DriverCheck so that a refused
// write is not ignored.
void WriteInt(TZelvox& d, int table, int field, std::int64_t value) {
  d.put_TableNumber(table);
  d.put_RowNumber(1);
  d.put_FieldNumber(field);
  d.put_ValueOfFieldInteger(value);
  DriverCheck(d, d.WriteTable());
}

// A register on COM kCom whose network tables name 127.0.0.1:tcpPort, DHCP mode on.
void PointAt(TZelvox& d, int tcpPort) {
  // The connection settings are set before the first WriteTable, so every write below goes to COM
  // kCom.
  d.put_ConnectionType(0);
  d.put_ComNumber(kCom);
  d.put_BaudRate(6);
  d.put_Password(30);
  WriteInt(d, 16, 1, 0);
  const int octets[] = {127, 0, 0, 1};
  // Writes one octet per field, starting at field 3. For example, i=0 puts 127 in field 3 and i=3
  // puts 1 in field 6.
  for (int i = 0; i < 4; ++i) WriteInt(d, 16, 3 + i, octets[i]);
  // The TCP port the task will connect to. The "refused" case passes the closed port here.
  WriteInt(d, 21, 4, tcpPort);
}

class LanCheckTest : public ::testing::Test {
 protected:
  // Makes sure the Qt application object exists before a test creates the task and polls it with
  // QtWaitFor.
  LanCheckTest() { test::CoreApp(); }
  test::ScopedConfigHome FHome;
};

TEST_F(LanCheckTest, Outcomes) {
  const int closed = test::ClosedTcpPort();
  struct TCase {
    const char* Name;
    int DhcpState;
    bool ClosedPort;
    bool Ok;
    std::string Text;  // the start of the final text
    int Items;
  } cases[] = {
      {"DHCP ready", 10, false, true, "Связь успешно установлена: 127.0.0.1:", 2},
      {"DHCP stuck", 3, false, false, "Не удается получить IP по DHCP 3", 0},
      {"refused", 10, true, false, "Ошибка подключения к : 127.0.0.1:" + std::to_string(closed) + ", ", 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh register is started for each case. "--tcp 0" lets it take any free port, which
    // TcpPort() reads back. The DHCP state is the only other difference between the cases.
    TEmuProcess reg({"--com", std::to_string(kCom), "--tcp", "0", "--dhcp-state", std::to_string(c.DhcpState)});
    TZelvox driver;
    // In the refused case the register still runs, so the DHCP step can pass and only the
    // connection fails.
    PointAt(driver, c.ClosedPort ? closed : reg.TcpPort());
    TCheckLANWorkTask task(driver);
    // A 500 ms DHCP wait keeps the stuck case short. The stop test keeps the default wait.
    task.SetDhcpWaitMs(500);
    int completions = 0;
    task.SetOnCompleted([&](TWorkThread& sender) {
      EXPECT_EQ(&sender, &task);
      ++completions;
    });
    task.Execute();
    ASSERT_TRUE(QtWaitFor([&] { return completions > 0; }, 15000));
    // Exactly one completion is expected, with the task itself as sender.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(task.Running());
    EXPECT_EQ(task.State().Succeeded(), c.Ok);
    EXPECT_TRUE(task.State().Completed());
    // rfind with position 0 is a prefix test. The refused text is pinned up to the port and ", ",
    // but not the error detail that follows.
    EXPECT_EQ(task.State().Text().rfind(c.Text, 0), 0u) << task.State().Text();
    EXPECT_EQ(task.State().ItemNumber(), c.Items);
    if (c.Ok) {
      // Only on success is the whole text pinned, including the register's real port and the CRLF.
      EXPECT_EQ(task.State().Text(), "Связь успешно установлена: 127.0.0.1:" + std::to_string(reg.TcpPort()) +
                                         "\r\nНажмите \"Далее\"");
    }
    EXPECT_FALSE(driver.get_Connected()) << "the wizard's driver is let go";
  }
}

TEST_F(LanCheckTest, StopDuringDhcpWaitEndsWithinAPoll) {
  TEmuProcess reg({"--com", std::to_string(kCom), "--tcp", "0", "--dhcp-state", "3"});
  TZelvox driver;
  PointAt(driver, reg.TcpPort());
  TCheckLANWorkTask task(driver);  // the full minute of waiting
  task.Execute();
  // Stop is called only once the task is inside the DHCP wait.
  ASSERT_TRUE(QtWaitFor([&] { return task.State().Text() == "Ожидание получения IP адреса..."; }, 5000));
  const auto asked = std::chrono::steady_clock::now();
  task.Stop();
  // Stop must return within 2 s and leave the task not running. That shows the minute-long wait is
  // broken off rather than sat out.
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(2));
  EXPECT_FALSE(task.Running());
  EXPECT_FALSE(task.State().Succeeded());
  EXPECT_TRUE(task.State().UserCancelled());
  EXPECT_EQ(task.State().Text(), "Операция отменена");
}

TEST_F(LanCheckTest, StopBeforeTheBodyBeginsIsNotLost) {
  TEmuProcess reg({"--com", std::to_string(kCom), "--tcp", "0", "--dhcp-state", "3"});
  TZelvox driver;
  PointAt(driver, reg.TcpPort());
  // The driver is disconnected, so the task starts from a driver with no open link.
  driver.Disconnect();
  TCheckLANWorkTask task(driver);
  task.Execute();
  // Stop comes immediately after Execute, and the cancellation must still be recorded.
  task.Stop();
  EXPECT_FALSE(task.Running());
  EXPECT_FALSE(task.State().Succeeded());
  EXPECT_EQ(task.State().Text(), "Операция отменена");
}

}  // namespace
}  // namespace zel::wiz
