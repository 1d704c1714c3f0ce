// "Фискализация ФН" against the in-process virtual register.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>

#include "catalogue/RegisterFacts.h"
#include "emulator/model/variants/Variant.h"
#include "qtkit/Dialogs.h"
#include "testbench/core/MainWindow.h"
#include "testbench/pages/fnservice/FNFiscalizationPage.h"
#include "tests/testbench/core/PageFixture.h"

namespace zel::tb {
namespace {

// Matches a command whose first byte is 0xFF and whose second is the given sub-code. Shorter
// commands never match.
bool IsCommand(const Bytes& c, std::uint8_t sub) { return c.size() > 1 && c[0] == 0xFF && c[1] == sub; }
// Second bytes that the hooks and Count look for among the sent commands.
constexpr std::uint8_t kGetOSU = 0x0F, kBuildRegistration = 0x35, kBuildReregistration = 0x34;

class FiscalizationPageTest : public PageFixture {
 protected:
  // Every test starts from a page opened on a fresh fixture, with no saved parameters and no
  // queued dialog answers.
  void SetUp() override {
    PageFixture::SetUp();
    // a model outside the second family: the page writes the extended modes
    // and the change reasons into the FS table
    Driver().SetInProcessDevice([this](const Bytes& command) {
      // Each command is recorded before anything answers it, so commands that the hook replaces
      // still count.
      sent.push_back(command);
      // A test hook answers first. If it returns nothing, the command goes to whichever handler
      // device points at when the command is sent, so a test can switch registers after SetUp.
      Bytes answer = hook ? hook(command) : Bytes{};
      return answer.empty() ? device->Handle(command) : answer;
    });
    dialogs::ClearShown();
    dialogs::ClearAnswers();
    {
      // The scoped QSettings is released before the page opens. Removing the group means the page
      // cannot load values left over from an earlier test.
      QSettings settings(TfmMain::ParamsFile(), QSettings::IniFormat);
      settings.remove(TfmMain::ParamsGroup);
    }
    Open<TfmFNFiscalization>();
  }
  template <class T>
  T* Ctl(const char* name) {
    // A missing widget is recorded as a failure naming it, while the test goes on.
    T* w = page->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // click() toggles the box, so a second Tick on the same name unticks it, as the re-registration
  // steps rely on.
  void Tick(const char* name) { Ctl<QCheckBox>(name)->click(); }
  void Text(const char* name, const QString& text) { Ctl<QLineEdit>(name)->setText(text); }
  QString Text(const char* name) { return Ctl<QLineEdit>(name)->text(); }
  // Counts the recorded commands with this sub-code, counting since the last time sent was
  // cleared.
  int Count(std::uint8_t sub) const {
    return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const Bytes& c) { return IsCommand(c, sub); }));
  }
  // An identity whose only field set here is modelId.
  static emu::TIdentity FirstFamily() {
    emu::TIdentity id;
    id.modelId = 17;
    return id;
  }
  // The declaration order matters: the model is built before the handler that is constructed from
  // it, and device starts at that handler.
  emu::TDeviceModel firstFamily{FirstFamily()};
  emu::TCommandHandler firstFamilyHandler{firstFamily};
  emu::TCommandHandler* device = &firstFamilyHandler;  // the register the driver talks to
  // Registration data the tests enter.
  void EnterRegistration() {
    Text("edtINN", "771234567890");
    Text("edtKKTRegistrationNumber", " 0000000001002292 ");
    for (const char* box : {"chbTax0", "chbTax5", "chbWorkmode0", "chbWorkMode3", "chkWorkModeEx0", "chkWorkModeEx4"})
      Tick(box);
    Text("edtReasonCodeEx", "2147483649");
  }
};

TEST_F(FiscalizationPageTest, BoxesFillTheNumbersAndTheINNTypeSetsItsLength) {
  Tick("chbTax0");
  Tick("chbTax5");
  // The tax field is the sum of the ticked bits: bit 0 plus bit 5 gives 1+32=33.
  EXPECT_EQ(Text("edtTaxType"), "33");
  Tick("chbWorkMode7");
  Tick("chkWorkModeEx7");
  // Bit 7 alone is 128 in both the mode field and the extended mode field.
  EXPECT_EQ(Text("edtWorkMode"), "128");
  EXPECT_EQ(Text("edtWorkModeEx"), "128");
  // The automat number field stays disabled until work mode bit 2 is ticked.
  EXPECT_FALSE(Ctl<QLineEdit>("edtAutomatNumber")->isEnabled());
  Tick("chbWorkMode2");
  EXPECT_TRUE(Ctl<QLineEdit>("edtAutomatNumber")->isEnabled());
  // INN type index 0 allows 12 characters and index 1 allows 10.
  EXPECT_EQ(Ctl<QLineEdit>("edtINN")->maxLength(), 12);
  Ctl<QComboBox>("cbINNType")->setCurrentIndex(1);
  EXPECT_EQ(Ctl<QLineEdit>("edtINN")->maxLength(), 10);
  // The reason combo reads index 1 here.
  EXPECT_EQ(Ctl<QComboBox>("cbReasonCode")->currentIndex(), 1);
}

TEST_F(FiscalizationPageTest, RegistrationReadsBackAsEnteredAndReRegistrationKeepsItsReasons) {
  Click("btnFNBeginFiscalization");
  EnterRegistration();
  Click("btnFNFiscalization");
  ASSERT_EQ(Driver().get_ResultCode(), 0) << MemoText().toStdString();
  EXPECT_TRUE(MemoText().contains("Номер ФД")) << MemoText().toStdString();

  // The field is blanked so that the result request must refill it from the register.
  Text("edtINN", "");
  Click("btnFNGetFiscalizationResult");
  ASSERT_EQ(Driver().get_ResultCode(), 0);
  const QString memo = MemoText();
  EXPECT_EQ(Text("edtINN"), "771234567890");
  EXPECT_EQ(Text("edtKKTRegistrationNumber"), "0000000001002292");
  EXPECT_EQ(Text("edtTaxType"), "33");
  EXPECT_EQ(Text("edtWorkMode"), "9");
  EXPECT_EQ(Text("edtWorkModeEx"), "17");
  EXPECT_TRUE(Ctl<QCheckBox>("chbTax5")->isChecked());
  EXPECT_TRUE(memo.contains("Расширенные признаки работы ККТ: 17")) << memo.toStdString();
  EXPECT_TRUE(memo.contains("Код причины изменения сведений о ККТ: 2147483649")) << memo.toStdString();
  // A first registration reports reason 0 with nothing after the comma.
  EXPECT_TRUE(memo.contains("Код причины перерегистрации: 0, \n")) << memo.toStdString();
  EXPECT_TRUE(Ctl<QCheckBox>("chkWorkModeEx4")->isChecked());

  // re-registration without replacing the FN, reason "4. Изменение настроек ККТ"
  Ctl<QComboBox>("cbReportTypeInt")->setCurrentIndex(2);
  Click("btnFNBeginFiscalization");
  ASSERT_EQ(Driver().get_ResultCode(), 0);
  Ctl<QComboBox>("cbReasonCode")->setCurrentIndex(3);
  // Unticking bit 3 takes the mode from 9 to 1.
  Tick("chbWorkMode3");  // off again
  // 2147483656 is 2^31+8, so reason bits 3 and 31 are set.
  Text("edtReasonCodeEx", "2147483656");
  Click("btnFNBuildReregistrationReport");
  ASSERT_EQ(Driver().get_ResultCode(), 0) << MemoText().toStdString();
  EXPECT_TRUE(MemoText().startsWith(" Сформировать отчет о перерегистрации"));
  Click("btnFNGetFiscalizationResult");
  EXPECT_TRUE(MemoText().contains("Код причины перерегистрации: 4, Изменение настроек ККТ")) << MemoText().toStdString();
  EXPECT_TRUE(MemoText().contains("Код причины изменения сведений о ККТ: 2147483656"));
  EXPECT_EQ(Text("edtWorkMode"), "1");

  // Registration number 1 is the first report, so its mode 9 comes back rather than the later 1.
  Text("edtRegistrationNumber", "1");
  Click("btnFNGetFiscalizationResultByNumber");
  EXPECT_TRUE(MemoText().startsWith(" Запрос итогов фискализации ФН по номеру"));
  EXPECT_EQ(Text("edtWorkMode"), "9") << "the first registration";
}

// Bad input is refused with a message before any driver call.
TEST_F(FiscalizationPageTest, BadInputIsRefusedBeforeAnyDriverCall) {
  // One case per page check: INN length for each INN type, a non-digit in the INN, and a reason
  // code of 2^32, one above the largest 32-bit value.
  const struct {
    int innType;
    const char* inn;
    const char* reasons;
    const char* message;
  } cases[] = {
      {0, "7712345678", "0", "Длина ИНН должна быть 12 символов"},
      {1, "771234567", "0", "Длина ИНН должна быть 10 символов"},
      {0, "77123456789.", "0", "ИНН должен состоять только из цифр"},
      {0, "771234567890", "4294967296", "Код причины изменения сведений о ККТ должен быть числом от 0 до 4294967295"},
  };
  for (const auto& c : cases) {
    Ctl<QComboBox>("cbINNType")->setCurrentIndex(c.innType);
    Text("edtINN", c.inn);
    Text("edtReasonCodeEx", c.reasons);
    // Both report buttons must apply every check. sent and the shown dialogs are reset before each
    // click so each button is judged alone.
    for (const char* button : {"btnFNFiscalization", "btnFNBuildReregistrationReport"}) {
      sent.clear();
      dialogs::ClearShown();
      Click(button);
      EXPECT_TRUE(sent.empty()) << c.inn << " " << button;
      ASSERT_FALSE(dialogs::Shown().empty()) << c.inn;
      EXPECT_EQ(dialogs::Shown().back().Text, c.message);
    }
  }
}

TEST_F(FiscalizationPageTest, OSUQuestionCancelledMakesNoCallAndOkGoesOn) {
  Click("btnFNBeginFiscalization");
  EnterRegistration();
  Tick("chbWorkMode6");  // catering needs OSU
  std::uint8_t osuAnswer = 255;
  // The hook answers only the OSU query, with 255 in its last byte; every other command goes to
  // the device.
  hook = [&](const Bytes& c) {
    if (!IsCommand(c, kGetOSU)) return Bytes{};
    return Bytes{0xFF, kGetOSU, 0, osuAnswer};
  };
  sent.clear();
  dialogs::PushAnswer(QMessageBox::Cancel);
  Click("btnFNFiscalization");
  EXPECT_EQ(Count(kBuildRegistration), 0);
  // Cancelling after the OSU query leaves it as the only command sent, and no registration is
  // built.
  ASSERT_EQ(sent.size(), 1u) << "only the OSU query";
  ASSERT_FALSE(dialogs::Shown().empty());
  EXPECT_TRUE(dialogs::Shown().back().Text.startsWith("ФН не поддерживает ОСУ."));

  // 55 from the register: the firmware question, even though the status would say 255
  hook = nullptr;
  // With the hook removed, the register answers 55 itself. The driver's own status is set to 255
  // to show that the register's answer decides which question is asked.
  firstFamily.SetOsuSupportAnswer(55);
  Driver().put_FNOSUSupportStatus(255);
  dialogs::ClearShown();
  dialogs::PushAnswer(QMessageBox::Cancel);
  Click("btnFNFiscalization");
  ASSERT_FALSE(dialogs::Shown().empty());
  EXPECT_TRUE(dialogs::Shown().back().Text.startsWith("Текущая прошивка ККТ"));
  EXPECT_EQ(dialogs::Shown().back().Caption, "Внимание");

  dialogs::PushAnswer(QMessageBox::Ok);
  Click("btnFNFiscalization");
  // sent was last cleared before the first attempt, but both cancelled attempts built nothing, so
  // exactly one registration command means the OK answer went through.
  EXPECT_EQ(Count(kBuildRegistration), 1);
  EXPECT_EQ(Driver().get_ResultCode(), 0);
}

TEST_F(FiscalizationPageTest, TimeoutIsRaisedForTheReportOnlyAndAlwaysRestored) {
  // a registration, then re-registrations without FN replacement
  const struct {
    // The timeout the test sets, the one the build command must see, and whether the hook makes
    // that command fail.
    int before, during;
    bool fail;
  } cases[] = {{5000, 10000, false}, {30000, 30000, false}, {5000, 10000, true}};
  EnterRegistration();
  bool first = true;
  for (const auto& c : cases) {
    // The first pass registers and the later passes re-register. Each pass starts its own report.
    Ctl<QComboBox>("cbReportTypeInt")->setCurrentIndex(first ? 0 : 2);
    Click("btnFNBeginFiscalization");
    ASSERT_EQ(Driver().get_ResultCode(), 0);
    const std::uint8_t build = first ? kBuildRegistration : kBuildReregistration;
    std::int64_t seen = -1;
    // The hook reads the driver's timeout at the moment the build command goes out. Other commands
    // fall through to the device.
    hook = [&](const Bytes& cmd) {
      if (!IsCommand(cmd, build)) return Bytes{};
      seen = Driver().get_Timeout();
      // A three-byte answer whose last byte is 0x02 turns the build into a failure with a nonzero
      // result code.
      return c.fail ? Bytes{0xFF, build, 0x02} : Bytes{};
    };
    Driver().put_Timeout(c.before);
    Click(first ? "btnFNFiscalization" : "btnFNBuildReregistrationReport");
    EXPECT_EQ(seen, c.during) << c.before;
    // After the click the timeout is back to its value from before, whether or not the build
    // failed.
    EXPECT_EQ(Driver().get_Timeout(), c.before);
    EXPECT_EQ(Driver().get_ResultCode() != 0, c.fail);
    // The hook captures this pass's seen and c by reference. Without clearing it, the next pass's
    // Begin click would call it after those locals are gone.
    hook = nullptr;
    first = false;
  }
}

// The change reasons go into field 22 of the FS table only when the device's
// FFD version (table 17, field 17) is above 2.
TEST_F(FiscalizationPageTest, ChangeReasonsAreWrittenOnlyAboveFfdVersion2) {
  // FFD 2 goes through registration and FFD 4 through re-registration, since the combo is switched
  // at the end of the first pass.
  for (const int ffd : {2, 4}) {
    SCOPED_TRACE(ffd);
    TTableAccess tables = Driver().Tables();
    // Options table row 1, field 17, holds the FFD version that the page reads.
    tables.WriteInt(table::kOptions, 1, 17, ffd);
    // The reason cell is reset to 0 so that a "5" found afterwards can only come from the click.
    tables.WriteInt(cell::kReasonCodesEx, 0);
    Click("btnFNBeginFiscalization");
    Text("edtINN", "771234567890");
    Text("edtKKTRegistrationNumber", "0000000001002292");
    Text("edtTaxType", "1");
    Text("edtReasonCodeEx", "5");
    sent.clear();
    Click(ffd == 2 ? "btnFNFiscalization" : "btnFNBuildReregistrationReport");
    ASSERT_EQ(Driver().get_ResultCode(), 0) << MemoText().toStdString();
    // Read from the model's snapshot, not through the driver, so the check sees what the register
    // stored.
    EXPECT_EQ(firstFamily.Snapshot().tables.at(table::kFiscal).at(1).at(22), ffd == 2 ? "0" : "5");
    Ctl<QComboBox>("cbReportTypeInt")->setCurrentIndex(2);  // then a re-registration
  }
}

// A model whose FS table (model parameter 72) is 25: both reports write the
// extended modes and the change reasons there, and table 18 stays as it was.
TEST_F(FiscalizationPageTest, ReRegistrationWritesTheModelsFsTableNotTable18) {
  // A second register of the FnTable25 variant, built with its own model id. Pointing device at it
  // makes the SetUp lambda send every later command there.
  emu::TIdentity id;
  id.variant = static_cast<int>(emu::EVariant::FnTable25);
  id.modelId = emu::VariantDef(id.variant).ModelId;
  emu::TDeviceModel model25(id);
  emu::TCommandHandler handler25(model25);
  device = &handler25;
  const int fsTable = emu::VariantDef(id.variant).FsTable;
  // The test is only meaningful if this model's FS table is not the fiscal table 18.
  ASSERT_NE(fsTable, table::kFiscal);
  // The driver, asked through the new handler, must report the same FS table number, which shows
  // the switch took effect.
  ASSERT_EQ(Driver().Tables().ReadModelParam(ModelParam::FSTableNumber), fsTable);
  // A copy of table 18 taken before any report, so the test can check later that it was not
  // touched.
  const auto table18 = model25.Snapshot().tables.at(table::kFiscal);

  Click("btnFNBeginFiscalization");
  EnterRegistration();
  Click("btnFNFiscalization");
  ASSERT_EQ(Driver().get_ResultCode(), 0) << MemoText().toStdString();
  Ctl<QComboBox>("cbReportTypeInt")->setCurrentIndex(2);
  Click("btnFNBeginFiscalization");
  // Extended mode 17 loses bit 0 and becomes 16; adding bit 1 makes it 18.
  Tick("chkWorkModeEx0");  // 17 -> 16
  Tick("chkWorkModeEx1");  // -> 18
  // The largest 32-bit value, which the page must store without loss.
  Text("edtReasonCodeEx", "4294967295");
  Click("btnFNBuildReregistrationReport");
  ASSERT_EQ(Driver().get_ResultCode(), 0) << MemoText().toStdString();

  const emu::TDeviceState s = model25.Snapshot();
  EXPECT_EQ(s.tables.at(fsTable).at(1).at(cell::kWorkModeEx.Field), "18");
  EXPECT_EQ(s.tables.at(fsTable).at(1).at(cell::kReasonCodesEx.Field), "4294967295");
  EXPECT_EQ(s.tables.at(fsTable).at(1).at(cell::kInn.Field), "771234567890");
  // Both reports wrote to the variant's FS table, so table 18 must equal the copy taken at the
  // start.
  EXPECT_EQ(s.tables.at(table::kFiscal), table18) << "table 18 is not the FS table of this model";
  // what the register took into the re-registration
  Click("btnFNGetFiscalizationResult");
  EXPECT_EQ(Text("edtWorkModeEx"), "18");
  EXPECT_TRUE(MemoText().contains("Код причины изменения сведений о ККТ: 4294967295")) << MemoText().toStdString();
}

TEST_F(FiscalizationPageTest, RegistrationDocumentAsTextOrNothing) {
  Click("btnFNBeginFiscalization");
  EnterRegistration();
  Click("btnFNFiscalization");
  ASSERT_EQ(Driver().get_ResultCode(), 0);
  Text("edtRegistrationNumber", "1");
  Click("btnReadRegistrationDoc");
  // Registration document 1 is shown as tag lines, each in the form "(tag) name: value".
  EXPECT_TRUE(MemoText().contains("(1018) ИНН пользователя: 771234567890")) << MemoText().toStdString();
  EXPECT_TRUE(MemoText().contains("(1037) Рег. номер ККТ: 0000000001002292")) << MemoText().toStdString();
  Text("edtRegistrationNumber", "2");
  Click("btnReadRegistrationDoc");
  // An unknown registration number must clear the memo, not leave the text of document 1.
  EXPECT_EQ(MemoText(), "") << "no such registration: nothing, not the last text";
  Text("edtRegistrationNumber", "1");
  Text("edtTagNumber", "1062");
  Click("btnReadRegistrationTag");
  // The tag is shown as space-separated hex bytes.
  EXPECT_EQ(MemoText(), "26 04 01 00 21") << "1062: tax systems 33";
  Text("edtTagNumber", "1008");
  Click("btnReadRegistrationTag");
  // A tag the document lacks also empties the memo.
  EXPECT_EQ(MemoText(), "") << "no such tag: nothing, not the last bytes";
}

TEST_F(FiscalizationPageTest, ReasonDialogOnlyWritesBackAfterOk) {
  Text("edtReasonCodeEx", "4");
  // A rejected dialog must leave the field as it was.
  dialogs::SetDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
  Click("btn1");
  EXPECT_EQ(Text("edtReasonCodeEx"), "4");
  dialogs::SetDialogRunner([](QDialog& d) {
    // The scripted runner ticks bit 31 and accepts. The dialog starts from the field's 4 (bit 2),
    // so the result is 2^31+4 = 2147483652.
    d.findChild<QCheckBox*>("cbReason31")->setChecked(true);
    return int(QDialog::Accepted);
  });
  Click("btn1");
  EXPECT_EQ(Text("edtReasonCodeEx"), "2147483652");
  // With no runner left, the out-of-range 4294967296 must leave the field unchanged and show a
  // message.
  dialogs::SetDialogRunner({});
  Text("edtReasonCodeEx", "4294967296");
  dialogs::ClearShown();
  Click("btn1");
  EXPECT_EQ(Text("edtReasonCodeEx"), "4294967296");
  ASSERT_FALSE(dialogs::Shown().empty());
}

}  // namespace
}  // namespace zel::tb
