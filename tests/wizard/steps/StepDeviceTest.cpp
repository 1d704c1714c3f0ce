// The wizard steps' work on the in-process virtual register: network link, OFD link,
// connection check, serial number, archive closing, settlement report, report printing.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <thread>

#include "catalogue/Commands.h"
#include "emulator/model/CommandHandler.h"
#include "emulator/model/DeviceModel.h"
#include "emulator/model/PaperTape.h"
#include "tests/support/LoopbackPorts.h"
#include "tests/support/Wait.h"
#include "wizard/flow/device/LANCheck.h"
#include "wizard/flow/device/NetworkLink.h"
#include "wizard/flow/device/OFDLink.h"
#include "wizard/flow/device/ReportPrinting.h"
#include "wizard/flow/device/ServiceSteps.h"

namespace zel::wiz {
namespace {

using TCells = std::map<std::pair<int, int>, std::string>;

// Routes the driver straight into an emulated register through the command handler. `commands`
// counts every request, so a test can prove that refused input never reaches the register.
class StepDevice : public ::testing::Test {
 protected:
  StepDevice() {
    // Each command is counted first and then answered synchronously by the handler on the calling
    // thread.
    drv.SetInProcessDevice([this](const Bytes& c) {
      ++commands;
      return handler.Handle(c);
    });
  }

  // Every cell of the network tables, as text.
  TCells NetCells() {
    TCells out;
    // Covers tables 16, 21 and 22 with their field counts, all on row 1. Cell 16/2 is left out
    // because the register sets it itself, so before/after maps differ only by what the wizard
    // wrote.
    for (auto [table, count] : {std::pair{16, 18}, {21, 9}, {22, 5}})
      for (int f = 1; f <= count; ++f) {
        if (table == 16 && f == 2) continue;  // DHCP state: the register's own
        out[{table, f}] = dev.ReadStr(table, 1, f);
      }
    return out;
  }
  std::string Cell(int table, int field) { return dev.ReadStr(table, 1, field); }

  // Switches the emulated fiscal storage to fiscal phase through a snapshot round-trip, without
  // running a registration.
  void MakeFiscal() {
    auto s = model.Snapshot();
    s.fn.phase = emu::kFnFiscal;
    model.Restore(s);
  }
  // One formatted tape item per line, so tests can locate printed text and compare positions with
  // find.
  std::string Tape() {
    std::string all;
    for (const auto& item : model.Tape()) all += emu::FormatTapeItem(item) + "\n";
    return all;
  }

  // Members are built in declaration order: the handler binds to the model and the tables to the
  // driver, so this order must hold.
  emu::TDeviceModel model;
  emu::TCommandHandler handler{model};
  TZelvox drv;
  TDeviceTables dev{drv};
  int commands = 0;
};

// With DHCP the invalid IP is never checked. Only 16/1 becomes "0", 21/3 "1", 21/4 the port, and
// 21/6 and 21/9 "0". The target has no IP, so the check waits for a lease.
TEST_F(StepDevice, EthernetWithDhcpWritesOnlyTheModeAndInterfaceCells) {
  TCells before = NetCells();
  TNetSettings s;
  s.DHCP = true;
  s.IP = "not an address";  // disabled fields are not checked
  s.Port = "7780";
  const TCheckTarget t = ApplyNetSettings(dev, s);
  EXPECT_FALSE(drv.get_Connected());
  TCells after = NetCells();
  before[{16, 1}] = "0";
  before[{21, 3}] = "1";
  before[{21, 4}] = "7780";
  before[{21, 6}] = "0";
  before[{21, 9}] = "0";
  EXPECT_EQ(after, before);
  EXPECT_TRUE(t.IP.empty());
  EXPECT_FALSE(t.IsRNDIS);

  // Reading back gives the DHCP flag and port that were just written.
  TNetSettings shown = ReadNetSettings(dev, ENetKind::Ethernet);
  EXPECT_TRUE(shown.DHCP);
  EXPECT_EQ(shown.Port, "7780");
}

// Table 16 stores each address as four octet cells: IP in 3–6, gateway in 7–10, mask in 11–14,
// with 16/1 = "1". The DNS cells 15–18 stay as they were for Ethernet. The target carries the
// typed IP and port 7779 here.
TEST_F(StepDevice, FixedAddressesGoIntoTheirOctetsAndTheWiFiTexts) {
  TNetSettings s;
  s.DHCP = false;
  s.IP = "192.168.0.20";
  s.Mask = "255.255.255.0";
  s.Gateway = "192.168.0.1";
  s.DNS = "8.8.4.4";
  std::string dnsBefore[4];
  for (int field = 15; field <= 18; ++field) dnsBefore[field - 15] = Cell(16, field);
  const TCheckTarget t = ApplyNetSettings(dev, s);
  const std::vector<std::pair<int, const char*>> want = {
      {1, "1"}, {3, "192"}, {4, "168"}, {5, "0"}, {6, "20"}, {7, "192"}, {8, "168"}, {9, "0"}, {10, "1"},
      {11, "255"}, {12, "255"}, {13, "255"}, {14, "0"}};
  for (auto [field, value] : want) EXPECT_EQ(Cell(16, field), value) << "16/" << field;
  for (int field = 15; field <= 18; ++field) EXPECT_EQ(Cell(16, field), dnsBefore[field - 15]) << "the DNS is only shown";
  EXPECT_EQ(t.IP, "192.168.0.20");
  EXPECT_EQ(t.TCPPort, 7779);
  TNetSettings shown = ReadNetSettings(dev, ENetKind::Ethernet);
  EXPECT_FALSE(shown.DHCP);
  EXPECT_EQ(shown.IP, "192.168.0.20");
  EXPECT_EQ(shown.Mask, "255.255.255.0");
  EXPECT_EQ(shown.Gateway, "192.168.0.1");

  // Wi-Fi writes 21/6 = "1", the name and the password as text in 21/7–8. Table 22 gets 22/1 = "1"
  // and whole address strings (IP, mask, gateway, DNS) rather than octets.
  TNetSettings w = s;
  w.Kind = ENetKind::WiFi;
  w.WiFiName = "Касса";
  w.WiFiPassword = "пароль 1";
  w.IP = "10.0.0.7";
  ApplyNetSettings(dev, w);
  EXPECT_EQ(Cell(21, 6), "1");
  EXPECT_EQ(Cell(21, 7), "Касса");
  EXPECT_EQ(Cell(21, 8), "пароль 1");
  EXPECT_EQ(Cell(22, 1), "1");
  EXPECT_EQ(Cell(22, 2), "10.0.0.7");
  EXPECT_EQ(Cell(22, 3), "255.255.255.0");
  EXPECT_EQ(Cell(22, 4), "192.168.0.1");
  EXPECT_EQ(Cell(22, 5), "8.8.4.4");
  EXPECT_EQ(ReadNetSettings(dev, ENetKind::WiFi).IP, "10.0.0.7");
}

// Every bad field is rejected before any command is sent. The counter stays unchanged and the
// tables end as they began.
TEST_F(StepDevice, RefusedInputLeavesEveryTableUntouched) {
  TNetSettings good;
  good.Kind = ENetKind::RNDIS;
  good.IP = "192.168.7.2";
  good.Mask = "255.255.255.0";
  good.Gateway = "192.168.7.1";
  struct Case {
    const char* what;
    std::function<void(TNetSettings&)> change;
  };
  // Ports 0 and 65536 fall just outside the accepted range, 256 is one past the largest octet, and
  // three octets are too few.
  const std::vector<Case> cases = {
      {"port empty", [](TNetSettings& s) { s.Port = ""; }},
      {"port zero", [](TNetSettings& s) { s.Port = "0"; }},
      {"port too big", [](TNetSettings& s) { s.Port = "65536"; }},
      {"ip octet", [](TNetSettings& s) { s.IP = "192.168.7.256"; }},
      {"ip short", [](TNetSettings& s) { s.IP = "192.168.7"; }},
      {"mask text", [](TNetSettings& s) { s.Mask = "255.255.255.x"; }},
      {"gateway empty", [](TNetSettings& s) { s.Gateway = ""; }},
      {"wifi dns bad", [](TNetSettings& s) { s.Kind = ENetKind::WiFi; s.DHCP = false; s.WiFiName = "net"; s.DNS = "1..2.3"; }},
      {"wifi without name", [](TNetSettings& s) { s.Kind = ENetKind::WiFi; s.DHCP = true; s.WiFiName = ""; }},
  };
  const TCells before = NetCells();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TNetSettings s = good;
    c.change(s);
    const int sent = commands;
    EXPECT_THROW(ApplyNetSettings(dev, s), std::runtime_error);
    EXPECT_EQ(commands, sent) << "nothing reaches the register";
  }
  EXPECT_EQ(NetCells(), before);
}

// RNDIS always writes a fixed address, here 16/1 = "1" and 21/9 = "1", and leaves a network
// restart pending in the model until Restart.
TEST_F(StepDevice, RndisWritesFixedAddressAndTheCheckUsesTheTypedOne) {
  TNetSettings s;
  s.Kind = ENetKind::RNDIS;
  s.DHCP = true;  // RNDIS ignores the box
  s.IP = "192.168.7.2";
  s.Mask = "255.255.255.0";
  s.Gateway = "192.168.7.1";
  s.Port = "7001";
  const TCheckTarget t = ApplyNetSettings(dev, s);
  EXPECT_EQ(Cell(16, 1), "1");
  EXPECT_EQ(Cell(21, 9), "1");
  EXPECT_TRUE(t.IsRNDIS);
  EXPECT_TRUE(model.NetworkRestartPending());
  model.Restart();  // the operator restarts the register while the information box is open
  EXPECT_FALSE(model.NetworkRestartPending());

  // After the restart the register is reached at the typed address without any table read.
  TTaskState state;
  std::string reached;
  TLANCheckOptions o;
  // The stub records address:port and returns 0, which the check takes as a successful connection.
  o.Connect = [&](const std::string& a, int p, int, std::string&) {
    reached = a + ":" + std::to_string(p);
    return 0;
  };
  const int sent = commands;
  // With an RNDIS target the check sends no command; it connects straight to the typed address.
  RunLANCheck(dev, state, t, o);
  EXPECT_EQ(commands, sent);
  EXPECT_TRUE(state.Succeeded()) << state.Text();
  EXPECT_EQ(reached, "192.168.7.2:7001");
  EXPECT_EQ(state.Text(), "Связь успешно установлена: 192.168.7.2:7001\r\nНажмите \"Далее\"");
}

// The first run waits for a 150 ms DHCP delay within 5000 ms and connects to the model's leased
// address. DHCP state 3 with a 200 ms limit fails and names the state. The third run is stopped
// from another thread.
TEST_F(StepDevice, CheckOverDhcpWaitsForTheAddressAndReportsATimeout) {
  TNetSettings s;
  s.Port = "7780";
  ApplyNetSettings(dev, s);
  TLANCheckOptions o;
  o.DhcpTimeoutMs = 200;
  std::string reached;
  o.Connect = [&](const std::string& a, int p, int, std::string&) {
    reached = a + ":" + std::to_string(p);
    return 0;
  };

  // After the restart the register asks for an address; the check waits until it has one.
  model.SetDhcpDelay(150);
  model.Restart();
  o.DhcpTimeoutMs = 5000;
  TTaskState ok;
  RunLANCheck(dev, ok, {}, o);
  EXPECT_TRUE(ok.Succeeded()) << ok.Text();
  EXPECT_GE(ok.TimeElapsed(), 100u) << "waited for the lease";
  EXPECT_EQ(reached, "192.168.137.111:7780");
  o.DhcpTimeoutMs = 200;
  EXPECT_FALSE(drv.get_Connected());

  model.SetDhcpState(3);
  TTaskState late;
  RunLANCheck(dev, late, {}, o);
  EXPECT_FALSE(late.Succeeded());
  EXPECT_EQ(late.Text(), "Не удается получить IP по DHCP 3");

  TTaskState stopped;
  o.DhcpTimeoutMs = 60000;
  // Stop is sent only once the task is running or already done. The final text is the check's own
  // cancel text, not the one passed to Stop.
  std::thread stopper([&] {
    EXPECT_TRUE(test::WaitFor([&] { return stopped.IsRunning() || stopped.Completed(); }, 10000));
    stopped.Stop("Операция прервана", false);
  });
  RunLANCheck(dev, stopped, {}, o);
  stopper.join();
  EXPECT_FALSE(stopped.Succeeded());
  EXPECT_EQ(stopped.Text(), "Операция отменена");
}

// Nothing listens on the port, so the connection is refused. The message starts with the address
// and port and asks the user to check the network settings.
TEST_F(StepDevice, RefusedConnectionIsReportedWithTheAddress) {
  const int port = test::ClosedTcpPort();

  TTaskState state;
  TLANCheckOptions o;
  o.ConnectTimeoutMs = 2000;
  RunLANCheck(dev, state, {"127.0.0.1", port, true}, o);
  EXPECT_FALSE(state.Succeeded());
  const std::string prefix = "Ошибка подключения к : 127.0.0.1:" + std::to_string(port) + ", ";
  EXPECT_EQ(state.Text().rfind(prefix, 0), 0u) << state.Text();
  EXPECT_NE(state.Text().find("Проверьте настройки сети"), std::string::npos);
}

// StoreOFDFields fills the record from the nine step values, and WriteOFDLink writes them and
// leaves the driver disconnected. Reading with an empty record returns the register's values.
TEST_F(StepDevice, OfdLinkSetUpWritesWhatTheOfdStepCollected) {
  TRegParams r;
  StoreOFDFields({"ofd.example", "7790", "ОФД", "www.ofd.example", "7701234560", "www.nalog.gov.ru", "km.example",
                  "7791", "a@b.c"},
                 r);
  WriteOFDLink(dev, r, true, kFFD12);
  EXPECT_FALSE(drv.get_Connected());
  TOFDFields fromDevice = ReadOFDFields(dev, TRegParams{}, true, kFFD12);
  EXPECT_EQ(fromDevice.OFDServer, "ofd.example");
  EXPECT_EQ(fromDevice.OFDPort, "7790");
  EXPECT_EQ(fromDevice.ServerKM, "km.example");
  EXPECT_EQ(fromDevice.PortKM, "7791");
  EXPECT_EQ(fromDevice.TaxOfficeURL, "www.nalog.gov.ru");

  // Values in the record win over the register's; the server is not read when the OFD is off.
  TRegParams partly;
  partly.OFDName = "Из записи";
  // The record's OFD name wins. With the OFD off, the server, port and KM fields are left empty
  // rather than read.
  TOFDFields mixed = ReadOFDFields(dev, partly, false, kFFD105);
  EXPECT_EQ(mixed.OFDName, "Из записи");
  EXPECT_EQ(mixed.OFDServer, "");
  EXPECT_EQ(mixed.OFDPort, "");
  EXPECT_EQ(mixed.ServerKM, "");
}

// An empty entry does nothing. All zeros, non-numeric text and 21 digits throw without writing.
// "12;34;0012345678" stores its last part, and a second entry is refused with the stored number.
TEST_F(StepDevice, SerialIsWrittenOnceAndOnlyWhenItIsAValidNumber) {
  EXPECT_FALSE(ReadSerialState(dev).Entered);
  EXPECT_EQ(EnterSerial(dev, "").Outcome, ESerialEntry::Nothing);
  for (const char* bad : {"0000000000", "12;34;00A1", "123456789012345678901"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(EnterSerial(dev, bad), std::runtime_error);
  }
  EXPECT_FALSE(ReadSerialState(dev).Entered);

  const TSerialEntryResult written = EnterSerial(dev, "12;34;0012345678");
  EXPECT_EQ(written.Outcome, ESerialEntry::Written);
  EXPECT_EQ(ReadSerialState(dev).Serial, "0012345678");
  EXPECT_FALSE(drv.get_Connected());

  const TSerialEntryResult again = EnterSerial(dev, "99");
  EXPECT_EQ(again.Outcome, ESerialEntry::AlreadyEntered);
  EXPECT_EQ(again.Message, "Заводской номер уже введен!\r\n0012345678");
  EXPECT_EQ(ReadSerialState(dev).Serial, "0012345678");
}

// A failed first Close is kept until NewPass. After that, one successful Close makes one document,
// which adds exactly one to the count; showing the step again returns the kept outcome without
// closing again. The X5 data match the last document, and the storage moves to post-fiscal phase.
TEST_F(StepDevice, ArchiveClosesOncePerPassAndKeepsItsOutcome) {
  TArchiveCloser closer;
  const TArchiveClosing failed = closer.Close(dev);  // FN not in fiscal mode
  EXPECT_FALSE(failed.Succeeded());
  EXPECT_EQ(failed.Text.rfind("Ошибка при закрытии архива ФН: ", 0), 0u) << failed.Text;

  closer.NewPass();
  MakeFiscal();
  WriteCashierName(dev, "Иванов, администратор");
  EXPECT_EQ(dev.ReadStr(2, 30, 2), "Иванов, администратор");
  const std::size_t docs = model.Snapshot().fn.documents.size();
  EXPECT_TRUE(closer.Close(dev, true).Succeeded());
  const TArchiveClosing shownAgain = closer.Close(dev, true);
  EXPECT_TRUE(shownAgain.Succeeded()) << "the step shown again keeps the outcome";
  EXPECT_EQ(shownAgain.Text, "Архив ФН успешно закрыт ");
  EXPECT_EQ(model.Snapshot().fn.documents.size(), docs + 1);
  ASSERT_TRUE(shownAgain.HasX5) << shownAgain.X5Error;
  const emu::TFnDocument closing = model.Snapshot().fn.documents.back();
  EXPECT_EQ(shownAgain.X5.DocNumber, static_cast<int>(closing.number));
  EXPECT_EQ(shownAgain.X5.FiscalSign, std::to_string(closing.fiscalSign));
  EXPECT_EQ(shownAgain.X5.Cashier, "");  // table 18 field 8 of an unregistered register
  EXPECT_EQ(shownAgain.X5.FFD, 4);
  EXPECT_GT(shownAgain.X5.DateTime.Year, 2000);
  const std::vector<std::string> lines = X5CloseReportLines(shownAgain.X5);
  EXPECT_EQ(lines.front(), "Отчёт о закрытии архива");
  EXPECT_EQ(model.Snapshot().fn.phase, emu::kFnPostFiscal);
  EXPECT_THROW(WriteCashierName(dev, ""), std::runtime_error);
}

// Outside fiscal mode the driver's error text starts with "Ошибка <code>, ". After MakeFiscal the
// report is printed on the tape.
TEST_F(StepDevice, SettlementReportPrintsOrRaisesTheDriverText) {
  try {
    PrintCalculationStateReport(dev);
    ADD_FAILURE() << "no report outside fiscal mode";
  } catch (const EDriverCheck& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Ошибка " + std::to_string(e.Code()) + ", ", 0), 0u) << e.what();
  }
  MakeFiscal();
  EXPECT_EQ(PrintCalculationStateReport(dev), "Отчет успешно распечатан");
  EXPECT_NE(Tape().find("ОТЧЕТ О ТЕКУЩЕМ СОСТОЯНИИ РАСЧЕТОВ"), std::string::npos);
}

// Three busy answers (code 80) cost three pauses before printing. A longer busy period (code 75)
// gives up after five attempts and four pauses. A wrong password is refused at once and not
// retried, and nothing is printed.
TEST_F(StepDevice, ReportPrintingRetriesBusyAnswersAndReportsFailures) {
  EXPECT_EQ(ReportWidth(dev), 48);
  int pauses = 0;
  TBusyRetry o;
  o.Sleep = [&](std::chrono::milliseconds) { ++pauses; };

  model.SetBusy(80, 3);
  PrintReport(dev, {"ПЕРВАЯ СТРОКА", "ВТОРАЯ СТРОКА"}, o);
  EXPECT_EQ(pauses, 3);
  const std::string tape = Tape();
  ASSERT_NE(tape.find("ПЕРВАЯ СТРОКА"), std::string::npos) << tape;
  EXPECT_LT(tape.find("ПЕРВАЯ СТРОКА"), tape.find("ВТОРАЯ СТРОКА")) << tape;
  EXPECT_LT(tape.find("ВТОРАЯ СТРОКА"), tape.find("8<")) << "fed and cut after the lines";
  EXPECT_FALSE(drv.get_Connected());

  pauses = 0;
  model.SetBusy(75, 100);
  try {
    PrintReport(dev, {"ТРЕТЬЯ"}, o);
    ADD_FAILURE() << "busy past the attempts must be reported";
  } catch (const EDriverCheck& e) {
    EXPECT_EQ(e.Code(), 75);
  }
  EXPECT_EQ(pauses, 4);  // between the five attempts
  model.SetBusy(0, 0);

  drv.put_Password(12345);  // no such operator: refused, not busy
  EXPECT_THROW(PrintReport(dev, {"ЧЕТВЕРТАЯ"}, o), EDriverCheck);
  EXPECT_EQ(Tape().find("ЧЕТВЕРТАЯ"), std::string::npos);
  EXPECT_FALSE(drv.get_Connected());
}

// A cash-core register keeps its machine number in table 16. Its wired settings
// go to the table its model parameter names (the model's own answer, 24); a
// register that does not answer the parameter (0) or names table 16 itself gets
// a refusal before any write.
class CashCoreNetwork : public ::testing::TestWithParam<int> {
 protected:
  // An identity flagged as cash-core, so the model keeps its machine number in table 16.
  static emu::TIdentity CashCore() {
    emu::TIdentity id;
    id.cashCore = true;
    return id;
  }
  // Only ReadModelParamValue for WiredTableNumber is intercepted, and only when the parameter is
  // not the model's own 24. The value 0 answers kBadParameter and 16 answers 16; every other
  // command goes to the handler.
  CashCoreNetwork() {
    drv.SetInProcessDevice([this](const Bytes& c) {
      const TCommandDef* param = FindCommand("ReadModelParamValue");
      std::size_t pos = 0;
      if (GetParam() != kModelsOwn && ReadCode(c, pos) == param->Code &&
          std::get<std::int64_t>(DecodeRequest(*param, c).at("ModelParamNumber")) == ModelParam::WiredTableNumber)
        return GetParam() == 0 ? EncodeAnswer(*param, result::kBadParameter, {})
                               : EncodeAnswer(*param, 0, {{"ModelParamValue", std::int64_t{GetParam()}}});
      return handler.Handle(c);
    });
  }
  // Covers the machine number 16/1, wired table 24 fields 1–14 except the DHCP state 24/2, and
  // table 21 fields 1–9.
  std::map<std::pair<int, int>, std::string> Cells() {
    std::map<std::pair<int, int>, std::string> out;
    for (auto [table, count] : {std::pair{16, 1}, {24, 14}, {21, 9}})
      for (int f = 1; f <= count; ++f)
        if (table != 24 || f != 2) out[{table, f}] = TNetCells(dev).ReadStr(table, f);  // 24/2: the DHCP state
    return out;
  }

  static constexpr int kModelsOwn = 24;
  emu::TDeviceModel model{CashCore()};
  emu::TCommandHandler handler{model};
  TZelvox drv;
  TDeviceTables dev{drv};
};

// For 0 and 16 both reading and applying throw EWizardError and no cell changes. For 24 the octets
// go into table 24 with the same field layout table 16 has elsewhere, and 16/1 keeps "A-17".
TEST_P(CashCoreNetwork, WiredSettingsGoWhereTheRegisterSaysOrNowhere) {
  TNetCells(dev).WriteStr(16, 1, "A-17");  // the machine number
  const auto before = Cells();
  TNetSettings s;
  s.DHCP = false;
  s.IP = "192.168.0.20";
  s.Mask = "255.255.255.0";
  s.Gateway = "192.168.0.1";
  s.Port = "7780";
  if (GetParam() != kModelsOwn) {
    EXPECT_THROW(ReadNetSettings(dev, ENetKind::Ethernet), EWizardError);
    EXPECT_THROW(ApplyNetSettings(dev, s), EWizardError);
    EXPECT_EQ(Cells(), before);
    return;
  }
  EXPECT_EQ(ReadNetSettings(dev, ENetKind::Ethernet).WiredTable, GetParam());
  const TCheckTarget target = ApplyNetSettings(dev, s);
  EXPECT_EQ(target.WiredTable, GetParam());
  auto expected = before;
  const std::pair<int, const char*> wired[] = {{1, "1"},  {3, "192"}, {4, "168"}, {5, "0"},   {6, "20"},
                                               {7, "192"}, {8, "168"}, {9, "0"},  {10, "1"}, {11, "255"},
                                               {12, "255"}, {13, "255"}, {14, "0"}};
  for (const auto& [field, value] : wired) expected[{GetParam(), field}] = value;
  expected[{21, 3}] = "1";
  expected[{21, 4}] = "7780";
  expected[{21, 6}] = "0";
  expected[{21, 9}] = "0";
  EXPECT_EQ(Cells(), expected);
  EXPECT_EQ(TNetCells(dev).ReadStr(16, 1), "A-17");
}

// The names come from the parameter, so each run can be told apart.
INSTANTIATE_TEST_SUITE_P(WiredTable, CashCoreNetwork, ::testing::Values(0, 16, 24), [](const auto& info) {
  return info.param == 0 ? "NoneNamed" : info.param == 16 ? "Table16Named" : "Named";
});

}  // namespace
}  // namespace zel::wiz
