#pragma once
// Step tables of the method coverage test (MethodsTest.cpp), one file per area.
#include <utility>
#include <vector>

namespace zel::steps {

// One call: set In, call Method, expect Code and Out. In: "{dir}" in a value is
// the test's own folder. Out: "*" = any non-empty text, "~text" = holds text; a
// name starting with '@' is what the virtual register or the host recorded
// (see Recorded() in MethodsTest.cpp).
struct Step {
  const char* Method;
  std::vector<std::pair<const char*, const char*>> In;
  int Code;
  std::vector<std::pair<const char*, const char*>> Out;
};

extern const std::vector<Step> kStatusSteps;          // StatusSteps.cpp
extern const std::vector<Step> kTableSteps;           // TableSteps.cpp
extern const std::vector<Step> kLifeSteps;            // FiscalLifeSteps.cpp
extern const std::vector<Step> kReregistrationSteps;  // FiscalLifeSteps.cpp
extern const std::vector<Step> kPrintSteps;           // PrintSteps.cpp
extern const std::vector<Step> kTagSteps;             // TagSteps.cpp
extern const std::vector<Step> kTlvEncoderSteps;      // TagSteps.cpp
extern const std::vector<Step> kLinkSteps;            // LinkSteps.cpp
extern const std::vector<Step> kMarkingSteps;         // MarkingSteps.cpp
extern const std::vector<Step> kScannerSteps;         // MarkingSteps.cpp
extern const std::vector<Step> kReceiptSteps;         // ReceiptSteps.cpp
// service (ServiceSteps.cpp): every model; then the pre-fn, belarus and tajikistan variants
extern const std::vector<Step> kServiceSteps;
extern const std::vector<Step> kFiscalMemorySteps;
extern const std::vector<Step> kBelarusSteps;
extern const std::vector<Step> kTajikistanSteps;
extern const std::vector<Step> kGraphicsSteps;        // GraphicsSteps.cpp
// reports, wares, loader
extern const std::vector<Step> kReportSteps;          // ReportSteps.cpp
extern const std::vector<Step> kPeripheralSteps;      // ReportSteps.cpp
extern const std::vector<Step> kReceiptDbSteps;       // ReportSteps.cpp, after kLifeSteps
extern const std::vector<Step> kFnDocumentsSteps;     // FnDocumentsSteps.cpp
extern const std::vector<Step> kOfdTicketSteps;       // FnDocumentsSteps.cpp, once the OFD confirmed them

}  // namespace zel::steps
