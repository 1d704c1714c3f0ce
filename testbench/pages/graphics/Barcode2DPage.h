#pragma once
// "2D штрихкод": 2D symbols from data blocks loaded from a file, or from a string.
#include <array>
#include <vector>

#include "common/Bytes.h"
#include "testbench/core/Pages.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace zel::tb {

struct T2DType {
  const char* Text;     // translated where the list shows it so
  int Code;             // BarcodeType
  const char* Labels[5];  // the five parameter labels
};
const std::vector<T2DType>& TwoDTypes();

class Tfm2DBarcode : public TPage {
 public:
  Tfm2DBarcode();
  void UpdatePage() override { UpdateLabels(); }
  // The data "Загрузить данные" sends (tests set it as "Открыть файл" would).
  void SetData(const Bytes& data);

 private:
  void UpdateLabels();
  void OpenFile();
  void LoadData();
  void WriteParameters();
  void PrintFile();
  void PrintString();

  Bytes FData;
  QComboBox* FType;
  QSpinBox* FLength;
  QSpinBox* FStartBlock;
  std::array<QLabel*, 5> FLabels{};
  std::array<QSpinBox*, 5> FParams{};
  QComboBox* FAlignment;
  QCheckBox* FDelayed;
  QCheckBox* FCut;
  QLineEdit* FStatus;
  QLineEdit* FString;
};

}  // namespace zel::tb
