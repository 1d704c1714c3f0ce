// The service, report and X5 pages of the wizard's window against a zelvox-emu
// process over TCP: archive closing, settlement report, and the X5 flow from the
// parameters file to the registration report file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <memory>

#include "driver/Zelvox.h"
#include "qtkit/Dialogs.h"
#include "tests/support/EmuProcess.h"
#include "tests/support/Files.h"
#include "tests/support/Iconv.h"
#include "tests/wizard/support/RegisterSetUp.h"
#include "tests/wizard/support/WizardWindowTest.h"
#include "wizard/flow/core/RegChecks.h"
#include "wizard/flow/core/RegReport.h"
#include "wizard/flow/core/X5Files.h"
#include "wizard/flow/registration/DeviceTables.h"
#include "wizard/flow/registration/Registration.h"
#include "wizard/flow/steps/PageList.h"
#include "wizard/flow/ui/Controller.h"
#include "wizard/flow/ui/MainWindow.h"

// Failures show texts, not code units.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace zel::wiz {
namespace {

using test::TEmuProcess;

// Taken from the shared test support, so the expected report lines built from it follow the value
// the registration helpers use.
const std::string kINN = test::kTestINN;
// The register's serial used throughout: in the direct registration, in the RNM, and in every
// proposed X5 file name as the part after the factory code, as in 20240101_03_12_0012345678.txt.
const std::string kSerial = "0012345678";

// UTF-8 text as Windows-1251 bytes (what the chain's systems read).
std::string Cp1251(const std::string& utf8) {
  // Iconv yields an optional; a failed conversion records a non-fatal failure naming the input,
  // and the empty result makes the later byte comparison fail instead of crashing.
  const auto bytes = test::Iconv("UTF-8", "CP1251", utf8);
  EXPECT_TRUE(bytes) << utf8;
  return bytes.value_or("");
}

// Every line, the last included, gets CR LF before the whole text is converted, so an expected
// file always ends with a line break.
std::string Lines1251(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\r\n";
  return Cp1251(all);
}

// Thin adapters from QString paths to the std::string paths the support helpers take.
std::string ReadAll(const QString& path) { return test::ReadFile(path.toStdString()); }
void WriteAll(const QString& path, const std::string& bytes) { test::WriteFile(path.toStdString(), bytes); }

// Each test must call Start first: emu stays null until then, and Probe, Tape and ToWorkType
// dereference it.
class ServicePages : public test::TWizardWindowTest {
 protected:
  // The TCP port is read back from the started process, not fixed; extra options such as "--serial
  // none" go after the defaults. With x5 an empty X5.ini is written into the test folder before
  // the window opens, so only tests calling Start(true) have it.
  void Start(bool x5, std::vector<std::string> more = {}) {
    tape = dir.filePath("tape.txt");
    std::vector<std::string> args{"--tcp", "0", "--tape", tape.toStdString(), "--ofd-pace", "1000"};
    args.insert(args.end(), more.begin(), more.end());
    emu = std::make_unique<TEmuProcess>(args);
    const int port = emu->TcpPort();
    SetDriverSetup([port](TZelvox& d) { test::ConnectOverTcp(d, port); });
    if (x5) WriteAll(dir.filePath("X5.ini"), "");
    OpenWindow();
  }
  // The base teardown runs while the emulator process still exists; the process is ended only
  // afterwards.
  void TearDown() override {
    TWizardWindowTest::TearDown();
    emu.reset();
  }

  // A driver of the test's own on the same register.
  void Probe(TZelvox& d) { test::ConnectOverTcp(d, emu->TcpPort()); }
  // Registers the register outside the wizard (a fiscal register to serve).
  void RegisterDirectly() {
    // A driver separate from the wizard's: the register is fiscalised with tsOSN and FFD 1.05, and
    // the user, address, place and cashier set here reappear in the expected closing report.
    TZelvox d;
    Probe(d);
    TRegParams r = test::FirstRegistration(kSerial, Bit(tsOSN), kFFD105);
    r.User = "ООО Ромашка";
    r.Address = "г. Москва, ул. Лесная, 5";
    r.PayPlace = "Магазин";
    r.Cashier = "Старший кассир";
    test::RegisterOutsideTheWizard(d, r);
    // The test's own connection is dropped so that only the wizard talks to the register
    // afterwards.
    d.Disconnect();
  }

  // The whole tape is read on each call, so a heading found twice means the document was printed
  // twice.
  std::string Tape() { return ReadAll(tape); }

  // Over TCP from the start to the work-type page, then the chosen work type.
  void ToWorkType(int row) {
    // If reaching the work-type page hit a fatal assertion, choosing a row is skipped.
    ToWorkTypeOverTcp(emu->TcpPort());
    if (HasFatalFailure()) return;
    ChooseWorkType(row);
  }
  // Through the state check once the OFD has taken every document.
  template <class T>
  void PassStateCheck() {
    // Polls for up to 5000 ms: each round clicks Update when it is enabled, re-running the check
    // until Next becomes enabled; only then does it advance.
    ASSERT_TRUE(On<T>());
    auto* update = Ctl<QPushButton>(Page<T>(), "btnUpdate");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          if (update->isEnabled()) update->click();
          return Button("btnNext")->isEnabled();
        },
        5000));
    Next();
  }

  // Path of the emulator's printed output in the test folder; set by Start.
  QString tape;
  // Null until Start; reset in TearDown.
  std::unique_ptr<TEmuProcess> emu;
};

// Started with "--serial none", so the register has no serial and the serial page must let one be
// typed.
TEST_F(ServicePages, SerialIsWrittenOnlyToARegisterWithoutOne) {
  Start(false, {"--serial", "none"});
  ToWorkType(0);
  PassStateCheck<TFmCheckStatusBeforeRegistration>();
  ASSERT_TRUE(On<TfmEnterSerial>()) << LastMessage().toStdString();
  auto* page = Page<TfmEnterSerial>();
  auto* serial = Ctl<QLineEdit>(page, "edtSerial");
  EXPECT_TRUE(serial->isEnabled());
  EXPECT_TRUE(Ctl<QLabel>(page, "lblEntered")->isHidden());
  // Clears earlier dialogs so that Shown() afterwards holds only what this Next brought up.
  dialogs::ClearShown();
  Next();  // nothing typed: nothing written
  ASSERT_TRUE(On<TfmSelectClientType>());
  EXPECT_TRUE(dialogs::Shown().empty());
  Back();
  ASSERT_TRUE(On<TfmEnterSerial>());

  // A malformed serial keeps the page and the message quotes what was typed.
  serial->setText("0000");
  Next();
  EXPECT_TRUE(On<TfmEnterSerial>());
  EXPECT_TRUE(LastMessage().contains("\"0000\"")) << LastMessage().toStdString();

  // Scanner text with fields split by ';': Enter keeps only the last field, 0012345678, and does
  // not leave the page.
  serial->setText("12;34;0012345678");  // as a scanner sends it
  QTest::keyClick(serial, Qt::Key_Return);
  EXPECT_EQ(serial->text(), "0012345678");
  EXPECT_TRUE(On<TfmEnterSerial>()) << "Enter only takes the serial out of the scan";
  Next();
  ASSERT_TRUE(On<TfmSelectClientType>()) << LastMessage().toStdString();
  EXPECT_EQ(LastMessage(), "Заводской номер успешно введен!\r\nПерезагрузите устройство");
  {
    // The test's own driver confirms that the serial really reached the register, not just the
    // form.
    TZelvox d;
    Probe(d);
    ASSERT_EQ(d.ReadSerialNumber(), 0);
    EXPECT_EQ(d.get_SerialNumber(), "0012345678");
    d.Disconnect();
  }
  // Coming back after the write, the field is locked with the written serial and the label shows
  // it was entered, so it cannot be written a second time.
  Back();
  ASSERT_TRUE(On<TfmEnterSerial>());
  EXPECT_FALSE(serial->isEnabled());
  EXPECT_EQ(serial->text(), "0012345678");
  EXPECT_FALSE(Ctl<QLabel>(page, "lblEntered")->isHidden());
}

// Registered first, then row 4 of the work type leads through the state check to the pages that
// close the archive.
TEST_F(ServicePages, ArchiveClosesOncePerPassAndItsX5ReportStaysSavable) {
  Start(true);
  RegisterDirectly();
  ToWorkType(4);
  PassStateCheck<TFmCheckStatusBeforeCloseFN>();
  ASSERT_TRUE(On<TfmBeforeCloseFN>());
  auto* before = Page<TfmBeforeCloseFN>();
  // Next with no cashier is refused and stays on the page.
  dialogs::ClearShown();
  Next();
  EXPECT_TRUE(On<TfmBeforeCloseFN>());
  EXPECT_EQ(LastMessage(), "Введите имя и должность кассира");
  Ctl<QLineEdit>(before, "edtCashier")->setText("Кассир Петров");
  Next();
  ASSERT_TRUE(On<TfmCloseFN>()) << LastMessage().toStdString();
  auto* page = Page<TfmCloseFN>();
  auto* status = Ctl<QLabel>(page, "lblStatus");
  auto* save = Ctl<QPushButton>(page, "btnSaveX5");
  EXPECT_EQ(status->text(), "Архив ФН успешно закрыт ");
  EXPECT_FALSE(save->isHidden());
  EXPECT_FALSE(Ctl<QLineEdit>(page, "edtX5FactoryCode")->isHidden());

  // Shown again in the same pass: the outcome stays, nothing is closed again.
  Back();
  ASSERT_TRUE(On<TfmBeforeCloseFN>());
  Next();
  ASSERT_TRUE(On<TfmCloseFN>());
  EXPECT_EQ(status->text(), "Архив ФН успешно закрыт ");
  EXPECT_FALSE(save->isHidden());
  const std::string printed = Tape();
  const auto first = printed.find("ОТЧЕТ О ЗАКРЫТИИ ФН");
  ASSERT_NE(first, std::string::npos) << printed;
  EXPECT_EQ(printed.find("ОТЧЕТ О ЗАКРЫТИИ ФН", first + 1), std::string::npos) << "closed twice";

  // The factory code is typed with spaces; the proposed name shows it trimmed, e.g. the date of
  // the closing, then _03_12_ and the serial.
  Ctl<QLineEdit>(page, "edtX5FactoryCode")->setText(" 12 ");
  const QString file = dir.filePath("close.txt");
  dialogs::PushFileName(file);
  save->click();
  // The closing record is kept by the page; its date, session number, document number and sign
  // feed the expected file.
  const TX5CloseFNRec& x5 = page->Closing().X5;
  const QDate day(x5.DateTime.Year, x5.DateTime.Month, x5.DateTime.Day);
  EXPECT_EQ(QFileInfo(dialogs::LastProposedName()).fileName(), day.toString("yyyyMMdd") + "_03_12_" + QString::fromStdString(kSerial) + ".txt");
  const std::string bytes = ReadAll(file);
  // The cashier line gives the registration's cashier ("Старший кассир"), not the one typed before
  // closing.
  const std::string expectedHead = Lines1251({"Отчёт о закрытии архива", std::string(37, '='), "Тип документа: 3",
                                              "наименование пользователя: ООО Ромашка",
                                              "адрес: г. Москва, ул. Лесная, 5", "место расчетов: Магазин",
                                              "ИНН пользователя: " + kINN, "рег. номер ККТ: " + MakeRNM("1", kINN, kSerial),
                                              "зав. номер ККТ: " + kSerial, "версия ФФД: 2", "номер смены: " +
                                              std::to_string(x5.SessionNumber), "кассир: Старший кассир", "ИНН кассира: "});
  // The head is checked on its own first so a mismatch there gives a short diff; then the whole
  // file must equal X5CloseReportLines rendered as CP1251 with CR LF.
  EXPECT_EQ(bytes.substr(0, expectedHead.size()), expectedHead);
  EXPECT_EQ(bytes, Lines1251(X5CloseReportLines(x5)));
  // The closing is expected to be document 2, right after the direct registration.
  EXPECT_EQ(x5.DocNumber, 2);
  EXPECT_FALSE(x5.FiscalSign.empty());

  // After closing, Next goes back to the work type.
  Next();
  EXPECT_TRUE(On<TfmSelectWorkType>());
}

// Row 3 on a register that is not yet fiscal: the report is refused with an error dialog and
// nothing is printed.
TEST_F(ServicePages, SettlementReportIsRefusedOutsideFiscalModeAndPrintsInIt) {
  Start(false);
  ToWorkType(3);
  ASSERT_TRUE(On<TfmCalculationStateReport>());
  dialogs::ClearShown();
  Next();
  EXPECT_TRUE(On<TfmCalculationStateReport>());
  ASSERT_FALSE(dialogs::Shown().empty());
  EXPECT_TRUE(LastMessage().startsWith("Ошибка ")) << LastMessage().toStdString();
  EXPECT_EQ(Tape().find("ОТЧЕТ О ТЕКУЩЕМ СОСТОЯНИИ РАСЧЕТОВ"), std::string::npos);

  // The register is fiscalised behind the wizard while the page stays open; the same Next now
  // prints, so the check is made on each Next.
  RegisterDirectly();
  Next();
  EXPECT_EQ(LastMessage(), "Отчет успешно распечатан");
  EXPECT_TRUE(On<TfmSelectWorkType>());
  EXPECT_NE(Tape().find("ОТЧЕТ О ТЕКУЩЕМ СОСТОЯНИИ РАСЧЕТОВ"), std::string::npos);
}

// The registration parameters as the chain prepares them (Windows-1251, CR LF).
std::string RegParamsFile(const std::string& rnm, const std::string& port) {
  // Lines as an X5 parameters file holds them, in an order that differs from the saved report's.
  // The port is a parameter so a test can write an out-of-range one (70000) for a faulty file.
  return Lines1251({"наименование пользователя: ООО Ромашка", "Адрес: г. Москва, ул. Лесная, 5", "ИНН пользователя: " + kINN,
                    "рег. номер ККТ: " + rnm, "системы налогообложения: 2", "Признак банковского агента: 0",
                    "Признак банковского субагента: 0", "признак платежного агента: 1", "Признак платежного субагента: 0",
                    "автономный режим: 0", "признак АС БСО: 0", "признак шифрования: 1", "автоматический режим: 0",
                    "признак услуги: 1", "признак расчетов в интернете: 0", "признак лотереи: 0",
                    "признак развозной торговли: 1", "признак продажи подакцизных товаров: 1", "признак проведения игр: 0",
                    "признак платежный терминал: 0", "признак установки принтера в автомате: 0",
                    "место расчетов: Магазин", "наименование ОФД: ООО ОФД", "ИНН ОФД: 7704211201",
                    "Сервер ОФД: ofd.example.invalid", "Порт: " + port});
}

// Without "--serial none" the emulated register already has the serial, so the serial page only
// shows it and Next moves on.
TEST_F(ServicePages, X5FlowFromTheParametersFileToTheRegistrationReportFile) {
  Start(true);
  ToWorkType(0);
  PassStateCheck<TFmCheckStatusBeforeRegistration>();
  ASSERT_TRUE(On<TfmEnterSerial>());
  auto* serial = Ctl<QLineEdit>(Page<TfmEnterSerial>(), "edtSerial");
  EXPECT_FALSE(serial->isEnabled());  // the register has its serial
  EXPECT_EQ(serial->text(), QString::fromStdString(kSerial));
  EXPECT_FALSE(Ctl<QLabel>(Page<TfmEnterSerial>(), "lblEntered")->isHidden());
  Next();

  // The register's parameters file.
  ASSERT_TRUE(On<TfmKKTParamsX5>()) << LastMessage().toStdString();
  auto* params = Page<TfmKKTParamsX5>();
  // These values show up in the parameters file: code 12, automaton A-17, and the FN model chosen
  // by index 1.
  Ctl<QLineEdit>(params, "edtFactoryCode")->setText("12");
  Ctl<QLineEdit>(params, "edtAutomatNumber")->setText("A-17");
  Ctl<QComboBox>(params, "cbbModelFN")->setCurrentIndex(1);
  Next();  // the save dialog is cancelled: nothing written, the step stays
  EXPECT_TRUE(On<TfmKKTParamsX5>());
  const QString paramsFile = dir.filePath("params.txt");
  dialogs::PushFileName(paramsFile);
  Next();
  ASSERT_TRUE(On<TfmOpenRegParamsX5>()) << LastMessage().toStdString();
  // The proposed name uses today's date, _04_, the factory code 12 and the serial.
  EXPECT_EQ(QFileInfo(dialogs::LastProposedName()).fileName(),
            QDate::currentDate().toString("yyyyMMdd") + "_04_12_" + QString::fromStdString(kSerial) + ".txt");
  // The FN serial, model text and model number are read from the register with a test driver, so
  // the expected file does not spell them out.
  std::string fnSerial, model, modelNumber;
  {
    TZelvox d;
    Probe(d);
    ASSERT_EQ(d.FNGetSerial(), 0);
    fnSerial = d.get_SerialNumber();
    ASSERT_EQ(d.GetDeviceMetrics(), 0);
    model = d.get_UDescription();
    modelNumber = std::to_string(d.get_UModel());
    d.Disconnect();
  }
  EXPECT_EQ(ReadAll(paramsFile),
            Lines1251({"Параметры ФР", std::string(36, '='), "Код завода: 12", "зав. номер ККТ: " + kSerial,
                       "Модель ККТ: " + model, "зав. номер ФН: " + fnSerial,
                       "Модель ФН: ФН Шифровальное (криптографическое) средство защиты фискальных данных фискальный "
                       "накопитель ФН-1.05",
                       "Версия модели: " + modelNumber, "Номер автомата: A-17", "Производитель: Кордел"}));

  // A faulty file changes nothing; the good one is taken.
  const std::string rnm = MakeRNM("0000000001", kINN, kSerial);
  const QString bad = dir.filePath("bad.txt"), good = dir.filePath("good.txt");
  // The bad file differs from the good one only by port 70000.
  WriteAll(bad, RegParamsFile(rnm, "70000"));
  WriteAll(good, RegParamsFile(rnm, "7779"));
  dialogs::ClearShown();
  dialogs::PushFileName(bad);
  Next();
  EXPECT_TRUE(On<TfmOpenRegParamsX5>());
  EXPECT_FALSE(LastMessage().isEmpty());
  // After the faulty file the step stays, a message is shown and the controller's record is left
  // untouched.
  EXPECT_TRUE(Controller().RegParams.User.empty()) << "a faulty file must not fill the record";
  dialogs::ClearShown();
  dialogs::PushFileName(good);
  Next();
  ASSERT_TRUE(On<TfmRegParamsX5>()) << LastMessage().toStdString();
  EXPECT_TRUE(dialogs::Shown().empty()) << "a right RNM asks nothing";

  // Cashier and FFD version.
  auto* reg = Page<TfmRegParamsX5>();
  // The reason combo stays hidden because this is a first registration.
  EXPECT_TRUE(Ctl<QComboBox>(reg, "cbbReasonCode")->isHidden());  // a new registration
  Next();
  EXPECT_EQ(LastMessage(), "Введите ФИО кассира!");
  Ctl<QLineEdit>(reg, "edtCashierName")->setText("Иванов И.И.");
  Ctl<QLineEdit>(reg, "edtCashierPosition")->setText("Кассир");
  // An eleven-digit cashier INN is refused; clearing it lets the step pass, so an empty cashier
  // INN is accepted.
  Ctl<QLineEdit>(reg, "edtCashierINN")->setText("12345678901");
  Next();
  EXPECT_EQ(LastMessage(), "Некорректный ИНН кассира!");
  Ctl<QLineEdit>(reg, "edtCashierINN")->clear();
  Ctl<QComboBox>(reg, "cbbFFD")->setCurrentIndex(kFFD105);
  Next();

  // Preview, registration, result.
  ASSERT_TRUE(On<TfmFiscalizationBefore>()) << LastMessage().toStdString();
  auto* preview = Ctl<QPlainTextEdit>(Page<TfmFiscalizationBefore>(), "memReport");
  // The preview must not wrap, so each report line stays one line on screen.
  EXPECT_EQ(preview->lineWrapMode(), QPlainTextEdit::NoWrap);
  // The cashier appears as position then name, here "Кассир " followed by the typed name.
  EXPECT_TRUE(preview->toPlainText().contains("Кассир:                 : Кассир Иванов И.И.")) << preview->toPlainText().toStdString();
  Shot(window.get(), "tamarex-report-preview");
  Next();
  ASSERT_TRUE(On<TfmFiscalizationInfo>()) << LastMessage().toStdString();
  auto* info = Page<TfmFiscalizationInfo>();
  const TRegParams& r = Controller().RegParams;
  // The excise bit is the only WorkModeEx bit expected, though the file also sets the service and
  // delivery signs.
  EXPECT_EQ(r.DocType, kX5DocRegistration);
  EXPECT_EQ(r.WorkModeEx, Bit(wmxExcise)) << "derived from the file's signs";
  // The memo shows exactly the result lines, each at most 48 characters: CharsPerLine(576, 12) =
  // 576 / 12 = 48.
  const std::vector<std::string>& lines = info->Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(Ctl<QPlainTextEdit>(info, "memReport")->toPlainText().split('\n').size(), static_cast<int>(lines.size()));
  for (const auto& l : lines) EXPECT_LE(QString::fromStdString(l).size(), 48) << l;  // the register's font 1
  Shot(window.get(), "tamarex-report-result");

  // The X5 registration report file, byte for byte.
  const QString x5File = dir.filePath("x5report.txt");
  dialogs::PushFileName(x5File);
  Ctl<QPushButton>(info, "btnSaveX5")->click();
  // The name uses the registration's own date, _01_, the factory code and the serial.
  const QDate day(r.DateTime.Year, r.DateTime.Month, r.DateTime.Day);
  EXPECT_EQ(QFileInfo(dialogs::LastProposedName()).fileName(), day.toString("yyyyMMdd") + "_01_12_" + QString::fromStdString(kSerial) + ".txt");
  const std::string stamp = FormatDateTime(r.DateTime);
  // Field order here is that of the registration report, not of the parameters file; the FNS site
  // and sender e-mail come from the X5 constants.
  EXPECT_EQ(ReadAll(x5File),
            Lines1251({"Отчёт о регистрации", std::string(36, '='), "наименование пользователя: ООО Ромашка",
                       "адрес: г. Москва, ул. Лесная, 5", "ИНН пользователя: " + kINN, "рег. номер ККТ: " + rnm,
                       "зав. номер ККТ: " + kSerial, "системы налогообложения: 2", "признак лотереи: 0",
                       "признак проведения игр: 0", "признак банковского агента: 0", "признак банковского субагента: 0",
                       "признак платежного агента: 1", "признак платежного субагента: 0", "признак развозной торговли: 1",
                       "признак платежный терминал: 0", "признак продажи подакцизных товаров: 1", "Тип документа: 1",
                       "автономный режим: 0", "признак услуги: 1", "признак шифрования: 1",
                       "признак расчетов в интернете: 0", "автоматический режим: 0", "номер автомата: A-17",
                       "ИНН ОФД: 7704211201", "признак установки принтера в автомате: 0", "признак АС БСО: 0",
                       "место расчетов: Магазин", std::string("адрес сайта ФНС: ") + kX5TaxOfficeURL,
                       std::string("адрес электронной почты отправителя чека: ") + kX5SenderEmail,
                       "наименование ОФД: ООО ОФД", "версия ККТ: " + r.VersionKKT, "версия ФФД ККТ: 2", "версия ФФД: 2",
                       "зав. номер ФН: " + fnSerial, "дата, время: " + stamp,
                       "порядковый номер ФД: " + std::to_string(r.DocNumber), "ФП документа: " + r.FiscalSign,
                       "кассир: Кассир Иванов И.И."}));

  // Printed on the register and saved as text.
  Ctl<QPushButton>(info, "btnPrint")->click();
  // Printing puts the registration heading and the cashier on the tape.
  const std::string printed = Tape();
  EXPECT_NE(printed.find("ОТЧЕТ О РЕГИСТРАЦИИ"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Кассир Иванов И.И."), std::string::npos) << printed;
  const QString text = dir.filePath("Fiscalization.txt");
  // The chosen name has no extension; the saved file gets .txt added.
  dialogs::PushFileName(dir.filePath("Fiscalization"));  // the extension is added
  Ctl<QPushButton>(info, "btnSave")->click();
  EXPECT_EQ(QFileInfo(dialogs::LastProposedName()).fileName(), "Fiscalization.txt");
  // The save dialog starts where the last file was chosen.
  EXPECT_EQ(QFileInfo(dialogs::LastProposedName()).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
  // The text file holds the result lines as they are, joined with LF only, not converted to CP1251
  // like the X5 files.
  std::string expectedText;
  for (const auto& l : lines) expectedText += l + "\n";
  EXPECT_EQ(ReadAll(text), expectedText);

  // The saved report as the operator opens it.
  QPlainTextEdit viewer;
  viewer.setWindowTitle("Fiscalization.txt");
  viewer.setLineWrapMode(QPlainTextEdit::NoWrap);
  viewer.setFont(Ctl<QPlainTextEdit>(info, "memReport")->font());
  viewer.setPlainText(QString::fromStdString(ReadAll(text)));
  viewer.resize(520, 640);
  viewer.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
  Shot(&viewer, "tamarex-report-saved");

  // From the result page Next ends on the final message.
  Next();
  EXPECT_TRUE(On<TfmFinalMessage>());
}

// An X5 re-registration comes straight from the work type to the files, past the
// state check: with a shift open the registration refuses before its first write
// and says why.
TEST_F(ServicePages, X5ReregistrationWithAnOpenShiftWritesNothing) {
  // Fiscalised and a shift opened with the test's own driver before the wizard starts.
  Start(true);
  RegisterDirectly();
  TZelvox d;
  Probe(d);
  ASSERT_EQ(d.OpenSession(), 0) << d.get_ResultCodeDescription();
  d.Disconnect();
  // Snapshot of table cells 18/1/7..15, cell 17/1/17 and the FN document number; the lambda drops
  // its connection before returning.
  auto tables = [&] {
    TDeviceTables dev(d);
    std::vector<std::string> cells;
    for (int field = 7; field <= 15; ++field) cells.push_back(dev.ReadStr(18, 1, field));
    cells.push_back(dev.ReadStr(17, 1, 17));
    EXPECT_EQ(d.FNGetStatus(), 0);
    cells.push_back(std::to_string(d.get_DocumentNumber()));
    d.Disconnect();
    return cells;
  };
  const auto before = tables();

  // Row 1 goes straight to the X5 parameters page, with no state check in between.
  ToWorkType(1);
  ASSERT_TRUE(On<TfmKKTParamsX5>()) << LastMessage().toStdString();
  Ctl<QLineEdit>(Page<TfmKKTParamsX5>(), "edtFactoryCode")->setText("12");
  dialogs::PushFileName(dir.filePath("params.txt"));
  Next();
  ASSERT_TRUE(On<TfmOpenRegParamsX5>()) << LastMessage().toStdString();
  const QString file = dir.filePath("reg.txt");
  WriteAll(file, RegParamsFile(MakeRNM("0000000001", kINN, kSerial), "7779"));
  dialogs::PushFileName(file);
  Next();
  ASSERT_TRUE(On<TfmRegParamsX5>()) << LastMessage().toStdString();
  auto* reg = Page<TfmRegParamsX5>();
  Ctl<QLineEdit>(reg, "edtCashierName")->setText("Петров П.П.");
  Ctl<QLineEdit>(reg, "edtCashierPosition")->setText("Кассир");
  Ctl<QComboBox>(reg, "cbbFFD")->setCurrentIndex(kFFD105);
  Next();
  ASSERT_TRUE(On<TfmFiscalizationBefore>()) << LastMessage().toStdString();
  dialogs::ClearShown();
  // With the shift open, Next keeps the preview page, says why, and the snapshot afterwards must
  // equal the one taken before.
  Next();
  EXPECT_TRUE(On<TfmFiscalizationBefore>());
  EXPECT_EQ(LastMessage(), "Смена открыта. Закройте смену и повторите регистрацию.\r\n"
                           "В ККТ ничего не записано, регистрация не выполнена.");
  EXPECT_EQ(tables(), before);
}

// 576 / 12 gives 48; a zero or negative character width, or a print width giving under one
// character (0 or 5 over 12), falls back to 40.
TEST(ReportWidth, AWidthBelowOneFallsBackToForty) {
  struct Case {
    int PrintWidth, CharWidth, Expected;
  };
  for (const Case& c : {Case{576, 12, 48}, Case{576, 0, 40}, Case{0, 12, 40}, Case{5, 12, 40}, Case{576, -3, 40}})
    EXPECT_EQ(CharsPerLine(c.PrintWidth, c.CharWidth), c.Expected) << c.PrintWidth << "/" << c.CharWidth;
}

}  // namespace
}  // namespace zel::wiz
