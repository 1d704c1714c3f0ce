#pragma once
// "Архив ФН": the sale notifications exported into the notification archive
// file, then confirmed one by one. Reading and confirming run on a worker;
// meanwhile only "Прервать" acts and the other pages wait.
#include <atomic>
#include <memory>
#include <string>

#include "fiscal/NotificationExport.h"
#include "testbench/core/pages/link/LoopPage.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zel::tb {

class TfmFNArchive : public TLoopPage {
 public:
  TfmFNArchive();
  ~TfmFNArchive() override;

  bool Exporting() const { return LoopRunning(); }

 protected:
  void ShowCounters() override;
  void ShowLoopState(bool running) override;
  void LoopEnded() override;

 private:
  enum class EPhase { None, Reading, Confirming };
  void QueryNotificationCount();
  void ExportNotifications();
  void ReadPhase(TDriver& d);     // the worker
  void ConfirmPhase(TDriver& d);  // the worker
  void UpdateForm();
  int FFDVersion(TDriver& d);

  QLineEdit *FFirst, *FCount;
  QCheckBox* FAll;
  QProgressBar* FProgress;
  QLabel* FPercent;
  QPushButton* FStop;

  EPhase FPhase = EPhase::None;
  std::unique_ptr<TFNNotificationArchive> FArchive;  // the worker's while it runs
  TNotificationRange FRange;
  std::string FFNSerial;
  std::atomic<std::int64_t> FToExport{0};
  std::string FError;  // set by the worker, read after it ended
  bool FNothingToExport = false;
};

}  // namespace zel::tb
