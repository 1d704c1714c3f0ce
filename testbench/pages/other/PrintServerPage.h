#pragma once
// "Сервер печати": the driver's link to the device server, the port locks it
// holds there and the administrator's unlocks, and creating and freeing the
// driver instance.
#include "testbench/core/Pages.h"

class QComboBox;
class QLineEdit;

namespace zel::tb {

class TfmPrintServer : public TPage {
 public:
  TfmPrintServer();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void DeleteDriver();
  QComboBox* FPort;
  QLineEdit* FComputer;
};

}  // namespace zel::tb
