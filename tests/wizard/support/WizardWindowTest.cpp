/*
 * Runs the window-test fixture. OpenWindow clears the dialog answers and the shown messages before
 * creating TfmMain on the temporary folder. The navigation helpers click Next and assert that the
 * expected page is current after each step. TearDown destroys the window before putting back the
 * driver set-up, search source and announce port that a test may have changed.
 */
#include "tests/wizard/support/WizardWindowTest.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest/QTest>

#include "qtkit/Dialogs.h"

#include "wizard/flow/steps/HostPages.h"
#include "wizard/flow/steps/PageList.h"
#include "wizard/flow/ui/Controller.h"

namespace zel::test {

void TWizardWindowTest::TearDown() {
  window.reset();
  wiz::SetDriverSetup({});
  wiz::SetSearchSource({});
  wiz::SetAnnouncePort(wiz::kAnnouncePort);
}

void TWizardWindowTest::OpenWindow() {
  dialogs::ClearShown();
  dialogs::ClearAnswers();
  window = std::make_unique<wiz::TfmMain>(dir.path());
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

QString TWizardWindowTest::LastMessage() {
  return dialogs::Shown().empty() ? QString() : dialogs::Shown().back().Text;
}

// Row 1 of the port-type list chooses TCP. Next must be enabled after the connection check, and if
// it is not, the info label's text is reported.
void TWizardWindowTest::ToWorkTypeOverTcp(int port) {
  ASSERT_TRUE(On<wiz::TfmConnectDevice>());
  Next();
  ASSERT_TRUE(On<wiz::TfmSelectPortType>());
  Ctl<QListWidget>(Page<wiz::TfmSelectPortType>(), "lbPortType")->setCurrentRow(1);
  Next();
  ASSERT_TRUE(On<wiz::TfmTCPParams>());
  Ctl<QLineEdit>(Page<wiz::TfmTCPParams>(), "edtIP")->setText("127.0.0.1");
  Ctl<QLineEdit>(Page<wiz::TfmTCPParams>(), "edtTCPPort")->setText(QString::number(port));
  Ctl<QPushButton>(Page<wiz::TfmTCPParams>(), "btnCheckConnection")->click();
  // A failed assertion here stops the helper, so the calling test should check HasFatalFailure.
  ASSERT_TRUE(Button("btnNext")->isEnabled()) << Ctl<QLabel>(Page<wiz::TfmTCPParams>(), "lblInfo")->text().toStdString();
  Next();
  ASSERT_TRUE(On<wiz::TfmSelectWorkType>()) << LastMessage().toStdString();
}

void TWizardWindowTest::ChooseWorkType(int row) {
  Ctl<QListWidget>(Page<wiz::TfmSelectWorkType>(), "lbWorkType")->setCurrentRow(row);
  Next();
}

// Without ZEL_WIZARD_SHOTS nothing is grabbed; with it set, the widget is saved as
// <folder>/<name>.png.
void TWizardWindowTest::Shot(QWidget* w, const QString& name) {
  const QByteArray dirName = qgetenv("ZEL_WIZARD_SHOTS");
  if (!dirName.isEmpty()) w->grab().save(QString("%1/%2.png").arg(QString::fromLocal8Bit(dirName), name));
}

}  // namespace zel::test
