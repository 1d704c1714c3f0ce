/*
 * Tests the life of TTaskState: Start begins a run, Success, Fail or UserCancel ends it with its
 * own texts, CheckStopFlag throws ETaskAborted once a run has ended, and Reset or a new Start
 * clears that state.
 */
#include <gtest/gtest.h>

#include "wizard/device/core/TaskState.h"

namespace zel::wiz {
namespace {

TEST(TaskState, EndingsSetTextsAndFlags) {
  TTaskState s;
  s.Start();
  EXPECT_TRUE(s.IsRunning());
  EXPECT_NO_THROW(s.CheckStopFlag());

  s.SetSuccessText("ok");
  s.Success();
  EXPECT_TRUE(s.Completed());
  EXPECT_TRUE(s.Succeeded());
  EXPECT_FALSE(s.IsRunning());
  EXPECT_EQ(s.Text(), "ok");
  EXPECT_EQ(s.FailedInfo(), "");
  // After any ending, CheckStopFlag throws until Reset or Start, so a worker polling it stops.
  EXPECT_THROW(s.CheckStopFlag(), ETaskAborted);
  s.Reset();
  EXPECT_NO_THROW(s.CheckStopFlag());

  s.Start();
  s.Fail("no link");
  EXPECT_FALSE(s.Succeeded());
  // Fail shows a generic text and keeps the given reason in FailedInfo.
  EXPECT_EQ(s.Text(), "Ошибка");
  EXPECT_EQ(s.FailedInfo(), "no link");

  s.Start();
  EXPECT_EQ(s.FailedInfo(), "");
  s.UserCancel();
  EXPECT_TRUE(s.UserCancelled());
  EXPECT_EQ(s.Text(), "Операция отменена");
  EXPECT_EQ(s.FailedInfo(), "Операция отменена пользователем");
  try {
    s.CheckStopFlag();
    FAIL() << "no abort";
  } catch (const ETaskAborted& e) {
    // The exception message is the same as Text() after a cancel.
    EXPECT_STREQ(e.what(), "Операция отменена");
  }
  s.StepProgress(2);
  // Start clears the cancel flag, the completion and the item number even after progress was
  // stepped.
  s.Start();  // a retry starts afresh
  EXPECT_FALSE(s.UserCancelled());
  EXPECT_FALSE(s.Completed());
  EXPECT_EQ(s.ItemNumber(), 0);
}

}  // namespace
}  // namespace zel::wiz
