#pragma once
// The OFD page's report: the information-exchange status block, the OFD's
// ticket of a document and the OFD's answer code in words.
#include <cstdint>
#include <string>

#include "testbench/fn/ReportBuilder.h"

namespace zel {

struct TInfoExchangeStatus {
  std::int64_t InfoExchangeStatus = 0;
  std::int64_t MessageState = 0;
  std::int64_t MessageCount = 0;
  std::int64_t DocumentNumber = 0;
  double DateTime = 0;  // Date + Time
};

void AddInfoExchangeStatus(TReportBuilder& r, const TInfoExchangeStatus& v);
struct TOfdTicket {
  double DateTime = 0;        // Date + Time
  std::string FiscalSignOFD;  // bytes
  std::int64_t DocumentNumber = 0;
};
// Separator, "Квитанция", separator, then the ticket's date, the OFD's fiscal sign in hex and the document number.
void AddOfdTicket(TReportBuilder& r, const TOfdTicket& t);
// "0, Нет ошибок" unless the OFD answered; else the code, ", " and its text.
std::string OFDErrorToStr(bool answered, std::int64_t code);

}  // namespace zel
