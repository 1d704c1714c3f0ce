#pragma once
// "Архив ФН": the FN archive read document by document and saved by the
// driver as a file; the sale notifications exported into the notification
// archive file, then confirmed one by one. Reading and confirming run on a
// worker; meanwhile only the stop buttons act and the other pages wait.
#include <atomic>
#include <memory>
#include <string>

#include "fiscal/NotificationExport.h"
#include "testbench/core/shared/LoopPage.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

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
  enum class EPhase { None, Reading, Confirming, Archive };
  void ReadLastDocumentNumber();
  void ExportArchive();
  bool Succeeded(TDriver& d, int rc);
  void ArchivePhase(TDriver& d);  // the worker
  void SaveArchive();
  void QueryNotificationCount();
  void ExportNotifications();
  void ReadPhase(TDriver& d);     // the worker
  void ConfirmPhase(TDriver& d);  // the worker
  void UpdateForm();
  int FFDVersion(TDriver& d);

  QSpinBox *FArcFirst, *FArcLast;
  QCheckBox* FMarkingOnly;
  QProgressBar* FArcProgress;
  QLabel* FArcPercent;
  QPushButton* FArcStop;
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
  // the archive export: its range, the file and its type (0 .crpt, 1 .txt)
  std::int64_t FArcFrom = 0, FArcTo = 0;
  QString FArcFile;
  int FArcType = 0;
};

}  // namespace zel::tb
