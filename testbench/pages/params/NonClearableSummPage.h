#pragma once
// "Необнуляемые суммы": the fiscal storage's non-resettable sums, plain and by operation kind.
#include "testbench/core/Pages.h"

class QComboBox;
class QPlainTextEdit;

namespace zel::tb {

class TfmNonClearableSumm : public TPage {
 public:
  TfmNonClearableSumm();

 private:
  void ReadPlain();
  void ReadSelected();
  void ReadAll();
  // Header and the sums of CheckType `type` (1..4 by payment kind, 5 corrections).
  void ReadEx(int type);
  void Line(const QString& name, double value);

  QComboBox* FCheckType;
  QPlainTextEdit* FMemo;
};

}  // namespace zel::tb
