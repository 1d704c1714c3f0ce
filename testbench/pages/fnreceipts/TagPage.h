#pragma once
// "Теги ОФД": one tag of any type sent to the document or to the current
// position, and the register's description of a tag. For a type the list
// does not hold, the list shows no type and every value input is disabled.
#include "testbench/core/Pages.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTimeEdit;

namespace zel::tb {

class TfmFNTag : public TPage {
 public:
  TfmFNTag();
  // Enables the inputs the selected type takes.
  void UpdateInputs();

 private:
  // Fills the driver from the enabled inputs; a value out of its type's range fails.
  void UpdateDrvObject();
  void Describe();

  QLineEdit *FNumber, *FInt, *FStr, *FFvln, *FBin, *FLength, *FDescription;
  QComboBox* FType;
  QDateEdit* FDate;
  QTimeEdit* FTime;
};

}  // namespace zel::tb
