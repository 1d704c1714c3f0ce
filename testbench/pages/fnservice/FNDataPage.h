#pragma once
// "Данные": the fiscal documents of a chosen range, listed by a worker thread
// that reports each number on the event bus; raw TLV sent to the FN; saving.
#include <QString>
#include <string>
#include <vector>

#include "testbench/core/shared/LoopPage.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace zel::tb {

struct TDocumentRec {
  std::int64_t DocNumber = 0;
  double DocDate = 0;  // Date + Time
  std::int64_t DocType = 0;
  std::int64_t CheckType = 0;
  double DocSum = 0;  // receipts and their corrections only
  std::int64_t SessionNumber = 0;
  std::string DocFS;
  bool HasOFDTicket = false;
};

class TfmFNData : public TLoopPage {
 public:
  TfmFNData();
  ~TfmFNData() override;

  bool Reading() const { return LoopRunning(); }
  const std::vector<TDocumentRec>& Records() const { return FRecords; }

 protected:
  void ShowCounters() override {}
  void ShowLoopState(bool running) override;
  void LoopEnded() override;

 private:
  void UpdateList();
  void ReadList(TDriver& d, int first, int last);  // the worker
  void SendTLV(bool operation);
  void RequestDocumentTLV();
  void ReadTLVDoc();
  void ReadLastDocument();
  void PrintDocument(bool last);
  void ReadDocumentTLV();
  std::int64_t DocumentNumber() const;
  void SaveToFile();

  QLineEdit* FDocumentNumber;
  QCheckBox* FShowTagNumber;
  QPlainTextEdit* FMemo;
  QTreeWidget* FList;
  QLabel* FListLabel;
  QPushButton* FUpdate;
  std::vector<TDocumentRec> FRecords;  // the worker's until it has ended
  int FLast = 0;
  int FWanted = 0;      // documents in the chosen range
  std::string FError;   // the failed call's text, set by the worker
};

}  // namespace zel::tb
