#pragma once
// Group 10 pages around the register: the presenter ("Презентер"), the
// IBM-protocol status ("Принтер IBM"), error texts ("CashCore") and the
// token ("Моно").
#include "testbench/core/Pages.h"

class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace zel::tb {

class TfmPresenter : public TPage {
 public:
  TfmPresenter();

 private:
  void Output(int type);
  void ReadStatus();
  QPlainTextEdit* FMemo;
};

class TfmIBMPrinter : public TPage {
 public:
  TfmIBMPrinter();

 private:
  void ShortStatus();
  void LongStatus();
  void Show(const QStringList& lines);
  QPlainTextEdit* FMemo;
};

class TfmCashCore : public TPage {
 public:
  TfmCashCore();

 private:
  QSpinBox* FCode;
  QLineEdit* FDescription;
};

class TfmMono : public TPage {
 public:
  TfmMono();

 private:
  QLineEdit* FToken;
};

}  // namespace zel::tb
