// The register pages and "Товары" against the in-process virtual register:
// the lists end where they should, a stop or a fault mid-list stays in the
// memo, a failed single read empties the fields.
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "emulator/model/DeviceState.h"
#include "qtkit/Dialogs.h"
#include "testbench/pages/params/DeviceParamPages.h"
#include "testbench/pages/params/TotalizerPages.h"
#include "tests/testbench/core/PageFixture.h"

namespace zel::tb {
namespace {

// These are the first bytes of the request frames; Sent and the hooks use them to pick out the
// reads.
constexpr std::uint8_t kGetCashReg = 0x1A, kGetOperationReg = 0x1B, kGetCashRegEx = 0x1C;

class RegisterPagesTest : public PageFixture {
 protected:
  // Counts the sent frames whose first byte is the code; an empty frame is skipped before it is
  // indexed.
  int Sent(std::uint8_t code) const {
    int n = 0;
    for (const Bytes& c : sent) n += !c.empty() && c[0] == code;
    return n;
  }
  QStringList Lines() { return MemoText().split('\n'); }
};

TEST_F(RegisterPagesTest, OperationRegistersEndQuietlyAtTheLastOne) {
  Open<TfmWorkTotalizer>();
  Click("btnReadAll");
  const QString text = MemoText();
  EXPECT_TRUE(text.contains(" ОПЕРАЦИОННЫЕ РЕГИСТРЫ:"));
  // The number is right-aligned after a space, so register 99 shows as "  99." and register 100
  // would show as " 100.".
  EXPECT_TRUE(text.contains("  99.")) << "registers 0 to 99";
  EXPECT_FALSE(text.contains(" 100."));
  EXPECT_FALSE(text.contains("<Прервано")) << text.toStdString();
  // Registers 0 to 99 take 100 reads; the 101st is answered with error 51, which ends the list.
  EXPECT_EQ(Sent(kGetOperationReg), 101) << "the 101st read answers 51 and ends the list";
  EXPECT_EQ(Driver().get_ResultCode(), 0) << "the end of the list is no failure";
  // Once the list is over the stop button is off again and Read all is back on.
  EXPECT_FALSE(Button("btnStop")->isEnabled());
  EXPECT_TRUE(Button("btnReadAll")->isEnabled());
}

TEST_F(RegisterPagesTest, OperationPairsCarryTheirTotal) {
  // The count is raised to 256 so the list reaches the pair registers 185/186 and the FN pair near
  // 197.
  model.SetOperationRegisterCount(256);
  emu::TDeviceState s = model.Snapshot();
  s.operationRegisters.resize(256, 0);
  s.operationRegisters[185] = 65535;
  s.operationRegisters[186] = 1;
  model.Restore(s);
  Open<TfmWorkTotalizer>();
  Click("btnReadAll");
  const QStringList lines = Lines();
  const auto line = [&](const QString& start) {
    for (const QString& l : lines)
      if (l.startsWith(start)) return l;
    return QString();
  };
  EXPECT_TRUE(line(" 185.").endsWith(" : 65535")) << line(" 185.").toStdString();
  // The second register of a pair goes above the first: 1 * 65536 + 65535 = 131071.
  EXPECT_TRUE(line(" 186.").endsWith(" : 1 (Total: 131071)")) << line(" 186.").toStdString();
  EXPECT_TRUE(line(" 197.").contains("(Total: ")) << "the register has an FN";
  // 196 is the first register of its pair, so it prints no total.
  EXPECT_FALSE(line(" 196.").contains("(Total: "));
  EXPECT_TRUE(line(" 255.").size() > 0);
}

TEST_F(RegisterPagesTest, AFaultMidListStaysInTheMemo) {
  // Byte 5 of the request is the register number; only register 40 is answered with error 0x73.
  // For every other frame the hook returns no bytes.
  hook = [](const Bytes& c) {
    return c.size() > 5 && c[0] == kGetOperationReg && c[5] == 40 ? Bytes{kGetOperationReg, 0x73} : Bytes{};
  };
  Open<TfmWorkTotalizer>();
  Click("btnReadAll");
  const QStringList lines = Lines();
  // 0x73 is 115, and that code stays on the last line of the memo.
  EXPECT_TRUE(lines.last().startsWith("<Прервано в результате ошибки: 115 ")) << lines.last().toStdString();
  EXPECT_TRUE(MemoText().contains("  39."));
  // Registers read before the fault stay listed; nothing after register 40 is.
  EXPECT_FALSE(MemoText().contains("  41."));
}

TEST_F(RegisterPagesTest, CashRegistersAndTheExtendedOnesThrough4522) {
  Open<TfmCashTotalizer>();
  Click("btnReadCashRegisters");
  EXPECT_TRUE(MemoText().contains(" 255."));
  // Cash registers 0 to 255 take 256 reads.
  EXPECT_EQ(Sent(kGetCashReg), 256);
  Click("btnReadCashRegistersEx");
  const QString text = MemoText();
  EXPECT_TRUE(text.contains(" ДЕНЕЖНЫЕ РЕГИСТРЫ (К):"));
  EXPECT_TRUE(Lines().last().startsWith(" 4522.")) << Lines().last().toStdString();
  EXPECT_FALSE(text.contains("<Прервано"));
  // The extended registers run from 4096 to 4522, which is 427 reads.
  EXPECT_EQ(Sent(kGetCashRegEx), 4522 - 4096 + 1);
  for (const QString& l : Lines())
    if (l.startsWith(" 4228.")) {
      EXPECT_TRUE(l.endsWith(" : 0")) << "a quantity register is a whole number";
    }
}

TEST_F(RegisterPagesTest, StopEndsTheListWithItsLine) {
  Open<TfmCashTotalizer>();
  // The hook runs during the read of register 10 and presses stop there. That read still finishes,
  // so 11 are counted and the result text gives 11 of 256.
  hook = [this](const Bytes& c) {
    if (c.size() > 5 && c[0] == kGetCashReg && c[5] == 10) {
      EXPECT_TRUE(Button("btnStop")->isEnabled()) << "the stop button is on while the list runs";
      Click("btnStop");
    }
    return Bytes{};
  };
  Click("btnReadCashRegisters");
  EXPECT_EQ(Lines().last(), "<Прервано пользователем>");
  EXPECT_EQ(Sent(kGetCashReg), 11);
  // A user stop is not a failure, so the result code stays 0.
  EXPECT_EQ(Driver().get_ResultCode(), 0);
  EXPECT_EQ(Driver().get_ResultCodeDescription(), "Прервано: прочитано 11 из 256") << "the result line says it too";
  EXPECT_FALSE(Button("btnStop")->isEnabled());
}

// While a list lets events run, the window's other pages are off and only the
// list's stop button is on; afterwards all comes back.
TEST_F(RegisterPagesTest, AListRunsWithTheOtherPagesOff) {
  // Both pages are children of the window and are destroyed with it. The hook samples the enabled
  // states in the middle of the list, while the read of register 5 is running.
  QWidget window;
  auto* list = new TfmWorkTotalizer;
  auto* other = new TfmLoader;
  list->setParent(&window);
  other->setParent(&window);
  window.show();
  bool otherOff = false, stopOn = false, readAllOff = false;
  hook = [&](const Bytes& c) {
    if (c.size() > 5 && c[0] == kGetOperationReg && c[5] == 5) {
      otherOff = !other->isEnabled();
      stopOn = list->findChild<QPushButton*>("btnStop")->isEnabled();
      readAllOff = !list->findChild<QPushButton*>("btnReadAll")->isEnabled();
    }
    return Bytes{};
  };
  list->findChild<QPushButton*>("btnReadAll")->click();
  EXPECT_TRUE(otherOff);
  EXPECT_TRUE(stopOn);
  EXPECT_TRUE(readAllOff);
  // After the list everything is back on: the other page, Read all, and the stop button off again.
  EXPECT_TRUE(other->isEnabled());
  EXPECT_FALSE(list->findChild<QPushButton*>("btnStop")->isEnabled());
  EXPECT_TRUE(list->findChild<QPushButton*>("btnReadAll")->isEnabled());
}

TEST_F(RegisterPagesTest, OneRegisterAndAFailedReadEmptiesBothFields) {
  Open<TfmTotalizers>();
  auto* number = page->findChild<QSpinBox*>("seRegisterNumber");
  auto* name = page->findChild<QLineEdit*>("edtRegisterName");
  auto* content = page->findChild<QLineEdit*>("edtRegisterContent");
  // Register 241 is an ordinary cash register that reads successfully, so both fields get text.
  number->setValue(241);
  Click("btnGetCashReg");
  EXPECT_FALSE(name->text().isEmpty());
  EXPECT_FALSE(content->text().isEmpty());

  // Every cash register read now fails with error 0x33. The fields must be emptied rather than
  // keep the text of the earlier read.
  hook = [](const Bytes& c) { return c[0] == kGetCashReg ? Bytes{kGetCashReg, 0x33} : Bytes{}; };
  Click("btnGetCashReg");
  EXPECT_EQ(name->text(), "");
  EXPECT_EQ(content->text(), "");
  // The hook is removed so the reads below get normal answers again.
  hook = nullptr;

  emu::TDeviceState s = model.Snapshot();
  s.operationRegisters[8] = 5;
  model.Restore(s);
  number->setValue(8);
  Click("btnGetOperationReg");
  // The operation register holds 5, and the page shows it with two decimals.
  EXPECT_EQ(content->text(), "5.00") << "an operation register shown as money";
  // 4096 is the first extended register, and its name is read from the device.
  number->setValue(4096);
  Click("btnGetCashRegEx");
  EXPECT_TRUE(name->text().startsWith("Необнуляемая сумма")) << name->text().toStdString();
}

TEST_F(RegisterPagesTest, WaresAreWrittenReadAndRemoved) {
  Open<TfmWares>();
  page->findChild<QSpinBox*>("seWareCode")->setValue(77);
  page->findChild<QSpinBox*>("seDepartment")->setValue(3);
  page->findChild<QLineEdit*>("edtPrice")->setText("12.50");
  page->findChild<QLineEdit*>("edtText")->setText("Хлеб");
  page->findChild<QComboBox*>("cbTax2")->setCurrentIndex(4);
  Click("btnUpdateWare");
  ASSERT_EQ(Driver().get_ResultCode(), 0) << Driver().get_ResultCodeDescription();

  // The text, tax and department are reset so the read below must fill them from the stored ware.
  page->findChild<QLineEdit*>("edtText")->clear();
  page->findChild<QComboBox*>("cbTax2")->setCurrentIndex(0);
  page->findChild<QSpinBox*>("seDepartment")->setValue(1);
  Click("btnReadWare");
  EXPECT_EQ(page->findChild<QLineEdit*>("edtText")->text(), "Хлеб");
  EXPECT_EQ(page->findChild<QLineEdit*>("edtPrice")->text(), "12.50");
  EXPECT_EQ(page->findChild<QSpinBox*>("seDepartment")->value(), 3);
  EXPECT_EQ(page->findChild<QComboBox*>("cbTax2")->currentIndex(), 4);

  // Eight registers for ware 77: 150 and 1250 are shown as 1.50 and 12.50.
  model.SetWareRegisters(77, {150, 0, 0, 0, 1250, 0, 0, 0});
  Click("btnGetWareBaseCashRegs");
  const QStringList lines = MemoText().split('\n');
  ASSERT_EQ(lines.size(), 10);
  EXPECT_EQ(lines[0], "Запрос денежных регистров по коду товара: 77");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Регистр продаж по данному товару в чеке: 1.50");
  EXPECT_EQ(lines[6], "Регистр продаж по данному товару за смену: 12.50");

  Click("btnRemoveWare");
  EXPECT_EQ(Driver().get_ResultCode(), 0);
  Click("btnReadWare");
  // Reading a ware that was removed fails with 51.
  EXPECT_EQ(Driver().get_ResultCode(), 51) << "gone";

  dialogs::ClearShown();
  // A price that is not a number is refused with a dialog that names the field.
  page->findChild<QLineEdit*>("edtPrice")->setText("abc");
  Click("btnUpdateWare");
  ASSERT_FALSE(dialogs::Shown().empty());
  EXPECT_TRUE(dialogs::Shown().back().Text.contains("«Цена»"));
}

TEST_F(RegisterPagesTest, LoaderVersion) {
  Open<TfmLoader>();
  Click("btnReadLoaderVersion");
  EXPECT_EQ(page->findChild<QLineEdit*>("edtLoaderVersion")->text(), "1.06");
}

}  // namespace
}  // namespace zel::tb
