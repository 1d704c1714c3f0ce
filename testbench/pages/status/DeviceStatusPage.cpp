/*
 * Builds the "Запросы" page, where each button writes one section to a report memo. Each handler
 * that writes opens a TReportMemo::TScope on FOut, calls the driver, and then writes through
 * FOut.Report(). AddHeader draws the empty line, separators and heading shared by several
 * sections. The handlers that read the device first call GetDeviceMetrics or a status request and
 * Check the result, so a failure throws before any line is added.
 */
#include "testbench/pages/status/DeviceStatusPage.h"

#include <QPlainTextEdit>

#include "common/TextUtils.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/pages/status/StatusValues.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmDeviceStatus, Status, "Запросы", 1);

namespace {
std::string Num(std::int64_t v) { return std::to_string(v); }
}  // namespace

// FOut starts with a null memo because the memo widget exists only after the builder creates it at
// the end of the constructor.
TfmDeviceStatus::TfmDeviceStatus() : FOut(nullptr, kDeviceStatusReportWidths) {
  TPageBuilder b(this);
  b.Row();
  b.Button("btnLongStatus", QTr("Длинный запрос"), [this] { LongStatus(); });
  b.Button("btnShortStatus", QTr("Краткий запрос"), [this] { ShortStatus(); });
  b.Button("btnDeviceMetrics", QTr("Параметры устройства"), [this] { DeviceMetrics(); });
  b.MethodButton("btnResetECR", QTr("Сбросить состояние"), "ResetECR");
  b.Button("btnModelParams", QTr("Параметры модели"), [this] { ModelParams(); });
  b.End();
  b.Row();
  b.Button("btnDriverVersion", QTr("Версия драйвера"), [this] { DriverVersion(); });
  b.Button("btnShowTablesDlg", QTr("Таблицы..."), [this] { ShowTables(); });
  b.Button("btnErrorDescriptions", QTr("Описания ошибок"), [this] { ErrorDescriptions(); });
  b.Button("btnSerialNumber", QTr("Заводской номер"), [this] { SerialNumber(); });
  b.MethodButton("btnBeep", QTr("Гудок"), "Beep");
  b.End();
  // Assigned last, so the memo sits below the two button rows.
  FOut = TReportMemo(b.Memo("Memo"), kDeviceStatusReportWidths);
}

void TfmDeviceStatus::AddHeader(const char* header) {
  TReportBuilder& r = FOut.Report();
  r.AddEmptyLine();
  r.AddSeparator();
  // The heading is translated and indented by one space, like the section's other lines.
  r.AddRawLine(std::string(" ") + Tr(header));
  r.AddSeparator();
}

void TfmDeviceStatus::LongStatus() {
  TReportMemo::TScope scope(FOut);
  TDriver& d = Driver();
  Check(d.GetECRStatus());
  // ReadECRStatus gathers the values and AddLongStatusReport formats them. ShortStatus follows the
  // same split.
  AddLongStatusReport(FOut.Report(), ReadECRStatus(d));
}

void TfmDeviceStatus::ShortStatus() {
  TReportMemo::TScope scope(FOut);
  TDriver& d = Driver();
  Check(d.GetShortECRStatus());
  AddShortStatusReport(FOut.Report(), ReadShortStatus(d));
}

void TfmDeviceStatus::DeviceMetrics() {
  TReportMemo::TScope scope(FOut);
  TDriver& d = Driver();
  Check(d.GetDeviceMetrics());
  AddHeader("Параметры принтера:");
  TReportBuilder& r = FOut.Report();
  r.AddRawLine(" " + Tr("Кодовая страница    : ") + Num(d.get_UCodePage()) + ", " + d.get_UCodePageText());
  r.AddRawLine(" " + Tr("Описание устройства : ") + d.get_UDescription());
  r.AddRawLine(" " + Tr("Версия протокола    : ") + Num(d.get_UMajorProtocolVersion()));
  r.AddRawLine(" " + Tr("Подверсия протокола : ") + Num(d.get_UMinorProtocolVersion()));
  r.AddRawLine(" " + Tr("Тип устройства      : ") + Num(d.get_UMajorType()));
  r.AddRawLine(" " + Tr("Подтип устройства   : ") + Num(d.get_UMinorType()));
  r.AddRawLine(" " + Tr("Модель устройства   : ") + Num(d.get_UModel()));
}

// The list ends quietly at the first parameter the device refuses.
void TfmDeviceStatus::ModelParams() {
  TReportMemo::TScope scope(FOut);
  TDriver& d = Driver();
  Check(d.GetDeviceMetrics());
  AddHeader("Параметры Модели:");
  // The count is read after GetDeviceMetrics has been checked above. For example, a count of 3
  // reads indexes 0, 1 and 2.
  const std::int64_t count = d.get_ModelParamCount();
  for (std::int64_t i = 0; i < count; ++i) {
    d.put_ModelParamIndex(i);
    if (d.ReadModelParam() != 0) break;
    char name[16];
    // The number is right-aligned in four columns, so 7 becomes "   7. ", which fits the 16-byte
    // buffer.
    std::snprintf(name, sizeof name, "%4d. ", static_cast<int>(d.get_ModelParamNumber()));
    // The value is placed at column 44, so the values of every parameter line up.
    FOut.Report().AddLineWidth(name + d.get_ModelParamDescription(), ModelParamValueText(d), 44);
  }
}

void TfmDeviceStatus::DriverVersion() {
  TReportMemo::TScope scope(FOut);
  const TDriver& d = Driver();
  AddHeader("Версия драйвера:");
  TReportBuilder& r = FOut.Report();
  // A width of 14 puts all five values in one column. No device call is made, so this section
  // works without a connection check.
  r.AddLineWidth(Tr("Версия"), Num(d.get_DriverMajorVersion()), 14);
  r.AddLineWidth(Tr("Подверсия"), Num(d.get_DriverMinorVersion()), 14);
  r.AddLineWidth(Tr("Релиз"), Num(d.get_DriverRelease()), 14);
  r.AddLineWidth(Tr("Сборка"), Num(d.get_DriverBuild()), 14);
  r.AddLineWidth(Tr("Полная версия"), d.get_DriverVersion(), 14);
}

void TfmDeviceStatus::ShowTables() {
  TDriver& d = Driver();
  // The native window handle is passed so the tables dialog gets this page as its parent.
  d.put_ParentWnd(static_cast<std::int64_t>(winId()));
  Check(d.ShowTablesDlg());
}

void TfmDeviceStatus::ErrorDescriptions() {
  TReportMemo::TScope scope(FOut);
  TDriver& d = Driver();
  Check(d.GetDeviceMetrics());
  AddHeader("Описания ошибок");
  // Codes 0 to 255 inclusive, stopping at the first code the device cannot describe.
  for (int code = 0; code <= 255; ++code) {
    d.put_ErrorCode(code);
    if (d.ReadErrorDescription() != 0) break;
    char head[8];
    // Two lowercase hex digits; for example, code 10 gives " 0a: ".
    std::snprintf(head, sizeof head, " %.2x: ", code);
    FOut.Report().AddRawLine(head + d.get_ErrorDescription());
  }
}

// A failed read shows no serial rather than the one left over from an
// earlier call.
void TfmDeviceStatus::SerialNumber() {
  TReportMemo::TScope scope(FOut);
  TDriver& d = Driver();
  // A result code of 0 means success. Otherwise an empty string is passed, so no serial is shown.
  const bool read = d.ReadSerialNumber() == 0;
  FOut.Report().AddLine(Tr("Заводской номер"), GetSerialNumber(read ? d.get_SerialNumber() : std::string()));
}

}  // namespace zel::tb
