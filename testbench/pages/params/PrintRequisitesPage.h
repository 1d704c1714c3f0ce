#pragma once
// "Печать реквизитов": the mask of table 17, row 1, field 12 that selects the
// requisites printed on receipts, one box per bit.
#include <cstdint>

#include "testbench/core/Pages.h"

class QCheckBox;
class QLineEdit;

namespace zel::tb {

class TfmPrintCheckAttributeParams : public TPage {
 public:
  static constexpr int kBits = 19;
  TfmPrintCheckAttributeParams();

  // The sum of 1 shifted left by the bit of every checked box.
  std::int64_t GetValue() const;
  // Shows value and sets each box from its bit without running the boxes' click handler.
  void SetValue(std::int64_t value);

 private:
  void Read();
  void Write();
  void BoxClicked();

  QCheckBox* FBoxes[kBits];
  QLineEdit* FValue;
};

}  // namespace zel::tb
