#pragma once
// The driver's receipt database: "БД чеков" finds a document by number (and
// prints it), "Контрольная лента" prints a shift's documents or lists their
// sums. The shift walks run on the GUI thread and let events run between
// documents, so "Прервать" takes effect after the current one.
#include "testbench/core/Pages.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zel::tb {

class TDriver;

class TfmDB : public TPage {
 public:
  TfmDB();

 private:
  void SetInputs(TDriver& d);
  void ClearResults();
  void Find();
  void FindAndPrint();
  QLineEdit* FNumber;
  QLineEdit* FSerial;
  QLineEdit* FPath;
  QLineEdit* FFiscalSign;
  QLineEdit* FDateTime;
  QLineEdit* FSession;
  QLineEdit* FSum;
  QPlainTextEdit* FMemo;
};

class TfmDBSession : public TPage {
 public:
  TfmDBSession();

 private:
  void StartWalk(TDriver& d);
  void PrintTape();
  void SessionSums();
  QLineEdit* FSession;
  QLineEdit* FSerial;
  QLineEdit* FPath;
  QPlainTextEdit* FMemo;
  QPushButton* FStop;
  bool FStopFlag = false;
};

}  // namespace zel::tb
