#pragma once
// "Изображение из файла": the driver loads a bitmap file itself.
#include "testbench/core/Pages.h"
#include "testbench/core/shared/PaperOptions.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace zel::tb {

class TfmPrintImage2 : public TPage {
 public:
  TfmPrintImage2();

 private:
  void OpenFile();
  void LoadFromFile();
  void Print(bool extended);

  QLineEdit* FFile;
  QLabel* FPreview;
  QCheckBox* FCenter;
  QCheckBox* FProgress;
  QSpinBox* FFirstLine;
  QSpinBox* FLastLine;
  TPaperOptions FOptions;
};

}  // namespace zel::tb
