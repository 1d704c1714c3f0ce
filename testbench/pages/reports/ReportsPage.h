#pragma once
// "Отчеты": the shift reports, the Z report buffer, the reports by department,
// tax, cashier, hour and ware, opening the shift and the settlement state report.
#include "testbench/core/Pages.h"

class QPlainTextEdit;

namespace zel::tb {

class TfmReports : public TPage {
 public:
  TfmReports();

 private:
  void Report(const char* method);
  void OpenSession();
  void CalculationStateReport();
  QPlainTextEdit* FMemo;
};

}  // namespace zel::tb
