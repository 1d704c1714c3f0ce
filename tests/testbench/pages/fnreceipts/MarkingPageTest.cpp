// "КТ 2" against the in-process virtual register: the code memo's GS marks,
// the check and send sequences, the work and exchange status, and sale
// notifications read whole and confirmed, also with faults injected.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "catalogue/Commands.h"
#include "common/Hex.h"
#include "qtkit/Dialogs.h"
#include "testbench/core/Controls.h"
#include "testbench/pages/fnreceipts/MarkingPage.h"
#include "testbench/pages/fnreceipts/ProductCodePage.h"
#include "tests/testbench/core/PageFixture.h"
#include "tests/testbench/core/Registration.h"

namespace zel::tb {
namespace {

// The bytes the command-log scans compare against. A sent command counts as a marking check when
// its first byte is kFF and its second is kCheckCode. The hooks in the notification test pick out
// block reads the same way, with kReadBlock as the second byte.
constexpr std::uint8_t kFF = 0xFF, kCheckCode = 0xB1, kReadBlock = 0xBA;

// Opens the "КТ 2" page fresh for each test. Adds widget finders, driver sequences for a
// registered shift and a one-position sale, and scans over the `sent` log of raw commands kept by
// PageFixture.
class MarkingPageTest : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    Open<TfmFNKTN2>();
    // Cleared after the page is opened, so assertions on dialogs::Shown() only see dialogs raised
    // by the test itself.
    dialogs::ClearShown();
  }
  template <class T>
  T* Find(const char* name) const {
    // A missing widget is reported as a non-fatal failure naming it, but the null pointer is still
    // returned; callers use the result directly.
    auto* w = page->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QPlainTextEdit* CodeMemo() const { return Find<QPlainTextEdit>("memCode"); }
  QString Result() const { return MemoText("memResult"); }
  // Registered, shift open.
  void OpenShift() {
    // Inside a void helper, a fatal failure here only returns from OpenShift, so no shift is
    // opened on an unregistered register; the calling test itself carries on.
    ASSERT_NO_FATAL_FAILURE(test::RegisterForTests());
    TDriver& d = Driver();
    // The shift is opened in two steps, FNBeginOpenSession then OpenSession, and each must answer
    // 0.
    ASSERT_EQ(d.FNBeginOpenSession(), 0);
    ASSERT_EQ(d.OpenSession(), 0);
  }
  void SellOneAndClose() {
    TDriver& d = Driver();
    // One position at price 10 and quantity 1 with check type 1. Summ1 is set only after
    // FNOperation and equals the total of 10, so the receipt closes with nothing left to pay.
    d.put_CheckType(1);
    d.put_Price(10);
    d.put_Quantity(1);
    d.put_Summ1Enabled(false);
    d.put_StringForPrinting("Товар");
    ASSERT_EQ(d.FNOperation(), 0) << d.get_ResultCodeDescription();
    d.put_Summ1(10);
    ASSERT_EQ(d.FNCloseCheckEx(), 0) << d.get_ResultCodeDescription();
  }
  std::int64_t QueuedNotifications() {
    // MessageCount is read after the exchange-status command. The EXPECT records a failed status,
    // but the property's current value is still returned.
    EXPECT_EQ(Driver().FNGetKMServerExchangeStatus(), 0);
    return Driver().get_MessageCount();
  }
  // The last marking-check command sent: the code and the tag records after it.
  std::pair<std::string, Bytes> LastCheckSent() const {
    // Walks the log from the newest command, so the most recent check wins; the size test guards
    // the two byte reads.
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->size() > 2 && (*it)[0] == kFF && (*it)[1] == kCheckCode) {
        // Decodes the raw bytes with the catalogue's FNCheckItemBarcode layout. CodeAndTLV holds
        // the code followed by the tag records, and CodeLength splits them: with CodeLength 31 and
        // 42 data bytes, the first 31 are the code and the last 11 the tags.
        const TFieldMap f = DecodeRequest(*FindCommand("FNCheckItemBarcode"), *it);
        const Bytes data = std::get<Bytes>(f.at("CodeAndTLV"));
        const auto length = static_cast<std::size_t>(std::get<std::int64_t>(f.at("CodeLength")));
        return {std::string(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(length)),
                Bytes(data.begin() + static_cast<std::ptrdiff_t>(length), data.end())};
      }
    // No check in the log gives an empty code and empty tags, so tag assertions on it pass
    // vacuously.
    return {};
  }
  int CheckCommandsSent() const {
    int n = 0;
    // Uses the same test as LastCheckSent; each match adds the bool as 1.
    for (const Bytes& c : sent) n += c.size() > 2 && c[0] == kFF && c[1] == kCheckCode;
    return n;
  }
};

TEST_F(MarkingPageTest, TypedGsShowsAsMarkAndTheCheckSendsGs) {
  QPlainTextEdit* memo = CodeMemo();
  memo->clear();
  memo->setFocus();
  QTest::keyClicks(memo, "0104601234567893215Ab!Cd+efgh12");
  // The GS arrives as a key press with key code 0 and the single character 0x1D as its text, so
  // the memo has to handle it through the event text.
  QKeyEvent gs(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0x1D)));
  QApplication::sendEvent(memo, &gs);
  QTest::keyClicks(memo, "91EE06");
  // The control character is stored as the six-character mark "<0x1D>", never as itself.
  EXPECT_EQ(memo->toPlainText(), "0104601234567893215Ab!Cd+efgh12<0x1D>91EE06");
  EXPECT_EQ(memo->textCursor().position(), memo->toPlainText().size()) << "the caret moves past the mark";

  // A pasted (or dropped) GS is rewritten the same way, in any letter case on the way back.
  memo->setPlainText(QString("0104601234567893215Ab!Cd+efgh12") + QChar(0x1D) + "91EE06<0X1d>92AD21" +
                     "k0YtmZmI8ZLdV4NQr2t5f0yO1G3pLxYqXw9HbJcE");
  // Text set in one go is rewritten like typed text; "<0X1d>" in mixed case is left as a mark and
  // accepted on the way back.
  EXPECT_FALSE(memo->toPlainText().contains(QChar(0x1D)));
  Click("btnCheckItemBarcode");
  const auto [code, tlv] = LastCheckSent();
  // Each mark, in either letter case, goes out as one 0x1D byte. The two marks here become two GS
  // bytes within the code.
  EXPECT_EQ(code, "0104601234567893215Ab!Cd+efgh12\x1D" "91EE06\x1D" "92AD21k0YtmZmI8ZLdV4NQr2t5f0yO1G3pLxYqXw9HbJcE");
  // The page's starting status sends no tag records after the code.
  EXPECT_TRUE(tlv.empty());
  const QString r = Result();
  EXPECT_TRUE(r.contains("Статус локальной проверки    : 3\n  \"код маркировки проверен фискальным накопителем"));
  EXPECT_TRUE(r.contains("Результат локальной проверки : 0, КМ проверен в ФН"));
  EXPECT_TRUE(r.contains("Распознанный тип КМ          : 4, КМ со значением кода проверки длиной 44 символа, подлежащим проверке в ФН"));
  EXPECT_TRUE(r.contains("Код ответа ФН на команду онлайн-проверки: 0, Ошибок нет"));
  EXPECT_TRUE(r.contains("Результат проверки КМ        : 15\n"));
  EXPECT_TRUE(r.contains("Реквизиты ответа сервера     : 3A0801000F"));
}

TEST_F(MarkingPageTest, QuantityInputsFollowTheStatusAndOnlyTwoAndFourSendTags) {
  auto* status = Find<QComboBox>("cbItemStatus");
  auto* quantity = Find<QLineEdit>("edtQuantity");
  auto* numerator = Find<QLineEdit>("edtNumerator");
  auto* fractional = Find<QCheckBox>("chbFractional");
  // Index 0 disables both the quantity and the measure unit inputs.
  status->setCurrentIndex(0);
  EXPECT_FALSE(quantity->isEnabled());
  EXPECT_FALSE(Find<QComboBox>("cbMeasureUnit")->isEnabled());

  // Combo indexes are the status number minus one; index 5 is status 6.
  status->setCurrentIndex(5);  // "6. Мерный товар, реализован"
  EXPECT_EQ(status->currentText(), "6. Мерный товар, реализован");
  EXPECT_TRUE(quantity->isEnabled());
  EXPECT_TRUE(Find<QComboBox>("cbMeasureUnit")->isEnabled());
  EXPECT_FALSE(numerator->isEnabled());
  // The fractional box swaps the quantity field for the numerator field.
  fractional->setChecked(true);
  EXPECT_FALSE(quantity->isEnabled());
  EXPECT_TRUE(numerator->isEnabled());
  fractional->setChecked(false);
  Click("btnCheckItemBarcode");
  EXPECT_TRUE(LastCheckSent().second.empty()) << "status 6 sends no additional tags";

  status->setCurrentIndex(1);  // 2: measure unit 11 (kilogram) and 1.5
  Find<QComboBox>("cbMeasureUnit")->setCurrentIndex(2);
  quantity->setText("1.5");
  Click("btnCheckItemBarcode");
  // Status 2 with unit index 2 and quantity 1.5 appends exactly these tag bytes, compared whole.
  EXPECT_EQ(LastCheckSent().second, (Bytes{0x3C, 0x08, 0x01, 0x00, 0x0B, 0xFF, 0x03, 0x02, 0x00, 0x01, 0x0F}));

  fractional->setChecked(true);  // 1023 = 1 and the fraction 1/2
  Click("btnCheckItemBarcode");
  const Bytes tlv = LastCheckSent().second;
  const Bytes fraction{0x0B, 0x05, 0x0A, 0x00, 0x0D, 0x05, 0x01, 0x00, 0x01, 0x0E, 0x05, 0x01, 0x00, 0x02};
  ASSERT_GE(tlv.size(), fraction.size());
  // Only the tail of the tags is compared, as long as the expected fraction records, so whatever
  // comes before them is left unchecked.
  EXPECT_EQ(Bytes(tlv.end() - static_cast<std::ptrdiff_t>(fraction.size()), tlv.end()), fraction);

  // The OSU choice: GTIN extraction only with the sign, cleared without it.
  auto* osu = Find<QCheckBox>("chbOSU");
  auto* extract = Find<QCheckBox>("chbExtractGTIN");
  osu->setChecked(true);
  extract->setChecked(true);
  // Clearing the OSU box both disables and unticks extraction, so a stale tick cannot affect the
  // next send.
  osu->setChecked(false);
  EXPECT_FALSE(extract->isEnabled());
  EXPECT_FALSE(extract->isChecked());
}

TEST_F(MarkingPageTest, CheckSequenceStopsAtTheFirstFailure) {
  // Index 3 is status 4, one of the two statuses that send tags, so the FNAddTag calls run before
  // the check.
  Find<QComboBox>("cbItemStatus")->setCurrentIndex(3);  // 4
  Find<QCheckBox>("chbFractional")->setChecked(true);
  Find<QLineEdit>("edtDenominator")->setText("x");      // the second FNAddTag fails
  Click("btnCheckItemBarcode");
  // The failed tag stops the sequence before FNCheckItemBarcode; no check reaches the register and
  // the driver keeps the failure code.
  EXPECT_EQ(CheckCommandsSent(), 0);
  EXPECT_NE(Driver().get_ResultCode(), 0);
  Find<QLineEdit>("edtDenominator")->setText("2");
  Find<QCheckBox>("chbFractional")->setChecked(false);
  Find<QLineEdit>("edtQuantity")->setText("много");     // conversion error before the driver
  Click("btnCheckItemBarcode");
  EXPECT_EQ(CheckCommandsSent(), 0);
  // A field that does not convert is reported in a dialog rather than as a driver code, and
  // nothing is sent.
  ASSERT_FALSE(dialogs::Shown().empty());
  EXPECT_TRUE(dialogs::Shown().back().Text.contains("Некорректное значение в поле"));
}

TEST_F(MarkingPageTest, ServerRefusalShowsItsReasonAndSendRecognises) {
  // The first number becomes the answer code on the result line, the second the reason line under
  // it.
  model.SetMarkingServerFault(32, 5);
  Click("btnCheckItemBarcode");
  EXPECT_TRUE(Result().contains("Код ответа ФН на команду онлайн-проверки: 32, \n"));
  EXPECT_TRUE(Result().contains("Причина ошибки             : 5, Неверный CRC блока данных"));
  // With only an answer code given, the result has no reason line at all.
  model.SetMarkingServerFault(255);
  Click("btnCheckItemBarcode");
  EXPECT_TRUE(Result().contains(
      "Код ответа ФН на команду онлайн-проверки: 255, Сервер не ответил в течение таймаута или онлайн-проверка не выполнялась"));
  EXPECT_FALSE(Result().contains("Причина ошибки"));

  Click("btnSendItemBarcode");
  EXPECT_TRUE(Result().startsWith("Распознанный тип КТ: Код GS1 Data Matrix: КМ-44\n"));
  // With the OSU sign and extraction, only the GTIN goes.
  Find<QCheckBox>("chbOSU")->setChecked(true);
  Find<QCheckBox>("chbExtractGTIN")->setChecked(true);
  Click("btnSendItemBarcode");
  // With both boxes ticked, the BarCode property carries only the 14-digit GTIN, and the
  // recognised type changes with it.
  EXPECT_EQ(Driver().get_BarCode(), "04601234567893");
  EXPECT_TRUE(Result().startsWith("Распознанный тип КТ: Код ITF-14\n"));
}

TEST_F(MarkingPageTest, CheckedAcceptedSoldThenReadAndConfirmed) {
  OpenShift();
  // A declined code is not sold.
  Click("btnCheckItemBarcode");
  Click("btnDeclineMarkingCode");
  EXPECT_TRUE(Result().startsWith("Сохраненный результат проверки КМ: 15\n"));
  SellOneAndClose();
  EXPECT_EQ(QueuedNotifications(), 0);

  Click("btnCheckItemBarcode");
  Click("btnAcceptMarkingCode");
  Click("btnMarkingCodeWorkStatus");
  // An accepted check is stored as one result and leaves no code under check.
  EXPECT_TRUE(Result().contains("Кол-во сохр. результатов проверки КМ: 1"));
  EXPECT_TRUE(Result().contains("Состояние проверки КМ               : 1, нет КМ на проверке"));
  SellOneAndClose();
  Click("btnKMServerExchangeStatus");
  // The accepted code sold in a receipt queues exactly one notification, not yet acknowledged.
  EXPECT_TRUE(Result().contains("Количество уведомлений в очереди : 1"));
  EXPECT_TRUE(Result().contains("Номер текущего уведомления       : 1"));
  EXPECT_FALSE(Result().contains("на все уведомления получена квитанция"));

  Click("btnBeginReadNotifications");
  EXPECT_TRUE(Result().contains("Количество уведомлений    : 1"));
  Click("btnReadNotification");
  // Read whole, a notification gives four lines: its number, its CRC, a "Данные:" heading and the
  // data in hex.
  const QStringList lines = Result().split('\n');
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], "Уведомление: 1");
  const QString crc = Find<QLineEdit>("edtCheckSum")->text();
  EXPECT_EQ(lines[1], "CRC: " + crc);
  EXPECT_EQ(lines[2], "Данные:");
  const std::optional<Bytes> data = TryHexToBytes(lines[3].toStdString());
  ASSERT_TRUE(data && data->size() > 4);
  // The CRC field must match data bytes 2 and 3 taken little-endian; for example 0x34 then 0x12
  // gives 4660.
  EXPECT_EQ(crc.toInt(), (*data)[2] | ((*data)[3] << 8)) << "the checksum the notification carries";
  EXPECT_EQ(Find<QLineEdit>("edtNotificationNumber")->text(), "1");

  // XOR with 1 flips the lowest bit, so the checksum is always off by exactly one. The register
  // answers 9 and the notification stays queued.
  Find<QLineEdit>("edtCheckSum")->setText(QString::number(crc.toInt() ^ 1));
  Click("btnConfirmNotificationRead");
  EXPECT_EQ(Driver().get_ResultCode(), 9);
  EXPECT_EQ(QueuedNotifications(), 1);
  // The true CRC acknowledges it and empties the queue.
  Find<QLineEdit>("edtCheckSum")->setText(crc);
  Click("btnConfirmNotificationRead");
  EXPECT_EQ(Driver().get_ResultCode(), 0);
  EXPECT_EQ(QueuedNotifications(), 0);
  Click("btnKMServerExchangeStatus");
  EXPECT_TRUE(Result().contains("Дата и время текущего уведомления: на все уведомления получена квитанция"));
}

TEST_F(MarkingPageTest, NotificationReadThatStartsHalfwayOrMeetsFaults) {
  OpenShift();
  Click("btnCheckItemBarcode");
  Click("btnAcceptMarkingCode");
  SellOneAndClose();
  Click("btnBeginReadNotifications");
  // A block read straight after the begin shows offset 0 and no data.
  Click("btnReadNotificationBlock");
  EXPECT_TRUE(Result().contains("Смещение текущего уведомления: 0"));
  EXPECT_TRUE(Result().contains("Блок данных                  : \n"));
  Find<QLineEdit>("edtNotificationNumber")->setText("7");
  Click("btnReadNotification");  // the next block starts at offset 64
  // The whole read then yields empty data and resets both the number and CRC fields to 0.
  EXPECT_EQ(Result(), "Уведомление: 0\nCRC: 0\nДанные:\n");
  EXPECT_EQ(Find<QLineEdit>("edtNotificationNumber")->text(), "0");
  EXPECT_EQ(Find<QLineEdit>("edtCheckSum")->text(), "0");

  // A block answered with 0 but no data ends the read with a message.
  Click("btnBeginReadNotifications");
  int reads = 0;
  // The hook answers only block reads and returns an empty Bytes for every other command. It
  // counts the block reads so the test can show the read stops after one.
  hook = [&](const Bytes& c) {
    if (c.size() < 2 || c[0] != kFF || c[1] != kReadBlock) return Bytes{};
    ++reads;
    return Bytes{kFF, kReadBlock, 0, 1, 0, 0, 0, 0, 0, 100, 0};
  };
  dialogs::ClearShown();
  Click("btnReadNotification");
  // An empty block is not retried: one read, then one dialog.
  EXPECT_EQ(reads, 1);
  ASSERT_EQ(dialogs::Shown().size(), 1u);
  EXPECT_EQ(dialogs::Shown().back().Text, "Пустой блок уведомления");

  // A device error ends the action silently with the code in the result line.
  hook = [&](const Bytes& c) {
    if (c.size() < 2 || c[0] != kFF || c[1] != kReadBlock) return Bytes{};
    // The reply carries only the status byte 3.
    return Bytes{kFF, kReadBlock, 3};
  };
  dialogs::ClearShown();
  Click("btnReadNotification");
  EXPECT_EQ(Driver().get_ResultCode(), 3);
  EXPECT_TRUE(dialogs::Shown().empty());
  // The error leaves the result memo empty and raises no dialog; only ResultCode shows it.
  EXPECT_EQ(Result(), "");
}

}  // namespace
}  // namespace zel::tb

namespace zel::tb {
namespace {

using ProductCodePageTest = PageFixture;

TEST_F(ProductCodePageTest, KindDecidesTheFieldsAndWhatIsSent) {
  // The alias fixture opens no page, so the test opens the product-code page itself.
  Open<TfmFNKTN>();
  auto* kind = page->findChild<QComboBox*>("cbMarkingType");
  auto* gtin = page->findChild<QLineEdit*>("edtGTIN");
  auto* memo = page->findChild<QPlainTextEdit*>("memCode");
  auto* hint = page->findChild<QLabel*>("lblHint");
  // Everything below dereferences these four, so all must be found first.
  ASSERT_TRUE(kind && gtin && memo && hint);
  EXPECT_EQ(kind->currentIndex(), 0);
  EXPECT_EQ(kind->count(), 8);
  EXPECT_FALSE(gtin->isEnabled());
  EXPECT_EQ(hint->text(), "Массив информации шк товара. Длина до 30 байт");

  // Decodes the newest sent command with the FNSendItemCodeData layout, so it holds only right
  // after a send.
  auto lastData = [this] {
    const Bytes& c = sent.back();
    const TFieldMap f = DecodeRequest(*FindCommand("FNSendItemCodeData"), c);
    const Bytes d = std::get<Bytes>(f.at("ItemCodeData"));
    return std::make_pair(std::get<std::int64_t>(f.at("MarkingType")), std::string(d.begin(), d.end()));
  };
  kind->setCurrentIndex(1);  // EAN-8
  EXPECT_EQ(hint->text(), "Код товара в кодировке EAN-8 в формате ASCII. 8 цифр");
  // The line break is dropped: the two lines go out as the one string "46012345".
  memo->setPlainText("4601\n2345");
  Click("btnSendItemCodeData");
  EXPECT_EQ(Driver().get_ResultCode(), 0) << Driver().get_ResultCodeDescription();
  EXPECT_EQ(lastData(), std::make_pair(std::int64_t{17672}, std::string("46012345")));

  kind->setCurrentIndex(4);  // GS1 DataMatrix: GTIN and the serial
  EXPECT_TRUE(gtin->isEnabled());
  EXPECT_EQ(hint->text(), "Серийный номер (и GTIN)");
  // With code mode 1, the memo is read as hex, so "61 62 63" becomes "abc". The GTIN field's text
  // is put in front of it.
  memo->setPlainText("61 62 63");
  page->findChild<TRadioGroup*>("rgCodeMode")->SetItemIndex(1);
  Click("btnSendItemCodeData");
  EXPECT_EQ(lastData(), std::make_pair(std::int64_t{17485}, std::string("04601234567893abc")));

  kind->setCurrentIndex(2);  // EAN-13 with 8 digits: the register refuses, the result line says so
  // The hex mode is still set from the step before, so these 16 hex digits become the 8 characters
  // "46012345". They are sent even though the register answers 9.
  memo->setPlainText("3436303132333435");
  Click("btnSendItemCodeData");
  EXPECT_EQ(lastData().second, "46012345");
  EXPECT_EQ(Driver().get_ResultCode(), 9);
}

}  // namespace
}  // namespace zel::tb
