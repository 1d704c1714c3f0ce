#pragma once
// The fiscalization page's report: its work-mode blocks carry all eight bits
// (the FN status page shows fewer), the registration reason in words, and the
// registration results as the driver returns them.
#include <cstdint>
#include <string>

#include "testbench/fn/FNReport.h"
#include "testbench/fn/ReportBuilder.h"

namespace zel {

// 0 gives "", 1..4 their texts, anything else "Неизвестный код".
std::string ReasonCodeToStr(std::int64_t code);

// The lines after the header, INN to the fiscal sign, of a registration read
// back (the document type and the OFD ticket are not shown).
void AddRegistrationResult(TReportBuilder& r, const TFNDocumentValues& v);

}  // namespace zel
