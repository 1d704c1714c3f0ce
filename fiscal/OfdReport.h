#pragma once
// The OFD page's report: the information-exchange status block and the
// OFD's answer code in words.
#include <cstdint>
#include <string>

#include "fiscal/ReportBuilder.h"

namespace zel {

struct TInfoExchangeStatus {
  std::int64_t InfoExchangeStatus = 0;
  std::int64_t MessageState = 0;
  std::int64_t MessageCount = 0;
  std::int64_t DocumentNumber = 0;
  double DateTime = 0;  // Date + Time
};

void AddInfoExchangeStatus(TReportBuilder& r, const TInfoExchangeStatus& v);
// "0, Нет ошибок" unless the OFD answered; else the code, ", " and its text.
std::string OFDErrorToStr(bool answered, std::int64_t code);

}  // namespace zel
