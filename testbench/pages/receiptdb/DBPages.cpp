/*
 * Two pages over the driver's receipt database. TfmDB sends the document number, database path and
 * serial number to the driver, calls find or print, and fills the result fields from the driver's
 * getters. TfmDBSession uses StartWalk to send the shift, path and serial and open the query, then
 * PrintTape or SessionSums pull documents one at a time. Events are processed between documents,
 * so a "Прервать" click sets FStopFlag and ends the loop after the current document. After a walk,
 * the end-of-documents code is cleared from the result, and a stop is reported as a done-count
 * text.
 */
#include "testbench/pages/receiptdb/DBPages.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

#include "catalogue/ErrorCodes.h"
#include "common/Text.h"
#include "common/Translate.h"
#include "testbench/fn/DateTimeUtils.h"
#include "qtkit/Dialogs.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/GuiLoop.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/shared/ResultLine.h"
#include "testbench/pages/receiptdb/DBText.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmDB, ReceiptDb, "БД чеков", 1);
ZEL_TB_PAGE(TfmDBSession, ReceiptDb, "Контрольная лента", 2);

namespace {
// Shown under the inputs of both pages by Note.
constexpr char kNote[] =
    "*Поле \"ЗН ФН\" можно оставить пустым, тогда номер считается из подключенной кассы автоматически. "
    "Поле \"Путь к файлам БД также можно оставить пустым, тогда он считается из настройки драйвера "
    "\"Доп. параметры - БД чеков\"";

QString S(const std::string& s) { return QString::fromStdString(s); }

QLabel* Note(TPageBuilder& b) {
  QLabel* note = b.Label("lblNote", QTr(kNote));
  note->setWordWrap(true);
  return note;
}
}  // namespace

// ---- "БД чеков"

TfmDB::TfmDB() {
  TPageBuilder b(this);
  b.Group("grpDocument", QTr("Документ"));
  // The default "0" is what IntField reads in SetInputs when the user changes nothing.
  FNumber = b.Edit("edtDocumentNumber", QTr("Номер документа:"), nullptr, "0");
  FSerial = b.Edit("edtSerialNumber", QTr("ЗН ФН:"));
  FPath = b.Edit("edtDBFilePath", QTr("Путь к файлам БД:"));
  Note(b);
  b.Row();
  b.Button("btnFind", QTr("Найти документ"), [this] { Find(); });
  b.Button("btnFindAndPrint", QTr("Найти и распечатать документ"), [this] { FindAndPrint(); });
  b.Stretch();
  b.End();
  b.End();
  b.Group("grpResult", QTr("Результат"));
  FFiscalSign = b.Output("edtFiscalSign", QTr("Фискальный признак:"));
  FDateTime = b.Output("edtDateTime", QTr("Дата и время:"));
  FSession = b.Output("edtSessionNumber", QTr("Номер смены:"));
  FSum = b.Output("edtSumm", QTr("Сумма чека:"));
  b.End();
  FMemo = b.Memo("Memo");
}

// Find and FindAndPrint both call this before their driver call; empty serial and path fields go
// out as empty strings.
void TfmDB::SetInputs(TDriver& d) {
  d.put_DocumentNumber(IntField("edtDocumentNumber"));
  d.put_DBFilePath(FPath->text().toStdString());
  d.put_SerialNumber(FSerial->text().toStdString());
}

// Runs before each search so a failed one shows no values left from the previous document.
void TfmDB::ClearResults() {
  for (QLineEdit* e : {FFiscalSign, FDateTime, FSession, FSum}) e->clear();
  FMemo->clear();
}

void TfmDB::Find() {
  ClearResults();
  TDriver& d = Driver();
  SetInputs(d);
  Check(d.DBFindDocument());
  FFiscalSign->setText(S(d.get_FiscalSignAsString()));
  // The driver's date and time are added into one value before formatting.
  FDateTime->setText(S(DateTimeToStr(d.get_Date() + d.get_Time())));
  FSession->setText(QString::number(d.get_SessionNumber()));
  // The sum uses the system locale with two decimals.
  FSum->setText(QLocale().toString(d.get_Summ1(), 'f', 2));
  FMemo->setPlainText(S(d.get_StringForPrinting()));
}

// Only the fiscal sign and date-time are refilled here; the session, sum and memo stay cleared.
void TfmDB::FindAndPrint() {
  ClearResults();
  TDriver& d = Driver();
  SetInputs(d);
  Check(d.DBPrintDocument());
  FFiscalSign->setText(S(d.get_FiscalSignAsString()));
  FDateTime->setText(S(DateTimeToStr(d.get_Date() + d.get_Time())));
}

// ---- "Контрольная лента"

TfmDBSession::TfmDBSession() {
  TPageBuilder b(this);
  b.Group("grpSession", QTr("Смена"));
  FSession = b.Edit("edtSessionNumber", QTr("Номер смены:"), nullptr, "1");
  FSerial = b.Edit("edtSerialNumber", QTr("ЗН ФН:"));
  FPath = b.Edit("edtDBFilePath", QTr("Путь к файлам БД:"));
  Note(b);
  b.Row();
  b.Button("btnPrintTape", QTr("Распечатать контрольную ленту"), [this] { PrintTape(); });
  // The stop button only sets the flag, and the walk loops test it after each document.
  FStop = b.StopButton("btnStop", QTr("Прервать"), [this] { FStopFlag = true; });
  b.Button("btnSessionSums", QTr("Суммы чеков за смену"), [this] { SessionSums(); });
  b.Stretch();
  b.End();
  b.End();
  FMemo = b.Memo("Memo");
}

// Resets FStopFlag first, so a stop from an earlier walk cannot end this one at once.
void TfmDBSession::StartWalk(TDriver& d) {
  FStopFlag = false;
  d.put_SessionNumber(IntField("edtSessionNumber"));
  d.put_DBFilePath(FPath->text().toStdString());
  d.put_SerialNumber(FSerial->text().toStdString());
  Check(d.DBQueryDocumentsInSession());
}

// A walk's own failure (other than the end, -41) stays the result even when
// the printout is finished afterwards; "Нет найденных документов" only when
// the walk reached the end without finding any.
void TfmDBSession::PrintTape() {
  TDriver& d = Driver();
  TGuiLoop loop(this, FStop);
  StartWalk(d);
  int count = 0;
  int r;
  do {
    // Each printed document is followed by a two-line feed and is counted for the final message.
    r = d.DBPrintNextDocument();
    if (r == 0) {
      d.put_StringQuantity(2);
      d.FeedDocument();
      ++count;
    }
    loop.ProcessEvents();
  } while (r == 0 && !FStopFlag);
  // Saved before FinishDocument, which sets the driver's result again.
  const int walkCode = d.get_ResultCode();
  const std::string walkText = d.get_ResultCodeDescription();
  // Reaching the end is the normal outcome, so it is not left as an error.
  if (r == kEndOfDocuments) d.ClearResult();
  if (count > 0) {
    d.FinishDocument();
    if (r != 0 && r != kEndOfDocuments) d.RestoreResult(walkCode, walkText);
    // r is 0 here only when "Прервать" ended the loop; if finishing succeeded, the result becomes
    // the stopped text, e.g. after three printed documents it carries 3.
    if (r == 0 && d.get_ResultCode() == 0) d.RestoreResult(0, StoppedDoneText(count));  // "Прервать"
  } else if (r == kEndOfDocuments) {
    dialogs::Message(this, QTr("Контрольная лента"), QTr("Нет найденных документов"));
  }
}

void TfmDBSession::SessionSums() {
  FMemo->clear();
  TDriver& d = Driver();
  TGuiLoop loop(this, FStop);
  StartWalk(d);
  int count = 0;
  int r;
  do {
    r = d.DBGetNextDocument();
    if (r == 0) {
      // Documents that are not receipts add no lines but are still counted, so the "none found"
      // message appears only when the session had no documents at all.
      for (const QString& line :
           SessionSumLines(static_cast<int>(d.get_DBDocType()), d.get_SessionNumber(), d.get_DocumentNumber(),
                           S(DateTimeToStr(d.get_Date() + d.get_Time())), d.get_Summ1()))
        FMemo->appendPlainText(line);
      ++count;
    }
    loop.ProcessEvents();
  } while (r == 0 && !FStopFlag);
  if (r == kEndOfDocuments) {
    d.ClearResult();
    if (count == 0) dialogs::Message(this, QTr("Контрольная лента"), QTr("Нет найденных документов"));
  } else if (r == 0) {
    d.RestoreResult(0, StoppedDoneText(count));  // "Прервать"
  }
}

}  // namespace zel::tb
