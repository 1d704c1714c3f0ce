// Questions before what cannot be undone, on the pages of several groups,
// against a zelvox-emu process: Enter (the preselected button) refuses, and
// the register is left as it was.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <functional>
#include <string>

#include "catalogue/RegisterFacts.h"
#include "qtkit/Dialogs.h"
#include "testbench/core/Driver.h"
#include "tests/testbench/core/EmuWindowTest.h"

namespace zel::tb {
namespace {

constexpr int kCom = 227;

class SafeAnswersEmuTest : public test::TEmuWindowTest {
 protected:
  int Com() const override { return kCom; }
  void TearDown() override {
    dialogs::ClearAnswers();
    TEmuWindowTest::TearDown();
  }
};

// What each action would change, read from the register.
std::string FnPhaseAndDocument() {
  TDriver& d = Driver();
  EXPECT_EQ(d.FNGetStatus(), 0) << d.get_ResultCodeDescription();
  return std::to_string(d.get_FNLifeState()) + "/" + std::to_string(d.get_DocumentNumber());
}
std::string PrintedRequisites() { return std::to_string(Driver().Tables().ReadInt(cell::kPrintedRequisites)); }
std::string FirmwareStatus() { return std::to_string(Driver().get_UpdateFirmwareStatus()); }

TEST_F(SafeAnswersEmuTest, EnterOnEachIrreversibleQuestionRefusesAndChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(test::RegisterForTests());  // fiscal mode, shift closed: closing would succeed
  // a value "Инициализировать таблицы" would put back
  const std::int64_t initial = Driver().Tables().ReadInt(cell::kPrintedRequisites);
  Driver().Tables().WriteInt(cell::kPrintedRequisites, initial == 0 ? 1 : 0);
  struct TCase {
    const char* Page;
    const char* Button;
    const char* Caption;
    std::function<std::string()> State;
  };
  const TCase cases[] = {
      {"fmFN", "btnFNCloseFiscalMode", "Закрытие фискального режима?", FnPhaseAndDocument},
      {"fmTable", "btnInitTable", "Инициализировать таблицы", PrintedRequisites},
      {"fmFirmwareUpdate", "btnUpdateFirmware", "Внимание!", FirmwareStatus},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Button);
    const std::string before = c.State();
    QWidget* page = Open(c.Page);
    ASSERT_NE(page, nullptr);
    dialogs::ClearShown();
    dialogs::ClearAnswers();
    dialogs::PushEnter();
    Click(page, c.Button);
    ASSERT_EQ(dialogs::Shown().size(), 1u) << "one question, then nothing";
    const dialogs::TShownMessage& q = dialogs::Shown()[0];
    EXPECT_EQ(q.Caption, c.Caption);
    EXPECT_TRUE(q.DefaultButton == QMessageBox::Cancel || q.DefaultButton == QMessageBox::No) << q.DefaultButton;
    EXPECT_EQ(c.State(), before);
  }
}

}  // namespace
}  // namespace zel::tb
