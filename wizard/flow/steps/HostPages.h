#pragma once
// Steps whose work lives in objects of their own (device search, network set-up
// and checks, OFD data, service and X5 steps): each page hosts its controls and
// its place in the step graph.
#include <memory>

#include "wizard/device/search/SerialSearch.h"
#include "wizard/device/search/TCPDeviceSearch.h"
#include "wizard/flow/steps/NetworkPages.h"
#include "wizard/flow/steps/OfdPages.h"
#include "wizard/flow/steps/ReportPages.h"
#include "wizard/flow/steps/ServicePages.h"
#include "wizard/flow/steps/X5Pages.h"
#include "wizard/flow/ui/ParamPage.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace zel::wiz {

// A page that shows its controls and goes on to a fixed successor.
class THostPage : public TParamPage {
  Q_OBJECT
 public:
  explicit THostPage(const char* caption) : TParamPage(caption) {}
};


// Serial search: one probe per port, polled by a timer. "Далее" follows the
// selection at once, while other ports are still probed; the settings button
// stays disabled while the probes run.
class TfmSearchDevice : public TParamPage {
  Q_OBJECT
 public:
  TfmSearchDevice();
  ~TfmSearchDevice() override;
  void Next() override;
  void Prev() override;
  void Home() override;
  void CloseEvent() override { StopSearch(); }

 protected:
  void Enter() override;
  void hideEvent(QHideEvent* event) override;

 private:
  void StartSearch();
  // Asks every probe to end; each does after its current attempt.
  void StopSearch();
  void UpdateView();
  void SelectionChanged();
  QLabel* lblStatus;
  QProgressBar* pbProgress;
  QListWidget* lvDevices;
  QPushButton* btnStop;
  QPushButton* btnStart;
  QTimer* FTimer;
  std::unique_ptr<TSerialSearch> FSearch;
};

// Where the search page takes its ports and probes from (tests give their own).
struct TSearchSource {
  std::function<TSerialPorts()> Ports;
  TSerialSearch::TFactory Factory;
};
void SetSearchSource(TSearchSource source);

// The register on the network: an address and port typed or picked from the
// registers announcing themselves over UDP while the page is shown; "Далее" once
// "Проверить связь c ККТ" has reached the register.
class TfmTCPParams : public TParamPage {
  Q_OBJECT
 public:
  TfmTCPParams();
  ~TfmTCPParams() override;
  void Next() override;
  void Prev() override;
  void Home() override { StopListening(); }
  void CloseEvent() override { StopListening(); }

 protected:
  void Enter() override;

 private:
  void Found(const TTCPSearchItem& item);
  void CheckConnection();
  void StopListening();

  QLineEdit* edtIP;
  QLineEdit* edtTCPPort;
  QPushButton* btnCheckConnection;
  QLabel* lblInfo;
  QTreeWidget* lvDevices;
  QProgressBar* pbProgress;
  std::unique_ptr<TTCPDeviceSearch> FSearch;
  QString FReachedIP;  // the last address and port that answered
  int FReachedPort = 0;
};

// The UDP port the network page listens on (tests give a free one).
void SetAnnouncePort(quint16 port);

}  // namespace zel::wiz
