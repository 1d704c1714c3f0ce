#pragma once
// "Чек коррекции (ФФД 1.05)": correction receipts in three generations of
// the driver interface, and the one with a basis.
#include "testbench/core/Pages.h"
#include "testbench/core/shared/ReportMemo.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace zel::tb {

class TfmFNOperation2 : public TPage {
 public:
  TfmFNOperation2();
  void UpdatePage() override;

 private:
  void Begin();
  void BuildV1();
  void BuildV2();
  void BuildV3();
  void BuildWithBasis();
  // Summ1 .. Summ<count> from their edits, CorrectionType, CalculationSign, TaxType.
  void FillSums(int count);
  void ShowResult();

  QLineEdit* FSumms[16];
  QComboBox *FCorrectionType, *FCalculationSign, *FTaxSystem;
  QLineEdit* FDocNumber;
  QDateEdit* FDate;
  TReportMemo FOut;
};

}  // namespace zel::tb
