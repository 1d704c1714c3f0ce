#pragma once
// "Штрихкод": barcodes drawn by the register from data, as dot lines, through
// the graphics memory, and EAN-13.
#include "testbench/core/Pages.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace zel::tb {

class TfmPrintBarcode : public TPage {
 public:
  TfmPrintBarcode();

 private:
  void WriteCommon();
  void Finish();
  void PrintAsLines();
  void PrintAsGraphics();
  void PrintEan13();

  QLineEdit* FData;
  QSpinBox* FBarWidth;
  QComboBox* FType;
  QComboBox* FAlignment;
  QComboBox* FText;
  QSpinBox* FHeight;
  QSpinBox* FFirstLine;
  QCheckBox* FSwapBytes;
  QCheckBox* FCut;
  QCheckBox* FMaxWidth;
};

}  // namespace zel::tb
