#pragma once
// The IBM printer page's reports: the short one (operator, status bytes,
// flags) and the long one (clock, counters, the open shift, cash, status
// bytes, flags), each ending with the status bits in words.
#include <QStringList>
#include <array>
#include <cstdint>

namespace zel::tb {

struct TIBMStatus {
  std::array<int, 8> Bytes{};  // status bytes 1..8
  int Flags = 0;
  int OperatorNumber = 0;
  // the long status only
  QString Date, Time;  // as the locale shows them
  long long SessionNumber = 0, DocumentNumber = 0;
  long long LastSale = 0, LastBuy = 0, LastReturnSale = 0, LastReturnBuy = 0;
  int SessionDay = 0, SessionMonth = 0, SessionYear = 0, SessionHour = 0, SessionMin = 0, SessionSec = 0;
  QString Cash;  // AmountToStr of the cash in the drawer
};

QStringList ShortIBMReport(const TIBMStatus& s);
QStringList LongIBMReport(const TIBMStatus& s);

}  // namespace zel::tb
