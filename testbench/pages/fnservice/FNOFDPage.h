#pragma once
// "ОФД": the information-exchange status, its extended report built from the
// exchange log and settings tables, the unconfirmed document count, the OFD's
// ticket of a document and its printed confirmation, the notification transfer
// state, printing and saving the report.
#include "testbench/core/Pages.h"
#include "testbench/core/shared/ReportMemo.h"

class QLineEdit;

namespace zel::tb {

class TfmFNOFD : public TPage {
 public:
  TfmFNOFD();

 private:
  void GetInfoExchangeStatus(bool extended);
  void AddExtendedReport();
  void GetUnconfirmedDocCount();
  void GetOfdTicket();
  void PrintOperatorConfirm();
  void GetKMExchangeStatus();
  void Print();

  QLineEdit* FDocumentNumber;
  TReportMemo FOut;
};

}  // namespace zel::tb
