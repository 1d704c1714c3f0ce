#pragma once
// "PDF417": a PDF417 symbol of a file's data printed in one call.
#include "common/Bytes.h"
#include "testbench/core/Pages.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace zel::tb {

class TfmPDF417 : public TPage {
 public:
  TfmPDF417();
  void SetData(const Bytes& data) { FData = data; }

 private:
  void OpenFile();
  void PrintSymbol();

  Bytes FData;
  QComboBox* FColumns;
  QSpinBox* FRows;
  QComboBox* FModuleWidth;
  QComboBox* FHeight;
  QSpinBox* FLevel;
  QComboBox* FAlignment;
  QCheckBox* FCut;
  QLineEdit* FStatus;
};

}  // namespace zel::tb
