#pragma once
// Step tables of the method coverage test (MethodsTest.cpp), one file per area
// of catalogue/Areas.def: <Area>Steps.cpp holds the steps of its area's
// methods. A scenario may call other areas' methods on its way (a receipt
// needs a registration), but each method has its own steps in its area's file.
#include <source_location>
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
  std::source_location Where = std::source_location::current();  // the file the step is written in
};

using TSteps = std::vector<Step>;

// Every area's tables, listed at the end of its <Area>Steps.cpp.
#define ZEL_AREA(id, folder, summary) extern const std::vector<const TSteps*> k##id##Tables;
#include "catalogue/Areas.def"
#undef ZEL_AREA

// StatusSteps.cpp
extern const TSteps kStatusSteps;
// LinkSteps.cpp
extern const TSteps kLinkSteps;
// TablesSteps.cpp
extern const TSteps kTableSteps;
// PrintingSteps.cpp
extern const TSteps kPrintSteps;
// GraphicsSteps.cpp: LoadImage reads {dir}/logo.bmp, which the test writes first.
extern const TSteps kGraphicsSteps;
// ReportsSteps.cpp: on a register whose shift is closed.
extern const TSteps kReportSteps;
// ServiceSteps.cpp
extern const TSteps kServiceSteps;
extern const TSteps kClockSteps;
// FirmwareSteps.cpp
extern const TSteps kFirmwareSteps;
// FnSteps.cpp: the fiscal life begins with the registration and ends with the
// storage closed; a re-registration and the figures after a sale.
extern const TSteps kLifeRegistrationSteps;
extern const TSteps kLifeClosingSteps;
extern const TSteps kReregistrationSteps;
extern const TSteps kSaleFiguresSteps;
// ReceiptsSteps.cpp: the fiscal life's receipt and cash; the re-registration's
// sale; receipts of each kind; tags.
extern const TSteps kLifeReceiptSteps;
extern const TSteps kReregistrationSaleSteps;
extern const TSteps kReceiptSteps;
extern const TSteps kTagSteps;
// MarkingSteps.cpp: marking codes; the tag encoder; the marking scanner.
extern const TSteps kMarkingSteps;
extern const TSteps kTlvEncoderSteps;
extern const TSteps kScannerSteps;
// FnDocumentsSteps.cpp: the fiscal life's documents read back; documents as
// TLV and text, the archive; the OFD's tickets; the receipt database after the
// fiscal life.
extern const TSteps kLifeDocumentSteps;
extern const TSteps kFnDocumentsSteps;
extern const TSteps kOfdTicketSteps;
extern const TSteps kReceiptDbSteps;
// PeripheralsSteps.cpp
extern const TSteps kPeripheralSteps;
// VariantsSteps.cpp: the older model (variant pre-fn), Belarus, Tajikistan.
extern const TSteps kFiscalMemorySteps;
extern const TSteps kBelarusSteps;
extern const TSteps kTajikistanSteps;

}  // namespace zel::steps
