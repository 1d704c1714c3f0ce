#pragma once
// TWizardWindowTest: a test of the wizard's window. A private folder for the
// files the window writes, the window opened on it with fresh dialog scripts,
// the ways through its pages several tests take, and the driver set-up and
// search source put back afterwards.
#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "tests/wizard/support/WizardWindowProbe.h"
#include "wizard/flow/ui/MainWindow.h"

namespace zel::test {

class TWizardWindowTest : public ::testing::Test, public TWizardWindowProbe {
 protected:
  void TearDown() override;

  // Clears the dialog script and what was shown, opens the window and waits
  // until it is exposed (a fatal failure when it is not).
  void OpenWindow();
  // The text of the last message box shown; "" when none was.
  QString LastMessage();
  // From the start page over TCP (127.0.0.1:port) to the work-type page.
  void ToWorkTypeOverTcp(int port);
  // Picks a work type by its row and goes on.
  void ChooseWorkType(int row);
  // With ZEL_WIZARD_SHOTS set, w is saved there as name.png (docs screenshots).
  static void Shot(QWidget* w, const QString& name);

  QTemporaryDir dir;
  std::unique_ptr<wiz::TfmMain> window;
  QWidget* WizardWindow() override { return window.get(); }
};

}  // namespace zel::test
