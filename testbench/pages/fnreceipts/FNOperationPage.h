#pragma once
// "Операции ФН": builds a receipt position by position, closes it with up to
// sixteen payment sums and twelve tax sums, cash in and out, subtotal, copy,
// cancel and the non-resettable sums.
#include <memory>

#include "testbench/core/Pages.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace zel::tb {

class TfmExPayments;

class TfmFNOperation : public TPage {
 public:
  TfmFNOperation();
  ~TfmFNOperation() override;

  TfmExPayments& ExPayments() const { return *FExPayments; }

 private:
  void OpenCheck();
  void OpenCorrection();
  void AddPosition(bool withAgent);
  void SubTotal();
  void Close(int version);  // 2, 3 or 4
  void CashInOut(bool income);
  void CancelCheck();
  void NonClearableSumms();
  void UpdateQuantityInputs();
  void Line(const std::string& text);

  QComboBox* FCheckType;
  QLineEdit *FPrice, *FQuantity, *FNumerator, *FDenominator, *FName, *FTaxValue, *FSumm1Position;
  QCheckBox *FDivisional, *FTaxValueEnabled, *FSumm1Enabled;
  QComboBox *FTax1, *FPaymentTypeSign, *FPaymentItemSign, *FDepartment, *FMeasureUnit, *FTaxSystem;
  QLineEdit *FSumm1, *FSumm2, *FSumm14, *FSumm15, *FSumm16, *FRounding, *FStringForPrint;
  QLineEdit* FTaxValues[12];
  QPlainTextEdit* FMemo;
  std::unique_ptr<TfmExPayments> FExPayments;  // created with the page, kept for its life
};

}  // namespace zel::tb
