// How the two loop pages of the "Прочее" group end on the window's result
// line, against a zelvox-emu process: a run with failures leaves the failing
// call's code, not the "(0)" of the loop's closing disconnect; a counted run
// that was stopped says how far it got; a failed print of the print test is
// not hidden by the cut after it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <string>
#include <vector>

#include "testbench/pages/other/ConnectionTestPage.h"
#include "testbench/pages/other/LoadTestPage.h"
#include "tests/testbench/core/EmuWindowTest.h"

namespace zel::tb {
namespace {

constexpr int kWaitMs = 60000;

class LoopResultEmuTest : public test::TEmuWindowTest {
 protected:
  int Com() const override { return 241; }
  std::vector<std::string> EmuArgs() const override { return args; }

  // Brings the page of class T to the front.
  template <class T>
  T* OpenPage() {
    T* page = window->Pages().PageByClass<T>();
    if (!page) return nullptr;
    return dynamic_cast<T*>(Open(page->objectName().toUtf8().constData()));
  }
  std::vector<std::string> args;
};

// The register goes away a few commands into the run; the page stops on the error.
class UnpluggedLoopEmuTest : public LoopResultEmuTest {
 protected:
  void SetUp() override {
    args = {"--unplug-after", "4"};
    LoopResultEmuTest::SetUp();
  }
};

TEST_F(UnpluggedLoopEmuTest, ALoopEndedByAFailureLeavesItsCode) {
  struct TCase {
    const char* name;
    TLoopPage* page;
  };
  // Separate registers per page would cost a process each; the first page's
  // run unplugs the register and the second finds it gone.
  TfmConnectionTest* link = OpenPage<TfmConnectionTest>();
  ASSERT_NE(link, nullptr);
  link->findChild<QCheckBox*>("chbStopOnError")->setChecked(true);
  TfmTest* load = OpenPage<TfmTest>();
  ASSERT_NE(load, nullptr);
  load->findChild<QCheckBox*>("chbStopOnError")->setChecked(true);
  load->findChild<QLineEdit*>("edtCount")->setText("0");  // until stopped
  for (const TCase& c : {TCase{"connection test", link}, TCase{"load test", load}}) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(Open(c.page->objectName().toUtf8().constData()), nullptr);
    c.page->findChild<QPushButton*>("btnStart")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!c.page->LoopRunning(), kWaitMs);
    EXPECT_GE(c.page->ErrCount(), 1);
    EXPECT_TRUE(Result().startsWith("(-")) << Result().toStdString();
  }
}

// Registered with its shift open: every call of a repetition succeeds.
class OpenShiftLoopEmuTest : public LoopResultEmuTest {
 protected:
  bool RegisteredFirst() const override { return true; }
};

TEST_F(OpenShiftLoopEmuTest, AStoppedLoadTestSaysHowFarItGot) {
  TfmTest* load = OpenPage<TfmTest>();
  ASSERT_NE(load, nullptr);
  load->findChild<QLineEdit*>("edtCount")->setText("1000");
  load->findChild<QPushButton*>("btnStart")->click();
  QTRY_VERIFY_WITH_TIMEOUT(load->RepCount() >= 1, kWaitMs);
  load->findChild<QPushButton*>("btnStop")->click();
  QTRY_VERIFY_WITH_TIMEOUT(!load->LoopRunning(), kWaitMs);
  ASSERT_EQ(load->ErrCount(), 0) << Result().toStdString();
  const QString expected = QString("(0) Прервано: выполнено %1 из 1000").arg(load->RepCount());
  EXPECT_EQ(Result(), expected);

  // a run to its count ends without the stop notice
  load->findChild<QLineEdit*>("edtCount")->setText("1");
  load->findChild<QPushButton*>("btnStart")->click();
  QTRY_VERIFY_WITH_TIMEOUT(!load->LoopRunning(), kWaitMs);
  EXPECT_TRUE(Result().startsWith("(0) ")) << Result().toStdString();
  EXPECT_FALSE(Result().contains("Прервано")) << Result().toStdString();
}

// The register never answers a print command: the cut after the failed
// prints must not leave a success behind.
class MutePrintEmuTest : public LoopResultEmuTest {
 protected:
  void SetUp() override {
    args = {"--mute-command", "PrintString"};
    LoopResultEmuTest::SetUp();
  }
};

TEST_F(MutePrintEmuTest, AFailedPrintTestIsNotReportedAsSuccess) {
  TfmConnectionTest* link = OpenPage<TfmConnectionTest>();
  ASSERT_NE(link, nullptr);
  link->findChild<QPushButton*>("btnPrintTest")->click();
  EXPECT_FALSE(Result().startsWith("(0) ")) << Result().toStdString();
}

}  // namespace
}  // namespace zel::tb
