// The wizard's window against the in-process virtual register: a whole new
// registration through the pages, the state gate, and the navigation rules.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <memory>

#include "qtkit/Dialogs.h"
#include "qtkit/ReasonCodes.h"
#include "tests/wizard/flow/RecordingRegister.h"
#include "tests/wizard/support/RegisterSetUp.h"
#include "tests/wizard/support/WizardWindowTest.h"
#include "wizard/flow/core/RegChecks.h"
#include "wizard/flow/registration/DeviceTables.h"
#include "wizard/flow/registration/Registration.h"
#include "wizard/flow/steps/PageList.h"
#include "wizard/flow/ui/Controller.h"
#include "wizard/flow/ui/MainWindow.h"

namespace zel::wiz {
namespace {

using test::TRecordingRegister;

// Drives the wizard's main window, opened by the TWizardWindowTest fixture, page by page against
// TRecordingRegister. Every driver the window creates is attached to the register, and a search
// source with one port returns probes that report it. Pages are checked with On<T>, controls are
// reached by object name, and message boxes are answered through the dialogs helpers. Outcomes are
// asserted on the controller's RegParams, on documents in the model's fiscal storage, and on
// tables read through a second driver attached to the same register. kINN is the INN the support
// helpers register with.
const std::string kINN = test::kTestINN;

// A probe that finds the virtual register at once (the driver reaches it in process).
class TFoundProbe : public ISearchDevice {
 public:
  // The whole state is set in one call, so the search finds the register as soon as it runs.
  // GetName and GetSerial give what the work-type page shows.
  void Search() override { FState = {true, true, "ZELVOX-01F COM7 115200", 16, false, 1}; }
  void Stop() override {}
  void Added() override { FState.Added = true; }
  std::string GetName() const override { return "ZELVOX-01F"; }
  std::string GetSerial() const override { return "0012345678"; }
  TSearchState GetState() const override { return FState; }
  TSearchParamsRec GetParams() const override { return FParams; }
  void SetParams(const TSearchParamsRec& value) override { FParams = value; }
  std::vector<int> GetBaudrates() const override { return {115200}; }

 private:
  TSearchState FState;
  TSearchParamsRec FParams;
};

// A probe that runs until it is told to stop.
class TEndlessProbe : public TFoundProbe {
 public:
  // The counter is static, so it covers every instance the factory made. Tests reset it before
  // closing the window.
  static inline int Stopped = 0;
  // Search leaves the state at its default, so the search never ends by itself.
  void Search() override {}
  void Stop() override { ++Stopped; }
};

// Offers one port, COM7; each call of Factory makes a new probe.
TSearchSource OnePortWithTheRegister() {
  TSearchSource source;
  source.Ports = [] {
    TSerialPorts ports;
    TSerialPortRec port;
    port.Name = "COM7";
    port.FriendlyName = "Virtual (COM7)";
    port.ComNumber = 7;
    ports.Add(port);
    return ports;
  };
  source.Factory = [] { return std::make_shared<TFoundProbe>(); };
  return source;
}

const std::string kSerial = "0012345678";

class WizardFlow : public test::TWizardWindowTest {
 protected:
  // Must run before any page is used. The driver set-up hook attaches each driver the window
  // creates to the new register, so a later Start replaces the register as well.
  void Start(bool cashCore = false) {
    reg = std::make_unique<TRecordingRegister>(cashCore);
    SetDriverSetup([this](TZelvox& d) { reg->Attach(d); });
    SetSearchSource(OnePortWithTheRegister());
    OpenWindow();
  }

  QString Caption() { return window->findChild<QLabel*>("pnlTop")->text(); }
  // With ZEL_WIZARD_SHOTS set, the window of each step is saved there (docs screenshots).
  void Shot() {
    if (qgetenv("ZEL_WIZARD_SHOTS").isEmpty() || !shots) return;
    // Let layouts settle after labels were shown or hidden, as the screen would.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    // Names are numbered in call order and padded to two digits, so the third shot becomes
    // tamarex-03.
    TWizardWindowTest::Shot(window.get(), QString("tamarex-%1").arg(++shotNo, 2, 10, QChar('0')));
  }

  // From the start to the work-type page.
  void ToWorkType() {
    // Goes through the connect and port-type pages to the search page, which keeps Next disabled
    // until the probes finish. The wait allows 5000 ms before it moves on to the work-type page.
    ASSERT_TRUE(On<TfmConnectDevice>());
    Next();
    ASSERT_TRUE(On<TfmSelectPortType>());
    Next();
    ASSERT_TRUE(On<TfmSearchDevice>());
    EXPECT_FALSE(Button("btnMenu")->isEnabled());  // while the probes run
    ASSERT_TRUE(QTest::qWaitFor([this] { return Button("btnNext")->isEnabled(); }, 5000));
    EXPECT_TRUE(Button("btnMenu")->isEnabled());
    Next();
    ASSERT_TRUE(On<TfmSelectWorkType>()) << LastMessage().toStdString();
  }
  // Fills the five user-page fields with the values the read-back checks expect.
  void FillUser() {
    Ctl<QLineEdit>(Page<TfmUserParams>(), "edtUser")->setText("ООО Ромашка");
    Ctl<QLineEdit>(Page<TfmUserParams>(), "edtOperator")->setText("Иванов И.И.");
    Ctl<QLineEdit>(Page<TfmUserParams>(), "edtAddress")->setText("г. Москва, ул. Лесная, 5");
    Ctl<QLineEdit>(Page<TfmUserParams>(), "edtPaymentPlace")->setText("Магазин");
    Ctl<QLineEdit>(Page<TfmUserParams>(), "edtSenderEmail")->setText("shop@example.invalid");
  }
  // Ticks or unticks a work-mode page checkbox by name.
  void Tick(const char* name, bool on = true) { Ctl<QCheckBox>(Page<TfmWorkMode>(), name)->setChecked(on); }

  bool shots = false;
  int shotNo = 0;
  std::unique_ptr<TRecordingRegister> reg;
};

class NewRegistrationFlow : public WizardFlow, public ::testing::WithParamInterface<std::tuple<bool, int>> {};

TEST_P(NewRegistrationFlow, EveryStepToTheReadBack) {
  const auto [cashCore, ffd] = GetParam();
  // Screenshots come from only one of the four combinations.
  shots = !cashCore && ffd == kFFD105;
  Start(cashCore);
  Shot();
  EXPECT_EQ(Caption(), "Подключите устройство");
  ToWorkType();
  Shot();
  EXPECT_EQ(Ctl<QLabel>(Page<TfmSelectWorkType>(), "lblDevice")->text(), "ZELVOX-01F, зав. номер " + QString::fromStdString(kSerial));
  EXPECT_EQ(Ctl<QListWidget>(Page<TfmSelectWorkType>(), "lbWorkType")->count(), 6);  // the model has an OFD table
  // Index 0 starts a new registration. Other tests use 1 for re-registration, 2 for the X5 files
  // and 5 for the OFD link set-up.
  ChooseWorkType(0);
  ASSERT_TRUE(On<TFmCheckStatusBeforeRegistration>());
  Shot();
  EXPECT_TRUE(Button("btnNext")->isEnabled());
  Next();
  ASSERT_TRUE(On<TfmEnterSerial>());
  Shot();
  Next();
  ASSERT_TRUE(On<TfmSelectClientType>());
  Shot();
  Next();
  ASSERT_TRUE(On<TfmFFD>());
  Shot();
  // Row 0 is FFD 1.05 and row 1 is FFD 1.2.
  Ctl<QListWidget>(Page<TfmFFD>(), "lbFFD")->setCurrentRow(ffd == kFFD12 ? 1 : 0);
  dialogs::ClearShown();
  Next();
  // Firmware "3.2" of a register without the cash core is asked about for FFD 1.2 only.
  EXPECT_EQ(dialogs::Shown().size(), !cashCore && ffd == kFFD12 ? 1u : 0u);
  ASSERT_TRUE(On<TfmOFDParams>());
  Shot();
  FillOFD();
  Next();
  ASSERT_TRUE(On<TfmUserParams>());
  Shot();
  FillUser();
  Shot();
  Next();
  ASSERT_TRUE(On<TfmINN>()) << LastMessage().toStdString();
  Shot();
  // The RNM is built for the INN and serial in use, so the INN page accepts it without a question.
  const std::string rnm = MakeRNM("0000000001", kINN, kSerial);
  Ctl<QLineEdit>(Page<TfmINN>(), "edtINN")->setText(QString::fromStdString(kINN));
  Ctl<QLineEdit>(Page<TfmINN>(), "edtRNM")->setText(QString::fromStdString(rnm));
  Shot();
  dialogs::ClearShown();
  Next();
  ASSERT_TRUE(On<TfmWorkMode>()) << LastMessage().toStdString();
  Shot();
  EXPECT_TRUE(dialogs::Shown().empty());  // a right RNM asks nothing
  // cbTax0 and cbTax5 give Bit(tsOSN) | Bit(tsPSN), cbWorkMode2 and cbWorkMode3 give automatic and
  // services, and cbWorkModeEx0 gives excise only, as the checks below expect. cbAgent2 is ticked
  // for FFD 1.05 only, where it becomes Bit(agPayAgent) in table 18.
  Tick("cbTax0");
  Tick("cbTax5");
  Tick("cbWorkMode2");
  Tick("cbWorkMode3");
  Ctl<QLineEdit>(Page<TfmWorkMode>(), "edtAutomatNumber")->setText("A-17");
  Tick("cbWorkModeEx0");
  if (ffd == kFFD105) Tick("cbAgent2");
  Shot();
  Next();
  ASSERT_TRUE(On<TfmFiscalizationBefore>()) << LastMessage().toStdString();
  Shot();
  Next();
  ASSERT_TRUE(On<TfmFiscalizationInfo>()) << LastMessage().toStdString();
  Shot();
  EXPECT_EQ(Caption(), "Печать чека о фискализации");

  // By this page the registration has run, and RegParams holds what was read back. Document type 1
  // is a registration.
  const TRegParams& back = Controller().RegParams;
  EXPECT_EQ(back.INN, kINN);
  EXPECT_EQ(back.RNM, rnm);
  EXPECT_EQ(back.TaxSystem, Bit(tsOSN) | Bit(tsPSN));
  EXPECT_EQ(back.WorkMode, Bit(wmAutomatic) | Bit(wmServices));
  EXPECT_EQ(back.User, "ООО Ромашка");
  EXPECT_EQ(back.Cashier, "Иванов И.И.");
  EXPECT_EQ(back.Address, "г. Москва, ул. Лесная, 5");
  EXPECT_EQ(back.KKTSerial, kSerial);
  EXPECT_EQ(back.DocType, 1);
  const auto doc = reg->Model.Snapshot().fn.documents.back();
  EXPECT_EQ(doc.type, 1);
  // A second driver attached to the same register reads the tables directly, apart from the
  // window's driver.
  TZelvox probe;
  reg->Attach(probe);
  TDeviceTables dev(probe);
  EXPECT_EQ(dev.ReadInt(cashCore ? 13 : 18, 1, 21), Bit(wmxExcise));
  EXPECT_EQ(cashCore ? dev.ReadInt(10, 1, 29) : dev.ReadFFD(), ffd);
  EXPECT_EQ(dev.ReadStr(cashCore ? 16 : 24, 1, 1), "A-17");  // cash-core: table 16 as it is
  EXPECT_EQ(dev.ReadStr(18, 1, 14), "Магазин");
  // Only a non-cash-core register with FFD 1.05 keeps the agent in table 18 field 16; every other
  // combination reads 0.
  EXPECT_EQ(dev.ReadInt(18, 1, 16), !cashCore && ffd == kFFD105 ? Bit(agPayAgent) : 0);

  // After the final message, Next returns to the start page.
  Next();
  ASSERT_TRUE(On<TfmFinalMessage>());
  Shot();
  Next();
  EXPECT_TRUE(On<TfmConnectDevice>());
}

INSTANTIATE_TEST_SUITE_P(CashCoreAndFFD, NewRegistrationFlow,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(kFFD105, kFFD12)));

// A registered register with an open shift and documents the OFD has not confirmed.
TEST_F(WizardFlow, StateGateRefusesOpenShiftAndPendingDocumentsAndOffersTheSkip) {
  // HoldOfd keeps documents from counting as sent, and the shift opened outside the wizard causes
  // the gate's first refusal. While the shift is open, Next is disabled and does nothing, and the
  // skip button is hidden. Closing the shift turns the refusal into the unsent-documents one,
  // disables the close button and shows the skip, which leads to the client-type page.
  Start();
  reg->Model.HoldOfd(true);
  {
    TZelvox d;
    reg->Attach(d);
    test::RegisterOutsideTheWizard(d, test::FirstRegistration(kSerial, 1, kFFD105));
    ASSERT_EQ(d.OpenSession(), 0) << d.get_ResultCodeDescription();
  }
  ToWorkType();
  ChooseWorkType(1);
  ASSERT_TRUE(On<TFmCheckStatusBeforeReRegistration>());
  auto* status = Ctl<QLabel>(Page<TFmCheckStatusBeforeReRegistration>(), "lblOFDStatus");
  EXPECT_EQ(status->text(), "Внимание! Смена не закрыта.\r\nПродолжение невозможно");
  EXPECT_FALSE(Button("btnNext")->isEnabled());
  auto* closeShift = Ctl<QPushButton>(Page<TFmCheckStatusBeforeReRegistration>(), "btnCloseShift");
  auto* skip = Ctl<QPushButton>(Page<TFmCheckStatusBeforeReRegistration>(), "btnSkip");
  EXPECT_TRUE(closeShift->isEnabled());
  EXPECT_TRUE(skip->isHidden());
  Next();  // disabled: nothing happens
  EXPECT_TRUE(On<TFmCheckStatusBeforeReRegistration>());

  closeShift->click();
  // Read from the model after closing, to compare with the count in the label.
  const int pending = static_cast<int>(reg->Model.UnsentDocuments());
  ASSERT_GT(pending, 0);
  EXPECT_EQ(status->text(), QString("Внимание! Есть неотправленные сообщения для ОФД (%1 шт.)\r\nПродолжение невозможно").arg(pending));
  EXPECT_FALSE(closeShift->isEnabled());
  EXPECT_FALSE(Button("btnNext")->isEnabled());
  EXPECT_FALSE(skip->isHidden());
  skip->click();
  EXPECT_TRUE(On<TfmSelectClientType>());
}

TEST_F(WizardFlow, X5ModeFromTheFileBesideTheProgram) {
  // Eight-byte pointers give (64-bit) in the title.
  const QString bits = QString(" (%1-bit)").arg(sizeof(void*) * 8);
  Start();
  EXPECT_EQ(window->windowTitle(), "Tamarex " ZEL_VERSION + bits);
  // The first window opens without the file. An empty X5.ini in the fixture's dir then adds [X5]
  // to the next window's title, so the file's presence is all that counts.
  window.reset();
  QFile x5(dir.filePath("X5.ini"));
  ASSERT_TRUE(x5.open(QIODevice::WriteOnly));
  x5.close();
  Start();
  EXPECT_EQ(window->windowTitle(), "Tamarex " ZEL_VERSION + bits + " [X5]");
  ToWorkType();
  ChooseWorkType(2);  // a re-registration goes to the X5 files
  EXPECT_TRUE(On<TfmKKTParamsX5>());
}

// The OFD link set-up runs OFD data, network type and settings, the link check and the OFD queue.
TEST_F(WizardFlow, OFDLinkSetUpEndsWithTheQueueState) {
  // Documents are held unsent so the last page has a count to show.
  Start();
  reg->Model.HoldOfd(true);
  {
    TZelvox d;
    reg->Attach(d);
    test::RegisterOutsideTheWizard(d, test::FirstRegistration(kSerial, 1, kFFD105));
  }
  ToWorkType();
  // Work type 5 sets IsOFDSettingMode. The loop then requires the four pages in this order and
  // waits up to 15 seconds on each for Next.
  ChooseWorkType(5);
  EXPECT_TRUE(Controller().IsOFDSettingMode);
  for (TParamPageClass page : {&TfmOFDParams::staticMetaObject, &TfmSelectNetType::staticMetaObject,
                               &TfmEthernetParams::staticMetaObject, &TfmCheckEthernet::staticMetaObject}) {
    ASSERT_EQ(Controller().CurrentPage->metaObject(), page) << page->className();
    if (page == &TfmOFDParams::staticMetaObject) FillOFD();
    // The link check ends (here refused: nothing listens) before "Далее" is offered.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Button("btnNext")->isEnabled(); }, 15000));
    Next();
  }
  ASSERT_TRUE(On<TfmOFDExchangeState>());
  EXPECT_EQ(Ctl<QLabel>(Page<TfmOFDExchangeState>(), "lblState")->text(),
            QString("Кол-во неотправленных документов в ОФД: %1\r\nПроверьте настройки соединения с Интернет")
                .arg(reg->Model.UnsentDocuments()));
  Next();  // not blocked here
  EXPECT_TRUE(On<TfmFinalMessage>());
}

// The endless source replaces the default after Start, so the search page never enables Next or
// the menu. Closing the window must call Stop on the running probe at least once, and once the
// window is gone no driver remains.
TEST_F(WizardFlow, ClosingStopsTheSearchBeforeTheDriverGoes) {
  Start();
  TSearchSource endless = OnePortWithTheRegister();
  endless.Factory = [] { return std::make_shared<TEndlessProbe>(); };
  SetSearchSource(endless);
  Next();
  Next();
  ASSERT_TRUE(On<TfmSearchDevice>());
  EXPECT_FALSE(Button("btnNext")->isEnabled());
  EXPECT_FALSE(Button("btnMenu")->isEnabled());
  TEndlessProbe::Stopped = 0;
  window->close();
  EXPECT_GE(TEndlessProbe::Stopped, 1);
  window.reset();
  EXPECT_FALSE(DriverExists());
}

// A read that fails while a data step is shown is tried again when it is shown again.
TEST_F(WizardFlow, FailedReadOnADataStepIsTriedAgainOnTheNextVisit) {
  // The user name is written straight into the register's table, then one ReadTable is answered
  // with code 2. The user page still opens, shows the error and leaves the field empty. Going back
  // and forward reads the table again and shows the stored name.
  Start();
  {
    TZelvox d;
    reg->Attach(d);
    TDeviceTables(d).WriteStr(cell::kUser, "ООО Сосна");
  }
  ToWorkType();
  ChooseWorkType(0);
  // The status, serial, client-type and FFD pages lead to the OFD page.
  for (int i = 0; i < 4; ++i) Next();
  ASSERT_TRUE(On<TfmOFDParams>()) << LastMessage().toStdString();
  FillOFD();
  dialogs::ClearShown();
  reg->BusyFor("ReadTable", 1, 2);  // the user page's first read fails
  Next();
  ASSERT_TRUE(On<TfmUserParams>());
  EXPECT_TRUE(LastMessage().startsWith("Ошибка 2, ")) << LastMessage().toStdString();
  EXPECT_EQ(Ctl<QLineEdit>(Page<TfmUserParams>(), "edtUser")->text(), "");
  Back();
  ASSERT_TRUE(On<TfmOFDParams>());
  Next();
  ASSERT_TRUE(On<TfmUserParams>()) << LastMessage().toStdString();
  EXPECT_EQ(Ctl<QLineEdit>(Page<TfmUserParams>(), "edtUser")->text(), "ООО Сосна");
}

// Walks the navigation rules in turn: Back from the work-type page, refusals that keep the page
// with a message, the RNM question, unconfirmed ticks being dropped, Home, and PrevPage links.
TEST_F(WizardFlow, NavigationRules) {
  Start();
  EXPECT_FALSE(Button("btnPrev")->isEnabled());
  ToWorkType();
  Back();  // the work-type page always returns to the start
  EXPECT_TRUE(On<TfmConnectDevice>());
  ToWorkType();
  ChooseWorkType(0);
  Next();
  Next();
  Next();
  Next();
  ASSERT_TRUE(On<TfmOFDParams>());
  FillOFD();
  Next();
  ASSERT_TRUE(On<TfmUserParams>());
  // A refused Next stays, with the reason shown.
  Ctl<QLineEdit>(Page<TfmUserParams>(), "edtUser")->clear();
  Next();
  EXPECT_TRUE(On<TfmUserParams>());
  EXPECT_EQ(LastMessage(), "Введите значение \"Наименование организации\"!");
  FillUser();
  Ctl<QLineEdit>(Page<TfmUserParams>(), "edtSenderEmail")->setText("@example.invalid");
  Next();
  EXPECT_EQ(LastMessage(), "Введен некорректный E-mail отправителя");
  FillUser();
  Next();
  ASSERT_TRUE(On<TfmINN>());
  // A wrong RNM asks; Cancel stays silently.
  Ctl<QLineEdit>(Page<TfmINN>(), "edtINN")->setText(QString::fromStdString(kINN));
  Ctl<QLineEdit>(Page<TfmINN>(), "edtRNM")->setText("0000000001000000");
  dialogs::ClearShown();
  // The pushed Cancel answers the question the wrong RNM raises. Exactly one dialog is shown and
  // the INN page stays.
  dialogs::PushAnswer(QMessageBox::Cancel);
  Next();
  EXPECT_TRUE(On<TfmINN>());
  EXPECT_EQ(dialogs::Shown().size(), 1u);
  // An RNM built by MakeRNM for this INN and serial is accepted.
  Ctl<QLineEdit>(Page<TfmINN>(), "edtRNM")->setText(QString::fromStdString(MakeRNM("1", kINN, kSerial)));
  Next();
  ASSERT_TRUE(On<TfmWorkMode>());
  // Each visit shows what the last "Далее" stored, else the register's values:
  // ticks never confirmed are not kept.
  Tick("cbTax5");
  Tick("cbWorkMode1");
  // Going back without Next discards the two ticks, while the INN page keeps its value.
  Back();
  ASSERT_TRUE(On<TfmINN>());
  EXPECT_EQ(Ctl<QLineEdit>(Page<TfmINN>(), "edtINN")->text(), QString::fromStdString(kINN));
  Next();
  ASSERT_TRUE(On<TfmWorkMode>());
  EXPECT_FALSE(Ctl<QCheckBox>(Page<TfmWorkMode>(), "cbTax5")->isChecked());
  EXPECT_FALSE(Ctl<QCheckBox>(Page<TfmWorkMode>(), "cbWorkMode1")->isChecked());
  // Home from any page, and on from there.
  Button("btnHome")->click();
  EXPECT_TRUE(On<TfmConnectDevice>());
  // After Home the controller's next page is the work-type page, yet Next from the start page
  // still goes to the port-type page.
  EXPECT_EQ(Controller().NextPageClass, &TfmSelectWorkType::staticMetaObject);
  Next();
  EXPECT_TRUE(On<TfmSelectPortType>());
  // No page is its own way back.
  for (int i = 0; i < window->Pages().Count(); ++i) EXPECT_NE(window->Pages().GetItem(i)->PrevPage, window->Pages().GetItem(i));
}

// Each row fills the user page, pushes one answer for the question about an empty place of
// settlement, and presses Next. A refusal row must stay on the page with that message. An accepted
// row must reach the INN page with the cashier INN stored, then go back for the next row. The two
// cashier INNs differ only in the last digit, and only 1234567894 is accepted.
TEST_F(WizardFlow, UserDataRules) {
  Start();
  ToWorkType();
  ChooseWorkType(0);
  for (int i = 0; i < 4; ++i) Next();
  ASSERT_TRUE(On<TfmOFDParams>());
  FillOFD();
  Next();
  ASSERT_TRUE(On<TfmUserParams>());
  struct {
    const char* Address;
    const char* Place;
    const char* Email;
    const char* CashierINN;
    int Answer;             // to "no place of settlement, continue?"
    const char* Refusal;    // nullptr: accepted
  } cases[] = {
      {"ул. Лесная, 5", "Магазин", "a@b", "", QMessageBox::Ok, nullptr},
      {"", "", "a@b", "", QMessageBox::Ok, nullptr},  // neither: the address is not required
      {"", "Магазин", "a@b", "", QMessageBox::Ok, "Введите значение \"Адрес организации\"!"},
      {"ул. Лесная, 5", "", "a@b", "", QMessageBox::Cancel, "Введите значение \"Место расчетов\"!"},
      {"ул. Лесная, 5", "", "a@b", "", QMessageBox::Ok, nullptr},
      {"ул. Лесная, 5", "Магазин", "", "", QMessageBox::Ok, "Введите значение \"E-mail отправителя\"!"},
      {"ул. Лесная, 5", "Магазин", "@b", "", QMessageBox::Ok, "Введен некорректный E-mail отправителя"},
      {"ул. Лесная, 5", "Магазин", "a@", "", QMessageBox::Ok, "Введен некорректный E-mail отправителя"},
      {"ул. Лесная, 5", "Магазин", "ab", "", QMessageBox::Ok, "Введен некорректный E-mail отправителя"},
      {"ул. Лесная, 5", "Магазин", "a@b", "1234567895", QMessageBox::Ok, "Введен невалидный \"ИНН кассира\" !"},
      {"ул. Лесная, 5", "Магазин", "a@b", "1234567894", QMessageBox::Ok, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Address) + "|" + c.Place + "|" + c.Email + "|" + c.CashierINN);
    ASSERT_TRUE(On<TfmUserParams>());
    Ctl<QLineEdit>(Page<TfmUserParams>(), "edtUser")->setText("ООО Ромашка");
    Ctl<QLineEdit>(Page<TfmUserParams>(), "edtOperator")->setText("Иванов");
    Ctl<QLineEdit>(Page<TfmUserParams>(), "edtAddress")->setText(c.Address);
    Ctl<QLineEdit>(Page<TfmUserParams>(), "edtPaymentPlace")->setText(c.Place);
    Ctl<QLineEdit>(Page<TfmUserParams>(), "edtSenderEmail")->setText(c.Email);
    Ctl<QLineEdit>(Page<TfmUserParams>(), "edtCashierINN")->setText(c.CashierINN);
    dialogs::ClearShown();
    // Answers are cleared on each row, so an answer an earlier row left unused is not taken by
    // this one.
    dialogs::ClearAnswers();
    dialogs::PushAnswer(c.Answer);
    Next();
    if (c.Refusal) {
      EXPECT_TRUE(On<TfmUserParams>());
      EXPECT_EQ(LastMessage(), c.Refusal);
    } else {
      EXPECT_TRUE(On<TfmINN>()) << LastMessage().toStdString();
      EXPECT_EQ(Controller().RegParams.CashierINN, c.CashierINN);
      // Goes back to the user page, where the next row starts.
      Back();
    }
  }
}

// The register is first registered outside the wizard with FFD 1.2, USN income and services, then
// re-registered through the pages. The reason combo must be chosen, the extended reason text may
// hold only defined bits, and the reasons dialog adds to what the field already holds.
TEST_F(WizardFlow, ReregistrationReasonsAreCheckedAndChosenInTheDialog) {
  Start();
  {
    TZelvox d;
    reg->Attach(d);
    TRegParams r = test::FirstRegistration(kSerial, Bit(tsUSNIncome), kFFD12);
    r.WorkMode = Bit(wmServices);
    test::RegisterOutsideTheWizard(d, r);
  }
  ToWorkType();
  ChooseWorkType(1);
  ASSERT_TRUE(On<TFmCheckStatusBeforeReRegistration>());
  Ctl<QPushButton>(Page<TFmCheckStatusBeforeReRegistration>(), "btnSkip")->click();  // the registration is unsent
  ASSERT_TRUE(On<TfmSelectClientType>());
  Next();
  Ctl<QListWidget>(Page<TfmFFD>(), "lbFFD")->setCurrentRow(1);
  Next();
  ASSERT_TRUE(On<TfmOFDParams>());
  FillOFD();
  Next();
  ASSERT_TRUE(On<TfmUserParams>());
  FillUser();
  Next();
  ASSERT_TRUE(On<TfmINN>());
  // Without FN replacement the INN and RNM are the register's and cannot be changed.
  EXPECT_FALSE(Ctl<QLineEdit>(Page<TfmINN>(), "edtINN")->isEnabled());
  EXPECT_EQ(Ctl<QLineEdit>(Page<TfmINN>(), "edtINN")->text(), QString::fromStdString(kINN));
  Next();
  ASSERT_TRUE(On<TfmWorkMode>()) << LastMessage().toStdString();
  // The register's tax system and work mode are shown.
  EXPECT_TRUE(Ctl<QCheckBox>(Page<TfmWorkMode>(), "cbTax1")->isChecked());
  // cbTax1 and cbWorkMode3 show the registered Bit(tsUSNIncome) and Bit(wmServices).
  EXPECT_TRUE(Ctl<QCheckBox>(Page<TfmWorkMode>(), "cbWorkMode3")->isChecked());
  EXPECT_TRUE(Ctl<QComboBox>(Page<TfmWorkMode>(), "cbReasonCode")->isVisible());
  // Next with the reason combo untouched is refused with a message that contains the text of
  // reason 32.
  Next();
  EXPECT_TRUE(LastMessage().contains("32. Иные причины"));
  auto* reasons = Ctl<QLineEdit>(Page<TfmWorkMode>(), "edtReasonCodes");
  reasons->setText("4194304");  // reason 23 does not exist
  Next();
  EXPECT_EQ(LastMessage(), "Введены некорректные коды причин изменения сведений о ККТ");
  EXPECT_TRUE(On<TfmWorkMode>());
  reasons->setText("4");
  // The dialog opens with the field's 4, and ticking cbReason31 adds bit 31: 4 + 2147483648 =
  // 2147483652.
  dialogs::SetDialogRunner([](QDialog& shown) {
    auto& dialog = dynamic_cast<TfmReasonCodes&>(shown);
    EXPECT_EQ(dialog.GetCode(), 4u);
    dialog.findChild<QCheckBox*>("cbReason31")->setChecked(true);
    return int(QDialog::Accepted);
  });
  Ctl<QPushButton>(Page<TfmWorkMode>(), "btnReasonCodes")->click();
  // The runner is reset so later dialogs are not answered by this lambda.
  dialogs::SetDialogRunner({});
  EXPECT_EQ(reasons->text(), "2147483652");
  // Index 2 of the combo ends up as reason 4 in the document.
  Ctl<QComboBox>(Page<TfmWorkMode>(), "cbReasonCode")->setCurrentIndex(2);
  Next();
  ASSERT_TRUE(On<TfmFiscalizationBefore>()) << LastMessage().toStdString();
  Next();
  ASSERT_TRUE(On<TfmFiscalizationInfo>()) << LastMessage().toStdString();
  // The document is a re-registration, type 11, carrying both reasons as chosen.
  const auto doc = reg->Model.Snapshot().fn.documents.back();
  EXPECT_EQ(doc.type, 11);
  EXPECT_EQ(doc.reason, 4);
  EXPECT_EQ(doc.reasonEx, 2147483652u);
  EXPECT_EQ(reg->Count("FNBuildReregistrationReport"), 1);

  // The next pass starts without the reasons of this one.
  Button("btnHome")->click();
  // A second pass reads the same line edit, so the page object outlives the first pass, and its
  // field must be back to 0.
  ToWorkType();
  ChooseWorkType(1);
  ASSERT_TRUE(On<TFmCheckStatusBeforeReRegistration>());
  Ctl<QPushButton>(Page<TFmCheckStatusBeforeReRegistration>(), "btnSkip")->click();
  // Takes at most five steps, filling the OFD and user pages when it meets them, until the
  // work-mode page.
  for (int step = 0; step < 5 && !On<TfmWorkMode>(); ++step) {
    if (On<TfmOFDParams>()) FillOFD();
    if (On<TfmUserParams>()) FillUser();
    Next();
  }
  ASSERT_TRUE(On<TfmWorkMode>()) << LastMessage().toStdString();
  EXPECT_EQ(reasons->text().toStdString(), "0");
}

}  // namespace
}  // namespace zel::wiz
