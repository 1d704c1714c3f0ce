#pragma once
// "Буфер": the register's print buffer, its line count and its lines.
#include "testbench/core/Pages.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace zel::tb {

class TfmPrintBuffer : public TPage {
 public:
  TfmPrintBuffer();

 private:
  void LineCount();
  void ReadLine();
  void ReadAll();

  QComboBox* FFormat;
  QSpinBox* FLine;
  QPlainTextEdit* FMemo;
  QPushButton* FStop;
  bool FStopFlag = false;
};

}  // namespace zel::tb
