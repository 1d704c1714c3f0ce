/*
 * Builds the reports page from a table of button name, caption and driver method name. Each table
 * button calls its method by name through Driver().Call after clearing the memo. Opening the shift
 * and the settlement state report have their own handlers, because they write values read back
 * from the driver into the memo. Line pads each caption so the memo values line up in a column.
 */
#include "testbench/pages/reports/ReportsPage.h"

#include <QPlainTextEdit>

#include "common/Translate.h"
#include "fiscal/DateTimeUtils.h"
#include "fiscal/FNCodeTables.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmReports, Reports, "Отчеты", 1);

namespace {
// The model ID for which opening a shift also reads and shows the key update state.
constexpr int kModel254 = 254;

struct TReportButton {
  const char* Name;
  const char* Caption;
  const char* Method;
};
// The table order sets the layout: entries fill rows two at a time.
constexpr TReportButton kReports[] = {
    {"btnPrintReportWithoutCleaning", "Снять отчёт без гашения", "PrintReportWithoutCleaning"},
    {"btnPrintReportWithCleaning", "Закрыть смену", "PrintReportWithCleaning"},
    {"btnPrintZReportInBuffer", "Снять отчёт с гашением в буфер", "PrintZReportInBuffer"},
    {"btnPrintZReportFromBuffer", "Распечатать отчёт с гашением из буфера", "PrintZReportFromBuffer"},
    {"btnPrintDepartmentReport", "Снять отчёт по отделам", "PrintDepartmentReport"},
    {"btnPrintTaxReport", "Снять отчет по налогам", "PrintTaxReport"},
    {"btnPrintCashierReport", "Снять отчёт по кассирам", "PrintCashierReport"},
    {"btnPrintHourlyReport", "Снять отчёт почасовой", "PrintHourlyReport"},
    {"btnPrintWareReport", "Снять отчёт по товарам", "PrintWareReport"},
    {"btnPrintOperationReg", "Печать операционных регистров", "PrintOperationReg"},
};

// Captions are padded to 24 characters but never cut, so a longer one such as "Кол-во
// неподтвержденных документов" pushes its colon further right.
QString Line(const char* caption, const std::string& value) {
  return " " + QTr(caption).leftJustified(24) + ": " + QString::fromStdString(value);
}
}  // namespace

TfmReports::TfmReports() {
  TPageBuilder b(this);
  b.Group("grpReports", QTr("Отчеты"));
  // i steps by two, so the ten entries make five rows; the j bound also handles an odd count.
  for (std::size_t i = 0; i < std::size(kReports); i += 2) {
    b.Row();
    for (std::size_t j = i; j < i + 2 && j < std::size(kReports); ++j) {
      const TReportButton& r = kReports[j];
      // The lambda keeps the method's string literal pointer, which stays valid for the program's
      // life.
      b.Button(r.Name, QTr(r.Caption), [this, m = r.Method] { Report(m); });
    }
    b.Stretch();
    b.End();
  }
  b.Row();
  b.Button("btnOpenSession", QTr("Открыть смену"), [this] { OpenSession(); });
  b.Button("btnCalculationStateReport", QTr("Отчет о состоянии расчетов"), [this] { CalculationStateReport(); });
  b.Stretch();
  b.End();
  b.End();
  FMemo = b.Memo("Memo");
}

void TfmReports::Report(const char* method) {
  FMemo->clear();
  Check(Driver().Call(method));
}

void TfmReports::OpenSession() {
  FMemo->clear();
  TDriver& d = Driver();
  Check(d.OpenSession());
  // Other models stop once the shift is open.
  if (d.GetModelID() != kModel254) return;
  // The short status is read before the key update fields are shown.
  Check(d.GetShortECRStatus());
  FMemo->appendPlainText(QTr("Состояние обновления ключей:"));
  FMemo->appendPlainText(
      QString::fromStdString(GetUpdateKeysResult(d.get_UpdateKeysResultCode(), d.get_UpdateKeysStatus())));
}

void TfmReports::CalculationStateReport() {
  FMemo->clear();
  TDriver& d = Driver();
  Check(d.FNBuildCalculationStateReport());
  FMemo->appendPlainText(Line("Номер ФД", std::to_string(d.get_DocumentNumber())));
  FMemo->appendPlainText(Line("Фискальный признак", std::to_string(d.get_FiscalSign())));
  FMemo->appendPlainText(Line("Кол-во неподтвержденных документов", std::to_string(d.get_DocumentCount())));
  FMemo->appendPlainText(
      Line("Дата первого неподтвержденного документа", DateTimeToStr(d.get_Date() + d.get_Time())));
}

}  // namespace zel::tb
