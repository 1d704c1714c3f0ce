#pragma once
// The fiscalization page's report: its work-mode blocks carry eight bits (the
// FN status page shows six), the registration reason in words, and the
// registration results as the driver returns them.
#include <cstdint>
#include <span>
#include <string>

#include "fiscal/FNCodeTables.h"
#include "fiscal/ReportBuilder.h"

namespace zel {

extern const std::span<const TBitLabel> kRegWorkModeBits;    // WorkMode, bits 0..7
extern const std::span<const TBitLabel> kRegWorkModeExBits;  // WorkModeEx, bits 0..7

// 0 gives "", 1..4 their texts, anything else "Неизвестный код".
std::string ReasonCodeToStr(std::int64_t code);

struct TRegistrationResult {
  double Date = 0;  // date part only
  double Time = 0;  // time part only
  std::string INN;
  std::string INNOFD;
  std::string KKTRegistrationNumber;
  std::int64_t TaxType = 0;
  std::int64_t WorkMode = 0;
  std::int64_t WorkModeEx = 0;
  std::int64_t RegistrationReasonCode = 0;
  std::int64_t RegistrationReasonCodeEx = 0;
  std::int64_t DocumentNumber = 0;
  std::int64_t FiscalSign = 0;
};

void AddRegWorkMode(TReportBuilder& r, std::int64_t workMode);
void AddRegWorkModeEx(TReportBuilder& r, std::int64_t workModeEx);
// The lines after the header: INN to the fiscal sign.
void AddRegistrationResult(TReportBuilder& r, const TRegistrationResult& v);

}  // namespace zel
