#pragma once
// Device parameters: the ware base ("Товары"), the loader version
// ("Загрузчик") and the minimisation flags of table 17 ("Минимизация ЭФ").
#include <vector>

#include "testbench/core/Pages.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace zel::tb {

class TfmWares : public TPage {
 public:
  TfmWares();

 private:
  void ReadWare();
  void UpdateWare();
  void RemoveWare();
  void ReadRegisters();
  QSpinBox* FCode;
  QSpinBox* FDepartment;
  QLineEdit* FPrice;
  QLineEdit* FText;
  std::vector<QComboBox*> FTaxes;
  QPlainTextEdit* FMemo;
};

class TfmLoader : public TPage {
 public:
  TfmLoader();

 private:
  QLineEdit* FVersion;
};

class TfmMinimizeEF : public TPage {
 public:
  TfmMinimizeEF();
  // The value of the checked boxes.
  std::int64_t Value() const;

 private:
  void Read();
  void Write();
  QLineEdit* FValue;
  std::vector<QCheckBox*> FBoxes;
};

}  // namespace zel::tb
