#pragma once
// Steps where the operator enters the registration data. Each shows the record's
// value when one was chosen, the register's otherwise, and writes the record only
// in its Next.
#include <QDialog>
#include <cstdint>
#include <vector>

#include "wizard/flow/ui/ParamPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zel::wiz {

class TfmSelectClientType : public TParamPage {
  Q_OBJECT
 public:
  TfmSelectClientType();
  void Next() override;

 private:
  QListWidget* lbClientType;
};

class TfmFFD : public TParamPage {
  Q_OBJECT
 public:
  TfmFFD();
  void Next() override;

 protected:
  void Enter() override;

 private:
  QListWidget* lbFFD;
};

class TfmUserParams : public TParamPage {
  Q_OBJECT
 public:
  TfmUserParams();
  void Next() override;

 protected:
  void Enter() override;

 private:
  QLineEdit* edtUser;
  QLineEdit* edtOperator;
  QLineEdit* edtAddress;
  QLineEdit* edtPaymentPlace;
  QLineEdit* edtSenderEmail;
  QLineEdit* edtCashierINN;
};

class TfmINN : public TParamPage {
  Q_OBJECT
 public:
  TfmINN();
  void Next() override;

 protected:
  void Enter() override;

 private:
  QLabel* lblWarning;
  QLineEdit* edtINN;
  QLineEdit* edtRNM;
};

class TfmWorkMode : public TParamPage {
  Q_OBJECT
 public:
  TfmWorkMode();
  void Next() override;

 protected:
  void Enter() override;

 private:
  int FGeneration = -1;  // the work-type pass the reason field was reset in
  void UpdateAutomat();
  void ChooseReasonCodes();
  std::vector<QCheckBox*> FTax;     // bit per box: 0, 1, 2, 4, 5
  std::vector<QCheckBox*> FMode;    // bits 0-7
  std::vector<QCheckBox*> FModeEx;  // bits 0-7
  std::vector<QCheckBox*> FAgent;   // bits 0-6
  QLabel* lblAgent;
  QLineEdit* edtAutomatNumber;
  QLabel* lblReasonCode;
  QComboBox* cbReasonCode;
  QLabel* lblReasonCodes;
  QLineEdit* edtReasonCodes;
  QPushButton* btnReasonCodes;
};

}  // namespace zel::wiz
