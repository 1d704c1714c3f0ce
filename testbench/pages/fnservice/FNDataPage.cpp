/*
 * The page lists the FN's documents. UpdateList asks for a range, then a worker runs ReadList: it
 * collects each document into FRecords and posts its number on the bus. The subscription made in
 * the constructor shows that number on the label, on the page's thread. When the worker has ended,
 * LoopEnded fills the tree from FRecords. Selecting a row reads that document as text. The other
 * buttons call the driver directly with the number field, or send and save the memo's hex.
 */
#include "testbench/pages/fnservice/FNDataPage.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <algorithm>
#include <optional>

#include "catalogue/ErrorCodes.h"
#include "catalogue/RegisterFacts.h"
#include "common/Hex.h"
#include "common/Translate.h"
#include "testbench/fn/DateTimeUtils.h"
#include "testbench/fn/DocumentNames.h"
#include "qtkit/Dialogs.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/shared/ReportMemo.h"
#include "testbench/pages/fnservice/DocumentRangeDialog.h"
#include "testbench/pages/fnservice/EventBus.h"
#include "testbench/core/shared/ResultLine.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmFNData, FnService, "Данные", 3);

namespace {
// For example, ("7", 20) gives "Чтение 7/20"; the empty number used at the start gives "Чтение
// /20".
QString ReadingText(const QString& number, int last) {
  return QTr("Чтение ") + number + "/" + QString::number(last);
}

}  // namespace

TfmFNData::TfmFNData() {
  TPageBuilder b(this);
  b.Row();
  FDocumentNumber = b.Edit("edtDocumentNumber", QTr("№Док."), nullptr, "0");
  FDocumentNumber->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), FDocumentNumber));
  FShowTagNumber = b.CheckBox("chbShowTagNumber", QTr("Показ. номера тегов"));
  FShowTagNumber->setChecked(true);
  b.End();
  b.Row();
  b.Button("btnFNSendTLV", QTr("Передать данные TLV"), [this] { SendTLV(false); })->setToolTip("FNSendTLV");
  b.Button("btnFNSendTLVOperation", QTr("ПередатьTLV прив. к операции"), [this] { SendTLV(true); })
      ->setToolTip("FNSendTLVOperation");
  b.Button("btnSaveToFile", QTr("Сохранить в файл..."), [this] { SaveToFile(); });
  b.End();
  b.Row();
  b.Button("btnFNRequestFiscalDocumentTLV", QTr("Запросить фиск. документ в TLV "), [this] { RequestDocumentTLV(); })
      ->setToolTip("FNRequestFiscalDocumentTLV");
  b.Button("btnFNReadFiscalDocumentTLV", QTr("Прочитать весь фиск. док. в TLV"), [this] { ReadDocumentTLV(); })
      ->setToolTip("FNReadFiscalDocumentTLV");
  b.Button("btnFNGetDocumentAsString", QTr("Прочитать фиск. документ"), [this] { ReadTLVDoc(); })
      ->setToolTip("FNGetDocumentAsString");
  b.Button("btnReadLastDocument", QTr("Прочитать последний документ"), [this] { ReadLastDocument(); });
  b.End();
  b.Row();
  b.Button("btnFNPrintDocument", QTr("Прочитать и распечатать ФД"), [this] { PrintDocument(false); })
      ->setToolTip("FNPrintDocument");
  b.Button("btnPrintLastDocument", QTr("Распечатать последний документ"), [this] { PrintDocument(true); });
  b.End();
  b.Label("lblTLV", QTr("Данные TLV (HEX):"));
  FMemo = b.Memo("Memo", false);
  FMemo->setAccessibleName(QTr("Данные TLV"));
  b.Row();
  FListLabel = b.Label("lblDocuments", QTr("Документы ФН:"));
  FUpdate = LoopButton(b, "btnUpdate", QTr("Обновить список"), [this] { UpdateList(); });
  b.End();
  FList = b.Add(new QTreeWidget, "lvDocuments");
  FList->setRootIsDecorated(false);
  FList->setHeaderLabels({QTr("№"), QTr("Дата"), QTr("Тип"), QTr("Сумма"), QTr("ФП")});
  FList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // item is null when the list is cleared; otherwise the row's number is copied to the field and
  // that document is read.
  connect(FList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (!item) return;
    FDocumentNumber->setText(item->text(0));
    Run([this] { ReadTLVDoc(); });
  });
  // the worker's progress, delivered on this page's thread
  TEventBus::Instance().Subscribe(kReadEventChannel, this,
                                  [this](const QString& number) { FListLabel->setText(ReadingText(number, FLast)); });
}

// The worker is stopped first, so no new posts arrive; the handler is then dropped while the label
// it writes still exists.
TfmFNData::~TfmFNData() {
  StopAndWait();
  TEventBus::Instance().Unsubscribe(this);
}

void TfmFNData::ShowLoopState(bool running) {
  // while the list is read only the update button (now "Прервать") acts
  ForEachButton(this, [running](QPushButton* b) { b->setEnabled(!running); });
  // The update button stays on as the stop button; pressing it while reading calls Abort.
  FUpdate->setEnabled(true);
  FUpdate->setText(running ? QTr("Прервать") : QTr("Обновить список"));
}

void TfmFNData::UpdateList() {
  if (Reading()) {
    Abort();
    return;
  }
  // last is first set from FNGetStatus and is the dialog's upper bound; on OK, both are replaced
  // by the choice.
  int first = 1, last = 0;
  bool start = false;
  Run([&] {
    TDriver& d = Driver();
    Check(d.FNGetStatus());
    last = static_cast<int>(d.get_DocumentNumber());
    start = QuerySelectFNDocumentRange(this, first, last);
  });
  if (!start) return;
  FList->clear();
  FRecords.clear();
  FError.clear();
  FLast = last;
  // For example, 5..12 gives 8; the max keeps it from going negative.
  FWanted = std::max(0, last - first + 1);
  FListLabel->setText(ReadingText(QString(), last));
  // first and last are captured by value, so the worker never touches the dialog or the fields.
  StartLoop([this, first, last](TDriver& d) { ReadList(d, first, last); });
  ShowLoopState(true);
}

void TfmFNData::ReadList(TDriver& d, int first, int last) {
  // The stop flag is tested before each number, so a stop ends the list at whole documents.
  for (int n = first; n <= last && !FStopFlag; ++n) {
    TDocumentRec r;
    {
      // The lock covers the number, the find and every read, so no other call can change the
      // driver's properties in between.
      const TDriver::TLock lock = d.Lock();
      d.put_DocumentNumber(n);
      const int rc = d.FNFindDocument();
      // Kept for every call, so after a stop it holds the last successful result, 0.
      FLastResult = rc;
      if (rc != 0) {
        FError = d.get_ResultCodeDescription();
        return;
      }
      r.DocNumber = d.get_DocumentNumber();
      // Date and time are added into one double.
      r.DocDate = d.get_Date() + d.get_Time();
      r.DocType = d.get_DocumentType();
      r.CheckType = d.get_OperationType();
      r.DocSum = DocumentHasSum(r.DocType) ? d.get_Summ1() : 0;
      r.SessionNumber = d.get_SessionNumber();
      r.DocFS = d.get_FiscalSignAsString();
      r.HasOFDTicket = d.get_OFDTicketReceived();
    }
    FRecords.push_back(std::move(r));
    ++FRepCount;
    // Posted after the record is stored, once for each document read.
    TEventBus::Instance().Post(kReadEventChannel, QString::number(n));
  }
}

// Runs after the worker has ended, so FRecords can be read here without a lock.
void TfmFNData::LoopEnded() {
  FListLabel->setText(QTr("Документы ФН:"));
  for (const TDocumentRec& r : FRecords) {
    auto* item = new QTreeWidgetItem(FList);
    item->setText(0, QString::number(r.DocNumber));
    item->setText(1, QString::fromStdString(DateTimeToStr(r.DocDate)));
    item->setText(2, QString::fromStdString(FNDocumentTypeToStr(r.DocType, r.CheckType, r.SessionNumber)));
    item->setText(3, DocumentHasSum(r.DocType) ? QString::number(r.DocSum, 'f', 2) : QString("-"));
    item->setText(4, QString::fromStdString(r.DocFS));
  }
  ShowLoopState(false);
  // Selecting the first row fires the row handler, which reads that document.
  if (FList->topLevelItemCount() > 0) FList->setCurrentItem(FList->topLevelItem(0));
  // A list that ended early says so, on the page and on the result line
  // (after the first document's read, whose result would hide it).
  const int read = static_cast<int>(FRecords.size());
  // Fewer records than wanted means a failure or a stop. For example, 1..10 stopped after 4 gives
  // StoppedText(4, 10).
  if (read < FWanted) {
    const std::string stopped = StoppedText(read, FWanted);
    FListLabel->setText(QTr("Документы ФН:") + " " + QString::fromStdString(stopped));
    ShowLoopResult(FLastResult, FLastResult != 0 ? FError : stopped);
  }
}

void TfmFNData::SendTLV(bool operation) {
  // The memo's hex is parsed to bytes and passed to the driver as a byte string.
  const Bytes data = HexField("Memo");
  TDriver& d = Driver();
  d.put_TLVData(std::string(data.begin(), data.end()));
  Check(operation ? d.FNSendTLVOperation() : d.FNSendTLV());
}

// The field must hold 0..kUInt32Max.
std::int64_t TfmFNData::DocumentNumber() const { return IntField("edtDocumentNumber", 0, kUInt32Max); }

void TfmFNData::RequestDocumentTLV() {
  TDriver& d = Driver();
  d.put_DocumentNumber(DocumentNumber());
  FMemo->clear();
  Check(d.FNRequestFiscalDocumentTLV());
  FMemo->appendPlainText(QTr("Тип документа") + ": " + QString::number(d.get_DocumentType()));
  FMemo->appendPlainText(QTr("Длина док-та") + ": " + QString::number(d.get_DataLength()));
}

// Record after record until the storage has no more (8) or gives nothing.
void TfmFNData::ReadDocumentTLV() {
  TDriver& d = Driver();
  d.put_DocumentNumber(DocumentNumber());
  QString text = FMemo->toPlainText();
  // the blocks start on a line of their own, not glued to the length line
  if (!text.isEmpty() && !text.endsWith('\n')) text += '\n';
  bool any = false;
  for (;;) {
    const int rc = static_cast<int>(d.FNReadFiscalDocumentTLV());
    // "No data" ends the loop before Check, so it is not raised as an error.
    if (rc == result::kFnNoData) break;
    Check(rc);
    const std::string block = d.get_TLVData();
    if (block.empty()) break;
    any = true;
    // Each block is appended in hex followed by a space, after the memo's existing text.
    text += QString::fromStdString(BytesToHex(Bytes(block.begin(), block.end()))) + " ";
  }
  FMemo->setPlainText(text);
  // "no more data" after the last record is the read's normal end
  if (any && d.get_ResultCode() == result::kFnNoData) {
    d.put_ResultCode(0);
    d.put_ResultCodeDescription(LibTr(ErrorText(0)));
  }
}

// The document as text; nothing is shown when the driver could not read it.
void TfmFNData::ReadTLVDoc() {
  FMemo->clear();
  TDriver& d = Driver();
  // The request type and the tag-number choice are set before every text read, since the driver
  // keeps its properties between calls.
  d.put_RequestDocumentType(0);
  d.put_ShowTagNumber(FShowTagNumber->isChecked());
  d.put_DocumentNumber(DocumentNumber());
  if (d.FNGetDocumentAsString() == 0) FMemo->setPlainText(QString::fromStdString(d.get_StringForPrinting()));
}

void TfmFNData::ReadLastDocument() {
  TDriver& d = Driver();
  Check(d.FNGetStatus());
  // The field is updated first, because ReadTLVDoc takes its number from it.
  FDocumentNumber->setText(QString::number(d.get_DocumentNumber()));
  ReadTLVDoc();
}

void TfmFNData::PrintDocument(bool last) {
  TDriver& d = Driver();
  std::int64_t number = 0;
  // "Last" takes the number from the FN status; otherwise it comes from the field.
  if (last) {
    Check(d.FNGetStatus());
    number = d.get_DocumentNumber();
  } else {
    number = DocumentNumber();
  }
  FMemo->clear();
  d.put_RequestDocumentType(0);
  d.put_ShowTagNumber(FShowTagNumber->isChecked());
  d.put_DocumentNumber(number);
  // The memo stays empty when printing fails.
  if (d.FNPrintDocument() == 0) FMemo->setPlainText(QString::fromStdString(d.get_StringForPrinting()));
}

void TfmFNData::SaveToFile() {
  QString name = dialogs::SaveFileName(this, QTr("Сохранить"), "*.hex (*.hex);;*.* (*)",
                                       "Doc" + FDocumentNumber->text() + ".hex");
  if (name.isEmpty()) return;
  // The memo is written line by line, split on newlines.
  WriteTextLines(name, FMemo->toPlainText().split('\n'));
}

}  // namespace zel::tb
