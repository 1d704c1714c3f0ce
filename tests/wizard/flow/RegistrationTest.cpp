// The registration sequence against the virtual register: what is entered is what
// the storage holds, re-registrations pick the right report and reason, busy
// answers are retried within a bound, and failures cancel the storage's document.
#include <gtest/gtest.h>

#include "wizard/flow/core/RegChecks.h"
#include "wizard/flow/registration/DriverCheck.h"
#include "wizard/flow/registration/Registration.h"
#include "RecordingRegister.h"

namespace zel::wiz {
namespace {

using test::TRecordingRegister;

// Runs Register and the table reads of TDeviceTables against TRecordingRegister, then inspects the
// model's fiscal storage and tables. Each test attaches the virtual register to a fresh TZelvox
// and builds its parameters from NewRegistration. It then asserts on the command codes the
// register recorded and on the documents it holds. kQuickRetry keeps busy retries short. The first
// TBusyRetry value bounds the sends, as the endless-busy test shows with 5.
const TBusyRetry kQuickRetry{10, std::chrono::milliseconds(1)};

// Appends the 11th and then the 12th check digit. The 12th is computed over the first 11
// characters, so the two lines must run in this order.
std::string ValidINN12(std::string first10) {
  first10 += static_cast<char>('0' + INNCheckDigit(11, first10));
  first10 += static_cast<char>('0' + INNCheckDigit(12, first10));
  return first10;
}

// Every field is filled, so the registration passes the wizard's checks. The serial inside the RNM
// is the one RegisterIdentity gives the virtual register.
TRegParams NewRegistration(int ffd) {
  TRegParams r;
  r.FirstTime = true;
  r.OFDEnabled = true;
  r.INN = "1234567894";
  r.RNM = MakeRNM("0000000001", r.INN, "0012345678");
  r.User = "ООО Ромашка";
  r.Cashier = "Иванов И.И.";
  r.Address = "г. Москва, ул. Лесная, 5";
  r.PayPlace = "Магазин";
  r.SenderEmail = "shop@example.invalid";
  r.OFDName = "ОФД Тест";
  r.OFDUrl = "ofd.example.invalid";
  r.OFDINN = "7704358518";
  r.OFDServer = "ofd.example.invalid";
  r.OFDPort = 7790;
  r.TaxOfficeURL = "www.nalog.gov.ru";
  r.TaxSystem = Bit(tsOSN) | Bit(tsUSNIncome);
  r.WorkMode = Bit(wmAutomatic) | Bit(wmServices);
  r.AutomatNumber = "A-17";
  // FFD 1.2 gets excise and marking and FFD 1.05 gets lottery, so each version writes its own
  // extended mode.
  r.WorkModeEx = ffd == kFFD12 ? Bit(wmxExcise) | Bit(wmxMarking) : Bit(wmxLottery);
  r.Agent = Bit(agPayAgent);
  r.FFD = ffd;
  r.CashierINN = ValidINN12("5001007322");
  r.ServerKM = "km.example.invalid";
  r.PortKM = 2000;
  return r;
}

class RegistrationTest : public ::testing::TestWithParam<std::tuple<bool, int>> {};

TEST_P(RegistrationTest, NewRegistrationReadsBackWhatWasEntered) {
  // The parameters are cash-core capability and FFD, which makes four combinations.
  const auto [cashCore, ffd] = GetParam();
  TRecordingRegister reg(cashCore);
  TZelvox drv;
  reg.Attach(drv);
  TDeviceTables dev(drv, kQuickRetry);
  const TRegParams entered = NewRegistration(ffd);

  Register(dev, entered);
  EXPECT_EQ(reg.Count("FNBuildRegistrationReport"), 1);
  EXPECT_EQ(reg.Count("FNCancelDocument"), 0);

  // The read-back fields are blanked first, so only ReadRegistrationResult can make them equal to
  // what was entered.
  TRegParams back = entered;
  back.INN = back.RNM = back.User = back.Cashier = back.Address = back.OFDName = back.OFDUrl = back.OFDINN = "";
  back.TaxSystem = back.WorkMode = kNotChosen;
  ReadRegistrationResult(dev, back);
  EXPECT_EQ(back.INN, entered.INN);
  EXPECT_EQ(back.RNM, entered.RNM);
  EXPECT_EQ(back.TaxSystem, entered.TaxSystem);
  EXPECT_EQ(back.WorkMode, entered.WorkMode);
  EXPECT_EQ(back.User, entered.User);
  EXPECT_EQ(back.Cashier, entered.Cashier);
  EXPECT_EQ(back.Address, entered.Address);
  EXPECT_EQ(back.OFDName, entered.OFDName);
  EXPECT_EQ(back.OFDUrl, entered.OFDUrl);
  EXPECT_EQ(back.OFDINN, entered.OFDINN);
  EXPECT_EQ(back.KKTSerial, "0012345678");
  EXPECT_FALSE(back.FNSerial.empty());
  EXPECT_FALSE(back.FiscalSign.empty());
  EXPECT_GT(back.DocNumber, 0);
  // Type 1 is the registration report; the re-registration test expects 2.
  EXPECT_EQ(back.DocType, 1);
  EXPECT_EQ(back.ReasonCode, 0);

  // The settings that only the tables keep.
  EXPECT_EQ(cashCore ? dev.ReadInt(10, 1, 29) : dev.ReadFFD(), ffd);
  // The table holding each setting depends on cash-core capability. FFD sits in table 10 field 29
  // rather than where ReadFFD looks, the extended mode in table 13 instead of 18, and the automat
  // number in table 16 instead of 24.
  EXPECT_EQ(dev.ReadInt(cashCore ? 13 : 18, 1, 21), entered.WorkModeEx);
  EXPECT_EQ(dev.ReadStr(cashCore ? 16 : 24, 1, 1), entered.AutomatNumber);  // cash-core: table 16 as it is
  EXPECT_EQ(dev.ReadStr(19, 1, 1), entered.OFDServer);
  EXPECT_EQ(dev.ReadInt(19, 1, 2), entered.OFDPort);
  EXPECT_EQ(dev.ReadStr(18, 1, 14), entered.PayPlace);
  EXPECT_EQ(dev.ReadStr(18, 1, 15), entered.SenderEmail);
  if (ffd == kFFD12) {
    EXPECT_EQ(dev.ReadStr(19, 1, 5), entered.ServerKM);
  }
  // The newest document in the model's fiscal storage is the one just built. Its tag 1203 carries
  // the cashier INN.
  const auto doc = reg.Model.Snapshot().fn.documents.back();
  EXPECT_EQ(doc.tags.at(1203), entered.CashierINN);
  // With FFD 1.05 the agent goes into tag 1057 as one byte on a cash-core register, and into table
  // 18 field 16 otherwise. With FFD 1.2 the tag is absent.
  if (ffd == kFFD105 && cashCore) {
    EXPECT_EQ(doc.tags.at(1057), std::string(1, static_cast<char>(entered.Agent)));  // one byte
  }
  if (ffd == kFFD105 && !cashCore) {
    EXPECT_EQ(dev.ReadInt(18, 1, 16), entered.Agent);
  }
  if (ffd == kFFD12) {
    EXPECT_EQ(doc.tags.count(1057), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(CashCoreAndFFD, RegistrationTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(kFFD105, kFFD12)));

struct TReregCase {
  const char* Name;
  bool CashCore;
  bool NewFN;
  const char* Builder;
  int Reason;
};

class ReregistrationTest : public ::testing::TestWithParam<TReregCase> {};

TEST_P(ReregistrationTest, UsesTheRightReportAndReason) {
  const TReregCase& c = GetParam();
  TRecordingRegister reg(c.CashCore);
  TZelvox drv;
  reg.Attach(drv);
  TDeviceTables dev(drv, kQuickRetry);
  // A first registration is needed before a re-registration. Clearing Sent leaves only the second
  // pass's commands to count.
  Register(dev, NewRegistration(kFFD12));
  reg.Sent.clear();

  TRegParams r = NewRegistration(kFFD12);
  r.FirstTime = false;
  r.NewFN = c.NewFN;
  // Reason 3 is entered, yet the FN-replacement case expects 1 in the document and in the
  // read-back.
  r.ReasonCode = 3;
  r.User = "ООО Василёк";
  // Sets bits 2 and 31 of the extended reasons.
  r.ReasonCodesEx = (1u << 2) | (1u << 31);
  Register(dev, r);
  EXPECT_EQ(reg.Count(c.Builder), 1);
  // Exactly one report command is sent in the pass, whichever builder is used.
  EXPECT_EQ(reg.Count("FNBuildRegistrationReport") + reg.Count("FNBuildReregistrationReport"), 1);

  const auto doc = reg.Model.Snapshot().fn.documents.back();
  // Document type 11 is expected in every case here.
  EXPECT_EQ(doc.type, 11);
  EXPECT_EQ(doc.reason, c.Reason);
  // The driver reads a 4-byte field as signed: compare the 32 bits.
  EXPECT_EQ(static_cast<std::uint32_t>(dev.ReadIntOrZero(c.CashCore ? 13 : 18, 1, 22)), r.ReasonCodesEx);
  // The document's extended reason is compared only without the cash core.
  if (!c.CashCore) {
    EXPECT_EQ(doc.reasonEx, r.ReasonCodesEx);
  }
  ReadRegistrationResult(dev, r);
  EXPECT_EQ(r.User, "ООО Василёк");
  EXPECT_EQ(r.DocType, 2);
  EXPECT_EQ(r.ReasonCode, c.Reason);
}

// Without the cash core an FN replacement takes another path, which ReregistrationFailure covers.
INSTANTIATE_TEST_SUITE_P(Cases, ReregistrationTest,
                         ::testing::Values(TReregCase{"SameFN", false, false, "FNBuildReregistrationReport", 3},
                                           TReregCase{"SameFNCashCore", true, false, "FNBuildReregistrationReport", 3},
                                           TReregCase{"NewFNCashCore", true, true, "FNBuildReregistrationReport", 1}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Without the cash-core capability an FN replacement is reported with the registration
// report; this register refuses it for an FN already registered, and the document is cancelled.
TEST(ReregistrationFailure, FNReplacementWithoutCashCoreBuildsRegistrationReportAndCancelsOnRefusal) {
  TRecordingRegister reg(false);
  TZelvox drv;
  reg.Attach(drv);
  TDeviceTables dev(drv, kQuickRetry);
  Register(dev, NewRegistration(kFFD105));
  reg.Sent.clear();
  TRegParams r = NewRegistration(kFFD105);
  r.FirstTime = false;
  r.NewFN = true;
  EXPECT_THROW(Register(dev, r), EWizardError);
  const int build = reg.Find("FNBuildRegistrationReport");
  ASSERT_GE(build, 0);
  EXPECT_EQ(reg.Count("FNBuildReregistrationReport"), 0);
  // The cancel must come after the build attempt, not merely somewhere in Sent.
  EXPECT_GT(reg.Find("FNCancelDocument", build), build);
}

// Four busy answers plus the served call give 5 builds, and two plus one give 3 begins. Both codes
// 80 and 75 are retried, only one document results, and nothing is cancelled.
TEST(BusyRegister, ReportBuiltOnceAfterBusyAnswers) {
  TRecordingRegister reg(false);
  TZelvox drv;
  reg.Attach(drv);
  TDeviceTables dev(drv, kQuickRetry);
  reg.BusyFor("FNBuildRegistrationReport", 4, 80);
  reg.BusyFor("FNBeginRegistrationReport", 2, 75);
  Register(dev, NewRegistration(kFFD105));
  EXPECT_EQ(reg.Count("FNBuildRegistrationReport"), 5);
  EXPECT_EQ(reg.Count("FNBeginRegistrationReport"), 3);
  EXPECT_EQ(reg.Model.Snapshot().fn.documents.size(), 1u);
  EXPECT_EQ(reg.Count("FNCancelDocument"), 0);
}

// With a bound of 5 the builder is sent exactly 5 times, each answered 80. The error starts with
// that code, one cancel follows, and the storage keeps no document.
TEST(BusyRegister, EndlessBusyStopsAtTheBoundAndCancels) {
  TRecordingRegister reg(false);
  TZelvox drv;
  reg.Attach(drv);
  TDeviceTables dev(drv, TBusyRetry{5, std::chrono::milliseconds(1)});
  reg.BusyFor("FNBuildRegistrationReport", 1000, 80);
  try {
    Register(dev, NewRegistration(kFFD105));
    FAIL() << "a register busy for ever must not pass";
  } catch (const EWizardError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Ошибка 80, ", 0), 0u) << e.what();
  }
  EXPECT_EQ(reg.Count("FNBuildRegistrationReport"), 5);
  EXPECT_EQ(reg.Count("FNCancelDocument"), 1);
  EXPECT_TRUE(reg.Model.Snapshot().fn.documents.empty());
}

// Each entry leaves one choice unmade, or sets bit 25, which is an undefined extended reason.
// Register must refuse before any command is sent, so Sent stays empty.
TEST(RegistrationRefusals, UnchosenValuesNeverReachTheRegister) {
  const std::vector<std::function<void(TRegParams&)>> unchosen = {
      [](TRegParams& r) { r.TaxSystem = kNotChosen; }, [](TRegParams& r) { r.WorkMode = kNotChosen; },
      [](TRegParams& r) { r.WorkModeEx = kNotChosen; }, [](TRegParams& r) { r.Agent = kNotChosen; },
      [](TRegParams& r) { r.FFD = kNotChosen; },
      [](TRegParams& r) { r.FirstTime = false; r.ReasonCode = kNotChosen; },
      [](TRegParams& r) { r.FirstTime = false; r.ReasonCode = 2; r.ReasonCodesEx = 1u << 25; }};  // undefined reason
  for (std::size_t i = 0; i < unchosen.size(); ++i) {
    SCOPED_TRACE(i);
    // A fresh register is made per entry, so Sent holds only that entry's commands.
    TRecordingRegister reg(false);
    TZelvox drv;
    reg.Attach(drv);
    TDeviceTables dev(drv, kQuickRetry);
    TRegParams r = NewRegistration(kFFD105);
    unchosen[i](r);
    EXPECT_THROW(Register(dev, r), EWizardError);
    EXPECT_TRUE(reg.Sent.empty());
  }
}

// Unlike an unchosen value, this INN reaches the register and is refused there. The build is
// attempted, the cancel follows it, and the error text starts with the driver's error prefix.
TEST(RegistrationRefusals, RefusedReportCancelsTheDocumentWithTheDriverText) {
  TRecordingRegister reg(false);
  TZelvox drv;
  reg.Attach(drv);
  TDeviceTables dev(drv, kQuickRetry);
  TRegParams r = NewRegistration(kFFD105);
  r.INN = "123";  // the storage refuses it
  try {
    Register(dev, r);
    FAIL();
  } catch (const EWizardError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Ошибка ", 0), 0u);
  }
  EXPECT_GT(reg.Find("FNCancelDocument"), reg.Find("FNBuildRegistrationReport"));
  EXPECT_EQ(reg.Model.Snapshot().fn.phase, 1);  // still ready for registration
}

// Reading model parameter 4 leaves 1 in the driver. A busy answer on the next value read must make
// IsCashCore false rather than reuse that 1. Attaching the same driver to a cash-core register
// then gives true, so the answer is read each time rather than kept.
TEST(DeviceTables, CashCoreIsNotDecidedFromAStaleValue) {
  TRecordingRegister reg(false);
  TZelvox drv;
  reg.Attach(drv);
  TDeviceTables dev(drv, kQuickRetry);
  ASSERT_EQ(dev.ReadModelParam(4), 1);  // leaves 1 in ModelParamValue
  reg.BusyFor("ReadModelParamValue", 1, 55);
  EXPECT_FALSE(dev.IsCashCore());
  TRecordingRegister cc(true);
  cc.Attach(drv);
  EXPECT_TRUE(dev.IsCashCore());
}

// Field 99 of table 18 does not exist. The OrZero and OrEmpty reads give 0 and an empty string,
// while the strict read throws with code 93. Writing FFD 1.05 reads back through ReadFFD and also
// shows as 2 in table 17 field 3.
TEST(DeviceTables, MissingFieldsReadAsNothingOnlyWhereAllowed) {
  TRecordingRegister reg(false);
  TZelvox drv;
  reg.Attach(drv);
  TDeviceTables dev(drv, kQuickRetry);
  EXPECT_EQ(dev.ReadIntOrZero(18, 1, 99), 0);
  EXPECT_EQ(dev.ReadStrOrEmpty(18, 1, 99), "");
  try {
    dev.ReadStr(18, 1, 99);
    FAIL();
  } catch (const EWizardError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Ошибка 93, ", 0), 0u) << e.what();
  }
  dev.WriteFFD(kFFD105);
  EXPECT_EQ(dev.ReadFFD(), kFFD105);
  EXPECT_EQ(dev.ReadInt(17, 1, 3), 2);
}

}  // namespace
}  // namespace zel::wiz
