// Building the main window's controls, tray icon and menu.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "server/core/Settings.h"
#include "server/gui/MainWindow.h"
#include "server/gui/ProgramInfo.h"

namespace zel::srv {

namespace {

// With 0 as the lower end, this keeps the spin box text to at most five digits.
constexpr int kTimeoutMax = 32767;  // seconds
// 65535 has five digits; the range itself is checked in ApplySettings.
constexpr int kTCPPortChars = 5;

// Sets the object name and returns the same widget, so creation, naming and assignment fit in one
// expression; the names follow the member names, such as "btnOK".
template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// A bold section heading with an object name, such as "Label1" over the connection settings.
QLabel* Heading(const char* name, const char* text) {
  auto* label = Named(new QLabel(QTr(text)), name);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

struct TColumn {
  const char* Caption;
  int Width;  // pixels; the last column takes the rest
};

QTreeWidget* ReportList(const char* name, const std::vector<TColumn>& columns) {
  auto* list = Named(new QTreeWidget, name);
  QStringList captions;
  for (const TColumn& c : columns) captions << QTr(c.Caption);
  list->setHeaderLabels(captions);
  // The last column is skipped: with five columns, widths are set for 0 to 3, and column 4
  // stretches through setStretchLastSection, so its Width is not used.
  for (int i = 0; i + 1 < static_cast<int>(columns.size()); ++i) list->setColumnWidth(i, columns[i].Width);
  // No expand handles, since the rows are a flat list with no children.
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setAllColumnsShowFocus(true);
  list->header()->setStretchLastSection(true);
  return list;
}

}  // namespace

void TfmMain::CreateControls() {
  setWindowTitle(WindowCaption());
  setWindowIcon(ProgramIcon());
  // A fixed single border with the system menu and the minimise button only.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint);

  PageControl = Named(new QTabWidget, "PageControl");
  PageControl->addTab(CreateCommonTab(), QTr("Параметры"));
  PageControl->addTab(CreatePortsTab(), QTr("Порты"));
  PageControl->addTab(CreateClientsTab(), QTr("Клиенты"));

  btnOK = Named(new QPushButton(QTr("OK")), "btnOK");
  btnCancel = Named(new QPushButton(QTr("Отмена")), "btnCancel");
  btnApply = Named(new QPushButton(QTr("Применить")), "btnApply");
  btnOK->setDefault(true);
  // Apply starts disabled; Modified enables it, and applying or cancelling disables it again.
  btnApply->setEnabled(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  buttons->addWidget(btnApply);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl);
  layout->addLayout(buttons);
  // At least 500 by 360 pixels, or larger if the contents need it, and fixed, so the window cannot
  // be resized.
  setFixedSize(sizeHint().expandedTo(QSize(500, 360)));
}

QWidget* TfmMain::CreateCommonTab() {
  auto* page = Named(new QWidget, "tsCommon");
  Label1 = Heading("Label1", "Подключение");
  chbTCPEnabled = Named(new QCheckBox(QTr("Использовать TCP")), "chbTCPEnabled");
  lblTCPPort = Named(new QLabel(QTr("Порт TCP:")), "lblTCPPort");
  edtTCPPort = Named(new QLineEdit, "edtTCPPort");
  edtTCPPort->setMaxLength(kTCPPortChars);
  edtTCPPort->setMaximumWidth(80);
  lblTCPPort->setBuddy(edtTCPPort);
  lblBindAddress = Named(new QLabel(QTr("Адрес:")), "lblBindAddress");
  edtBindAddress = Named(new QLineEdit, "edtBindAddress");
  edtBindAddress->setPlaceholderText(QTr("все адреса"));
  lblBindAddress->setBuddy(edtBindAddress);
  lblAllowedNetworks = Named(new QLabel(QTr("Разрешенные сети:")), "lblAllowedNetworks");
  edtAllowedNetworks = Named(new QLineEdit, "edtAllowedNetworks");
  edtAllowedNetworks->setPlaceholderText(QTr("все"));
  lblAllowedNetworks->setBuddy(edtAllowedNetworks);
  lblKeyFile = Named(new QLabel(QTr("Файл ключа доступа:")), "lblKeyFile");
  edtKeyFile = Named(new QLineEdit, "edtKeyFile");
  edtKeyFile->setPlaceholderText(QTr("Zelserv.key рядом с файлом параметров"));
  edtKeyFile->setToolTip(QString::fromStdString(DefaultKeyFilePath()));
  lblKeyFile->setBuddy(edtKeyFile);
  lblExposure = Named(new QLabel, "lblExposure");
  lblExposure->setWordWrap(true);

  lblComPort = Heading("lblComPort", "COM порт");
  lblTimeout = Named(new QLabel(QTr("Таймаут блокировки COM порта, c:")), "lblTimeout");
  // The edit and its up-down in one control; the range keeps it to digits
  // and at most five characters.
  udTimeout = Named(new QSpinBox, "udTimeout");
  udTimeout->setRange(0, kTimeoutMax);
  udTimeout->setMaximumWidth(80);
  // findChild reaches the spin box's internal QLineEdit so that it gets an object name of its own.
  udTimeout->findChild<QLineEdit*>()->setObjectName(QStringLiteral("edtTimeout"));
  lblTimeout->setBuddy(udTimeout);
  chbAutoUnlock = Named(new QCheckBox(QTr("Разблокировать порт при таймауте")), "chbAutoUnlock");
  chbAutoCancel = Named(new QCheckBox(QTr("Отменить чек при таймауте")), "chbAutoCancel");

  auto* tcpPort = new QHBoxLayout;
  // Indented 20 pixels under the TCP check box, like the grid below it, since
  // UpdateDependentControls enables these fields together with that box.
  tcpPort->addSpacing(20);
  tcpPort->addWidget(lblTCPPort);
  tcpPort->addWidget(edtTCPPort);
  tcpPort->addStretch();
  auto* network = new QGridLayout;
  network->setContentsMargins(20, 0, 0, 0);
  network->addWidget(lblBindAddress, 0, 0);
  network->addWidget(edtBindAddress, 0, 1);
  network->addWidget(lblAllowedNetworks, 1, 0);
  network->addWidget(edtAllowedNetworks, 1, 1);
  network->addWidget(lblKeyFile, 2, 0);
  network->addWidget(edtKeyFile, 2, 1);
  // Spans both grid columns, so the wrapped warning uses the full width.
  network->addWidget(lblExposure, 3, 0, 1, 2);
  auto* timeout = new QHBoxLayout;
  timeout->addWidget(lblTimeout);
  timeout->addWidget(udTimeout);
  timeout->addStretch();

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(Label1);
  layout->addWidget(chbTCPEnabled);
  layout->addLayout(tcpPort);
  layout->addLayout(network);
  layout->addSpacing(12);
  layout->addWidget(lblComPort);
  layout->addLayout(timeout);
  layout->addWidget(chbAutoUnlock);
  layout->addWidget(chbAutoCancel);
  layout->addStretch();
  return page;
}

QWidget* TfmMain::CreatePortsTab() {
  auto* page = Named(new QWidget, "tsPorts");
  // The last width is 0 because that column stretches; the order matches TPortColumn in
  // MainWindow.cpp.
  lvPorts = ReportList("lvPorts", {{"Порт", 70}, {"Состояние", 90}, {"Компьютер", 110}, {"PID", 60}, {"Приложение", 0}});
  btnUnlockPort = Named(new QPushButton(QTr("Разблокировать порт")), "btnUnlockPort");
  btnUnlockPort->setEnabled(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnUnlockPort);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(lvPorts);
  layout->addLayout(buttons);
  return page;
}

QWidget* TfmMain::CreateClientsTab() {
  auto* page = Named(new QWidget, "tsClients");
  // The order matches TClientColumn; the "№" column holds the number written by RenumberClients.
  lvClients = ReportList("lvClients", {{"№", 40}, {"Компьютер", 130}, {"PID", 70}, {"Приложение", 0}});
  lblClientCount = Named(new QLabel(QTr("Количество клиентов:")), "lblClientCount");
  edtClientCount = Named(new QLineEdit, "edtClientCount");
  // Read only, because RenumberClients writes it from the client list.
  edtClientCount->setReadOnly(true);
  edtClientCount->setMaximumWidth(80);
  lblClientCount->setBuddy(edtClientCount);
  auto* count = new QHBoxLayout;
  count->addWidget(lblClientCount);
  count->addWidget(edtClientCount);
  count->addStretch();
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(lvClients);
  layout->addLayout(count);
  return page;
}

void TfmMain::CreateTrayIcon() {
  // Parented to the window, so the menu is destroyed with it.
  FPopupMenu = Named(new QMenu(this), "PopupMenu");
  miClose = Named(FPopupMenu->addAction(QTr("&Закрыть")), "miClose");
  FPopupMenu->addSeparator();
  miProperties = Named(FPopupMenu->addAction(QTr("&Свойства")), "miProperties");
  miAbout = Named(FPopupMenu->addAction(QTr("О программе...")), "miAbout");
  // Marks "&Свойства" as the menu's default action, the same one a tray click opens.
  FPopupMenu->setDefaultAction(miProperties);
  // CloseProgram's result is not needed here: after a No, the program simply keeps running.
  connect(miClose, &QAction::triggered, this, [this] { CloseProgram(); });
  connect(miProperties, &QAction::triggered, this, [this] { ShowWindow(); });
  connect(miAbout, &QAction::triggered, this, [this] { ShowAbout(); });

  // Created even without a tray, so TrayIcon() is never null after construction, but it is only
  // shown when a tray exists.
  FTrayIcon = new QSystemTrayIcon(ProgramIcon(), this);
  FTrayIcon->setObjectName(QStringLiteral("TrayIcon"));
  FTrayIcon->setToolTip(ProgramTitle());
  FTrayIcon->setContextMenu(FPopupMenu);
  connect(FTrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    // A single or double click opens the window; the context click shows the menu set above.
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) ShowWindow();
  });
  if (FTrayAvailable) FTrayIcon->show();
}

}  // namespace zel::srv
