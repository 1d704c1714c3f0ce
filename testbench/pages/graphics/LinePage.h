#pragma once
// "Линия": a dot line given as hex, and a black line of a chosen length.
#include "testbench/core/Pages.h"
#include "testbench/core/shared/PaperOptions.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace zel::tb {

class TfmPrintLine : public TPage {
 public:
  TfmPrintLine();

 private:
  void PrintAnyLine();
  void PrintBlackLine();

  QLineEdit* FLineHex;
  QSpinBox* FRepeat;
  QCheckBox* FSwapBytes;
  QSpinBox* FBlackLength;
  QSpinBox* FBlackCount;
  TPaperOptions FOptions;
};

}  // namespace zel::tb
