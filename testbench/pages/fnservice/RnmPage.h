#pragma once
// "РНМ": the registration number computed from the fleet number, the INN and the serial number.
#include "testbench/core/Pages.h"

class QLineEdit;

namespace zel::tb {

class TfmRNM : public TPage {
 public:
  TfmRNM();

 private:
  QLineEdit *FINN, *FSerial, *FNumber, *FRNM;
};

}  // namespace zel::tb
