// "Полное состояние" and "Запросы" against the virtual register.
#include "testbench/pages/status/DeviceStatusPage.h"
#include "testbench/pages/status/FullStatusPage.h"
#include "tests/testbench/core/PageFixture.h"

namespace zel::tb {
namespace {

// Command bytes the hooks and the table walk below look for in the first byte of each request.
constexpr std::uint8_t kGetCashReg = 0x1A, kGetTableStruct = 0x2D, kReadSerialNumber = 0x0F;

using FullStatusTest = PageFixture;

TEST_F(FullStatusTest, WalksTablesUntil93AndStillRunsTheRegisters) {
  Open<TfmFullStatus>();
  Click("btnGetStatus");
  const QString text = MemoText();
  int tableWalks = 0;
  bool ended93 = false;
  // ended93 is reassigned on every table request, so only the answer to the last one counts, and
  // its second byte must be 93.
  for (std::size_t i = 0; i < sent.size(); ++i)
    if (sent[i][0] == kGetTableStruct) {
      ++tableWalks;
      ended93 = answers[i].size() >= 2 && answers[i][1] == 93;
    }
  EXPECT_GT(tableWalks, 1);
  EXPECT_TRUE(ended93) << "the table walk ends on the register's 93";
  EXPECT_TRUE(text.contains("ТАБЛИЦА 1. "));
  EXPECT_TRUE(text.contains(" ДЕНЕЖНЫЕ РЕГИСТРЫ:"));
  EXPECT_TRUE(text.contains(" 255."));
  EXPECT_TRUE(text.contains(" ОПЕРАЦИОННЫЕ РЕГИСТРЫ:"));
  EXPECT_FALSE(text.contains("<Прервано"));
  EXPECT_TRUE(Button("btnGetStatus")->isEnabled());
  EXPECT_FALSE(Button("btnStop")->isEnabled());
}

TEST_F(FullStatusTest, StopDuringCashRegistersEndsTheReport) {
  Open<TfmFullStatus>();
  int cashRegs = 0;
  // The fifth cash register request clicks Stop from inside the hook, before its answer returns;
  // returning empty Bytes only watches the request.
  hook = [&](const Bytes& c) {
    if (c[0] == kGetCashReg && ++cashRegs == 5) {
      EXPECT_TRUE(Button("btnStop")->isEnabled());
      Click("btnStop");
    }
    return Bytes{};
  };
  Click("btnGetStatus");
  const QStringList lines = MemoText().split('\n');
  EXPECT_EQ(lines.last(), "<Прервано пользователем>");
  EXPECT_FALSE(MemoText().contains("ОПЕРАЦИОННЫЕ РЕГИСТРЫ:"));
  // Exactly five means the page sent no further cash register request once stopped.
  EXPECT_EQ(cashRegs, 5);
  EXPECT_TRUE(Button("btnGetStatus")->isEnabled());
}

using DeviceStatusTest = PageFixture;

TEST_F(DeviceStatusTest, ReportsAndNoStaleSerialAfterAFailedRead) {
  Open<TfmDeviceStatus>();
  Click("btnLongStatus");
  EXPECT_TRUE(MemoText().contains("Запрос состояния:"));
  EXPECT_TRUE(MemoText().contains("Информация о ключах"));
  Click("btnModelParams");
  EXPECT_TRUE(MemoText().contains("Параметры Модели:"));
  Click("btnErrorDescriptions");
  EXPECT_TRUE(MemoText().contains(" 00: "));

  // The serial is written to the register and then cleared in the driver, so the first click can
  // only show it by reading it back.
  Driver().put_SerialNumber("0012345678");
  ASSERT_EQ(Driver().SetSerialNumber(), 0) << Driver().get_ResultCodeDescription();
  Driver().put_SerialNumber("");
  Click("btnSerialNumber");
  const QString good = MemoText();
  EXPECT_TRUE(good.contains("0012345678")) << good.toStdString();
  ASSERT_FALSE(good.contains("не введен")) << good.toStdString();
  // The read now answers with its command byte and a nonzero code; the page must report no serial
  // instead of keeping the one shown before.
  hook = [](const Bytes& c) { return c[0] == kReadSerialNumber ? Bytes{kReadSerialNumber, 0x8C} : Bytes{}; };
  Click("btnSerialNumber");
  EXPECT_TRUE(MemoText().contains("не введен")) << MemoText().toStdString();
}

}  // namespace
}  // namespace zel::tb
