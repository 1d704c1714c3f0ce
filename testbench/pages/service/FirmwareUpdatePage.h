#pragma once
// "Прошивка": a firmware update through the driver after the safety
// questions (UpdatePlan.h), its progress on a 300 ms timer, and the complex
// update from comlex/update.cpx in the program's folder.
#include "testbench/core/Pages.h"
#include "testbench/pages/service/UpdatePlan.h"

class QComboBox;
class QLineEdit;
class QTimer;

namespace zel::tb {

class TDriver;

class TfmFirmwareUpdate : public TPage {
 public:
  TfmFirmwareUpdate();
  QTimer* StatusTimer() const { return FTimer; }

 private:
  void ChooseFile();
  void Update();
  void ComplexUpdate();
  void Tick();
  // Reads what a step needs: a link failure aborts, a device error gives nothing.
  std::optional<int> ReadStatus(TDriver& d, bool interface);
  std::optional<std::string> ReadFnVersion(TDriver& d);
  // False when the user cancelled.
  bool Ask(int question);

  QLineEdit* FFile;
  QComboBox* FMethod;
  QLineEdit* FStatus;
  QTimer* FTimer;
};

}  // namespace zel::tb
