// The service pages of group 08 against the in-process virtual register as
// each of its variants: the questions asked before the tax inspector's
// functions, the lock a wrong password leaves, the fiscal memory the pages
// read, the SD upload and the fields refused before any driver call.
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QFile>

#include "emulator/model/DeviceClock.h"
#include "emulator/model/variants/Variant.h"
#include "qtkit/Dialogs.h"
#include "testbench/core/PageCatalogue.h"
#include "tests/testbench/core/PageFixture.h"

namespace zel::tb {
namespace {

// Command codes of the register.
constexpr std::uint8_t kSetTime = 0x21, kSetDate = 0x22, kConfirmDate = 0x23, kSetSerial = 0x0E;
// kSdBlock is counted once per block sent; kRange, kFiscalization and kSknoDateTime are the
// commands the tests count or make fail.
constexpr std::uint8_t kSdBlock = 0x93, kRange = 0x64, kFiscalization = 0x65, kSknoDateTime = 0x9A;
// Registrations the tests expect a fresh fiscal memory to offer; one fiscalization leaves 15.
constexpr int kFmRegistrations = 16;

class ServicePageTest : public PageFixture {
 protected:
  // Shown messages and queued answers are emptied so each test sees only its own; TearDown empties
  // the answers again so unused ones do not reach the next test.
  void SetUp() override {
    PageFixture::SetUp();
    dialogs::ClearShown();
    dialogs::ClearAnswers();
  }
  void TearDown() override {
    dialogs::ClearAnswers();
    PageFixture::TearDown();
  }
  // Changes only the model's identity, through a snapshot and restore, to the variant's number,
  // model id and description; the rest of the state is kept, and pages opened afterwards see the
  // new model.
  void Become(emu::EVariant variant) {
    emu::TDeviceState s = model.Snapshot();
    s.identity.variant = static_cast<int>(variant);
    s.identity.modelId = emu::VariantDef(variant).ModelId;
    s.identity.description = emu::VariantDef(variant).Description;
    model.Restore(s);
  }
  // Builds the page from the factory registered for the class name and shows it; resetting page
  // destroys the page opened before, so each call replaces the previous page.
  TPage* OpenPage(const char* className) {
    const TPageFactory factory = FindPageFactory(className);
    EXPECT_NE(factory, nullptr) << className;
    page.reset(factory());
    page->show();
    return page.get();
  }
  QLineEdit* Edit(const char* name) const {
    auto* e = page->findChild<QLineEdit*>(name);
    EXPECT_NE(e, nullptr) << name;
    return e;
  }
  // Counts the recorded commands whose first byte is code, skipping empty ones; the SD upload test
  // below expects 228 for kSdBlock.
  int Sent(std::uint8_t code) const {
    int n = 0;
    for (const Bytes& c : sent) n += !c.empty() && c[0] == code;
    return n;
  }
  // Text lines the register printed since `from` items of its tape.
  QStringList TapeSince(std::size_t from) {
    // from is a tape size taken before a click, so only items printed by that click are looked at,
    // and non-text items are skipped.
    QStringList lines;
    const auto tape = model.Tape();
    for (std::size_t i = from; i < tape.size(); ++i)
      if (tape[i].kind == emu::TTapeItem::kText) lines << QString::fromStdString(tape[i].text);
    return lines;
  }
  // Substring match over every message shown since the last clear.
  static bool ShownText(const QString& part) {
    for (const auto& m : dialogs::Shown())
      if (m.Text.contains(part)) return true;
    return false;
  }
  // A registered older register whose fiscal memory holds shifts 1 to 5, one a day from 01.03.2025.
  void RegisteredWithFiveShifts() {
    // Built on the pre-FN model; the registration record is dated one day before day1, 28.02.2025.
    Become(emu::EVariant::PreFn);
    emu::TDeviceState s = model.Snapshot();
    const std::int64_t day1 = *emu::ParseDate("01.03.2025");
    emu::TFmRecord reg;
    reg.kind = emu::TFmRecord::kRegistration;
    reg.number = 1;
    reg.time = day1 - 86400;
    reg.rnm = "1234567890";
    reg.inn = "7707083893";
    s.service.fm.records.push_back(reg);
    for (int i = 1; i <= 5; ++i) {
      emu::TFmRecord shift;
      shift.number = i;
      // Shift i closes at 20:00 on day i: shift 1 on 01.03.2025, shift 5 on 05.03.2025, which the
      // range and last-record checks expect.
      shift.time = day1 + (i - 1) * 86400 + 3600 * 20;
      // Shift i sells i * 10000 in the first sum: shifts 2 and 3 give 50000, printed as 500.00;
      // shifts 2 to 4 give 90000, shown as 900.
      shift.sums = {i * 10000, 0, 0, 0};
      s.service.fm.records.push_back(shift);
    }
    // The current session number matches the last shift record.
    s.fn.sessionNumber = 5;
    model.Restore(s);
    Driver().put_Password(0);  // the tax inspector's of registration 1
    Driver().put_EnteredTaxPassword(0);
  }
};

TEST_F(ServicePageTest, SettingTheCurrentDateAndTimeStopsWhenSetDateFails) {
  OpenPage("TfmDateTime");
  // A non-empty reply from the hook answers the command in the model's place, here set date
  // failing with 51; an empty reply lets the model answer.
  hook = [](const Bytes& c) { return c[0] == kSetDate ? Bytes{kSetDate, 51} : Bytes{}; };
  Click("btnSetCurrentDateTime");
  EXPECT_EQ(Sent(kSetDate), 1);
  EXPECT_EQ(Sent(kConfirmDate), 0);
  EXPECT_EQ(Sent(kSetTime), 0) << "the time is set only after both date calls went through";

  // With the hook removed and the record cleared, the second click's commands are checked alone,
  // in the order date, confirm, time.
  hook = nullptr;
  sent.clear();
  Click("btnSetCurrentDateTime");
  std::vector<std::uint8_t> order;
  for (const Bytes& c : sent) order.push_back(c[0]);
  EXPECT_EQ(order, (std::vector<std::uint8_t>{kSetDate, kConfirmDate, kSetTime}));
  EXPECT_EQ(Driver().get_ResultCode(), 0);
}

TEST_F(ServicePageTest, TheSdUploadSendsTheFileAsBytesAndShowsItsProgress) {
  QTemporaryDir dir;
  const QString path = dir.filePath("loader.bin");
  QByteArray data;
  // Seven is odd, so any 256 consecutive i give each byte value once; a byte altered on the way
  // would show in the final comparison.
  for (int i = 0; i < 0x7000 + 300; ++i) data.append(static_cast<char>(i * 7 % 256));  // every byte value
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
  f.close();

  OpenPage("TfmSDCard");
  dialogs::PushFileName(path);
  Click("btnLoadLoader");
  // 28972 bytes: 226 full blocks of 128 make 28928, leaving a last block of 44.
  EXPECT_EQ(Sent(kSdBlock), 224 + 3 + 1) << "227 blocks and the closing empty one";
  EXPECT_EQ(page->findChild<QLabel*>("lblProgress")->text(), "Загрузка: 100%");
  EXPECT_EQ(page->findChild<QLabel*>("lblResult")->text(), "Запись прошла успешно");
  EXPECT_FALSE(Button("btnStop")->isEnabled());
  // The first file on the model's SD card must be closed and hold the file byte for byte.
  const emu::TSdFile file = model.Snapshot().service.sdFiles.at(0);
  EXPECT_TRUE(file.closed);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(file.data.data()), static_cast<int>(file.data.size())), data);
}

TEST_F(ServicePageTest, StopEndsTheSdUploadAndOtherPagesWaitMeanwhile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("firmware.bin");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(0x78000, '\x5A'));
  f.close();

  // Both pages share one parent window so the test can see whether the running upload disables the
  // other page.
  QWidget window;
  TPage* sd = FindPageFactory("TfmSDCard")();
  TPage* other = FindPageFactory("TfmReboot")();
  sd->setParent(&window);
  other->setParent(&window);
  window.show();
  bool otherDisabled = false, stopUsable = false;
  int blocks = 0;
  // The hook runs inside the upload's tenth block command: it records the two enabled states at
  // that moment and clicks Stop from within the call.
  hook = [&](const Bytes& c) {
    if (c[0] == kSdBlock && ++blocks == 10) {
      otherDisabled = !other->isEnabled();
      auto* stop = sd->findChild<QPushButton*>("btnStop");
      stopUsable = stop->isEnabled();
      stop->click();
    }
    return Bytes{};
  };
  dialogs::PushFileName(path);
  sd->findChild<QPushButton*>("btnLoadFirmware")->click();
  // Exactly 10 shows that no block, not even the closing empty one, is sent after Stop.
  EXPECT_EQ(Sent(kSdBlock), 10);
  EXPECT_TRUE(otherDisabled);
  EXPECT_TRUE(stopUsable);
  EXPECT_TRUE(ShownText("Операция отменена"));
  EXPECT_EQ(sd->findChild<QLabel*>("lblProgress")->text(), "Загрузка: 0%");  // 1281 of 491520 bytes
  // After the stop, the other page, the load button and the disabled Stop are back in their idle
  // state.
  EXPECT_TRUE(other->isEnabled());
  EXPECT_FALSE(sd->findChild<QPushButton*>("btnStop")->isEnabled());
  EXPECT_TRUE(sd->findChild<QPushButton*>("btnLoadFirmware")->isEnabled());
}

// Each case sets the entered and the current tax password; only the pre-FN case whose two
// passwords differ is expected to ask.
TEST_F(ServicePageTest, TheTaxInspectorsPasswordIsAskedAboutOnlyWhereItCanLock) {
  struct Case {
    emu::EVariant variant;
    std::int64_t entered, password;
    bool asked;
  } const cases[] = {
      {emu::EVariant::PreFn, 0, 0, false},
      {emu::EVariant::PreFn, 0, 5, true},
      {emu::EVariant::Belarus, 0, 5, false},  // no lock on this model
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.variant) << " " << c.entered << " " << c.password);
    Become(c.variant);
    OpenPage("TfmTaxOfficer");
    dialogs::ClearShown();
    sent.clear();
    Driver().put_EnteredTaxPassword(c.entered);
    Driver().put_Password(c.password);
    // A No answer is queued in every case; where no question comes it stays unused and is cleared
    // at the end of the iteration, so it cannot answer the next case.
    dialogs::PushAnswer(QMessageBox::No);
    Click("btnGetRangeDatesAndSessions");
    ASSERT_EQ(dialogs::Shown().size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(dialogs::Shown()[0].Caption, "Внимание!");
      EXPECT_EQ(dialogs::Shown()[0].Icon, dialogs::TIcon::Warning);
      // The question quotes the password about to be sent, 5.
      EXPECT_TRUE(dialogs::Shown()[0].Text.contains("(5)"));
      EXPECT_EQ(Sent(kRange), 0) << "No makes no call";
    } else {
      EXPECT_EQ(Sent(kRange), 1);
    }
    dialogs::ClearAnswers();
  }
}

// The wrong password 5 is sent after Yes; the test expects result 79 and mode 5, then password 0
// brings the mode back to 4 and fills the range from the five shifts.
TEST_F(ServicePageTest, AWrongTaxPasswordLocksThePreFnRegisterUntilTheRightOne) {
  RegisteredWithFiveShifts();
  OpenPage("TfmTaxOfficer");
  Driver().put_Password(5);
  dialogs::PushAnswer(QMessageBox::Yes);
  Click("btnGetRangeDatesAndSessions");
  EXPECT_EQ(Driver().get_ResultCode(), 79);
  EXPECT_EQ(model.Mode(), 5);
  EXPECT_EQ(Driver().get_EnteredTaxPassword(), 0) << "a refused password is not remembered";

  Driver().put_Password(0);  // the right one: no question, the register unlocks
  Click("btnGetRangeDatesAndSessions");
  EXPECT_EQ(Driver().get_ResultCode(), 0);
  EXPECT_EQ(model.Mode(), 4);
  EXPECT_EQ(Edit("edtFirstSessionNumber")->text(), "1");
  EXPECT_EQ(Edit("edtLastSessionNumber")->text(), "5");
  // 05.03.2025 is the date of shift 5 in RegisteredWithFiveShifts.
  EXPECT_EQ(page->findChild<QDateEdit*>("dtpLastSessionDate")->date(), QDate(2025, 3, 5));
}

TEST_F(ServicePageTest, FiscalizationAsksItsWarningAndUsesOneRegistration) {
  Become(emu::EVariant::PreFn);
  OpenPage("TfmTaxOfficer");
  Driver().put_Password(0);
  Driver().put_EnteredTaxPassword(0);
  Edit("edtNewPasswordTI")->setText("123");
  Edit("edtRNM")->setText("1234567890");
  Edit("edtINN")->setText("7707083893");

  // With No, the warning that fiscalization cannot be undone is the only message, and no
  // fiscalization command is sent.
  dialogs::PushAnswer(QMessageBox::No);
  Click("btnFiscalization");
  ASSERT_EQ(dialogs::Shown().size(), 1u);
  EXPECT_TRUE(dialogs::Shown()[0].Text.startsWith("Фискализацию аппарата нельзя отменить."));
  EXPECT_EQ(Sent(kFiscalization), 0);

  dialogs::ClearShown();
  dialogs::PushAnswer(QMessageBox::Yes);
  Click("btnFiscalization");
  EXPECT_EQ(dialogs::Shown().size(), 1u) << "the password question is not asked: it is the one entered";
  EXPECT_EQ(Driver().get_ResultCode(), 0);
  EXPECT_EQ(Edit("edtRegistrationNumber")->text(), "1");
  // 16 - 1 = 15 registrations left, checked both on the page and in the model's fiscal memory.
  EXPECT_EQ(Edit("edtFreeRegistration")->text(), QString::number(kFmRegistrations - 1));
  EXPECT_EQ(emu::FmRegistrationsLeft(model.Snapshot().service.fm), kFmRegistrations - 1);
  EXPECT_FALSE(Edit("edtDate")->text().isEmpty());

  // The new password is the tax inspector's from now on (the driver knows it):
  // the old one is asked about and refused, which locks the register.
  dialogs::PushAnswer(QMessageBox::Yes);
  // Two Yes answers: one for the fiscalization warning and one for the question about the
  // password, since the driver still sends 0 while the new one is 123.
  dialogs::PushAnswer(QMessageBox::Yes);
  Click("btnFiscalization");
  // The one message from the earlier run is still recorded, so 3 means two new ones.
  EXPECT_EQ(dialogs::Shown().size(), 3u);
  EXPECT_EQ(Driver().get_ResultCode(), 79);
  EXPECT_EQ(model.Mode(), 5);
  // A failed fiscalization empties the fields the successful one filled.
  EXPECT_TRUE(Edit("edtFreeRegistration")->text().isEmpty());
  EXPECT_TRUE(Edit("edtDate")->text().isEmpty());
}

// Reports go to the model's tape and are read back as the text lines printed after each click.
TEST_F(ServicePageTest, RangeReportsPrintTheShiftsInsideTheRangeOnly) {
  RegisteredWithFiveShifts();
  OpenPage("TfmTaxOfficer");
  page->findChild<QComboBox*>("cbReportType")->setCurrentIndex(1);  // full
  Edit("edtFirstSessionNumber")->setText("2");
  Edit("edtLastSessionNumber")->setText("3");
  std::size_t from = model.Tape().size();
  Click("btnFiscalReportForSessionRange");
  ASSERT_EQ(Driver().get_ResultCode(), 0);
  QStringList lines = TapeSince(from);
  // Two shift lines, for shifts 2 and 3 only; their sales, 20000 + 30000, give 500.00 in total.
  EXPECT_EQ(lines.filter("СМЕНА ").size(), 2) << lines.join("\n").toStdString();
  EXPECT_EQ(lines.filter("СМЕНА 2 02.03.2025").size(), 1);
  EXPECT_EQ(lines.filter("СМЕНА 3 03.03.2025").size(), 1);
  EXPECT_TRUE(lines.contains("ИТОГО ПРОДАЖ 500.00"));
  EXPECT_TRUE(lines.contains("ПОЛНЫЙ")) << "the report kind's second item asks for the full report";
  // The full report prints one purchases line per shift; the short report below prints none.
  EXPECT_EQ(lines.filter("ПОКУПКИ").size(), 2);

  page->findChild<QComboBox*>("cbReportType")->setCurrentIndex(0);  // short
  page->findChild<QDateEdit*>("dtpFirstSessionDate")->setDate(QDate(2025, 3, 4));
  // 04.03 to 30.03 holds shifts 4 and 5 only; the page writes their numbers back into the number
  // fields.
  page->findChild<QDateEdit*>("dtpLastSessionDate")->setDate(QDate(2025, 3, 30));
  from = model.Tape().size();
  Click("btnFiscalReportForDatesRange");
  ASSERT_EQ(Driver().get_ResultCode(), 0);
  lines = TapeSince(from);
  EXPECT_EQ(lines.filter("СМЕНА ").size(), 2) << lines.join("\n").toStdString();
  EXPECT_EQ(lines.filter(QRegularExpression("^СМЕНА [45] ")).size(), 2);
  EXPECT_TRUE(lines.contains("СОКРАЩЕННЫЙ"));
  EXPECT_TRUE(lines.filter("ПОКУПКИ").isEmpty());
  EXPECT_EQ(Edit("edtFirstSessionNumber")->text(), "4");
  EXPECT_EQ(Edit("edtLastSessionNumber")->text(), "5");

  // The short report of "НИ 2" sums the same range.
  OpenPage("TfmTaxOfficer2");
  Edit("edtFirstSessionNumber")->setText("2");
  Edit("edtLastSessionNumber")->setText("4");
  Click("btnGetShortReportInSessionRange");
  // Shifts 2 to 4 sum to 90000; the expected text is 900 with two decimals in the locale's format
  // when the driver's point position is set, otherwise 900.
  EXPECT_EQ(Edit("edtSumm1")->text(), Driver().get_PointPosition() ? QLocale().toString(900.0, 'f', 2) : "900");
}

TEST_F(ServicePageTest, WhileARangeReportRunsOtherPagesWaitAndTheInterruptStaysUsable) {
  RegisteredWithFiveShifts();
  QWidget window;
  TPage* tax = FindPageFactory("TfmTaxOfficer")();
  TPage* other = FindPageFactory("TfmReboot")();
  tax->setParent(&window);
  other->setParent(&window);
  window.show();
  bool otherDisabled = false, interruptUsable = false, reportDisabled = false;
  // 0x67 is seen while the report call is under way, so the enabled states read here are the ones
  // during the report.
  hook = [&](const Bytes& c) {
    if (c[0] == 0x67) {  // the report by shifts
      otherDisabled = !other->isEnabled();
      interruptUsable = tax->findChild<QPushButton*>("btnInterruptFullReport")->isEnabled();
      reportDisabled = !tax->findChild<QPushButton*>("btnFiscalReportForSessionRange")->isEnabled();
    }
    return Bytes{};
  };
  tax->findChild<QPushButton*>("btnFiscalReportForSessionRange")->click();
  EXPECT_EQ(Driver().get_ResultCode(), 0);
  EXPECT_TRUE(otherDisabled);
  EXPECT_TRUE(interruptUsable);
  EXPECT_TRUE(reportDisabled);
  // Once the call returns, both pages are enabled again.
  EXPECT_TRUE(other->isEnabled());
  EXPECT_TRUE(tax->findChild<QPushButton*>("btnFiscalReportForSessionRange")->isEnabled());
}

TEST_F(ServicePageTest, FiscalMemoryPageReadsItsRecords) {
  RegisteredWithFiveShifts();
  // Password 30 for the fiscal memory functions, as in the emulator run.
  Driver().put_Password(30);
  OpenPage("TfmFiscalMemory");
  Click("btnGetLastFMRecordDate");
  EXPECT_EQ(Edit("edtTypeOfLastEntryFM")->text(), "Смен. итог");
  EXPECT_EQ(Edit("edtLastFMRecordDate")->text(), "05.03.2025");
  // With checking type index 2 the expected count is 5, out of the six records put into the fiscal
  // memory.
  page->findChild<QComboBox*>("cbCheckingType")->setCurrentIndex(2);
  Click("btnCheckFM");
  EXPECT_EQ(Edit("edtRecordCount")->text(), "5");
  // 0x62 is made to fail with 79; the x typed first shows whether the failed read resets the sum
  // field.
  hook = [](const Bytes& c) { return c[0] == 0x62 ? Bytes{0x62, 79} : Bytes{}; };
  Edit("edtSumm1")->setText("x");
  Click("btnGetFMRecordsSum");
  EXPECT_TRUE(Edit("edtSumm1")->text().isEmpty()) << "a failed read leaves no old sums";
}

TEST_F(ServicePageTest, TheSknoPageFillsItsFieldsAndStatusAndClearsThemOnFailure) {
  Become(emu::EVariant::Belarus);
  OpenPage("TfmSKNO");
  Edit("edtSKNONumber")->setText("777");
  Edit("edtRN")->setText("1000000001");
  Edit("edtUNP")->setText("190000001");
  // Fiscalizing the SKNO model uses one registration, number 1.
  Click("btnFiscalization");
  EXPECT_EQ(Edit("edtFreeRegistration")->text(), QString::number(kFmRegistrations - 1));
  EXPECT_EQ(page->findChild<QSpinBox*>("seRegistrationNumber")->value(), 1);

  // RN is cleared by hand first, so the value read back comes from the register.
  Edit("edtRN")->clear();
  Click("btnGetFiscalizationParameters");
  EXPECT_EQ(Edit("edtRN")->text(), "1000000001");
  EXPECT_EQ(Edit("edtSKNONumber")->text(), "777");
  EXPECT_FALSE(Edit("edtDate")->text().isEmpty());
  EXPECT_TRUE(MemoText().contains("Модель КСА: ZELVOX-01BY")) << MemoText().toStdString();

  Click("btnGetEKLZCode1Report");
  const QString status = MemoText();
  EXPECT_TRUE(status.contains("Ошибка СКНО: 0h")) << status.toStdString();
  EXPECT_TRUE(status.contains("Статус СКНО: 0846h")) << status.toStdString();
  EXPECT_TRUE(status.contains("СКНО исправно: [да]")) << status.toStdString();
  EXPECT_TRUE(status.contains("Смена открыта: [нет]")) << status.toStdString();

  Click("btnGetEKLZCode3Report");
  // Only the fixed hex prefix of the identifier is pinned; the eight hex digits after it may vary.
  EXPECT_TRUE(MemoText().contains(QRegularExpression("Уникальный идентификатор СКНО: 534B4E4F[0-9A-F]{8}\n")))
      << MemoText().toStdString();

  // The SKNO date-time command fails with 55: both the date and the session number are emptied,
  // and the code reaches the result.
  hook = [](const Bytes& c) { return c[0] == kSknoDateTime ? Bytes{kSknoDateTime, 55} : Bytes{}; };
  Click("btnGetEKLZCode2Report");
  EXPECT_TRUE(Edit("edtDate")->text().isEmpty());
  EXPECT_TRUE(Edit("edtSessionNumber")->text().isEmpty());
  EXPECT_EQ(Driver().get_ResultCode(), 55);
}

// Each case empties one required field; the click must send nothing and show a single message
// naming the field's label.
TEST_F(ServicePageTest, EmptyNumberFieldsAreRefusedByNameBeforeAnyCall) {
  struct Case {
    const char* page;
    const char* field;
    const char* button;
    const char* named;
  } const cases[] = {
      {"TfmWriteSerial", "edtSerialNumber", "btnSetSerialNumber", "Заводской номер:"},
      {"TfmWriteSerial", "edtNewSCPassword", "btnSetSCPassword", "Новый пароль ЦТО:"},
      {"TfmTadjikistan", "edtRNM", "btnWriteRNMTj", "РНМ:"},
      {"TfmSKNO", "edtUNP", "btnFiscalization", "УНП:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    OpenPage(c.page);
    dialogs::ClearShown();
    sent.clear();
    // Cleared after the page opens, so the field is empty whatever the page put there.
    Edit(c.field)->clear();
    Click(c.button);
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(dialogs::Shown().size(), 1u);
    EXPECT_EQ(dialogs::Shown()[0].Text, QString("Поле \"%1\" не заполнено").arg(c.named));
  }
  // A new tax password on "НИ": the question first, then the field.
  Become(emu::EVariant::PreFn);
  OpenPage("TfmTaxOfficer");
  Driver().put_Password(0);
  Driver().put_EnteredTaxPassword(0);
  dialogs::ClearShown();
  sent.clear();
  Edit("edtNewPasswordTI")->clear();
  dialogs::PushAnswer(QMessageBox::Yes);
  // The Yes answers the fiscalization warning; only then is the empty new-password field refused,
  // with no command sent.
  Click("btnFiscalization");
  EXPECT_EQ(Sent(kFiscalization), 0);
  EXPECT_TRUE(ShownText("Поле \"Новый пароль НИ\" не заполнено"));
  // Typed text past the limit never reaches the register either.
  OpenPage("TfmWriteSerial");
  Edit("edtSerialNumber")->setText("12345678901234567890");
  // The field holds at most 16 characters: setText cuts the 20 typed to 16, and the shortened
  // number is sent once.
  EXPECT_EQ(Edit("edtSerialNumber")->text().size(), 16);
  sent.clear();
  Click("btnSetSerialNumber");
  ASSERT_EQ(Sent(kSetSerial), 1);
}

// A 4-digit key is refused with one message and no command; 32 lowercase hex digits are stored in
// upper case and the field is emptied; reset leaves no key.
TEST_F(ServicePageTest, TheAuthorizationKeyIsWrittenAsSixteenHexBytes) {
  OpenPage("TfmAuthKey");
  Edit("edtAuthKey")->setText("0011");
  Click("btnWriteAuthKey");
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(dialogs::Shown().size(), 1u);
  Edit("edtAuthKey")->setText("00112233445566778899aabbccddeeff");
  Click("btnWriteAuthKey");
  EXPECT_EQ(Driver().get_ResultCode(), 0);
  EXPECT_EQ(model.Snapshot().service.authKey, "00112233445566778899AABBCCDDEEFF");
  EXPECT_TRUE(Edit("edtAuthKey")->text().isEmpty());
  Click("btnResetAuthKey");
  EXPECT_TRUE(model.Snapshot().service.authKey.empty());
}

}  // namespace
}  // namespace zel::tb
