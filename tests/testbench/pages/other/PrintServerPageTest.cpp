// "Сервер печати" through a zelserv in front of a zelvox-emu: the page's
// lock keeps another client out (-18) and the administrator's unlocks free it.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "driver/Zelvox.h"
#include "testbench/core/Driver.h"
#include "testbench/pages/other/PrintServerPage.h"
#include "tests/e2e/Rig.h"

namespace zel::tb {
namespace {

// Each rig argument is a "name=value" pair set as a text property on the given driver; both the
// page's driver and the second client get the same link.
void Link(TZelvox& d, const test::TRig& rig) {
  for (const std::string& arg : rig.LinkArgs()) {
    const auto eq = arg.find('=');
    ASSERT_TRUE(d.SetPropertyText(arg.substr(0, eq), arg.substr(eq + 1))) << arg;
  }
}

TEST(PrintServerPageTest, LockAndAdministratorUnlocksThroughTheServer) {
  test::TRig rig(1);
  Link(Driver(), rig);
  std::string computer;
  Driver().GetPropertyText("ComputerName", computer);
  {
    TfmPrintServer page;
    page.show();
    EXPECT_EQ(page.findChild<QLineEdit*>("edtComputerName")->text().toStdString(), computer)
        << "shown from the driver";
    // The combo lists ports from COM1 at index 0, so the rig's port sits at kRigCom - 1.
    EXPECT_EQ(page.findChild<QComboBox*>("cbPort")->currentIndex(), test::kRigCom - 1);
    // Returns the shared driver's result code left by the page's handler.
    const auto click = [&](const char* name) {
      page.findChild<QPushButton*>(name)->click();
      return Driver().get_ResultCode();
    };
    ASSERT_EQ(click("btnServerConnect"), 0) << Driver().get_ResultCodeDescription();
    ASSERT_EQ(click("btnLockPort"), 0) << Driver().get_ResultCodeDescription();

    TZelvox other;
    Link(other, rig);
    // A second client is refused with -18 while the page holds the lock; unlocking all ports as
    // administrator lets it take the lock, after which the page is the one refused.
    EXPECT_EQ(other.LockPort(), -18) << other.get_ResultCodeDescription();
    ASSERT_EQ(click("btnAdminUnlockPorts"), 0) << Driver().get_ResultCodeDescription();
    EXPECT_EQ(other.LockPort(), 0) << "free again: " << other.get_ResultCodeDescription();

    EXPECT_EQ(click("btnLockPort"), -18) << "now the other client holds it";
    // Unlocking the single port as administrator frees it from the other client, so the page can
    // lock, unlock and disconnect in turn.
    ASSERT_EQ(click("btnAdminUnlockPort"), 0) << Driver().get_ResultCodeDescription();
    EXPECT_EQ(click("btnLockPort"), 0) << Driver().get_ResultCodeDescription();
    EXPECT_EQ(click("btnUnlockPort"), 0);
    EXPECT_EQ(click("btnServerDisconnect"), 0);
    other.Disconnect();
  }
  // Runs after the page's scope has ended, so no page is left using the shared driver when it is
  // freed.
  FreeDriver();
}

}  // namespace
}  // namespace zel::tb
