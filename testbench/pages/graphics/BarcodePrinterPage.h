#pragma once
// "Штрихкод 2": barcodes by the printer's own barcode command, one or all samples.
#include <vector>

#include "testbench/core/Pages.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace zel::tb {

struct TPrinterBarcodeSample {
  int Type;           // BarcodeType
  const char* Label;  // printed above the symbol
  const char* Data;
};
// The types of the list with their codes, and the samples "Печатать все штрих-коды" prints.
struct TPrinterBarcodeType {
  const char* Text;
  int Code;
};
const std::vector<TPrinterBarcodeType>& PrinterBarcodeTypes();
const std::vector<TPrinterBarcodeSample>& PrinterBarcodeSamples();

class TfmPrintBarcodePrinter : public TPage {
 public:
  TfmPrintBarcodePrinter();

 private:
  void WriteFields();
  void PrintOne();
  void PrintAll();

  QLineEdit* FData;
  QSpinBox* FBarWidth;
  QComboBox* FType;
  QSpinBox* FHeight;
  QSpinBox* FFont;
  QSpinBox* FPosition;
  QCheckBox* FCut;
  QCheckBox* FMaxWidth;
};

}  // namespace zel::tb
