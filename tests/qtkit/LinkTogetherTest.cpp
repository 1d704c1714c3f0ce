// The kit's dialog seam and guarded runner, with the dialogs scripted by the
// GUI test main. The binary links the test bench, the wizard and the server
// window together (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <QDialog>
#include <QMessageBox>
#include <stdexcept>

#include "common/Translate.h"
#include "qtkit/Dialogs.h"
#include "qtkit/Guarded.h"

// Font configuration keeps a cache for the life of the process; it is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace zel {
namespace {

class QtKitTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SetLanguage("ru");  // the message ids themselves
    dialogs::SetApplicationTitle("Kit");
  }
  void SetUp() override {
    dialogs::ClearShown();
    dialogs::ClearAnswers();
  }
};

TEST_F(QtKitTest, ScriptedDialogsTakeTheQueuedAnswersAndRecordEachMessage) {
  dialogs::PushAnswer(QMessageBox::Cancel);
  EXPECT_EQ(dialogs::Message(nullptr, "Caption", "Sure?", dialogs::TIcon::Question,
                             QMessageBox::Ok | QMessageBox::Cancel),
            QMessageBox::Cancel);
  EXPECT_EQ(dialogs::Message(nullptr, "Caption", "Again?"), QMessageBox::Ok) << "Ok once the queue is empty";
  dialogs::PushAnswer(QMessageBox::Yes);
  dialogs::ClearAnswers();
  dialogs::ShowError(nullptr, "Broken");
  ASSERT_EQ(dialogs::Shown().size(), 3u);
  EXPECT_EQ(dialogs::Shown()[0].Text, "Sure?");
  EXPECT_EQ(dialogs::Shown()[0].Icon, dialogs::TIcon::Question);
  EXPECT_EQ(dialogs::Shown()[2].Caption, "Kit");
  EXPECT_EQ(dialogs::Shown()[2].Icon, dialogs::TIcon::Critical);

  dialogs::PushFileName("/tmp/a.txt");
  EXPECT_EQ(dialogs::SaveFileName(nullptr, "Save", "*.txt", "proposed.txt"), "/tmp/a.txt");
  EXPECT_EQ(dialogs::LastProposedName(), "proposed.txt");
  EXPECT_EQ(dialogs::OpenFileName(nullptr, "Open", "*.txt"), "") << "cancelled once the queue is empty";
}

TEST_F(QtKitTest, ModalWindowsGoToTheInstalledRunner) {
  QDialog dialog;
  QDialog* seen = nullptr;
  dialogs::SetDialogRunner([&](QDialog& d) {
    seen = &d;
    return int(QDialog::Accepted);
  });
  EXPECT_EQ(dialogs::ExecDialog(dialog), QDialog::Accepted);
  EXPECT_EQ(seen, &dialog);
  dialogs::SetDialogRunner({});
}

TEST_F(QtKitTest, RunGuardedShowsFailuresButNotTheSilentAbort) {
  const struct {
    const char* name;
    std::function<void()> fn;
    bool completed;
    const char* shown;  // nullptr: no box
  } cases[] = {
      {"completes", [] {}, true, nullptr},
      {"silent abort", [] { throw EAbort(); }, false, nullptr},
      {"error", [] { throw std::runtime_error("Нет связи"); }, false, "Нет связи"},
      {"not an exception class", [] { throw 42; }, false, "Неизвестная ошибка"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs::ClearShown();
    EXPECT_EQ(RunGuarded(nullptr, c.fn), c.completed);
    const QString shown = c.shown ? QString::fromUtf8(c.shown) : QString();
    ASSERT_EQ(dialogs::Shown().size(), c.shown ? 1u : 0u);
    EXPECT_EQ(dialogs::Shown().empty() ? QString() : dialogs::Shown()[0].Text, shown);
  }
}

}  // namespace
}  // namespace zel
