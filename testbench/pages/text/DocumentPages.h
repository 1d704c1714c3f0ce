#pragma once
// "Клише" (titles, cliché, trailer, end of document), "Реквизиты" (printed
// attributes) and "Операции" (feed, continue, test run, cut, journal).
#include "testbench/core/Pages.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace zel::tb {

class TfmPrintHeader : public TPage {
 public:
  TfmPrintHeader();

 private:
  void PrintTitle();
  void PrintTitle2();
  void FinishDocument();

  QSpinBox* FNumber;
  QLineEdit* FTitle;
  QLineEdit* FThroughNumber;
  QCheckBox* FWithTrailer;
};

class TfmPrintAttribute : public TPage {
 public:
  TfmPrintAttribute();

 private:
  void PrintAttribute();
  void PrintAllAttributes();

  QSpinBox* FNumber;
  QPlainTextEdit* FValue;
};

class TfmPrintOperations : public TPage {
 public:
  TfmPrintOperations();

 private:
  void Feed();
  void Cut();

  QCheckBox* FReceipt;
  QCheckBox* FJournal;
  QCheckBox* FSlip;
  QSpinBox* FLines;
  QSpinBox* FMinutes;
  QComboBox* FCutType;
  QComboBox* FJournalOperation;
};

}  // namespace zel::tb
