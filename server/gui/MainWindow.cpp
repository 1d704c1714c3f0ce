/*
 * Runs the main window: it builds the TCP server from the startup settings, fills the settings
 * controls and the ports and clients lists, and keeps those lists current from the change
 * notifications of the port registry and the client list. The notifications may come on any
 * thread, so a shared TChangeRelay turns them into queued signals and the rows are only touched on
 * the window's thread; the destructor detaches the relay and clears both handlers before the
 * server is destroyed. Edits enable Apply through Modified unless FFilling is set. ApplySettings
 * checks, configures and saves, or restores the previous settings when the update is declined.
 * Closing runs through CloseProgram and Shutdown, and FClosing lets the close event through
 * afterwards.
 */
#include "server/gui/MainWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>
#include <cstdlib>
#include <mutex>

#include "server/core/ServerTexts.h"
#include "server/core/Settings.h"
#include "server/gui/MessageBoxes.h"
#include "server/gui/ProgramInfo.h"

namespace zel::srv {

namespace {
// Each row stores its port or client id in column 0 under this role (pcPort and ccNumber are both
// 0), and FindRow matches on it, so rows are found by id and not by position.
constexpr int kIDRole = Qt::UserRole;
// The order must match the captions passed to ReportList in CreatePortsTab.
enum TPortColumn { pcPort, pcState, pcComputer, pcPID, pcApplication };
// The order must match the captions passed to ReportList in CreateClientsTab.
enum TClientColumn { ccNumber, ccComputer, ccPID, ccApplication };

// Rounds milliseconds to the nearest whole second for the spin box: 1499 gives 1, 1500 gives 2
// (std::lround rounds halves away from zero), 30000 gives 30.
int SecondsOf(int ms) { return static_cast<int>(std::lround(ms / 1000.0)); }
}  // namespace

// Carries change events from any thread to the window as queued signals; the
// window detaches it before it dies, so a late event finds no target.
class TChangeRelay {
 public:
  // The handlers given to the registry and the client list hold shared copies of the relay, so it
  // stays alive while a handler runs even after the window is gone; only FTarget must be cleared.
  explicit TChangeRelay(TfmMain* target) : FTarget(target) {}
  void Detach() {
    // Taking FCS waits for any emit in progress on another thread, so once Detach returns no later
    // Port or Client call can reach the window.
    std::lock_guard lock(FCS);
    FTarget = nullptr;
  }
  void Port(int id, TChangeType change) {
    std::lock_guard lock(FCS);
    // Emitted from a worker thread, this only posts a call, because the constructor connected the
    // signals with Qt::QueuedConnection; the lock makes the null check and the emit one step
    // against Detach.
    if (FTarget) emit FTarget->PortChanged(id, static_cast<int>(change));
  }
  void Client(int id, TChangeType change) {
    std::lock_guard lock(FCS);
    if (FTarget) emit FTarget->ClientChanged(id, static_cast<int>(change));
  }

 private:
  std::mutex FCS;
  TfmMain* FTarget;
};

TfmMain::TfmMain(const std::vector<std::string>& switches, bool trayAvailable)
    : FServer(std::make_unique<TTCPServer>()),
      FRelay(std::make_shared<TChangeRelay>(this)),
      FTrayAvailable(trayAvailable) {
  // The settings are stored and given to the server before any control exists, because
  // FillControls reads them back through ServerSettings().
  const TServerSettings settings = StartupSettings(switches);
  SetServerSettings(settings);
  FServer->Configure(settings);

  // CreateControls must come first: ConnectEditing and FillControls use widget pointers that are
  // null until it has run.
  CreateControls();
  ConnectEditing();
  FillControls();
  FPortsLink.Owner().UpdateTimers();
  CreateTrayIcon();

  // Queued connections deliver a signal emitted on a server thread on the window's thread, where
  // the tree widgets may be changed.
  connect(this, &TfmMain::PortChanged, this, &TfmMain::OnPortChanged, Qt::QueuedConnection);
  connect(this, &TfmMain::ClientChanged, this, &TfmMain::OnClientChanged, Qt::QueuedConnection);
  // The lambdas capture the relay and not this, so a late notification goes through Detach's check
  // instead of a dangling window pointer.
  FPortsLink.Owner().SetOnChange([relay = FRelay](int id, TChangeType change) { relay->Port(id, change); });
  FClientsLink.Owner().SetOnChange([relay = FRelay](int id, TChangeType change) { relay->Client(id, change); });

  // Runs the same path as the Apply button over the just filled controls; if it fails, it shows a
  // message and, on an exception, turns TCP off, and construction goes on.
  ApplySettings();
  if (!FTrayAvailable) show();
}

TfmMain::~TfmMain() {
  // Detached first, so a notification raised while the server stops below never reaches a window
  // that is being destroyed.
  FRelay->Detach();
  // The registry and client list may outlive the window, so their handlers are cleared to drop
  // their copies of the relay.
  FPortsLink.Owner().SetOnChange(nullptr);
  FClientsLink.Owner().SetOnChange(nullptr);
  FServer.reset();  // stops the listener; every connection releases its client
}

void TfmMain::ConnectEditing() {
  connect(chbTCPEnabled, &QCheckBox::toggled, this, &TfmMain::Modified);
  connect(chbAutoUnlock, &QCheckBox::toggled, this, &TfmMain::Modified);
  connect(chbAutoCancel, &QCheckBox::toggled, this, &TfmMain::Modified);
  connect(edtTCPPort, &QLineEdit::textEdited, this, &TfmMain::Modified);
  for (QLineEdit* edit : {edtBindAddress, edtAllowedNetworks, edtKeyFile})
    connect(edit, &QLineEdit::textEdited, this, &TfmMain::Modified);
  connect(udTimeout, &QSpinBox::valueChanged, this, &TfmMain::Modified);
  connect(lvPorts, &QTreeWidget::currentItemChanged, this, &TfmMain::UpdateUnlockButton);
  connect(btnUnlockPort, &QPushButton::clicked, this, &TfmMain::OnUnlockPort);
  connect(btnOK, &QPushButton::clicked, this, &TfmMain::OnOK);
  connect(btnCancel, &QPushButton::clicked, this, &TfmMain::OnCancel);
  connect(btnApply, &QPushButton::clicked, this, &TfmMain::ApplySettings);
}

// ---- filling ---------------------------------------------------------------

void TfmMain::FillControls() {
  // setChecked and setValue fire toggled and valueChanged, which reach Modified; FFilling stops
  // Modified from enabling Apply, and the saved state is put back afterwards.
  const bool applyEnabled = btnApply->isEnabled();
  FFilling = true;
  FillPorts();
  FillClients();
  const TServerSettings s = ServerSettings();
  chbTCPEnabled->setChecked(s.TCPEnabled);
  edtTCPPort->setText(QString::number(s.TCPPort));
  edtBindAddress->setText(QString::fromStdString(s.BindAddress));
  edtAllowedNetworks->setText(QString::fromStdString(s.AllowedNetworks));
  edtKeyFile->setText(QString::fromStdString(s.KeyFile));
  udTimeout->setValue(SecondsOf(s.CloseTimeout));
  chbAutoUnlock->setChecked(s.AutoPortClose);
  chbAutoCancel->setChecked(s.AutoRecCancel);
  UpdateDependentControls();
  FFilling = false;
  btnApply->setEnabled(applyEnabled);
}

void TfmMain::FillPorts() {
  // The list is rebuilt from scratch, and the first row is made current so the Unlock button
  // reflects a port whenever one exists.
  lvPorts->clear();
  for (const auto& port : FPortsLink.Owner().List()) {
    auto* row = new QTreeWidgetItem(lvPorts);
    SetPortRow(row, *port);
  }
  if (lvPorts->topLevelItemCount() > 0) lvPorts->setCurrentItem(lvPorts->topLevelItem(0));
  UpdateUnlockButton();
}

void TfmMain::FillClients() {
  lvClients->clear();
  TClients& clients = FClientsLink.Owner();
  // Items returns pointers that stay valid only while Lock is held, so the list is locked for the
  // whole loop.
  clients.Lock();
  for (int i = 0; i < clients.Count(); ++i) SetClientRow(new QTreeWidgetItem(lvClients), *clients.Items(i));
  clients.Unlock();
  RenumberClients();
}

void TfmMain::SetPortRow(QTreeWidgetItem* row, TPrinterPort& port) {
  const bool locked = port.Locked();
  // The holder's computer, PID and application are shown only while the port is locked; otherwise
  // those cells are blank.
  const TLockerRec holder = port.Locker();
  row->setData(pcPort, kIDRole, port.ID());
  // Port number 3, for example, is shown as "COM 3".
  row->setText(pcPort, QStringLiteral("COM %1").arg(port.PortNumber()));
  row->setText(pcState, QTr(locked ? "занят" : "свободен"));
  row->setText(pcComputer, locked ? QString::fromStdString(holder.CompName) : QString());
  row->setText(pcPID, locked ? QString::number(holder.AppPID) : QString());
  row->setText(pcApplication, locked ? QString::fromStdString(holder.AppName) : QString());
}

void TfmMain::SetClientRow(QTreeWidgetItem* row, TZelserv& client) {
  row->setData(ccNumber, kIDRole, client.ID());
  // A client with a key of its own shows it: "DESK [till-3]".
  const std::string key = client.KeyName();
  row->setText(ccComputer, QString::fromStdString(client.CompName() + (key.empty() ? "" : " [" + key + "]")));
  row->setText(ccPID, QString::number(client.AppPID()));
  row->setText(ccApplication, QString::fromStdString(client.AppName()));
}

// Row captions follow the client's position in the list, also after a
// client before it has left.
void TfmMain::RenumberClients() {
  // If the client in row 2 leaves, the row below is renamed from 3 to 2.
  for (int i = 0; i < lvClients->topLevelItemCount(); ++i)
    lvClients->topLevelItem(i)->setText(ccNumber, QString::number(i + 1));
  // The count is taken from the client list and not from the number of rows.
  edtClientCount->setText(QString::number(FClientsLink.Owner().Count()));
}

QTreeWidgetItem* TfmMain::FindRow(QTreeWidget* list, int id) const {
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->data(0, kIDRole).toInt() == id) return list->topLevelItem(i);
  return nullptr;
}

std::shared_ptr<TPrinterPort> TfmMain::SelectedPort() const {
  const QTreeWidgetItem* row = lvPorts->currentItem();
  // nullptr when no row is current; otherwise the port is looked up again by the stored id.
  return row ? FPortsLink.Owner().ItemByID(row->data(pcPort, kIDRole).toInt()) : nullptr;
}

void TfmMain::UpdateUnlockButton() {
  const auto port = SelectedPort();
  // Enabled only while a current row exists and its port is locked.
  btnUnlockPort->setEnabled(port && port->Locked());
}

// ---- editing ---------------------------------------------------------------

void TfmMain::UpdateDependentControls() {
  // Auto cancel can only be changed while auto unlock is checked, and the address, network and key
  // fields only while TCP is checked.
  chbAutoCancel->setEnabled(chbAutoUnlock->isChecked());
  for (QWidget* w : std::initializer_list<QWidget*>{edtTCPPort, lblTCPPort, edtBindAddress, lblBindAddress,
                                                    edtAllowedNetworks, lblAllowedNetworks, edtKeyFile, lblKeyFile})
    w->setEnabled(chbTCPEnabled->isChecked());
  UpdateExposure();
}

// Says plainly who can reach the registers with the address being edited.
void TfmMain::UpdateExposure() {
  // The warning depends on the trimmed bind address as typed, before it is applied: TCP off, a
  // loopback address, or any other address including an empty one.
  const std::string address = edtBindAddress->text().trimmed().toStdString();
  QString text;
  if (!chbTCPEnabled->isChecked())
    text = QTr("TCP выключен: регистраторы доступны только на этом компьютере.");
  else if (IsLoopbackAddress(address))
    text = QTr("Доступ только с этого компьютера, без ключа.");
  else
    text = QTr("Доступ по сети: любой клиент из разрешенных сетей, у которого есть ключ доступа, может "
               "открыть COM порты и отправлять регистраторам любые команды. Без ключа сервер не запустится.");
  lblExposure->setText(text);
}

void TfmMain::Modified() {
  UpdateDependentControls();
  // While FillControls is running, changes it makes itself do not mark the form as modified.
  if (!FFilling) btnApply->setEnabled(true);
}

// ---- change notifications --------------------------------------------------

void TfmMain::OnPortChanged(int portID, int change) {
  QTreeWidgetItem* row = FindRow(lvPorts, portID);
  // Insert and change share one path: a row is created when FindRow found none, so a change that
  // arrives before its insert still gets a row.
  switch (static_cast<TChangeType>(change)) {
    case TChangeType::ctInsert:
    case TChangeType::ctChange:
      // By the time the queued signal is handled, the port may have left the registry; then no row
      // is added.
      if (const auto port = FPortsLink.Owner().ItemByID(portID)) {
        // When the list was empty, the new row becomes current, matching what FillPorts does.
        const bool first = lvPorts->topLevelItemCount() == 0;
        if (!row) row = new QTreeWidgetItem(lvPorts);
        SetPortRow(row, *port);
        if (first) lvPorts->setCurrentItem(row);
      }
      break;
    case TChangeType::ctRemove:
      // Deleting a QTreeWidgetItem removes it from its tree; row is null if it was never shown.
      delete row;
      break;
  }
  UpdateUnlockButton();
}

void TfmMain::OnClientChanged(int clientID, int change) {
  QTreeWidgetItem* row = FindRow(lvClients, clientID);
  if (static_cast<TChangeType>(change) == TChangeType::ctRemove) {
    delete row;
  } else {
    TClients& clients = FClientsLink.Owner();
    clients.Lock();
    // The client pointer is only valid under Lock; a client that left before this queued event was
    // handled gets no row.
    if (TZelserv* client = clients.ItemByID(clientID)) SetClientRow(row ? row : new QTreeWidgetItem(lvClients), *client);
    clients.Unlock();
  }
  RenumberClients();
}

// ---- actions ---------------------------------------------------------------

void TfmMain::OnUnlockPort() {
  if (const auto port = SelectedPort()) port->UnlockPort(0);  // as the administrator
}

bool TfmMain::ApplySettings() {
  // Kept so that a declined update can be rolled back to it.
  const TServerSettings previous = ServerSettings();
  bool isNumber = false;
  const int tcpPort = edtTCPPort->text().trimmed().toInt(&isNumber);
  // "8080" passes; "70000", "-1" or "abc" is refused before any setting changes.
  if (!isNumber || tcpPort < 0 || tcpPort > 65535) {
    ShowMessage(this, TMessageKind::Error, QTr("Неверный номер порта TCP: ") + edtTCPPort->text());
    return false;
  }
  // Starting from the previous settings keeps every field that has no control on the form.
  TServerSettings s = previous;
  s.BindAddress = edtBindAddress->text().trimmed().toStdString();
  s.AllowedNetworks = edtAllowedNetworks->text().trimmed().toStdString();
  s.KeyFile = edtKeyFile->text().trimmed().toStdString();
  // The same checks as the settings file gets.
  if (const std::string bad = CheckNetworkSettings(s); !bad.empty()) {
    ShowMessage(this, TMessageKind::Error, QTr("Неверные параметры сети: ") + QString::fromStdString(bad));
    return false;
  }
  try {
    s.TCPPort = tcpPort;
    s.TCPEnabled = chbTCPEnabled->isChecked();
    // The edit shows whole seconds: a stored value in milliseconds stays as
    // it is until the seconds are changed.
    if (udTimeout->value() != SecondsOf(previous.CloseTimeout)) s.CloseTimeout = udTimeout->value() * 1000;
    s.AutoPortClose = chbAutoUnlock->isChecked();
    s.AutoRecCancel = chbAutoCancel->isChecked();
    // The new settings are stored and given to the server before Update, which calls the lambda
    // when the drop-clients question must be asked; the lambda returns whether the user answered
    // Yes.
    SetServerSettings(s);
    FServer->Configure(s);
    const bool accepted = FServer->Update(
        [this](int) { return ShowMessage(this, TMessageKind::Question, QTr(kTextDropClients)); });
    if (accepted) {
      btnApply->setEnabled(false);
      if (const std::string error = SaveSettings(s); !error.empty())
        ShowMessage(this, TMessageKind::Error, QString::fromStdString(error));
    } else {
      // On a declined update, the previous settings are restored but the form keeps the edits, so
      // Apply stays enabled.
      SetServerSettings(previous);
      FServer->Configure(previous);
    }
    FPortsLink.Owner().UpdateTimers();
    return accepted;
  } catch (const std::exception& e) {
    // The new settings were already stored, so TCP is switched off in them and in the server;
    // unchecking the box goes through Modified and enables Apply again.
    TServerSettings s = ServerSettings();
    s.TCPEnabled = false;
    SetServerSettings(s);
    FServer->SetEnabled(false);
    chbTCPEnabled->setChecked(false);
    FPortsLink.Owner().UpdateTimers();
    ShowMessage(this, TMessageKind::Error, QTr("Ошибка TCP сервера: ") + QString::fromStdString(e.what()));
    return false;
  }
}

void TfmMain::OnOK() {
  // The window is hidden only when the settings were applied; otherwise it stays open with the
  // error shown.
  if (ApplySettings()) HideWindow();
}

void TfmMain::OnCancel() {
  btnApply->setEnabled(false);  // the edits are dropped; the next showing refills them
  HideWindow();
}

void TfmMain::ShowWindow() {
  FillControls();
  // showNormal also brings the window back from the minimised state.
  showNormal();
  raise();
  activateWindow();
}

void TfmMain::HideWindow() {
  if (FTrayAvailable)
    hide();
  else
    showMinimized();  // no tray to come back from
}

void TfmMain::ShowAbout() { ShowMessage(this, TMessageKind::About, AboutText()); }

bool TfmMain::CloseProgram() {
  // The user is asked only when connections exist; a No keeps the program running.
  if (FServer->ConnectionCount() > 0 &&
      !ShowMessage(this, TMessageKind::Question, QTr(kTextDropClients)))
    return false;
  Shutdown();
  return true;
}

void TfmMain::Shutdown() {
  // Every connection ends and its server object unlocks and closes its port;
  // an exchange still running after the stop bound is left to the system.
  if (!FServer->StopWithin(TTCPServer::kStopBound)) std::_Exit(0);
  // Set before hide and quit, so the close event that follows is accepted without asking again.
  FClosing = true;
  if (FTrayIcon) FTrayIcon->hide();
  hide();
  QCoreApplication::quit();
}

void TfmMain::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // With a tray, minimising hides the window instead. This is done on the next event loop pass,
  // after the state change has finished, and the minimised flag is cleared so ShowWindow brings it
  // back at normal size.
  if (event->type() == QEvent::WindowStateChange && FTrayAvailable && (windowState() & Qt::WindowMinimized))
    QTimer::singleShot(0, this, [this] {
      hide();
      setWindowState(windowState() & ~Qt::WindowMinimized);
    });
}

void TfmMain::closeEvent(QCloseEvent* event) {
  // After Shutdown, FClosing accepts the close at once; otherwise CloseProgram may ask, and a No
  // keeps the window.
  if (FClosing || CloseProgram())
    event->accept();
  else
    event->ignore();
}

}  // namespace zel::srv
