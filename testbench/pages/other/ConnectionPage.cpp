/*
 * Page for the driver's link settings. showEvent fills the fields from the driver when one exists.
 * Connect writes the port, speed, timeout and TCP port, connects, and then asks for the device
 * metrics so that a device must answer. The parameter buttons exchange the device's own interface
 * parameters for the interface chosen in the list, and the wait buttons set ConnectionTimeout
 * before calling the chosen wait method. Every button press, and the connected check box, is
 * followed by UpdatePage, which mirrors the driver's Connected flag.
 */
#include "testbench/pages/other/ConnectionPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QLineEdit>
#include <QSpinBox>

#include "qtkit/QtText.h"
#include "testbench/core/ControlValues.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/pages/other/LinkLists.h"
#include "testbench/core/util/TcpPortCode.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmConnection, Other, "Связь", 13);

TfmConnection::TfmConnection() {
  TPageBuilder b(this);
  b.Group("grpConnection", QTr("Параметры связи"));
  FPort = b.Combo("cbPortNumber", QTr("Порт:"), PortItems());
  FSpeed = b.Combo("cbBaudRate", QTr("Скорость:"), SpeedItems());
  FTimeout = b.Edit("edtTimeout", QTr("Таймаут, мс:"), nullptr, "3000");
  FInterface = b.Combo("cbInterface", QTr("Интерфейс:"), InterfaceItems());
  b.End();
  b.Group("grpTCP", QTr("TCP порт устройства"));
  // Looked up by object name right after b.Group creates it, so that InterfaceChanged can enable
  // or disable the whole group.
  FTCP = findChild<QGroupBox*>("grpTCP");
  FCode = b.Spin("edtTCPPortCode", QTr("Код порта:"), 0, 255, 0);
  FRealPort = b.Output("edtTCPPort", QTr("Порт:"));
  b.End();
  // Added to the page's layout directly, outside the builder, so it sits below the TCP group.
  FPortNote = new QLabel;
  FPortNote->setObjectName("lblTCPPortNote");
  FPortNote->setWordWrap(true);
  layout()->addWidget(FPortNote);
  b.Row();
  b.Button("btnConnect", QTr("Установить связь"), [this] { Connect(); });
  b.Button("btnDisconnect", QTr("Разорвать связь"), [] { Check(Driver().Disconnect()); });
  b.End();
  b.Row();
  b.Button("btnGetExchangeParam", QTr("Получить параметры"), [this] { GetParams(); });
  b.Button("btnSetExchangeParam", QTr("Установить параметры"), [this] { SetParams(); });
  b.End();
  FConnected = b.CheckBox("chbConnected", QTr("Устройство подключено"));
  FConnected->setProperty("Tag", kTagNotSaved);
  b.Group("grpWait", QTr("Ожидание"));
  FWaitTimeout = b.Edit("edtConnectionTimeout", QTr("Таймаут ожидания, мс:"), nullptr, "30000");
  b.Row();
  b.Button("btnWaitConnection", QTr("Ожидать подключения"), [this] { WaitFor(&TDriver::WaitConnection); });
  b.Button("btnWaitForPrinting", QTr("Ожидать завершения печати"),
           [this] { WaitFor(&TDriver::WaitForPrinting); });
  b.Button("btnWaitForCheckClose", QTr("Ожидать закрытия чека"),
           [this] { WaitFor(&TDriver::WaitForCheckClose); });
  b.End();
  b.End();
  b.Stretch();

  // After every button the page shows the link state again.
  for (QPushButton* button : findChildren<QPushButton*>())
    QObject::connect(button, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { UpdatePage(); }); });
  QObject::connect(FConnected, &QCheckBox::clicked, this, [this](bool on) {
    Run([on] { Driver().put_Connected(on); });
    // Whatever put_Connected did, the refresh sets the box back to get_Connected, so a change that
    // did not happen is undone on screen.
    RunGuarded(this, [this] { UpdatePage(); });
  });
  QObject::connect(FInterface, &QComboBox::currentIndexChanged, this, [this] { InterfaceChanged(); });
  QObject::connect(FCode, &QSpinBox::valueChanged, this, [this] { CodeChanged(); });
  // Run once so that the TCP group's enabled state and the port field match the initial widget
  // values before any signal fires.
  InterfaceChanged();
  CodeChanged();
}

void TfmConnection::showEvent(QShowEvent* event) {
  TPage::showEvent(event);
  if (!DriverExists()) return;  // the fields keep their saved values
  const TDriver& d = Driver();
  FTimeout->setText(QString::number(d.get_Timeout()));
  SelectItem(FSpeed, d.get_BaudRate());
  // ComNumber counts from 1 and the list from 0: port 3 selects item 2.
  SelectItem(FPort, d.get_ComNumber() - 1);
  const auto port = static_cast<std::uint16_t>(d.get_TCPPort());
  // setValue fires CodeChanged, which shows the decoded port; the next line then puts the driver's
  // own port back, so a port no code can express is still shown exactly.
  FCode->setValue(EncodeTCPPort(port));
  FRealPort->setText(QString::number(port));
  FWaitTimeout->setText(QString::number(d.get_ConnectionTimeout()));
}

void TfmConnection::UpdatePage() {
  if (DriverExists()) FConnected->setChecked(Driver().get_Connected());
}

void TfmConnection::ApplyTCPPort(TDriver& d) {
  const auto present = static_cast<std::uint16_t>(d.get_TCPPort());
  const auto code = static_cast<std::uint8_t>(FCode->value());
  // True when the code field still holds what the driver's present port encodes to, and that port
  // does not survive the round trip; writing DecodeTCPPort(code) would then change a port the user
  // never touched.
  if (code == EncodeTCPPort(present) && !IsTCPPortEncodable(present)) {
    FPortNote->setText(QTr("TCP порт %1 не представим однобайтовым кодом (код %2 означает порт %3); "
                           "порт драйвера оставлен без изменений")
                           .arg(present)
                           .arg(code)
                           .arg(DecodeTCPPort(code)));
    FRealPort->setText(QString::number(present));
    return;
  }
  FPortNote->clear();
  // In every other case the decoded code is written, so an encodable port that was left unchanged
  // is written back as itself.
  d.put_TCPPort(DecodeTCPPort(code));
}

void TfmConnection::Connect() {
  TDriver& d = Driver();
  d.put_ComNumber(FPort->currentIndex() + 1);
  // The speed goes as the list index, the same number that showEvent and GetParams select with
  // SelectItem.
  d.put_BaudRate(FSpeed->currentIndex());
  d.put_Timeout(IntField("edtTimeout", kInt32Min, kInt32Max));
  ApplyTCPPort(d);
  Check(d.Connect());
  // An open port is not yet a register: one must answer. A line that stays
  // silent fails with the driver's error and closes the port again; a
  // register that answers with an error of its own is there.
  const int answer = d.GetDeviceMetrics();
  if (answer < 0) Check(answer);
}

void TfmConnection::GetParams() {
  TDriver& d = Driver();
  // Both parameter calls address the interface by the Number of the kInterfaces entry at the list
  // index, so the list and kInterfaces must stay in the same order.
  d.put_PortNumber(kInterfaces[FInterface->currentIndex()].Number);
  Check(d.GetExchangeParam());
  FTimeout->setText(QString::number(d.get_Timeout()));
  SelectItem(FSpeed, d.get_BaudRate());
  // Only the code is set; its valueChanged refreshes the port field with the decoded port.
  FCode->setValue(EncodeTCPPort(static_cast<std::uint16_t>(d.get_TCPPort())));
}

void TfmConnection::SetParams() {
  TDriver& d = Driver();
  d.put_Timeout(IntField("edtTimeout", kInt32Min, kInt32Max));
  d.put_BaudRate(FSpeed->currentIndex());
  ApplyTCPPort(d);
  d.put_PortNumber(kInterfaces[FInterface->currentIndex()].Number);
  Check(d.SetExchangeParam());
}

// A member function pointer lets the three wait buttons share the timeout setup; each method
// returns the result code that Check receives.
void TfmConnection::WaitFor(int (TDriver::*method)()) {
  TDriver& d = Driver();
  d.put_ConnectionTimeout(IntField("edtConnectionTimeout", kInt32Min, kInt32Max));
  Check((d.*method)());
}

void TfmConnection::InterfaceChanged() {
  const int index = FInterface->currentIndex();
  // Enabled only for the socket interface; index -1, when nothing is selected, disables the group.
  FTCP->setEnabled(index >= 0 && kInterfaces[index].Number == kTcpSocketInterface);
}

// Shows the port the code stands for, not the driver's present port.
void TfmConnection::CodeChanged() { FRealPort->setText(QString::number(DecodeTCPPort(static_cast<std::uint8_t>(FCode->value())))); }

}  // namespace zel::tb
