#pragma once
// "Дамп": a memory area of the device, block by block on a worker thread,
// with progress, the viewer and saving.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "common/Bytes.h"
#include "testbench/core/Pages.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace zel::tb {

class TDriver;

class TfmReadDump : public TPage {
 public:
  TfmReadDump();
  ~TfmReadDump() override;

  // The bytes downloaded so far; only while no download runs.
  const Bytes& Data() const { return FData; }
  bool Downloading() const { return FWorker.joinable(); }

 private:
  void DumpRequest();
  void GetData();
  void InterruptStream();
  void StartDownload();
  void Stop();
  void View();
  void Save();
  void Download(TDriver& d, int blocks);  // the worker
  void Finished();             // on the GUI thread once the worker ended
  void ShowProgress();
  int SelectedCode() const;

  QComboBox* FDevice;
  QLineEdit* FBlockCount;
  QLineEdit* FBlockNumber;
  QPlainTextEdit* FMemo;
  QPushButton* FDownload;
  QPushButton* FStop;
  QProgressBar* FProgress;
  QLabel* FCounter;
  QTimer* FTimer;

  Bytes FData;  // written by the worker, read by the page only after it ended
  // The driver the download uses, held from its start until its end has been
  // handled here: the instance counts as in use all that time.
  std::shared_ptr<TDriver> FDriver;
  std::thread FWorker;
  std::atomic<bool> FStopFlag{false};
  std::atomic<int> FReceived{0};
  int FResultCode = 0;
  std::string FResultText;
};

}  // namespace zel::tb
