#pragma once
// "Tillwatch": a TCP or UDP listener on a port that shows the text arriving
// on it and counts its lines. It does not use the driver.
#include <memory>

#include "testbench/core/Pages.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zel::tb {

class TCustomWSocket;
class TRadioGroup;
class TTCPServer;
class TUDPServer;

class TfmTillwatch : public TPage {
 public:
  TfmTillwatch();
  ~TfmTillwatch() override;

  int LineCount() const { return FLineCount; }
  TTCPServer& TCPServer() { return *FTCPServer; }
  TUDPServer& UDPServer() { return *FUDPServer; }

 private:
  void OpenPort();
  void ClosePort();
  void Save();
  void Data(TCustomWSocket& listener, int socket);

  int FLineCount = 0;
  std::unique_ptr<TTCPServer> FTCPServer;
  std::unique_ptr<TUDPServer> FUDPServer;
  TRadioGroup* FProtocol;
  QLineEdit* FPort;
  QPushButton* FOpen;
  QPushButton* FClose;
  QCheckBox* FShowData;
  QCheckBox* FCp866;
  QLabel* FCount;
  QPlainTextEdit* FMemo;
};

}  // namespace zel::tb
