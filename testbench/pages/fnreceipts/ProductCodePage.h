#pragma once
// "КТ": an FFD 1.05 product code of a chosen kind for the next position.
#include "testbench/core/Pages.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace zel::tb {

class TRadioGroup;

class TfmFNKTN : public TPage {
 public:
  TfmFNKTN();

 private:
  void KindChanged();
  void SendItemCodeData();
  std::int64_t Kind() const;

  QComboBox* FKind;
  QLineEdit* FGTIN;
  QLabel* FHint;
  QPlainTextEdit* FCode;
  TRadioGroup* FMode;
};

}  // namespace zel::tb
