/*
 * Formats a TIBMStatus into lines of text for the IBM page's memo. Both reports share the same
 * helpers: AddStatusBytes lists the eight bytes in decimal and hex between separators, and
 * AddStatusBits repeats each byte followed by one marked line per bit, with texts from kBits. The
 * long report adds value lines padded to ten characters and five flag bits. The short one shows
 * only flag bit 0.
 */
#include "testbench/pages/other/IBMReport.h"

#include "qtkit/QtText.h"

namespace zel::tb {

namespace {
// A line of 37 dashes between report sections.
const QString kSeparator(37, '-');

// Bit texts of the bytes that have them (byte number, eight texts).
struct TByteBits {
  int Byte;
  const char* Bits[8];
};
// Entries are found by byte number, so bytes without an entry (4 and 6) get no bit lines. Bits[0]
// is the text of the least significant bit.
const TByteBits kBits[] = {
    {1, {"Command complete", "Cash receipt right home position", "Left home position",
         "Document right home position", "Reserved. Always 0", "Ribbon cover open", "Cash receipt print error",
         "Command reject"}},
    {2, {"Document ready", "Document present under the front sensor", "Document present under the top sensor",
         "Reserved. Always equals 1", "Print buffer held", "Open throat position", "Buffer empty", "Buffer Full"}},
    {3, {"Memory sector is full", "Home error", "Document error", "Flash EPROM load error or MCT load error",
         "Reserved. Always equals 0", "User flash storage sector is full", "Firmware error", "Command complete"}},
    {5, {"Printer ID Request Address command", "EC Level", "MICR Read", "MCT Read", "User flash read",
         "Reserved. Defaults to 1", "Reserved", "Reserved"}},
    {7, {"Station selection low order bit", "Reserved", "Reserved", "Cash drawer status", "Print key pressed",
         "Reserved. Defaults to 1", "Station Selection high order bit", "Document feed error"}},
    {8, {"Fiscal offline mode", "Fiscal offline mode", "Fiscal offline mode", "Reserved", "Reserved", "Reserved",
         "Reserved", "Reserved"}},
};

QString Mark(bool set) { return set ? "x" : " "; }

QString ByteLine(int number, int value) {
  // For example, byte 2 with value 200 gives "Байт состояния 2: 200 = 0xc8h", with the hex digits
  // in lower case.
  return QString("%1 %2: %3 = 0x%4h").arg(QTr("Байт состояния")).arg(number).arg(value).arg(value, 0, 16);
}

QString ValueLine(const QString& value, const char* caption) {
  // Shorter values are padded with spaces to ten characters. Longer ones are kept whole, which
  // shifts their caption to the right.
  return value.leftJustified(10) + " " + QTr(caption);
}

void AddStatusBytes(QStringList& out, const TIBMStatus& s) {
  out << kSeparator;
  // Bytes[0] holds status byte 1, hence the i + 1.
  for (int i = 0; i < 8; ++i) out << ByteLine(i + 1, s.Bytes[static_cast<std::size_t>(i)]);
  out << kSeparator;
}

void AddBits(QStringList& out, int byte, int value) {
  for (const TByteBits& b : kBits)
    if (b.Byte == byte)
      for (int bit = 0; bit < 8; ++bit)
        out << QString("%1.%2 [%3] %4").arg(byte).arg(bit).arg(Mark((value >> bit) & 1)).arg(b.Bits[bit]);
}

// Bytes 1, 2, 3, 5, 7 and 8 with their bits; 4 alone; 6 with the line count note.
void AddStatusBits(QStringList& out, const TIBMStatus& s) {
  for (int byte = 1; byte <= 8; ++byte) {
    const int value = s.Bytes[static_cast<std::size_t>(byte - 1)];
    out << kSeparator << ByteLine(byte, value);
    if (byte == 6)
      out << "    Contains the current line count";
    else if (byte != 4)
      AddBits(out, byte, value);
  }
  out << kSeparator;
}

QString FlagLine(int flags, int bit, const char* caption) {
  // "[x]" when the given bit of flags is set, "[ ]" otherwise.
  return QString("[%1] %2").arg(Mark((flags >> bit) & 1)).arg(QTr(caption));
}

// Pads to two digits with zeros, so 5 gives "05". Values of 100 or more keep all their digits.
QString Two(int v) { return QString("%1").arg(v, 2, 10, QChar('0')); }
}  // namespace

QStringList ShortIBMReport(const TIBMStatus& s) {
  QStringList out;
  out << QString("%1: %2").arg(QTr("Номер оператора")).arg(s.OperatorNumber);
  AddStatusBytes(out, s);
  out << QString("%1: %2").arg(QTr("Флаги")).arg(s.Flags);
  // The short report shows a line for flag bit 0 only.
  out << FlagLine(s.Flags, 0, "Буфер печати пуст");
  AddStatusBits(out, s);
  return out;
}

QStringList LongIBMReport(const TIBMStatus& s) {
  QStringList out;
  out << ValueLine(QString::number(s.OperatorNumber), "Номер оператора")
      << ValueLine(s.Date, "Текущая дата") << ValueLine(s.Time, "Текущее время")
      << ValueLine(QString::number(s.SessionNumber), "Последняя закрытая смена")
      << ValueLine(QString::number(s.DocumentNumber), "Номер документа")
      << ValueLine(QString::number(s.LastSale), "Количество чеков продаж")
      << ValueLine(QString::number(s.LastBuy), "Количество чеков покупок")
      << ValueLine(QString::number(s.LastReturnSale), "Количество чеков возврата продаж")
      << ValueLine(QString::number(s.LastReturnBuy), "Количество чеков возврата покупок")
      << ValueLine(Two(s.SessionDay) + "." + Two(s.SessionMonth) + "." + Two(s.SessionYear),
                   "Дата начала открытой смены")
      << ValueLine(Two(s.SessionHour) + ":" + Two(s.SessionMin) + ":" + Two(s.SessionSec),
                   "Время начала открытой смены")
      << ValueLine(s.Cash, "Наличные в кассе");
  AddStatusBytes(out, s);
  out << QString("%1: %2").arg(QTr("Флаги")).arg(s.Flags);
  static const char* const kFlags[] = {"Сериализована", "Фискализирована", "Активизирована", "Смена открыта",
                                       "24 часа кончились"};
  // Flag bits 0 to 4 each get a line, with kFlags[bit] as the caption.
  for (int bit = 0; bit < 5; ++bit) out << FlagLine(s.Flags, bit, kFlags[bit]);
  AddStatusBits(out, s);
  return out;
}

}  // namespace zel::tb
