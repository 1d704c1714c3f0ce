/*
 * Defines four small pages registered under Other: the presenter, the IBM printer, CashCore error
 * descriptions and the Mono token. Each button puts its inputs into the shared TDriver, calls one
 * method, passes the result to Check and reads properties back into fields. The IBM page gathers
 * driver properties into a TIBMStatus and hands it to the report functions for display.
 */
#include "testbench/pages/other/PeripheralPages.h"

#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <climits>

#include "common/TextUtils.h"
#include "fiscal/DateTimeUtils.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/pages/other/IBMReport.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmPresenter, Other, "Презентер", 7);
ZEL_TB_PAGE(TfmIBMPrinter, Other, "Принтер IBM", 8);
ZEL_TB_PAGE(TfmCashCore, Other, "CashCore", 10);
ZEL_TB_PAGE(TfmMono, Other, "Моно", 12);

namespace {
QString S(const std::string& s) { return QString::fromStdString(s); }

// Fills the fields that both IBM requests share: the eight status bytes, the flags and the
// operator number. The long-status fields stay at their defaults.
TIBMStatus StatusBytes(const TDriver& d) {
  TIBMStatus s;
  s.Bytes = {static_cast<int>(d.get_IBMStatusByte1()), static_cast<int>(d.get_IBMStatusByte2()),
             static_cast<int>(d.get_IBMStatusByte3()), static_cast<int>(d.get_IBMStatusByte4()),
             static_cast<int>(d.get_IBMStatusByte5()), static_cast<int>(d.get_IBMStatusByte6()),
             static_cast<int>(d.get_IBMStatusByte7()), static_cast<int>(d.get_IBMStatusByte8())};
  s.Flags = static_cast<int>(d.get_IBMFlags());
  s.OperatorNumber = static_cast<int>(d.get_OperatorNumber());
  return s;
}
}  // namespace

// ---- "Презентер"

TfmPresenter::TfmPresenter() {
  TPageBuilder b(this);
  b.Group("grpPresenter", QTr("Презентер"));
  b.Row();
  b.Button("btnOutput", QTr("Выдать чек"), [this] { Output(0); });
  b.Button("btnHold", QTr("Фиксировать чек"), [this] { Output(1); });
  b.Button("btnOutputHold", QTr("Выдать чек с фиксацией"), [this] { Output(2); });
  b.Stretch();
  b.End();
  b.Row();
  b.MethodButton("btnOpenScreen", QTr("Открыть заслонку"), "OpenScreen");
  b.MethodButton("btnCloseScreen", QTr("Закрыть заслонку"), "CloseScreen");
  b.Button("btnStatus", QTr("Получить состояние"), [this] { ReadStatus(); });
  b.Stretch();
  b.End();
  b.End();
  FMemo = b.Memo("Memo");
}

// The buttons pass 0 (output), 1 (hold) or 2 (output with hold) as the receipt output type.
void TfmPresenter::Output(int type) {
  TDriver& d = Driver();
  d.put_ReceiptOutputType(type);
  Check(d.OutputReceipt());
}

void TfmPresenter::ReadStatus() {
  FMemo->clear();
  TDriver& d = Driver();
  Check(d.GetECRStatus());
  // The presenter sensors are read from the properties that GetECRStatus fills, and shown as
  // yes/no text.
  FMemo->appendPlainText(QTr("Бумага на входе в накопитель") + " " + S(BoolToYesNo(d.get_PresenterIn())));
  FMemo->appendPlainText(QTr("Бумага на выходе из накопителя") + " " + S(BoolToYesNo(d.get_PresenterOut())));
}

// ---- "Принтер IBM"

TfmIBMPrinter::TfmIBMPrinter() {
  TPageBuilder b(this);
  b.Row();
  b.Button("btnShortStatus", QTr("Краткий запрос"), [this] { ShortStatus(); });
  b.Button("btnLongStatus", QTr("Длинный запрос"), [this] { LongStatus(); });
  b.Button("btnClear", QTr("Очистить"), [this] { FMemo->clear(); });
  b.Stretch();
  b.End();
  FMemo = b.Memo("Memo");  // the system's fixed-pitch font
}

void TfmIBMPrinter::Show(const QStringList& lines) {
  // Repainting is paused while the lines are appended, so a long report redraws once.
  FMemo->setUpdatesEnabled(false);
  for (const QString& line : lines) FMemo->appendPlainText(line);
  FMemo->setUpdatesEnabled(true);
}

void TfmIBMPrinter::ShortStatus() {
  // The memo is cleared before the request, so a failed Check leaves it empty.
  FMemo->clear();
  TDriver& d = Driver();
  Check(d.GetShortIBMStatus());
  Show(ShortIBMReport(StatusBytes(d)));
}

void TfmIBMPrinter::LongStatus() {
  FMemo->clear();
  TDriver& d = Driver();
  Check(d.GetIBMStatus());
  TIBMStatus s = StatusBytes(d);
  s.Date = S(DateToStr(d.get_Date()));
  s.Time = S(TimeToStr(d.get_Time()));
  s.SessionNumber = d.get_SessionNumber();
  s.DocumentNumber = d.get_IBMDocumentNumber();
  s.LastSale = d.get_IBMLastSaleReceiptNumber();
  s.LastBuy = d.get_IBMLastBuyReceiptNumber();
  s.LastReturnSale = d.get_IBMLastReturnSaleReceiptNumber();
  s.LastReturnBuy = d.get_IBMLastReturnBuyReceiptNumber();
  s.SessionDay = static_cast<int>(d.get_IBMSessionDay());
  s.SessionMonth = static_cast<int>(d.get_IBMSessionMonth());
  s.SessionYear = static_cast<int>(d.get_IBMSessionYear());
  s.SessionHour = static_cast<int>(d.get_IBMSessionHour());
  s.SessionMin = static_cast<int>(d.get_IBMSessionMin());
  s.SessionSec = static_cast<int>(d.get_IBMSessionSec());
  // The cash total comes from Summ1, formatted by the driver's AmountToStr.
  s.Cash = S(d.AmountToStr(d.get_Summ1()));
  Show(LongIBMReport(s));
}

// ---- "CashCore"

TfmCashCore::TfmCashCore() {
  TPageBuilder b(this);
  b.Group("grpCashCore", QTr("Описание ошибки"));
  // The spin box accepts any int, negative codes included.
  FCode = b.Spin("seErrorCode", QTr("Код ошибки:"), INT_MIN, INT_MAX, 0);
  FDescription = b.Output("edtErrorDescription", QTr("Описание:"));
  b.Row();
  b.Button("btnReadErrorDescription", QTr("Получить описание ошибки"), [this] {
    TDriver& d = Driver();
    d.put_ErrorCode(FCode->value());
    Check(d.ReadErrorDescription());
    // The description is filled only after Check accepts the result.
    FDescription->setText(S(d.get_ErrorDescription()));
  });
  b.Stretch();
  b.End();
  b.End();
  b.Stretch();
}

// ---- "Моно"

TfmMono::TfmMono() {
  TPageBuilder b(this);
  b.Group("grpMono", QTr("Моно"));
  FToken = b.Output("edtToken", QTr("Токен:"));
  b.Row();
  b.Button("btnGenerateToken", QTr("Сгенерировать токен Моно"), [this] {
    FToken->clear();
    TDriver& d = Driver();
    d.GenerateMonoToken();
    FToken->setText(S(d.get_Token()));  // whatever the result
  });
  b.Stretch();
  b.End();
  b.End();
  b.Stretch();
}

}  // namespace zel::tb
