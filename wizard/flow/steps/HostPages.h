#pragma once
// Steps whose work lives in objects of their own (device search, network set-up
// and checks, OFD data, service and X5 steps): each page hosts its controls and
// its place in the step graph.
#include <memory>

#include "wizard/device/search/SerialSearch.h"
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

class TfmTCPParams : public TParamPage {
  Q_OBJECT
 public:
  TfmTCPParams();
  void Next() override;

 private:
  QLineEdit* edtIP;
  QLineEdit* edtPort;
};

}  // namespace zel::wiz
