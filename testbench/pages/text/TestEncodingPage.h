#pragma once
// "Кодировки": printing a text in a font, code page tables, the Armenian
// block, text files and the memo's own font.
#include "testbench/core/Pages.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace zel::tb {

class TfmTestEncoding : public TPage {
 public:
  TfmTestEncoding();
  void UpdatePage() override;

 private:
  void Print();
  void Fill(const std::vector<std::string>& lines);
  void ChooseFont();

  QSpinBox* FFont;
  QPlainTextEdit* FText;
  QLabel* FCount;
  QPushButton* FStop;
  bool FStopFlag = false;
};

}  // namespace zel::tb
