#pragma once
// "Шрифты": font metrics, a trial print of every character, user fonts
// (font 9) loaded from a file, their hash and reset.
#include <string>

#include "testbench/core/Pages.h"

class QPlainTextEdit;
class QSpinBox;

namespace zel::tb {

class TfmFont : public TPage {
 public:
  TfmFont();

 private:
  void Line(const char* label, const std::string& value);
  void Metrics(bool withCount);
  void FontMetrics();
  void AllFonts();
  void TrialPrint();
  void LoadFont(const QString& file);

  QSpinBox* FFont;
  QPlainTextEdit* FMemo;
};

// The small font the build and the install ship: ../Fonts/font_9.spf from
// the program's folder, or where the install puts it beside the program's
// data (../share/zelvoxtst/Fonts/font_9.spf) when the first is missing.
QString SmallFontFile();

}  // namespace zel::tb
