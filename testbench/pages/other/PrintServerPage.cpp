/*
 * Builds the print-server page: a COM port list, a computer-name field with a host browser, and
 * buttons that pass these values to the driver before connecting to the server or locking a port.
 * The remaining buttons call driver methods by name, create the driver instance or free it. Each
 * time the page is shown, an existing driver's port number and computer name are copied back into
 * the fields. Freeing the instance is refused while it is in use.
 */
#include "testbench/pages/other/PrintServerPage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "qtkit/Dialogs.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/GuiLoop.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/pages/other/HostNamePrompt.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmPrintServer, Other, "Сервер печати", 5);

namespace {
constexpr int kPortCount = 256;

}  // namespace

TfmPrintServer::TfmPrintServer() {
  TPageBuilder b(this);
  b.Group("grpServer", QTr("Сервер печати"));
  QStringList ports;
  // The combo index is the port number minus one, so index 0 is COM1 and index 255 is COM256.
  for (int i = 1; i <= kPortCount; ++i) ports << QString("COM%1").arg(i);
  FPort = b.Combo("cbPort", QTr("Порт:"), ports);
  b.Row();
  FComputer = b.Edit("edtComputerName", QTr("Имя компьютера:"));
  b.PlainButton("btnBrowse", "...", [this] {
    // An empty answer leaves the field as it was.
    const QString name = AskHostName(this, FComputer->text());
    if (!name.isEmpty()) FComputer->setText(name);
  });
  b.End();
  b.Row();
  b.Button("btnServerConnect", QTr("Подключиться к серверу"), [this] {
    // The name goes to the driver right before ServerConnect, so the call uses whatever the field
    // shows.
    Driver().put_ComputerName(FComputer->text().toStdString());
    Check(Driver().ServerConnect());
  });
  b.MethodButton("btnServerDisconnect", QTr("Отключиться от сервера"), "ServerDisconnect");
  b.Stretch();
  b.End();
  b.Row();
  b.Button("btnLockPort", QTr("Занять порт"), [this] {
    // For example, COM3 sits at index 2 and sets ComNumber 3.
    Driver().put_ComNumber(FPort->currentIndex() + 1);
    Check(Driver().LockPort());
  });
  b.MethodButton("btnUnlockPort", QTr("Освободить порт"), "UnlockPort");
  b.Stretch();
  b.End();
  b.Row();
  b.MethodButton("btnAdminUnlockPort", QTr("Освободить порт (администратор)"), "AdminUnlockPort");
  b.MethodButton("btnAdminUnlockPorts", QTr("Освободить порты (администратор)"), "AdminUnlockPorts");
  b.Stretch();
  b.End();
  b.Row();
  // The result is discarded; the button only calls Driver(), which is left to create the instance.
  b.PlainButton("btnCreateDriver", QTr("Создать драйвер"), [] { Driver(); });
  b.PlainButton("btnDeleteDriver", QTr("Удалить драйвер"), [this] { DeleteDriver(); });
  b.Stretch();
  b.End();
  b.End();
  b.Stretch();
}

void TfmPrintServer::showEvent(QShowEvent* event) {
  TPage::showEvent(event);
  // Without an instance it returns before calling Driver(), so showing the page reads nothing from
  // a driver.
  if (!DriverExists()) return;
  const TDriver& d = Driver();
  // ComNumber 1 gives index 0; a number of 0 or above 256 falls outside the list and keeps the
  // current selection.
  const int port = static_cast<int>(d.get_ComNumber()) - 1;
  if (port >= 0 && port < kPortCount) FPort->setCurrentIndex(port);
  FComputer->setText(QString::fromStdString(d.get_ComputerName()));
}

// Freeing the instance while a loop, a download, the document list or
// another worker uses it would pull it from under them: refused then.
void TfmPrintServer::DeleteDriver() {
  if (DriverInUse()) {
    dialogs::Message(this, QTr("Сервер печати"),
                     QTr("Драйвер сейчас занят другой операцией. Удалить его можно после её окончания."),
                     dialogs::TIcon::Warning);
    return;
  }
  FreeDriver();
}

}  // namespace zel::tb
