#pragma once
// "КТ 2": a marking code checked by the fiscal storage step by step (check,
// accept or decline, send and recognise), the marking work and exchange
// status, and sale notifications read block by block or whole and confirmed.
#include <string>

#include "testbench/core/Pages.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace zel::tb {

class TRadioGroup;

class TfmFNKTN2 : public TPage {
 public:
  TfmFNKTN2();
  // Enables the quantity inputs for the planned status and the GTIN choice for the OSU sign.
  void UpdateForm();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CheckItemBarcode();
  void AcceptCode();
  void DeclineCode();
  void SendItemBarcode();
  void ExchangeStatus();
  void WorkStatus();
  void ClearBuffer();
  void BeginReadNotifications();
  void ReadNotificationBlock();
  void ReadNotification();
  void ConfirmNotificationRead();

  int ItemStatus() const;
  std::string AdditionalTlv();
  void SetCode();
  void AddCheckBlock(bool afterSend);
  void AddSavedResult();
  void Add(const std::string& line);
  void AddLines(const std::string& text);
  void Clear();

  QComboBox* FItemStatus;
  QComboBox* FMeasureUnit;
  QCheckBox* FFractional;
  QLineEdit* FQuantity;
  QLineEdit* FNumerator;
  QLineEdit* FDenominator;
  QCheckBox* FOSU;
  QCheckBox* FExtractGTIN;
  TRadioGroup* FCodeMode;
  QPlainTextEdit* FCode;
  QLineEdit* FNotificationNumber;
  QLineEdit* FCheckSum;
  QPlainTextEdit* FResult;
};

}  // namespace zel::tb
