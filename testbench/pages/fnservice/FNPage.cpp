/*
 * Builds the fiscal storage state page from rows of buttons, two number edits and a report memo,
 * and each button runs one driver request. Checked requests open a TReportMemo::TScope on FOut,
 * pass the driver result to Check and then add the driver's output properties to the report
 * through the Add* helpers. The unchecked ones add their block only when the call returns 0, and
 * Plain buttons only run and check a call. The document-number edit feeds the document search and
 * the QR read, and the request-code edit feeds the state reset; both are read through IntField
 * with a range.
 */
#include "testbench/pages/fnservice/FNPage.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "testbench/fn/FNReport.h"
#include "qtkit/Dialogs.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/shared/RawCommand.h"
#include "testbench/core/shared/StatusValues.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmFN, FnService, "Состояние ФН", 1);

namespace {
// Digits and the point only, as the number edits of the page take.
void DigitsOnly(QLineEdit* edit) {
  // The pattern accepts any run of digits and points, the empty string too, so the range is held
  // by IntField when a value is read.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.]*"), edit));
}
}  // namespace

// FOut gets its memo only at the end, after the builder has made it; no button reaches FOut before
// the constructor returns.
TfmFN::TfmFN() : FOut(nullptr, kFNReportWidths) {
  TPageBuilder b(this);
  b.Row();
  b.Button("btnFNGetStatus", QTr("Запрос статуса ФН"), [this] { GetStatus(); });
  b.Button("btnFNGetSerial", QTr("Запрос номера ФН"), [this] { GetSerial(); });
  b.Button("btnFNGetExpirationTime", QTr("Запрос срока действ. ФН"), [this] { GetExpirationTime(); });
  b.Button("btnFNGetVersion", QTr("Запрос версии ФН"), [this] { GetVersion(); });
  b.End();
  b.Row();
  b.Button("btnFNGetImplementation", QTr("Запрос исполнения ФН"), [this] { GetImplementation(); });
  b.Button("btnFNGetDocumentSize", QTr("Запрос размера док-та в ФН"), [this] { GetDocumentSize(); });
  b.Button("btnFNGetOSUSupportStatus", QTr("Запрос статуса поддержки ОСУ"), [this] { GetOSUSupportStatus(); });
  b.Button("btnFNGetFreeMemoryResource", QTr("Запр. ресурса своб. памяти ФН"), [this] { GetFreeMemoryResource(); });
  b.End();
  b.Row();
  b.Button("btnFNGetCurrentSessionParams", QTr("Параметры текущей смены"), [this] { GetCurrentSessionParams(); });
  b.Button("btnFNCountersSync", QTr("Синхр регистры со счетч. ФН"), [this] { CountersSync(); });
  Plain(b, "btnFNBeginOpenSessioin", "Начать откр. смены в ФН", &TZelvox::FNBeginOpenSession);
  b.Button("btnFNOpenSession", QTr("Открыть смену в ФН"), [this] { OpenSession(); });
  b.End();
  b.Row();
  Plain(b, "btnFNBeginCloseSession", "Начать закр. смены в ФН", &TZelvox::FNBeginCloseSession);
  Plain(b, "btnFNCloseSession", "Закрыть смену в ФН", &TZelvox::PrintReportWithCleaning);
  Plain(b, "btnBeginCalculationStateReport", "Начать отчет о сост. расчетов", &TZelvox::FNBeginCalculationStateReport);
  b.Button("btnBuildCalculationStateReport", QTr("Сформ. отчет о сост. расчетов"),
           [this] { BuildCalculationStateReport(); });
  b.End();
  b.Row();
  Plain(b, "btnFNCancelDocument", "Отменить документ в ФН", &TZelvox::FNCancelDocument);
  Plain(b, "btnFNBeginCloseFiscalMode", "Начать закр. фиск. режима", &TZelvox::FNBeginCloseFiscalMode);
  b.Button("btnFNCloseFiscalMode", QTr("Закрыть фиск. режим"), [this] { CloseFiscalMode(); });
  b.Button("btnFNUpdateOKPKeys", QTr("Обновление ключей ОКП"), [this] { UpdateOKPKeys(); })
      ->setToolTip(QTr("Требуется прошивка 13.02.23 и новее"));
  b.End();
  b.Row();
  FDocumentNumber = b.Edit("edtDocumentNumber", QTr("Номер ФД:"), nullptr, "0");
  b.Button("btnFNFindDocument", QTr("Найти фиск. документ"), [this] { FindDocument(); });
  b.Button("btnFNReadFiscalBarcode", QTr("Прочитать QR чека"), [this] { ReadFiscalBarcode(); });
  FRequestType = b.Edit("edtRequestType", QTr("Код запроса:"), nullptr, "0");
  b.Button("btnFNResetState", QTr("Сбросить состояние ФН"), [this] { ResetState(); });
  b.Button("btnSaveAs", QTr("Сохранить..."), [this] { SaveMemoLines(this, FOut.Memo()); });
  b.End();
  // The validators are set once both edits exist; each validator is parented to its edit.
  DigitsOnly(FDocumentNumber);
  DigitsOnly(FRequestType);
  FOut = TReportMemo(b.Memo("Memo"), kFNReportWidths);
}

// The member pointer is called on the TDriver that Driver() returns, so the button runs that
// TZelvox method and passes its int result to Check; no report block is added.
void TfmFN::Plain(TPageBuilder& b, const char* name, const char* caption, int (TZelvox::*method)()) {
  b.Button(name, QTr(caption), [this, method] {
    TReportMemo::TScope scope(FOut);
    Check((Driver().*method)());
  });
}

void TfmFN::GetStatus() {
  TReportMemo::TScope scope(FOut);
  TDriver& d = Driver();
  Check(d.FNGetStatus());
  AddFNStatus(FOut.Report(), ReadFNStatus(d));
}

void TfmFN::GetSerial() {
  TReportMemo::TScope scope(FOut);
  Check(Driver().FNGetSerial());
  AddFNSerial(FOut.Report(), Driver().get_SerialNumber());
}

void TfmFN::GetExpirationTime() {
  TReportMemo::TScope scope(FOut);
  TDriver& d = Driver();
  Check(d.FNGetExpirationTime());
  AddFNExpiration(FOut.Report(), d.get_Date(), d.get_FreeRegistration(), d.get_RegistrationNumber());
}

void TfmFN::GetVersion() {
  TReportMemo::TScope scope(FOut);
  TDriver& d = Driver();
  Check(d.FNGetVersion());
  AddFNVersion(FOut.Report(), d.get_FNSoftVersion(), d.get_FNSoftType());
}

// The unchecked requests print nothing when the device refuses; the result
// line still shows the code.
void TfmFN::GetImplementation() {
  TReportMemo::TScope scope(FOut);
  TDriver& d = Driver();
  if (d.FNGetImplementation() == 0) AddFNImplementation(FOut.Report(), d.get_FNImplementation());
}

void TfmFN::GetDocumentSize() {
  TReportMemo::TScope scope(FOut);
  TDriver& d = Driver();
  if (d.FNGetDocumentSize() == 0) AddFNDocumentSize(FOut.Report(), d.get_DocumentSize(), d.get_NotificationSize());
}

void TfmFN::GetOSUSupportStatus() {
  TReportMemo::TScope scope(FOut);
  TDriver& d = Driver();
  if (d.FNGetOSUSupportStatus() == 0) AddFNOSUSupportStatus(FOut.Report(), d.get_FNOSUSupportStatus());
}

void TfmFN::GetFreeMemoryResource() {
  TReportMemo::TScope scope(FOut);
  TDriver& d = Driver();
  if (d.FNGetFreeMemoryResource() == 0)
    AddFNFreeMemoryResource(FOut.Report(), d.get_FN5YearResource(), d.get_FN30DayResource(),
                            d.get_FNMarkingFillPercentage());
}

void TfmFN::GetCurrentSessionParams() {
  TReportMemo::TScope scope(FOut);
  TDriver& d = Driver();
  Check(d.FNGetCurrentSessionParams());
  AddFNCurrentSessionParams(FOut.Report(), d.get_SessionNumber(), d.get_FNSessionState(), d.get_ReceiptNumber());
}

// Keeps the memo as it is.
void TfmFN::CountersSync() { Driver().FNCountersSync(); }

void TfmFN::OpenSession() {
  TReportMemo::TScope scope(FOut);
  TDriver& d = Driver();
  // Opening the session and reading the short status both go through Check, in this order; the
  // key-update result code and status are taken from the driver only after the status read.
  Check(d.OpenSession());
  Check(d.GetShortECRStatus());
  AddSessionKeyUpdate(FOut.Report(), d.get_UpdateKeysResultCode(), d.get_UpdateKeysStatus());
}

void TfmFN::BuildCalculationStateReport() {
  TReportMemo::TScope scope(FOut);
  TDriver& d = Driver();
  Check(d.FNBuildCalculationStateReport());
  AddCalculationStateReport(FOut.Report(), d.get_DocumentNumber(), d.get_FiscalSign(), d.get_DocumentCount(),
                            d.get_Date() + d.get_Time());
}

void TfmFN::CloseFiscalMode() {
  // The dialog defaults to Cancel, and any answer but Ok, closing the box included, returns before
  // the scope and before any driver call, because closing fiscal mode cannot be undone.
  const int answer = dialogs::Message(
      this, QTr("Закрытие фискального режима?"),
      QTr("Вы уверены, что хотите произвести закрытие фискального режима?") + "\n" + QTr("Данное действие необратимо."),
      dialogs::TIcon::Warning, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
  if (answer != QMessageBox::Ok) return;
  TReportMemo::TScope scope(FOut);
  TDriver& d = Driver();
  Check(d.FNCloseFiscalMode());
  AddCloseFiscalMode(FOut.Report(), d.get_DocumentNumber(), d.get_FiscalSign());
}

void TfmFN::FindDocument() {
  // Read from edtDocumentNumber and held to 0..kUInt32Max before the scope opens and before the
  // driver is touched.
  const std::int64_t number = IntField("edtDocumentNumber", 0, kUInt32Max);
  TReportMemo::TScope scope(FOut);
  TDriver& d = Driver();
  d.put_DocumentNumber(number);
  // The found document's fields are gathered from the driver by ReadFNDocument after the search.
  Check(d.FNFindDocument());
  AddFoundDocument(FOut.Report(), ReadFNDocument(d));
}

void TfmFN::ReadFiscalBarcode() {
  // Same range as the document search; the QR text goes into the report raw.
  const std::int64_t number = IntField("edtDocumentNumber", 0, kUInt32Max);
  TReportMemo::TScope scope(FOut);
  TDriver& d = Driver();
  d.put_DocumentNumber(number);
  Check(d.FNReadFiscalBarcode());
  FOut.Report().AddRawLine(d.get_BarCode());
}

void TfmFN::ResetState() {
  // The request code is taken in the range 0..kUInt8Max, read before the scope opens.
  const std::int64_t request = IntField("edtRequestType", 0, kUInt8Max);
  TReportMemo::TScope scope(FOut);
  TDriver& d = Driver();
  d.put_RequestType(request);
  Check(d.FNResetState());
}

void TfmFN::UpdateOKPKeys() {
  TReportMemo::TScope scope(FOut);
  // Bypasses the driver's named methods with a raw service command built from kServiceUpdateKeys
  // and kServiceAccessCode; the answer's result code is checked before its payload is added.
  const TRawAnswer a = SendRawCommand(Driver(), ServiceCommand(kServiceUpdateKeys, kServiceAccessCode));
  Check(a.ResultCode);
  AddOKPKeyUpdateAnswer(FOut.Report(), a.Payload());
}

}  // namespace zel::tb
