/*
 * Declares the gate pages, each a TParamPage that fills its widgets in Enter and picks its
 * successor in Next. The three TfmCheckStatus subclasses reuse its constructor, checks and buttons
 * and differ only in where Next leads. TfmCheckStatus declares no Next of its own.
 */
#pragma once
// Steps that decide whether the operator may go on: driver, connection type,
// work type, device state, OFD exchange, the registration and its result, the end.
#include "wizard/flow/steps/ReportPages.h"
#include "wizard/flow/ui/ParamPage.h"

class QLabel;
class QListWidget;
class QLineEdit;
class QPushButton;
class QPlainTextEdit;

namespace zel::wiz {

class TfmConnectDevice : public TParamPage {
  Q_OBJECT
 public:
  TfmConnectDevice();
  void Next() override;

 protected:
  void Enter() override;

 private:
  QLabel* lblWarning;
};

class TfmSelectPortType : public TParamPage {
  Q_OBJECT
 public:
  TfmSelectPortType();
  void Next() override;

 protected:
  void Enter() override;

 private:
  QListWidget* lbPortType;
  QLineEdit* edtPassword;
};

class TfmSelectWorkType : public TParamPage {
  Q_OBJECT
 public:
  TfmSelectWorkType();
  void Next() override;

 protected:
  void Enter() override;

 private:
  QLabel* lblDevice;
  QListWidget* lbWorkType;
};

// Shows shift state, time difference and pending OFD messages, and allows Next only when the shift
// is closed and nothing is pending.
class TfmCheckStatus : public TParamPage {
  Q_OBJECT
 public:
  TfmCheckStatus();
  void UpdateState();

 protected:
  // Every visit reruns the full state check, so Next starts off until the register has answered.
  void Enter() override { UpdateState(); }

 private:
  void CloseShift();
  void SyncDateTime();
  void Skip();
  QLabel* lblOFDStatus;
  QLabel* lblPCTime;
  QLabel* lblKKTTime;
  QLabel* lblTimeDiff;
  QPushButton* btnUpdate;
  QPushButton* btnCloseShift;
  QPushButton* btnSyncTime;
  QPushButton* btnSkip;
};

class TFmCheckStatusBeforeCloseFN : public TfmCheckStatus {
  Q_OBJECT
 public:
  void Next() override;
};
class TFmCheckStatusBeforeRegistration : public TfmCheckStatus {
  Q_OBJECT
 public:
  void Next() override;
};
class TFmCheckStatusBeforeReRegistration : public TfmCheckStatus {
  Q_OBJECT
 public:
  void Next() override;
};

class TfmOFDExchangeState : public TParamPage {
  Q_OBJECT
 public:
  TfmOFDExchangeState();
  void Next() override;

 protected:
  // Entering the page reads the pending count at once; the button reads it again later.
  void Enter() override { Refresh(); }

 private:
  void Refresh();
  QLabel* lblState;
};

class TfmFinalMessage : public TParamPage {
  Q_OBJECT
 public:
  TfmFinalMessage();
  void Next() override;
};

}  // namespace zel::wiz
