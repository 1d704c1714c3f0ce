/*
 * Builds the connection settings window. Load fills the widgets from the driver's properties,
 * Apply writes them back, and UpdateEnabled switches fields by connection type. The listed
 * settings are saved as text when the window opens. done either applies the form or restores those
 * texts, and always disconnects. CheckConnection applies the form at once, so its values stand
 * until done decides.
 */
#include "driver/dialogs/PropertiesDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <filesystem>

#include "common/ComResolver.h"
#include "driver/Zelvox.h"
#include "driver/dialogs/DialogTexts.h"
#include "qtkit/QtText.h"

namespace zel {

namespace {

// These are the properties Apply writes. A property that Apply writes but this list lacks would
// not be restored by Cancel.
const char* kSettings[] = {"ConnectionType", "ComNumber", "BaudRate", "Timeout", "ProtocolType",
                           "ComputerName", "IPAddress", "TCPPort"};

// The object name lets the widget be found by name; the tooltip names the driver property it
// edits.
template <class W>
W* Named(W* w, const char* objectName, const char* property) {
  w->setObjectName(objectName);
  w->setToolTip(property);
  return w;
}

}  // namespace

TPropertiesDialog::TPropertiesDialog(TZelvox& driver, QWidget* parent) : QDialog(parent), FDriver(driver) {
  setWindowTitle(QLibTr(dlg::kPropertiesTitle));
  for (const char* name : kSettings) {
    std::string value;
    FDriver.GetPropertyText(name, value);
    FSaved.emplace_back(name, value);
  }
  FConnectionType = Named(new QComboBox, "cbConnectionType", "ConnectionType");
  // Item data holds the ConnectionType value. The values jump from 2 to 6, so Load and Apply go by
  // data, not by index.
  FConnectionType->addItem(QLibTr(dlg::kLocalPort), 0);
  FConnectionType->addItem(QLibTr(dlg::kServerLocal), 1);
  FConnectionType->addItem(QLibTr(dlg::kServerRemote), 2);
  FConnectionType->addItem(QLibTr(dlg::kTcpSocket), 6);
  FComNumber = Named(new QComboBox, "cbComNumber", "ComNumber");
  FComNumber->setEditable(true);
  // Only numbers whose device path exists are listed; an empty path skips the number, and the
  // error_code form of exists does not throw. The box stays editable so an unlisted port can be
  // typed.
  for (int n = 1; n <= kMaxComNumber; ++n) {  // the ports found on this computer
    std::error_code ec;
    const std::string path = ComDevicePath(n);
    if (!path.empty() && std::filesystem::exists(path, ec)) FComNumber->addItem(QString("COM%1").arg(n), n);
  }
  FBaudRate = Named(new QComboBox, "cbBaudRate", "BaudRate");
  // BaudRate is stored as the index into this list: 2 means 9600.
  for (int rate : {2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600})
    FBaudRate->addItem(QString::number(rate));
  FTimeout = Named(new QSpinBox, "edtTimeout", "Timeout");
  FTimeout->setRange(1, 600000);
  FProtocolType = Named(new QComboBox, "cbProtocolType", "ProtocolType");
  FProtocolType->addItems({QLibTr(dlg::kProtocolStandard), QLibTr(dlg::kProtocolNumbered), QLibTr(dlg::kProtocolMultichannel)});
  FComputerName = Named(new QLineEdit, "edtComputerName", "ComputerName");
  FIPAddress = Named(new QLineEdit, "edtIPAddress", "IPAddress");
  FTCPPort = Named(new QSpinBox, "edtTCPPort", "TCPPort");
  FTCPPort->setRange(1, 65535);
  FCheck = new QPushButton(QLibTr(dlg::kCheck));
  FCheck->setObjectName("btnCheckConnection");
  FResult = new QLabel;
  FResult->setObjectName("lblResult");
  FResult->setWordWrap(true);

  auto* form = new QFormLayout;
  form->addRow(QLibTr(dlg::kConnectionType), FConnectionType);
  form->addRow(QLibTr(dlg::kComNumber), FComNumber);
  form->addRow(QLibTr(dlg::kBaudRate), FBaudRate);
  form->addRow(QLibTr(dlg::kTimeout), FTimeout);
  form->addRow(QLibTr(dlg::kProtocolType), FProtocolType);
  form->addRow(QLibTr(dlg::kComputerName), FComputerName);
  form->addRow(QLibTr(dlg::kIPAddress), FIPAddress);
  form->addRow(QLibTr(dlg::kTCPPort), FTCPPort);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(FCheck);
  layout->addWidget(FResult);
  layout->addWidget(buttons);

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FCheck, &QPushButton::clicked, this, [this] { CheckConnection(); });
  connect(FConnectionType, &QComboBox::currentIndexChanged, this, [this] { UpdateEnabled(); });
  Load();
}

void TPropertiesDialog::Load() {
  // findData gives -1 for an unknown type, so max falls back to the first item, the local port.
  FConnectionType->setCurrentIndex(std::max(0, FConnectionType->findData(static_cast<int>(FDriver.get_ConnectionType()))));
  const int com = static_cast<int>(FDriver.get_ComNumber());
  const int at = FComNumber->findData(com);
  // A port not among those found is shown as text, such as COM12, and Apply parses it back.
  if (at >= 0)
    FComNumber->setCurrentIndex(at);
  else
    FComNumber->setEditText(QString("COM%1").arg(com));
  // Stored values outside the list are clamped: 12 shows as index 9, which is 921600.
  FBaudRate->setCurrentIndex(std::clamp(static_cast<int>(FDriver.get_BaudRate()), 0, 9));
  FTimeout->setValue(static_cast<int>(FDriver.get_Timeout()));
  FProtocolType->setCurrentIndex(std::clamp(static_cast<int>(FDriver.get_ProtocolType()), 0, 2));
  FComputerName->setText(QString::fromStdString(FDriver.get_ComputerName()));
  FIPAddress->setText(QString::fromStdString(FDriver.get_IPAddress()));
  FTCPPort->setValue(static_cast<int>(FDriver.get_TCPPort()));
  UpdateEnabled();
}

void TPropertiesDialog::UpdateEnabled() {
  const int type = FConnectionType->currentData().toInt();
  // The serial fields stay enabled for server types 1 and 2, which pass port, speed and protocol
  // to the server. Only TCP (6) disables them.
  const bool serial = type != 6;
  FComNumber->setEnabled(serial);
  FBaudRate->setEnabled(serial);
  FProtocolType->setEnabled(serial);
  FComputerName->setEnabled(type == 1 || type == 2);
  FIPAddress->setEnabled(type == 6);
  FTCPPort->setEnabled(type == 6);
}

void TPropertiesDialog::Apply() {
  FDriver.put_ConnectionType(FConnectionType->currentData().toInt());
  QString com = FComNumber->currentText().trimmed();
  // Accepts "COM5", "com5" or "5". Anything that does not parse to a positive number leaves
  // ComNumber unchanged.
  if (com.startsWith("COM", Qt::CaseInsensitive)) com = com.mid(3);
  bool ok = false;
  const int number = com.toInt(&ok);
  if (ok && number > 0) FDriver.put_ComNumber(number);
  FDriver.put_BaudRate(FBaudRate->currentIndex());
  FDriver.put_Timeout(FTimeout->value());
  FDriver.put_ProtocolType(FProtocolType->currentIndex());
  FDriver.put_ComputerName(FComputerName->text().trimmed().toStdString());
  FDriver.put_IPAddress(FIPAddress->text().trimmed().toStdString());
  FDriver.put_TCPPort(FTCPPort->value());
}

void TPropertiesDialog::CheckConnection() {
  // Disconnecting first matters because OpenLink reuses an existing transport and would ignore the
  // new settings. The second Disconnect leaves no link held by the window.
  FDriver.Disconnect();
  Apply();
  const int code = FDriver.GetECRStatus();
  QString text = QString("(%1) %2").arg(code).arg(QString::fromStdString(FDriver.get_ResultCodeDescription()));
  if (code == 0) text += ", " + QString::fromStdString(FDriver.get_ECRModeDescription());
  FResult->setText(text);
  FDriver.Disconnect();
}

QString TPropertiesDialog::ResultText() const { return FResult->text(); }

void TPropertiesDialog::done(int result) {
  if (result == QDialog::Accepted) {
    Apply();
  } else {
    // Each setting is restored as read at opening, and the result of SetPropertyText is not
    // checked.
    for (const auto& [name, value] : FSaved) FDriver.SetPropertyText(name, value);
  }
  FDriver.Disconnect();  // the next call links with the settings now in force
  QDialog::done(result);
}

}  // namespace zel
