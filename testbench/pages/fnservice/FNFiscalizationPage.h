#pragma once
// "Фискализация ФН": registers and re-registers the register with its fiscal
// storage, and reads the registration results back.
#include <QComboBox>
#include <array>
#include <cstdint>

#include "fiscal/RegistrationReport.h"
#include "testbench/core/Pages.h"
#include "testbench/core/shared/ReportMemo.h"

class QCheckBox;
class QLineEdit;

namespace zel::tb {

// A list whose drop-down part is as wide as its longest item (plus 10 pixels)
// when it opens.
class TDropDownCombo : public QComboBox {
  Q_OBJECT
 public:
  using QComboBox::QComboBox;
  void showPopup() override;
};

class TfmFNFiscalization : public TPage {
 public:
  TfmFNFiscalization();

  // The vending-machine number follows "Автоматический режим"; the INN edit
  // takes 12 or 10 digits as the INN type says.
  void UpdateForm();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  // False when the operator declined: the action ends without a driver call.
  bool CheckAndQueryForOSU();
  void BeginFiscalization();
  void Fiscalization(bool reregistration);
  void GetFiscalizationResult();
  void GetFiscalizationResultByNumber();
  void ChooseReasonCodes();
  void ReadRegistrationDoc();
  void ReadRegistrationTag();
  void TaxSystemClick();
  void WorkModeClick();

  // The INN after its checks; refused with a message before any driver call.
  std::string CheckedINN() const;
  // The change-reason set, 0 to 2^32-1, or refused with a message.
  std::uint32_t ReasonCodeEx() const;
  std::int64_t NumberOf(QLineEdit* edit, const char* field) const;
  // The result blocks, which also set the page's inputs.
  void ShowResult(const TRegistrationResult& v);

  QLineEdit *FINN, *FKKTRegistrationNumber, *FTaxType, *FWorkMode, *FWorkModeEx, *FReasonCodeEx, *FAutomatNumber,
      *FRegistrationNumber, *FTagNumber;
  QComboBox *FINNType, *FReportType, *FReasonCode;
  std::array<QCheckBox*, 6> FTax{};  // by bit; bit 3 has no box
  std::array<QCheckBox*, 8> FMode{}, FModeEx{};
  TReportMemo FOut;
};

}  // namespace zel::tb
