// The OFD link set-up work type through the wizard's window: a zelvox-emu process
// reached over TCP, the OFD data and network pages filled in, the register
// restarted with a signal where the operator would power-cycle it, the connection
// check awaited, and the register's tables read back with a driver of the test's own.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <memory>
#include <variant>

#include "driver/Zelvox.h"
#include "qtkit/Dialogs.h"
#include "tests/support/DriverOverTcp.h"
#include "tests/support/EmuProcess.h"
#include "tests/support/LoopbackPorts.h"
#include "tests/wizard/support/WizardWindowTest.h"
#include "wizard/flow/registration/DeviceTables.h"
#include "wizard/flow/device/LANCheck.h"
#include "wizard/flow/device/NetworkLink.h"
#include "wizard/flow/steps/PageList.h"
#include "wizard/flow/ui/Controller.h"
#include "wizard/flow/ui/MainWindow.h"

namespace zel::wiz {
namespace {

using test::TEmuProcess;

constexpr int kCheckWaitMs = 20000;
const QString kOk = "Связь успешно установлена: 127.0.0.1:%1\r\nНажмите \"Далее\"";

// A driver of the test's own on the register's TCP port.
class TRegisterReader {
 public:
  explicit TRegisterReader(int port) {
    test::ConnectOverTcp(FDriver, port);
    FDriver.put_Password(30);
  }
  ~TRegisterReader() { FDriver.Disconnect(); }
  // The link is let go after each access: the wizard and its check share the register.
  std::int64_t Int(int table, int field) {
    const std::int64_t v = FTables.ReadInt(table, 1, field);
    FDriver.Disconnect();
    return v;
  }
  std::string Str(int table, int field) {
    const std::string v = FTables.ReadStr(table, 1, field);
    FDriver.Disconnect();
    return v;
  }
  // A table as the register numbers it, where Int and Str take the logical
  // numbers of the mapped tables (24 is the machine number's table 16 on cash-core
  // registers).
  std::int64_t RawInt(int table, int field) {
    const std::int64_t v = TNetCells(FTables).ReadInt(table, field);
    FDriver.Disconnect();
    return v;
  }
  void Write(int table, int field, std::int64_t value) {
    FTables.WriteInt(table, 1, field, value);
    FDriver.Disconnect();
  }

 private:
  TZelvox FDriver;
  TDeviceTables FTables{FDriver};
};

// The address the register's DHCP lease gives: 127.0.0.1.
void SeedLeaseAddress(int port) {
  TRegisterReader reader(port);
  for (int i = 0; i < 4; ++i) reader.Write(16, 3 + i, i == 0 ? 127 : i == 3 ? 1 : 0);
}

struct TCell {
  int Table, Field;
  std::variant<std::int64_t, std::string> Value;
};

struct TLinkCase {
  const char* Name;
  int NetRow;  // 0 Ethernet, 2 RNDIS
  bool DHCP;
  std::vector<std::string> EmuArgs;
  bool Restart;       // the operator power-cycles the register after the settings box
  bool ClosedPort;    // the port typed is one nobody listens on
  int DhcpTimeoutMs;
  QString Status;     // %1 is the port typed; a prefix for failures
  bool Ok;
  std::vector<TCell> Cells;  // %port cells use -1: the port typed
};

class OfdLinkSetUp : public test::TWizardWindowTest {
 protected:
  void TearDown() override {
    TWizardWindowTest::TearDown();
    SetLANCheckOptions({});
  }

  void Shot(const char* name) { TWizardWindowTest::Shot(window.get(), QString("tamarex-ofd-") + name); }

  // From the start over TCP to the OFD data page of the OFD link set-up work type.
  void ToOFDPage(int port) {
    OpenWindow();
    ToWorkTypeOverTcp(port);
    if (HasFatalFailure()) return;
    ASSERT_EQ(Ctl<QListWidget>(Page<TfmSelectWorkType>(), "lbWorkType")->count(), 6)
        << "the register offers the OFD link set-up";
    ChooseWorkType(5);
    ASSERT_TRUE(On<TfmOFDParams>()) << LastMessage().toStdString();
  }

  void FillOFD() { TWizardWindowProbe::FillOFD("ОФД Пример"); }

  void FillNet(QWidget* page, bool dhcp, const QString& port) {
    if (auto* box = page->findChild<QCheckBox*>("chbDHCP"); box && box->isChecked() != dhcp) box->click();
    Ctl<QLineEdit>(page, "edtIP")->setText("127.0.0.1");
    Ctl<QLineEdit>(page, "edtMask")->setText("255.0.0.0");
    Ctl<QLineEdit>(page, "edtGateway")->setText("127.0.0.1");
    Ctl<QLineEdit>(page, "edtDNS")->setText("127.0.0.53");
    Ctl<QLineEdit>(page, "edtPort")->setText(port);
  }

  // On through the OFD data, network type and settings pages to the check page.
  void ToCheckPage(int emuPort, int netRow, bool dhcp, int typedPort, bool shots) {
    ToOFDPage(emuPort);
    if (HasFatalFailure()) return;
    FillOFD();
    if (shots) Shot("params");
    Next();
    ASSERT_TRUE(On<TfmSelectNetType>()) << LastMessage().toStdString();
    Ctl<QListWidget>(Page<TfmSelectNetType>(), "lbNetType")->setCurrentRow(netRow);
    if (shots) Shot("nettype");
    Next();
    QWidget* netPage = netRow == 2 ? static_cast<QWidget*>(Page<TfmRNDISParams>()) : Page<TfmEthernetParams>();
    ASSERT_EQ(Controller().CurrentPage, netPage);
    FillNet(netPage, dhcp, QString::number(typedPort));
    if (shots) Shot(netRow == 2 ? "rndis" : "ethernet");
    Next();
    ASSERT_TRUE(netRow == 2 ? On<TfmCheckRNDIS>() : On<TfmCheckEthernet>()) << LastMessage().toStdString();
    EXPECT_TRUE(LastMessage().endsWith("успешно записаны.\r\nПерезагрузите устройство и нажмите \"ОК\""))
        << LastMessage().toStdString();
  }
};

TEST_F(OfdLinkSetUp, NetworkLinks) {
  const std::vector<TCell> fixedCells = {{16, 1, 1},  {16, 3, 127}, {16, 4, 0},   {16, 5, 0},   {16, 6, 1},
                                         {16, 11, 255}, {16, 12, 0}, {16, 7, 127}, {16, 10, 1}, {16, 15, 192},
                                         {16, 18, 1},  {21, 3, 1},  {21, 4, -1},  {21, 6, 0}};
  std::vector<TCell> ethernetFixed = fixedCells, rndis = fixedCells;
  ethernetFixed.push_back({21, 9, 0});
  rndis.push_back({21, 9, 1});
  const TLinkCase cases[] = {
      {"Ethernet, DHCP after the restart", 0, true, {"--restart-required", "--dhcp-delay", "200"}, true, false, 10000,
       kOk, true, {{16, 1, 0}, {21, 3, 1}, {21, 4, -1}, {21, 6, 0}, {21, 9, 0}}},
      {"Ethernet, fixed address", 0, false, {}, false, false, 10000, kOk, true, ethernetFixed},
      {"RNDIS after the restart", 2, false, {"--restart-required"}, true, false, 10000, kOk, true, rndis},
      {"Ethernet, DHCP never answers", 0, true, {"--restart-required"}, false, false, 400,
       "Не удается получить IP по DHCP 0", false, {{16, 1, 0}}},
      {"Ethernet, connection refused", 0, false, {}, false, true, 10000, "Ошибка подключения к : 127.0.0.1:%1, ", false,
       {{16, 1, 1}, {21, 4, -1}}},
  };
  for (const TLinkCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> args = {"--tcp", "0"};
    args.insert(args.end(), c.EmuArgs.begin(), c.EmuArgs.end());
    TEmuProcess reg(args);
    const int port = c.ClosedPort ? test::ClosedTcpPort() : reg.TcpPort();
    TRegisterReader reader(reg.TcpPort());
    SeedLeaseAddress(reg.TcpPort());
    TLANCheckOptions options;
    options.DhcpTimeoutMs = static_cast<std::uint64_t>(c.DhcpTimeoutMs);
    options.ConnectTimeoutMs = 3000;
    SetLANCheckOptions(options);

    ToCheckPage(reg.TcpPort(), c.NetRow, c.DHCP, port, c.Ok);
    if (HasFatalFailure()) return;
    if (c.Restart) {
      ASSERT_EQ(kill(reg.Pid(), SIGUSR1), 0);
    }

    ASSERT_TRUE(QTest::qWaitFor([this] { return Button("btnNext")->isEnabled(); }, kCheckWaitMs));
    QWidget* check = Controller().CurrentPage;
    const QString status = Ctl<QLabel>(check, "lblStatus")->text();
    const QString expected = c.Status.contains("%1") ? c.Status.arg(port) : c.Status;
    if (c.Ok)
      EXPECT_EQ(status.toStdString(), expected.toStdString());
    else
      EXPECT_TRUE(status.startsWith(expected)) << status.toStdString();
    EXPECT_TRUE(Ctl<QPushButton>(check, "btnRetry")->isEnabled());
    EXPECT_FALSE(Ctl<QPushButton>(check, "btnStop")->isEnabled());
    if (c.Ok) Shot("check");
    Next();  // offered whatever the outcome
    EXPECT_TRUE(On<TfmOFDExchangeState>());

    // The OFD link is written in this flow as well as the network settings.
    EXPECT_EQ(reader.Str(19, 1), "ofd.example");
    EXPECT_EQ(reader.Int(19, 2), 7790);
    for (const TCell& cell : c.Cells) {
      SCOPED_TRACE(std::to_string(cell.Table) + "/" + std::to_string(cell.Field));
      if (const auto* v = std::get_if<std::int64_t>(&cell.Value))
        EXPECT_EQ(reader.Int(cell.Table, cell.Field), *v == -1 ? port : *v);
      else
        EXPECT_EQ(reader.Str(cell.Table, cell.Field), std::get<std::string>(cell.Value));
    }
    window.reset();
  }
}

// "Остановить" ends a check waiting for DHCP; the operator may go on or retry.
TEST_F(OfdLinkSetUp, StopAndRetryTheCheck) {
  TEmuProcess reg({"--tcp", "0", "--restart-required"});
  SeedLeaseAddress(reg.TcpPort());
  TLANCheckOptions options;
  options.DhcpTimeoutMs = 60000;
  SetLANCheckOptions(options);
  ToCheckPage(reg.TcpPort(), 0, true, reg.TcpPort(), false);
  if (HasFatalFailure()) return;
  auto* check = Page<TfmCheckEthernet>();
  auto* status = Ctl<QLabel>(check, "lblStatus");
  ASSERT_TRUE(QTest::qWaitFor([&] { return status->text() == "Ожидание получения IP адреса..."; }, kCheckWaitMs));
  EXPECT_FALSE(Button("btnNext")->isEnabled());
  EXPECT_FALSE(Ctl<QPushButton>(check, "btnRetry")->isEnabled());
  Ctl<QPushButton>(check, "btnStop")->click();
  ASSERT_TRUE(QTest::qWaitFor([this] { return Button("btnNext")->isEnabled(); }, kCheckWaitMs));
  EXPECT_EQ(status->text(), "Операция отменена");

  ASSERT_EQ(kill(reg.Pid(), SIGUSR1), 0);  // restarted now: the retry finds the address
  Ctl<QPushButton>(check, "btnRetry")->click();
  EXPECT_FALSE(Button("btnNext")->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([this] { return Button("btnNext")->isEnabled(); }, kCheckWaitMs));
  EXPECT_EQ(status->text().toStdString(), kOk.arg(reg.TcpPort()).toStdString());
}

// A bad value anywhere keeps the operator on the page with nothing written.
TEST_F(OfdLinkSetUp, BadSettingsWriteNothing) {
  TEmuProcess reg({"--tcp", "0"});
  TRegisterReader reader(reg.TcpPort());
  ToOFDPage(reg.TcpPort());
  if (HasFatalFailure()) return;
  FillOFD();
  Ctl<QLineEdit>(Page<TfmOFDParams>(), "edtOFDPort")->setText("70000");
  Next();
  EXPECT_TRUE(On<TfmOFDParams>());
  EXPECT_NE(reader.Str(19, 1), "ofd.example") << "the OFD link waits for valid data";
  Ctl<QLineEdit>(Page<TfmOFDParams>(), "edtOFDPort")->setText("7790");
  Next();
  ASSERT_TRUE(On<TfmSelectNetType>()) << LastMessage().toStdString();
  Next();
  ASSERT_TRUE(On<TfmEthernetParams>());
  auto* page = Page<TfmEthernetParams>();
  FillNet(page, false, "7779");
  EXPECT_TRUE(Ctl<QLineEdit>(page, "edtIP")->isEnabled());
  const struct {
    const char* Field;
    const char* Value;
  } bad[] = {{"edtGateway", "127.0.0"}, {"edtMask", "255.0.0.256"}, {"edtPort", "0"}, {"edtPort", "65536"}};
  for (const auto& b : bad) {
    SCOPED_TRACE(std::string(b.Field) + " = " + b.Value);
    FillNet(page, false, "7779");
    Ctl<QLineEdit>(page, b.Field)->setText(b.Value);
    const std::size_t shown = dialogs::Shown().size();
    Next();
    EXPECT_TRUE(On<TfmEthernetParams>());
    EXPECT_EQ(dialogs::Shown().size(), shown + 1) << "the error is shown";
    EXPECT_EQ(reader.Int(16, 1), 0) << "still on DHCP: nothing written";
    EXPECT_NE(reader.Int(21, 4), 7779);
  }
  Ctl<QCheckBox>(page, "chbDHCP")->click();
  EXPECT_FALSE(Ctl<QLineEdit>(page, "edtIP")->isEnabled()) << "the address follows the DHCP box";
}

// A user data folder of the test's own for the time it lives.
class TFreshDataHome {
 public:
  TFreshDataHome() : FOld(qgetenv("XDG_DATA_HOME")) { qputenv("XDG_DATA_HOME", FDir.path().toLocal8Bit()); }
  ~TFreshDataHome() { qputenv("XDG_DATA_HOME", FOld); }
  QString Templates() const { return FDir.path() + "/Veltrona/Tamarex/Templates"; }

 private:
  QTemporaryDir FDir;
  QByteArray FOld;
};

// A fresh user gets no template of the wizard's own; the list then offers what he
// saved, the placeholder brings back the entry values, and both dialogs start in
// the template folder.
TEST_F(OfdLinkSetUp, TemplatesOnThePageAreOnlyTheOperatorsOwn) {
  TFreshDataHome data;
  TEmuProcess reg({"--tcp", "0"});
  ToOFDPage(reg.TcpPort());
  if (HasFatalFailure()) return;
  auto* page = Page<TfmOFDParams>();
  auto* list = Ctl<QComboBox>(page, "cbTemplate");
  auto* name = Ctl<QLineEdit>(page, "edtOFDName");
  ASSERT_EQ(list->count(), 1) << "only the placeholder";
  EXPECT_EQ(list->itemText(0), "--Выбрать шаблон--");
  EXPECT_TRUE(QDir(data.Templates()).entryList({"*.xml"}, QDir::Files).isEmpty());
  const QString onEntry = name->text();

  FillOFD();
  dialogs::PushFileName(data.Templates() + "/mine");
  Ctl<QPushButton>(page, "btnSaveTemplate")->click();
  EXPECT_EQ(dialogs::LastProposedName(), data.Templates() + "/") << "the save dialog starts in the folder";
  ASSERT_TRUE(QFile::exists(data.Templates() + "/mine.xml")) << "saved with the default extension";

  Back();  // entered again: the list is read again
  ChooseWorkType(5);
  ASSERT_TRUE(On<TfmOFDParams>()) << LastMessage().toStdString();
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->itemText(1), "mine");
  EXPECT_EQ(QDir(data.Templates()).entryList({"*.xml"}, QDir::Files), QStringList{"mine.xml"});
  list->setCurrentIndex(1);
  emit list->activated(1);
  EXPECT_EQ(name->text(), "ОФД Пример");
  EXPECT_EQ(Ctl<QLineEdit>(page, "edtPortKM")->text(), "7791");
  list->setCurrentIndex(0);
  emit list->activated(0);
  EXPECT_EQ(name->text(), onEntry) << "the placeholder brings back the values shown on entry";

  dialogs::PushFileName(data.Templates() + "/mine.xml");
  Ctl<QPushButton>(page, "btnOpenTemplate")->click();
  EXPECT_EQ(dialogs::LastProposedName(), data.Templates()) << "the open dialog starts in the folder";
  EXPECT_EQ(name->text(), "ОФД Пример");

  // A malformed file is reported and the fields keep their values.
  QFile broken(dir.path() + "/broken.xml");
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("<OFDParams><OFDName>x</OFDParams>");
  broken.close();
  const std::size_t shown = dialogs::Shown().size();
  dialogs::PushFileName(broken.fileName());
  Ctl<QPushButton>(page, "btnOpenTemplate")->click();
  EXPECT_EQ(dialogs::Shown().size(), shown + 1);
  EXPECT_EQ(name->text(), "ОФД Пример");
}

// A cash-core register with its machine number in table 16 field 1; its state
// kept in a file, so that a register stopped and started again comes back as it was.
class CashCoreEthernet : public OfdLinkSetUp {
 protected:
  void SetUp() override {
    OfdLinkSetUp::SetUp();
    StartRegister(0);
    TZelvox d;
    test::ConnectOverTcp(d, port);
    TDeviceTables(d).WriteStr(16, 1, 1, "A-17");
    d.Disconnect();
    portBefore = TRegisterReader(port).Int(21, 4);
  }
  void StartRegister(int tcpPort) {
    reg = std::make_unique<TEmuProcess>(std::vector<std::string>{
        "--tcp", std::to_string(tcpPort), "--cash-core", "--state", dir.filePath("register.state").toStdString()});
    port = reg->TcpPort();
  }
  void ToNetTypeStep() {
    ToOFDPage(port);
    if (HasFatalFailure()) return;
    FillOFD();
    Next();
    ASSERT_TRUE(On<TfmSelectNetType>()) << LastMessage().toStdString();
    dialogs::ClearShown();
  }
  // On to the Ethernet step: its title over its own content, whatever its read did.
  void EnterEthernetStep() {
    Next();  // Ethernet
    ASSERT_TRUE(On<TfmEthernetParams>()) << LastMessage().toStdString();
    EXPECT_EQ(window->findChild<QLabel*>("pnlTop")->text(), "Параметры Ethernet");
    EXPECT_TRUE(Page<TfmEthernetParams>()->isVisible());
    EXPECT_FALSE(Page<TfmSelectNetType>()->isVisible()) << "the previous step's content is gone";
  }

  std::unique_ptr<TEmuProcess> reg;
  int port = 0;
  std::int64_t portBefore = 0;
};

// The wired settings go to the table the register names for them (24); the
// machine number stays.
TEST_F(CashCoreEthernet, WiredSettingsGoToTheTableTheRegisterNames) {
  ToNetTypeStep();
  if (HasFatalFailure()) return;
  EnterEthernetStep();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(dialogs::Shown().empty()) << LastMessage().toStdString();
  auto* page = Page<TfmEthernetParams>();
  EXPECT_TRUE(Button("btnNext")->isEnabled());
  EXPECT_TRUE(Ctl<QCheckBox>(page, "chbDHCP")->isChecked()) << "read from the register: DHCP";
  FillNet(page, false, QString::number(port));
  Shot("ethernet-cashcore");
  Next();
  ASSERT_TRUE(On<TfmCheckEthernet>()) << LastMessage().toStdString();
  EXPECT_TRUE(LastMessage().endsWith("успешно записаны.\r\nПерезагрузите устройство и нажмите \"ОК\""))
      << LastMessage().toStdString();
  ASSERT_TRUE(QTest::qWaitFor([this] { return Button("btnNext")->isEnabled(); }, kCheckWaitMs));

  TRegisterReader reader(port);
  EXPECT_EQ(reader.Str(16, 1), "A-17");
  // static address; address, gateway and mask as typed
  const std::int64_t wired[] = {1, -1, 127, 0, 0, 1, 127, 0, 0, 1, 255, 0, 0, 0};
  for (int field = 1; field <= 14; ++field) {
    if (field == 2) continue;  // the lease state
    EXPECT_EQ(reader.RawInt(24, field), wired[field - 1]) << "24/" << field;
  }
  EXPECT_EQ(reader.Int(21, 4), port);
}

// The register gone before the step: its read fails, the operator stays on the
// Ethernet step with "Далее" off, and a register back again got nothing.
TEST_F(CashCoreEthernet, AFailedReadKeepsNextOffAndWritesNothing) {
  ToNetTypeStep();
  if (HasFatalFailure()) return;
  ASSERT_NE(reg->Terminate(), -1);
  EnterEthernetStep();
  if (HasFatalFailure()) return;
  EXPECT_EQ(dialogs::Shown().size(), 1u) << "the failure is shown";
  EXPECT_FALSE(Button("btnNext")->isEnabled());
  EXPECT_TRUE(Button("btnPrev")->isEnabled()) << "the way back stays open";

  StartRegister(port);
  FillNet(Page<TfmEthernetParams>(), false, QString::number(port));
  Next();  // off: nothing happens, though the register answers again
  EXPECT_TRUE(On<TfmEthernetParams>());
  EXPECT_EQ(dialogs::Shown().size(), 1u) << "no settings box";
  TRegisterReader reader(port);
  EXPECT_EQ(reader.Str(16, 1), "A-17");
  EXPECT_EQ(reader.RawInt(24, 1), 0) << "still on DHCP";
  EXPECT_EQ(reader.Int(21, 4), portBefore);
}

}  // namespace
}  // namespace zel::wiz
