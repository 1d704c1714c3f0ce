#include "tests/wizard/support/WizardWindowTest.h"

#include <QLineEdit>
#include <QListWidget>
#include <QtTest/QTest>

#include "wizard/flow/steps/HostPages.h"
#include "wizard/flow/steps/PageList.h"
#include "wizard/flow/ui/Controller.h"
#include "wizard/flow/ui/WizDialogs.h"

namespace zel::test {

void TWizardWindowTest::TearDown() {
  window.reset();
  SetDriverSetup({});
  SetSearchSource({});
}

void TWizardWindowTest::OpenWindow() {
  wizdlg::ClearShown();
  wizdlg::ClearAnswers();
  window = std::make_unique<TfmMain>(dir.path());
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

QString TWizardWindowTest::LastMessage() {
  return wizdlg::Shown().empty() ? QString() : wizdlg::Shown().back().Text;
}

void TWizardWindowTest::ToWorkTypeOverTcp(int port) {
  ASSERT_TRUE(On<TfmConnectDevice>());
  Next();
  ASSERT_TRUE(On<TfmSelectPortType>());
  Ctl<QListWidget>(Page<TfmSelectPortType>(), "lbPortType")->setCurrentRow(1);
  Next();
  ASSERT_TRUE(On<TfmTCPParams>());
  Ctl<QLineEdit>(Page<TfmTCPParams>(), "edtIP")->setText("127.0.0.1");
  Ctl<QLineEdit>(Page<TfmTCPParams>(), "edtPort")->setText(QString::number(port));
  Next();
  ASSERT_TRUE(On<TfmSelectWorkType>()) << LastMessage().toStdString();
}

void TWizardWindowTest::ChooseWorkType(int row) {
  Ctl<QListWidget>(Page<TfmSelectWorkType>(), "lbWorkType")->setCurrentRow(row);
  Next();
}

void TWizardWindowTest::Shot(QWidget* w, const QString& name) {
  const QByteArray dirName = qgetenv("ZEL_WIZARD_SHOTS");
  if (!dirName.isEmpty()) w->grab().save(QString("%1/%2.png").arg(QString::fromLocal8Bit(dirName), name));
}

}  // namespace zel::test
