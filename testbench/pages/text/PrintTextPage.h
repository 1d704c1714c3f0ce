#pragma once
// "Текст": single lines with the paper options, whole texts line by line in a
// font, text files, non-fiscal documents.
#include "testbench/core/Pages.h"
#include "testbench/core/shared/PaperOptions.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace zel::tb {

class TfmPrintText : public TPage {
 public:
  TfmPrintText();
  void UpdatePage() override;

 private:
  void PrintLine(const char* method, int options);
  void PrintText();

  TPaperOptions FOptions;
  QLineEdit* FLine;
  QSpinBox* FFont;
  QPlainTextEdit* FText;
  QLabel* FCount;
  QPushButton* FStop;
  bool FStopFlag = false;
};

// The sample text the page starts with (14 lines).
QString SampleVerse();

}  // namespace zel::tb
