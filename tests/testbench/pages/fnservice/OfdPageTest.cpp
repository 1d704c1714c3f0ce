// "ОФД" while the virtual register holds its OFD queue and after it drains.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>

#include "qtkit/Dialogs.h"
#include "testbench/pages/fnservice/FNOFDPage.h"
#include "tests/testbench/core/PageFixture.h"
#include "tests/testbench/core/Registration.h"

namespace zel::tb {
namespace {

// Fixture for TfmFNOFD: it is opened after RegisterAndOpenShift has registered the model and
// opened a shift. The model's host clock reads nowMs, so a test moves time by adding to that
// field.
class OfdPageTest : public PageFixture {
 protected:
  void SetUp() override {
    // The lambda reads nowMs on every call, so later additions to it move the model's clock
    // without installing the clock again.
    model.SetHostClock([this] { return nowMs.load(); });
    PageFixture::SetUp();
    // Forgets dialogs recorded before this test, so only ones raised here are seen.
    dialogs::ClearShown();
    ASSERT_NO_FATAL_FAILURE(test::RegisterAndOpenShift());
    Open<TfmFNOFD>();
  }
  // Host time in milliseconds handed to the model; only additions move it.
  std::atomic<std::int64_t> nowMs{1'700'000'000'000};
};

// After registration and shift opening, two messages wait for the OFD with document 1 first. They
// stay queued until the pace is set and the clock moves; only then is a ticket shown or printed.
TEST_F(OfdPageTest, QueueHeldThenDrainedWithTheExtendedReport) {
  Click("btnFNGetInfoExchangeStatus");
  QString memo = MemoText();
  EXPECT_TRUE(memo.contains("Количество сообщений для ОФД: 2")) << memo.toStdString();
  EXPECT_TRUE(memo.contains("Номер документа для ОФД первого в очереди: 1")) << memo.toStdString();
  Click("btnFNGetUnconfirmedDocCount");
  EXPECT_TRUE(MemoText().contains("Кол-во неподтвержденных документов: 2")) << MemoText().toStdString();

  Click("btnFNGetInfoExchangeStatusEx");
  memo = MemoText();
  EXPECT_TRUE(memo.contains(" Лог обмена с ОФД\n")) << memo.toStdString();
  EXPECT_TRUE(memo.contains(" Код ответа ОФД: 0, Нет ошибок")) << memo.toStdString();
  EXPECT_TRUE(memo.contains(" sending")) << "the exchange log line";
  EXPECT_TRUE(memo.contains(" IP KKT     : Динамический"));
  EXPECT_TRUE(memo.contains(" IP ККТ     : 192.168.137.111"));
  EXPECT_TRUE(memo.contains(" Socks5 клиент: Выключен"));
  EXPECT_TRUE(memo.contains(" Порт Socks5: 1080"));
  EXPECT_TRUE(memo.contains(" Pellorin    : Служба ")) << memo.toStdString();

  // no ticket yet: nothing shown, and nothing printed
  page->findChild<QLineEdit*>("edtDocumentNumber")->setText("1");
  // No ticket exists yet for document 1: the memo stays empty and the driver reports 8.
  Click("btnFNGetOFDTicketByDocNumber");
  EXPECT_EQ(MemoText(), "");
  EXPECT_EQ(Driver().get_ResultCode(), 8);
  // The tape length is taken before the click, so the check after it proves the click printed
  // nothing.
  const std::size_t tape = model.Tape().size();
  Click("btnFNPrintOperatorConfirm");
  EXPECT_EQ(model.Tape().size(), tape);

  // Once the pace is set and nowMs has moved 10 000 ms, the queue is expected to be empty, so both
  // counts read 0.
  model.SetOfdPace(100);
  nowMs += 10'000;
  Click("btnFNGetInfoExchangeStatus");
  EXPECT_TRUE(MemoText().contains("Количество сообщений для ОФД: 0")) << MemoText().toStdString();
  Click("btnFNGetUnconfirmedDocCount");
  EXPECT_TRUE(MemoText().contains("Кол-во неподтвержденных документов: 0"));

  // edtDocumentNumber still holds 1. The fiscal sign must be 18 upper-case hex bytes with a space
  // between each, which is 17 with a trailing space and one last byte.
  Click("btnFNGetOFDTicketByDocNumber");
  memo = MemoText();
  EXPECT_TRUE(memo.contains(" Квитанция\n")) << memo.toStdString();
  EXPECT_TRUE(QRegularExpression(" Фискальный признак ОФД  : ([0-9A-F]{2} ){17}[0-9A-F]{2}\n").match(memo).hasMatch())
      << memo.toStdString();
  EXPECT_TRUE(memo.contains(" Номер ФД                : 1")) << memo.toStdString();
  EXPECT_TRUE(QRegularExpression(" Дата и время            : \\d\\d\\.\\d\\d\\.20\\d\\d ").match(memo).hasMatch())
      << memo.toStdString();
  Click("btnFNPrintOperatorConfirm");
  EXPECT_EQ(Driver().get_ResultCode(), 0);
  const auto printed = model.Tape();
  // Matches a tape item only when its whole text equals the string, not a part of it.
  const auto has = [&printed](const std::string& text) {
    return std::any_of(printed.begin(), printed.end(), [&text](const emu::TTapeItem& i) { return i.text == text; });
  };
  EXPECT_TRUE(has("ПОДТВЕРЖДЕНИЕ ОПЕРАТОРА"));

  Click("btnFNGetKMServerExchangeStatus");
  EXPECT_TRUE(MemoText().startsWith("Состояние передачи уведомлений   : ")) << MemoText().toStdString();
  EXPECT_TRUE(MemoText().contains("Количество уведомлений в очереди : 0")) << MemoText().toStdString();

  // Changes the response code the extended report shows; the text paired with 3 is compared as
  // given.
  model.SetOfdError(3);
  Click("btnFNGetInfoExchangeStatusEx");
  EXPECT_TRUE(MemoText().contains(" Код ответа ОФД: 3, Неверный номер ФД")) << MemoText().toStdString();
}

}  // namespace
}  // namespace zel::tb
