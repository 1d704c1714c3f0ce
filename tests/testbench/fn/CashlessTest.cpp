// The cashless payment blocks: validation and amounts.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <clocale>
#include <cstdlib>

#include "testbench/fn/Cashless.h"
#include "tests/support/ChildProcess.h"

namespace zel {
namespace {

// A valid block: enabled and with a non-blank payment id.
TCashlessBlock Good() { return {true, "10", "1", "ID-1", ""}; }

// CashlessError returns the message for the first enabled block that fails, counting blocks from 1
// in the text. An empty string means every enabled block is valid.
TEST(Cashless, FirstWrongEnabledBlockIsNamed) {
  struct TCase {
    const char* what;
    std::vector<TCashlessBlock> blocks;
    std::string message;  // empty: valid
  };
  TCashlessBlock blankIds = Good();
  blankIds.Ids = "   ";
  TCashlessBlock method300 = Good();
  method300.Method = "300";
  TCashlessBlock badAmount = Good();
  badAmount.Amount = "12.5.1";
  TCashlessBlock tooLarge = Good();
  tooLarge.Amount = "2814749767106.56";
  // This block copies the blank-id block but is disabled, so it would fail only if disabled blocks
  // were checked.
  TCashlessBlock off = blankIds;
  off.Enabled = false;
  const TCase cases[] = {
      {"all valid", {Good(), Good()}, ""},
      {"blank ids in block 2", {Good(), blankIds}, "Не указан идентификатор оплаты в блоке \"Оплата безналичными 2\""},
      {"method 300 in block 3", {Good(), Good(), method300},
       "Признак способа оплаты в блоке \"Оплата безналичными 3\" имеет недопустимое значение. [0..255]"},
      {"bad amount", {badAmount}, "Неверно указана сумма в блоке \"Оплата безналичными 1\""},
      {"amount above the VLN", {Good(), Good(), Good(), tooLarge},
       "Неверно указана сумма в блоке \"Оплата безналичными 4\""},
      {"disabled blocks are not checked", {off, Good()}, ""},
      {"the first failure wins", {Good(), method300, blankIds},
       "Признак способа оплаты в блоке \"Оплата безналичными 2\" имеет недопустимое значение. [0..255]"},
  };
  for (const TCase& c : cases) EXPECT_EQ(CashlessError(c.blocks), c.message) << c.what;
}

// The Russian locale (decimal comma) is compiled into a private folder, so the test needs no system locale.
TEST(Cashless, AmountsReadTheSameInEveryLocale) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.path().toStdString();
  // localedef compiles ru_RU into the temporary folder. A non-zero exit ends the test with the
  // tool's output.
  test::TChildProcess compile("/usr/bin/localedef", {"-i", "ru_RU", "-f", "UTF-8", path + "/ru_RU.UTF-8"});
  ASSERT_EQ(compile.Wait(60000), 0) << compile.Output();
  // LOCPATH is set before setlocale so the C library looks for the locale in that folder.
  setenv("LOCPATH", path.c_str(), 1);
  for (const char* name : {"C", "ru_RU.UTF-8"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(std::setlocale(LC_ALL, name), nullptr);
    if (std::string(name) != "C") {
      // The decimal-comma check proves the Russian locale really loaded. Without it, the comma
      // cases would pass under C and prove nothing.
      ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    // Point or comma, either locale gives 1250 kopecks for 12.5, and the spaces around " 0 " are
    // ignored.
    EXPECT_EQ(CashlessKopecks("12.5"), 1250);
    EXPECT_EQ(CashlessKopecks("12,5"), 1250);
    EXPECT_EQ(CashlessKopecks(" 0 "), 0);
    // 2814749767106.55 is exactly kMaxCashlessKopecks, and one kopeck more is refused. "1e3" is
    // refused here, although ReadAmount accepts exponents.
    EXPECT_EQ(CashlessKopecks("2814749767106.55"), kMaxCashlessKopecks);
    EXPECT_FALSE(CashlessKopecks("2814749767106.56"));
    EXPECT_FALSE(CashlessKopecks("-1"));
    EXPECT_FALSE(CashlessKopecks(""));
    EXPECT_FALSE(CashlessKopecks("1e3"));
    EXPECT_FALSE(CashlessKopecks("nan"));
  }
  // The C locale and the unset LOCPATH are put back for the tests that follow.
  std::setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
}

}  // namespace
}  // namespace zel
