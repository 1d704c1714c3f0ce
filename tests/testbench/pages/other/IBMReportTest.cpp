// The IBM printer page's reports as the page writes them.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "testbench/pages/other/IBMReport.h"

namespace zel::tb {
namespace {

// Sections of both reports are split by lines of 37 dashes.
const QString kSeparator(37, '-');

// With all zero bytes, every bit line must show an empty box. Bit lines look like "1.3 [ ]", with
// the box at characters 4–6.
TEST(IBMReportTest, LongReportWithAllBytesZero) {
  const QStringList r = LongIBMReport(TIBMStatus{});
  int bitLines = 0;
  for (const QString& l : r)
    if (QRegularExpression(R"(^\d\.\d \[)").match(l).hasMatch()) {
      ++bitLines;
      EXPECT_TRUE(l.mid(4, 3) == "[ ]") << l.toStdString();
    }
  EXPECT_EQ(bitLines, 6 * 8) << "bytes 1, 2, 3, 5, 7 and 8";
  EXPECT_TRUE(r.contains("Байт состояния 1: 0 = 0x0h"));
  EXPECT_TRUE(r[0].startsWith("0          Номер оператора")) << r[0].toStdString();

  // In the bit block: byte 4 alone, byte 6 with its note, byte 8 with its bits.
  const int byte4 = static_cast<int>(r.lastIndexOf("Байт состояния 4: 0 = 0x0h"));
  ASSERT_GT(byte4, 0);
  EXPECT_EQ(r[byte4 - 1], kSeparator);
  EXPECT_EQ(r[byte4 + 1], kSeparator);
  EXPECT_EQ(r[byte4 + 2], "Байт состояния 5: 0 = 0x0h");
  const int byte6 = static_cast<int>(r.lastIndexOf("Байт состояния 6: 0 = 0x0h"));
  EXPECT_EQ(r[byte6 + 1], "    Contains the current line count");
  EXPECT_EQ(r[byte6 + 2], kSeparator);
  const int byte8 = static_cast<int>(r.lastIndexOf("Байт состояния 8: 0 = 0x0h"));
  EXPECT_EQ(r[byte8 + 1], "8.0 [ ] Fiscal offline mode");
  EXPECT_EQ(r[byte8 + 8], "8.7 [ ] Reserved");
  EXPECT_EQ(r.last(), kSeparator);
  // Byte 8's line is followed by its 8 bit lines and a final separator, so the report has byte8 +
  // 10 lines.
  EXPECT_EQ(r.size(), byte8 + 10);
}

// 0x81 sets bits 0 and 7 of byte 1. Byte lines show the decimal value, then lower-case hex with an
// "h" suffix.
TEST(IBMReportTest, ShortReportShowsSetBitsFlagsAndHex) {
  TIBMStatus s;
  s.Bytes = {0x81, 0, 0, 0xAB, 0, 12, 0, 0};
  s.Flags = 1;
  s.OperatorNumber = 30;
  const QStringList r = ShortIBMReport(s);
  EXPECT_EQ(r[0], "Номер оператора: 30");
  EXPECT_EQ(r[1], kSeparator);
  EXPECT_EQ(r[2], "Байт состояния 1: 129 = 0x81h");
  EXPECT_EQ(r[5], "Байт состояния 4: 171 = 0xabh") << "lower-case hexadecimal";
  // r[2] to r[9] hold the 8 byte lines, so the separator comes at r[10], followed by the flags.
  EXPECT_EQ(r[10], kSeparator);
  EXPECT_EQ(r[11], "Флаги: 1");
  EXPECT_EQ(r[12], "[x] Буфер печати пуст");
  EXPECT_TRUE(r.contains("1.0 [x] Command complete"));
  EXPECT_TRUE(r.contains("1.7 [x] Command reject"));
  EXPECT_TRUE(r.contains("1.1 [ ] Cash receipt right home position"));
}

// Values are padded to 11 characters before their label, as in "1500.00" plus four spaces. Date
// and time parts are zero-padded, so hour 9 gives 09:00:00. Flags 0b01010 sets bits 1 and 3,
// giving two checked boxes and two empty ones.
TEST(IBMReportTest, LongReportValueLinesAndFlags) {
  TIBMStatus s;
  s.Date = "13.12.2026";
  s.SessionDay = 1;
  s.SessionMonth = 2;
  s.SessionYear = 26;
  s.SessionHour = 9;
  s.Cash = "1500.00";
  s.Flags = 0b01010;
  const QStringList r = LongIBMReport(s);
  EXPECT_TRUE(r.contains("13.12.2026 Текущая дата"));
  EXPECT_TRUE(r.contains("01.02.26   Дата начала открытой смены"));
  EXPECT_TRUE(r.contains("09:00:00   Время начала открытой смены"));
  EXPECT_TRUE(r.contains("1500.00    Наличные в кассе"));
  EXPECT_TRUE(r.contains("[ ] Сериализована"));
  EXPECT_TRUE(r.contains("[x] Фискализирована"));
  EXPECT_TRUE(r.contains("[x] Смена открыта"));
  EXPECT_TRUE(r.contains("[ ] 24 часа кончились"));
}

}  // namespace
}  // namespace zel::tb
