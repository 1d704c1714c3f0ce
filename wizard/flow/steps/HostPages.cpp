/*
 * Runs the two ways of finding the register. The serial page starts a TSerialSearch on entry and
 * polls it with a timer, listing finds and enabling Next once one is selected; Next stops the
 * probes and hands the chosen device to the driver. The TCP page listens for UDP announcements
 * through TTCPDeviceSearch, lets the operator type or pick an address, and allows Next only after
 * CheckConnection has reached it. Both free the driver's link before probing and stop their search
 * when the operator leaves.
 */
#include "wizard/flow/steps/HostPages.h"

#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "wizard/device/search/DeviceSelect.h"

#include "common/Text.h"
#include "driver/Zelvox.h"
#include "wizard/flow/registration/DriverCheck.h"
#include "wizard/flow/steps/DataPages.h"
#include "wizard/flow/steps/GatePages.h"
#include "wizard/flow/steps/PageKit.h"
#include "wizard/flow/ui/Busy.h"

namespace zel::wiz {

// ---- device search over serial ports ----

namespace {
// Set only through SetSearchSource. With no Ports function the search is started without a port
// list.
TSearchSource gSearchSource;
// Polling every 100 ms refreshes the view ten times a second.
constexpr int kPollMs = 100;
}  // namespace

void SetSearchSource(TSearchSource source) { gSearchSource = std::move(source); }

TfmSearchDevice::TfmSearchDevice() : TParamPage("Поиск устройств") {
  setObjectName("fmSearchDevice");
  PageLayout(this);
  lblStatus = AddLabel(this, "lblStatus", "Поиск устройств...");
  pbProgress = new QProgressBar(this);
  pbProgress->setObjectName("pbProgress");
  pbProgress->setRange(0, 0);  // moves while the probes run
  pbProgress->setTextVisible(false);
  layout()->addWidget(pbProgress);
  lvDevices = AddList(this, "lvDevices", {});
  auto* row = new QHBoxLayout;
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
  btnStop = new QPushButton(QTr("Остановить поиск"), this);
  btnStop->setObjectName("btnStop");
  btnStart = new QPushButton(QTr("Повторить поиск"), this);
  btnStart->setObjectName("btnStart");
  row->addWidget(btnStop);
  row->addWidget(btnStart);
  row->addStretch(1);
  connect(btnStop, &QPushButton::clicked, this, [this] { StopSearch(); });
  // A restart runs guarded, since it creates a search and touches the driver. Stop only signals
  // the probes.
  connect(btnStart, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { StartSearch(); }); });
  connect(lvDevices, &QListWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
  FTimer = new QTimer(this);
  FTimer->setInterval(kPollMs);
  connect(FTimer, &QTimer::timeout, this, [this] { UpdateView(); });
}

// The probes are asked to end before FSearch is destroyed with the page.
TfmSearchDevice::~TfmSearchDevice() { StopSearch(); }

void TfmSearchDevice::Enter() {
  Controller().EnableNext(false);
  StartSearch();
}

// Hiding the page stops only the view refresh; the probes keep running until StopSearch.
void TfmSearchDevice::hideEvent(QHideEvent* event) {
  FTimer->stop();
  TParamPage::hideEvent(event);
}

void TfmSearchDevice::StartSearch() {
  // A running search is stopped first, and the reset below waits for it, so two searches never
  // hold the ports at once.
  StopSearch();
  pbProgress->show();
  btnStart->setEnabled(false);
  btnStop->setEnabled(true);
  lvDevices->clear();
  // Settings stays off until UpdateView sees every probe finished. Next stays off until an item is
  // selected.
  Controller().EnableNext(false);
  Controller().EnableSettings(false);
  // The probes open the ports themselves: the wizard's link must not hold one.
  if (DriverExists()) EnsureDriver().Disconnect();
  FSearch.reset();  // waits for the previous run's probes
  FSearch = std::make_unique<TSerialSearch>(gSearchSource.Factory);
  if (gSearchSource.Ports)
    FSearch->Start(gSearchSource.Ports());
  else
    FSearch->Start();
  lblStatus->setText(QTr("Поиск устройств..."));
  FTimer->start();
}

void TfmSearchDevice::StopSearch() {
  if (FSearch) FSearch->Stop();
}

// Each tick mirrors the search state. Once all probes have finished, the timer stops and any
// nothing-found text replaces the status.
void TfmSearchDevice::UpdateView() {
  if (!FSearch) return;
  const bool finished = FSearch->AllFinished();
  pbProgress->setVisible(!finished);
  lblStatus->setText(finished ? QTr("Поиск завершен") : QTr("Поиск устройств.."));
  btnStart->setEnabled(finished);
  btnStop->setEnabled(!finished);
  if (finished) Controller().EnableSettings(true);
  for (const auto& found : FSearch->TakeFound()) {
    auto* item = new QListWidgetItem(Q(found.Text), lvDevices);
    // The port number stored in the item is what Next later passes to Find.
    item->setData(Qt::UserRole, found.PortNumber);
    // The first register found is offered at once.
    if (!lvDevices->currentItem()) lvDevices->setCurrentItem(item);
  }
  if (finished) {
    FTimer->stop();
    const std::string nothing = FSearch->NothingFoundText();
    if (!nothing.empty()) lblStatus->setText(Q(nothing));
  }
}

void TfmSearchDevice::SelectionChanged() {
  // Selection changes made while another page is current leave that page's Next alone.
  if (Controller().CurrentPage == this) Controller().EnableNext(!lvDevices->selectedItems().isEmpty());
}

// Prev and Home stop the probes and switch Next back on, so the page the operator goes to does not
// inherit it disabled.
void TfmSearchDevice::Prev() {
  StopSearch();
  Controller().EnableNext(true);
}

void TfmSearchDevice::Home() {
  StopSearch();
  Controller().EnableNext(true);
}

// The other ports' probes end after their current attempt, on their own threads;
// the chosen register's port is already free.
void TfmSearchDevice::Next() {
  StopSearch();
  QListWidgetItem* item = lvDevices->currentItem();
  // Refused when nothing is selected or no search exists. A port that Find does not know is
  // refused the same way.
  if (!item || !item->isSelected() || !FSearch) Fail(QTr("Выберите устройство"));
  const auto device = FSearch->Find(item->data(Qt::UserRole).toInt());
  if (!device) Fail(QTr("Выберите устройство"));
  TZelvox& d = EnsureDriver();
  TDisconnectGuard guard(d);  // also after a refusal
  // UseSearchedDevice prepares the driver for the chosen device and returns its name and serial,
  // which are stored trimmed in the controller.
  const TSelectedDevice selected = UseSearchedDevice(d, *device);
  Controller().KKTName = Trimmed(Q(selected.Name));
  Controller().KKTSN = Trimmed(Q(selected.Serial));
  GoTo<TfmSelectWorkType>();
}

// ---- TCP address of the register ----

namespace {
// Default announce port; SetAnnouncePort replaces it before the page is entered.
quint16 gAnnouncePort = kAnnouncePort;
}  // namespace

void SetAnnouncePort(quint16 port) { gAnnouncePort = port; }

TfmTCPParams::TfmTCPParams() : TParamPage("Параметры подключения по TCP") {
  setObjectName("fmTCPParams");
  auto* l = PageLayout(this);
  edtIP = AddEdit(this, "edtIP", "IP адрес:", 64);
  edtTCPPort = AddEdit(this, "edtTCPPort", "TCP порт:", 5);
  // Up to five digits, so 0 to 99999 can be typed. An empty field becomes port 0 through toInt.
  edtTCPPort->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,5}"), edtTCPPort));
  edtIP->setText("192.168.1.2");
  edtTCPPort->setText("7779");
  btnCheckConnection = new QPushButton(QTr("Проверить связь c ККТ"), this);
  btnCheckConnection->setObjectName("btnCheckConnection");
  auto* row = new QHBoxLayout;
  row->addWidget(btnCheckConnection);
  row->addStretch(1);
  l->addLayout(row);
  lblInfo = AddLabel(this, "lblInfo", "");
  AddLabel(this, "lblDevices", "Устройства в сети (поиск по UDP) :");
  lvDevices = new QTreeWidget(this);
  lvDevices->setObjectName("lvDevices");
  lvDevices->setRootIsDecorated(false);
  lvDevices->setHeaderLabels({QTr("Зав.Номер"), QTr("IP адрес"), QTr("Порт")});
  lvDevices->headerItem()->setTextAlignment(1, Qt::AlignCenter);
  l->addWidget(lvDevices);
  pbProgress = new QProgressBar(this);
  pbProgress->setObjectName("pbProgress");
  pbProgress->setRange(0, 0);  // moves while the page listens
  pbProgress->setTextVisible(false);
  l->addWidget(pbProgress);
  connect(btnCheckConnection, &QPushButton::clicked, this, [this] { RunBusy(this, [this] { CheckConnection(); }); });
  // Clicking an announced register copies its IP and port columns. The edits then switch Next off
  // again until the check is rerun.
  connect(lvDevices, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    edtIP->setText(item->text(1));
    edtTCPPort->setText(item->text(2));
  });
  // Only an address that was reached is gone on with.
  for (QLineEdit* e : {edtIP, edtTCPPort})
    connect(e, &QLineEdit::textChanged, this, [this] {
      if (Controller().CurrentPage == this) Controller().EnableNext(false);
    });
}

TfmTCPParams::~TfmTCPParams() { StopListening(); }

void TfmTCPParams::Enter() {
  Controller().EnableNext(false);
  lblInfo->clear();
  TZelvox& d = EnsureDriver();
  // The last reached address takes precedence over the driver's stored host and port, so returning
  // to the page keeps what worked.
  if (!FReachedIP.isEmpty()) {
    edtIP->setText(FReachedIP);
    edtTCPPort->setText(QString::number(FReachedPort));
  } else {
    if (const std::string host = Trim(d.get_ComputerName()); !host.empty()) edtIP->setText(Q(host));
    edtTCPPort->setText(QString::number(d.get_TCPPort()));
  }
  edtIP->setFocus();
  lvDevices->clear();
  // The driver's link is dropped, and a fresh listener replaces any earlier one.
  d.Disconnect();
  FSearch = std::make_unique<TTCPDeviceSearch>();
  FSearch->SetOnFound([this](const TTCPSearchItem& item) { Found(item); });
  // Without the port (another program holds it alone) the address can still be typed.
  pbProgress->setVisible(FSearch->Start(gAnnouncePort));
}

void TfmTCPParams::Found(const TTCPSearchItem& item) {
  auto* row = new QTreeWidgetItem(lvDevices, {Q(item.Serial), Q(item.IP), QString::number(item.Port)});
  row->setTextAlignment(1, Qt::AlignCenter);
}

// Only a successful check stores the address, port, name and serial and switches Next on. A
// failure keeps the earlier reached values but leaves Next off.
void TfmTCPParams::CheckConnection() {
  const std::string ip = Trimmed(edtIP->text());
  const int port = edtTCPPort->text().toInt();
  TZelvox& d = EnsureDriver();
  TDisconnectGuard guard(d);
  const TTCPCheckResult result = CheckTCPConnection(d, ip, port);
  lblInfo->setText(Q(result.Text));
  SetTextColor(lblInfo, result.Ok ? "black" : "red");
  if (result.Ok) {
    FReachedIP = Q(ip);
    FReachedPort = port;
    Controller().IP = ip;
    Controller().TCPPort = port;
    Controller().KKTName = Trimmed(Q(result.Device.Name));
    Controller().KKTSN = Trimmed(Q(result.Device.Serial));
  }
  Controller().EnableNext(result.Ok);
}

void TfmTCPParams::StopListening() {
  if (FSearch) FSearch->Stop();
  // The bar is hidden even when no listener was started.
  pbProgress->hide();
}

void TfmTCPParams::Next() {
  // Next and Prev both drop the link and stop listening. Prev also switches Next back on for the
  // page it returns to.
  if (DriverExists()) EnsureDriver().Disconnect();
  StopListening();
  GoTo<TfmSelectWorkType>();
}

void TfmTCPParams::Prev() {
  if (DriverExists()) EnsureDriver().Disconnect();
  StopListening();
  Controller().EnableNext(true);
}

}  // namespace zel::wiz
