#pragma once
// "Знак ID": pairing a marking-code scanner with the register (search, link
// check, key, the key agreement QR code) and forwarding check results to it.
#include "testbench/core/Pages.h"

class QComboBox;
class QLineEdit;

namespace zel::tb {

class TfmServiceZnakID : public TPage {
 public:
  TfmServiceZnakID();
  void Initialize() override;

 private:
  void SearchDevice();
  void CheckLink();
  void ReadKey();
  void PrintAgreementQR();
  void SendStatus();
  void LastStatus();
  // The status text, shown at once (pending window work is done).
  void ShowStatus(const QString& text);
  QString DeviceText(const char* format) const;
  int Port() const;

  QComboBox* FPort;
  QLineEdit* FKey;
  QLineEdit* FDataLength;
  QLineEdit* FDotSize;
  QLineEdit* FErrorLevel;
  QLineEdit* FStatus;
  QLineEdit* FMCStatus;
};

}  // namespace zel::tb
