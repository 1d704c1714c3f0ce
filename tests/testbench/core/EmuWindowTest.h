#pragma once
// A fixture for page tests against a zelvox-emu process: the register on a
// COM number with its state file in a temporary folder, the driver pointed at
// it, and the test bench's main window open. Derived fixtures name the COM
// number and any further register options; with RegisteredFirst() the
// register is registered and its shift opened before the window opens
// (Registration.h).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/ComResolver.h"
#include "qtkit/Dialogs.h"
#include "testbench/core/Driver.h"
#include "testbench/core/MainWindow.h"
#include "tests/support/EmuProcess.h"
#include "tests/testbench/core/Registration.h"
#include "tests/testbench/core/ShowPage.h"

namespace zel::test {

class TEmuWindowTest : public ::testing::Test {
 protected:
  virtual int Com() const = 0;
  // Options after "--com N --state FILE".
  virtual std::vector<std::string> EmuArgs() const { return {}; }
  virtual bool RegisteredFirst() const { return false; }

  void SetUp() override {
    dialogs::ClearShown();
    ASSERT_TRUE(dir.isValid());
    state = dir.path().toStdString() + "/register.state";
    std::vector<std::string> args{"--com", std::to_string(Com()), "--state", state};
    for (const std::string& a : EmuArgs()) args.push_back(a);
    emu = std::make_unique<TEmuProcess>(args);
    ASSERT_TRUE(std::filesystem::exists(ComDevicePath(Com()))) << "zelvox-emu made no COM link";
    tb::TDriver& d = tb::Driver();
    d.put_ConnectionType(0);
    d.put_ComNumber(Com());
    if (RegisteredFirst()) {
      ASSERT_NO_FATAL_FAILURE(RegisterAndOpenShift());
    }
    window = std::make_unique<tb::TfmMain>();
    window->show();
  }
  void TearDown() override {
    dialogs::SetDialogRunner({});
    window.reset();
    emu.reset();
  }

  // The page brought to the front; nullptr when it cannot be shown.
  QWidget* Open(const char* objectName) { return ShowPage(*window, objectName); }
  // Clicks a button, whatever the result.
  static void Click(QWidget* page, const char* name) {
    SCOPED_TRACE(name);
    auto* b = page->findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr);
    b->click();
  }
  // Clicks a button and expects a successful result line.
  void Press(QWidget* page, const char* name) {
    SCOPED_TRACE(name);
    Click(page, name);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(Result().startsWith("(0) ")) << Result().toStdString();
  }
  static void Set(QWidget* page, const char* name, const QString& text) {
    auto* e = page->findChild<QLineEdit*>(name);
    ASSERT_NE(e, nullptr) << name;
    e->setText(text);
  }
  static QString Memo(QWidget* page, const char* name = "Memo") {
    return page->findChild<QPlainTextEdit*>(name)->toPlainText();
  }
  QString Result() const { return window->findChild<QLineEdit*>("edtResult")->text(); }

  QTemporaryDir dir;
  std::string state;
  std::unique_ptr<TEmuProcess> emu;
  std::unique_ptr<tb::TfmMain> window;
};

}  // namespace zel::test
