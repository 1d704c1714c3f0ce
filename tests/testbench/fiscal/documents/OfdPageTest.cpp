// "ОФД" while the virtual register holds its OFD queue and after it drains.
#include <gtest/gtest.h>

#include <atomic>

#include "qtkit/Dialogs.h"
#include "testbench/fiscal/documents/FNOFDPage.h"
#include "tests/testbench/pages/PageFixture.h"

namespace zel::tb {
namespace {

class OfdPageTest : public PageFixture {
 protected:
  // The host clock is installed before the base SetUp, so every command the model handles reads
  // the test's nowMs. Moving nowMs forward is what lets the test drive time.
  void SetUp() override {
    model.SetHostClock([this] { return nowMs.load(); });
    PageFixture::SetUp();
    dialogs::ClearShown();
    // Only these two documents, the registration and the shift opening, are made before the page
    // opens. The test then expects two OFD messages, the first with number 1.
    TDriver& d = Driver();
    d.put_ReportTypeInt(0);
    ASSERT_EQ(d.FNBeginRegistrationReport(), 0);
    d.put_INN("7707083893");
    d.put_KKTRegistrationNumber("0000000001012345");
    d.put_TaxType(1);
    d.put_WorkMode(0);
    ASSERT_EQ(d.FNBuildRegistrationReport(), 0);
    ASSERT_EQ(d.OpenSession(), 0);
    Open<TfmFNOFD>();
  }
  // nowMs is atomic so the clock callback can read it while the test body moves it forward.
  std::atomic<std::int64_t> nowMs{1'700'000'000'000};
};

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

  // With the OFD pace set to 100, moving the clock on by 10000 ms is enough for the queue to
  // drain. Both the message count and the unconfirmed count then read 0.
  model.SetOfdPace(100);
  nowMs += 10'000;
  Click("btnFNGetInfoExchangeStatus");
  EXPECT_TRUE(MemoText().contains("Количество сообщений для ОФД: 0")) << MemoText().toStdString();
  Click("btnFNGetUnconfirmedDocCount");
  EXPECT_TRUE(MemoText().contains("Кол-во неподтвержденных документов: 0"));

  // The extended report shows the OFD answer code together with its text, here 3 with "Неверный
  // номер ФД".
  model.SetOfdError(3);
  Click("btnFNGetInfoExchangeStatusEx");
  EXPECT_TRUE(MemoText().contains(" Код ответа ОФД: 3, Неверный номер ФД")) << MemoText().toStdString();
}

}  // namespace
}  // namespace zel::tb
