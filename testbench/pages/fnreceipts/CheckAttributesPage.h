#pragma once
// "Атрибуты чека": the receipt-level requisites — customer contact, sender
// e-mail, the user requisite, correction data, the customer, operation and
// industry structures, the cashless payments and the internet-settlement sign.
#include <vector>

#include "fiscal/Cashless.h"
#include "testbench/core/Pages.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTimeEdit;

namespace zel::tb {

class TfmFNCheckAttributes : public TPage {
 public:
  TfmFNCheckAttributes();
  void UpdatePage() override;
  QScrollArea* ScrollBox() const { return FScroll; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TCashlessControls {
    QCheckBox* Use;
    QLineEdit *Amount, *Method, *Ids, *Details;
  };
  void SendCorrectionData();
  void SendCustomer();
  void SendOperation();
  void SendIndustry();
  void SendPositionIndustry();
  void SendCashless();
  void SendInternetSign();
  void UpdateCashless();
  std::vector<TCashlessBlock> CashlessBlocks() const;

  QScrollArea* FScroll;
  QComboBox* FCorrectionType;
  QLineEdit* FDocNumber;
  QDateEdit* FDate;
  // customer (1256): box and value per tag
  QCheckBox *FUse1227, *FUse1228, *FUse1243, *FUse1244, *FUse1245, *FUse1246, *FUse1254;
  QLineEdit *FCustomer, *FCustomerINN, *FOrigin, *FDocumentData, *FAddress;
  QDateEdit* FBirthday;
  QComboBox* FDocumentType;
  // operation (1270)
  QCheckBox *FUseOperationID, *FUseOperationData, *FUseOperationDateTime;
  QLineEdit *FOperationID, *FOperationData;
  QDateEdit* FOperationDate;
  QTimeEdit* FOperationTime;
  // industry (1261 / 1260)
  QCheckBox *FUse1262, *FUse1263, *FUse1264, *FUse1265;
  QLineEdit *FFOIV, *FIndustryDocNumber, *FIndustryValue;
  QDateEdit* FIndustryDate;
  TCashlessControls FCashless[5];
  QPushButton* FCashlessButton;
};

}  // namespace zel::tb
