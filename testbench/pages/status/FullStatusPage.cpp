/*
 * Produces the "Полное состояние" report: status, short status, device parameters, every table,
 * then the cash and operation registers, all in one memo that can be saved. Build runs the
 * sections in order inside a TGuiLoop and a report scope. Between driver calls the sections let
 * queued events run, so the "Прервать" button can set FStopFlag, which the next check turns into
 * EReportStop. Build catches EReportStop and EAbort and makes their text the report's last line;
 * other exceptions leave Build.
 */
#include "testbench/pages/status/FullStatusPage.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/TextUtils.h"
#include "testbench/fn/Amount.h"
#include "common/Text.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/GuiLoop.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/shared/StatusValues.h"
#include "testbench/core/util/ModelParams.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmFullStatus, Status, "Полное состояние", 2);

namespace {

// The format takes the two ints. The result is the head, then name, ":" and value.
std::string Fmt(const char* format, int a, int b, const std::string& name, const std::string& value) {
  char head[64];
  std::snprintf(head, sizeof head, format, a, b);
  return head + name + ":" + value;
}

// For example, number 7 gives "   7.", then the name padded to 44 characters, " : " and the value.
std::string RegisterLine(int number, const std::string& name, const std::string& value) {
  char head[16];
  std::snprintf(head, sizeof head, " %3d.", number);
  return head + PadRight(name, 44) + " : " + value;
}
}  // namespace

// FOut starts with a null memo; the real memo is assigned at the end of the constructor, once the
// builder has created it.
TfmFullStatus::TfmFullStatus() : FOut(nullptr, kFullStatusReportWidths) {
  TPageBuilder b(this);
  b.Row();
  b.Button("btnGetStatus", QTr("Получить"), [this] { Build(); });
  // Only sets the flag. The running section sees it at its next check.
  FStop = b.StopButton("btnStop", QTr("Прервать"), [this] { FStopFlag = true; });
  b.Button("btnSave", QTr("Сохранить"), [this] { SaveMemoLines(this, FOut.Memo()); });
  b.Stretch();
  b.End();
  FOut = TReportMemo(b.Memo("Memo"), kFullStatusReportWidths);
}

// Lets queued events run, including a click on the stop button.
void TfmFullStatus::ProcessEvents() { QApplication::processEvents(); }

void TfmFullStatus::StopAndCheck(int resultCode) {
  // Events run first, so a stop clicked during the call is seen before its result. The stop is
  // reported even when the result code also failed.
  ProcessEvents();
  if (FStopFlag) throw EReportStop(Tr("<Прервано пользователем>"));
  Check(resultCode);
}

void TfmFullStatus::Section(const char* header) {
  TReportBuilder& r = FOut.Report();
  r.AddEmptyLine();
  r.AddSeparator();
  r.AddRawLine(std::string(" ") + Tr(header));
  r.AddSeparator();
}

void TfmFullStatus::Build() {
  // Reset so that a stop from the previous run does not end this one at once.
  FStopFlag = false;
  // The events the report lets run can only stop it: the rest of the window is off.
  TGuiLoop loop(this, FStop);
  TReportMemo::TScope scope(FOut);
  TReportBuilder& r = FOut.Report();
  r.AddEmptyLine();
  r.AddSeparator();
  r.AddRawLine(" " + Tr("Полное состояние"));
  r.AddSeparator();
  TDriver& d = Driver();
  try {
    StatusSection(d);
    ShortStatusSection(d);
    MetricsSection(d);
    TablesSection(d);
    CashRegisterSection(d);
    OperationRegisterSection(d);
    // The closing separator is added only when every section finishes. A stopped report ends with
    // the message instead.
    r.AddSeparator();
  } catch (const EReportStop& e) {
    r.AddRawLine(e.what());
  } catch (const EAbort& e) {
    r.AddRawLine(e.what());
  }
}

void TfmFullStatus::StatusSection(TDriver& d) {
  Section("Состояние");
  StopAndCheck(d.GetDeviceMetrics());
  StopAndCheck(d.GetECRStatus());
  TECRStatusValues v = ReadECRStatus(d);
  // CapCashCore is read as a model parameter and put into v after ReadECRStatus, before the report
  // is formatted.
  d.put_ModelParamNumber(ModelParam::CapCashCore);
  StopAndCheck(d.ReadModelParamValue());
  v.CapCashCore = ModelParamBool(d, ModelParam::CapCashCore);
  AddLongStatusReport(FOut.Report(), v, EStatusReportForm::Full);
}

void TfmFullStatus::ShortStatusSection(TDriver& d) {
  Section("Краткое состояние");
  StopAndCheck(d.GetDeviceMetrics());
  StopAndCheck(d.GetShortECRStatus());
  const TShortStatusValues v = ReadShortStatus(d);
  TReportBuilder& r = FOut.Report();
  // The mode label goes on its own memo line, with the code and description on the next line.
  r.AddMemoLine(Tr("Режим:") + " ");
  r.AddRawLine(" " + CodeText(v.ECRMode, v.ECRModeDescription));
  r.AddSeparator();
  r.AddLine(Tr("Подрежим"), CodeText(v.ECRAdvancedMode, v.ECRAdvancedModeDescription));
  r.AddLine(Tr("Статус режима"), v.ECRModeStatus);
  r.AddLine(Tr("Количество операций в чеке"), v.QuantityOfOperations);
  // One buffer serves both voltages. %g gives the shortest form; for example, 12.5 prints as
  // "12.5".
  char volts[32];
  std::snprintf(volts, sizeof volts, "%g", v.BatteryVoltage);
  r.AddLine(Tr("Напряжение батареи, В"), volts);
  std::snprintf(volts, sizeof volts, "%g", v.PowerSourceVoltage);
  r.AddLine(Tr("Напряжение источника, В"), volts);
  // The FM and EKLZ result codes are shown only when the register has no FN.
  if (!v.CapFN) {
    r.AddLine(Tr("Ошибка ФП"), d.get_FMResultCode());
    r.AddLine(Tr("Ошибка ЭКЛЗ"), d.get_EKLZResultCode());
  }
  AddDeviceFlags(r, v.Flags, v.CapFN, DeviceFlagsLabel(false));
  r.AddSeparator();
}

void TfmFullStatus::MetricsSection(TDriver& d) {
  Section("Параметры устройства");
  StopAndCheck(d.GetDeviceMetrics());
  TReportBuilder& r = FOut.Report();
  r.AddRawLine(" " + Tr("Кодовая страница    : ") + std::to_string(d.get_UCodePage()));
  r.AddRawLine(" " + Tr("Описание устройства : ") + d.get_UDescription());
  r.AddRawLine(" " + Tr("Версия протокола    : ") + std::to_string(d.get_UMajorProtocolVersion()));
  r.AddRawLine(" " + Tr("Подверсия протокола : ") + std::to_string(d.get_UMinorProtocolVersion()));
  r.AddRawLine(" " + Tr("Тип устройства      : ") + std::to_string(d.get_UMajorType()));
  r.AddRawLine(" " + Tr("Подтип устройства   : ") + std::to_string(d.get_UMinorType()));
  r.AddRawLine(" " + Tr("Модель устройства   : ") + std::to_string(d.get_UModel()));
}

// Tables 1, 2, ... until the device has no more: 93 ends the section, any
// other failure the report.
void TfmFullStatus::TablesSection(TDriver& d) {
  Section("ТАБЛИЦЫ:");
  TReportBuilder& r = FOut.Report();
  // The loop has no upper bound. It ends on kNoSuchTable, a failed Check or a stop.
  for (int table = 1;; ++table) {
    ProcessEvents();
    if (FStopFlag) throw EReportStop(Tr("<Прервано пользователем>"));
    d.put_TableNumber(table);
    int rc = d.GetTableStruct();
    if (rc == result::kNoSuchTable) return;
    // Plain Check is enough here because events were just processed at the top of the loop.
    Check(rc);
    const int rows = static_cast<int>(d.get_RowNumber()), fields = static_cast<int>(d.get_FieldNumber());
    r.AddEmptyLine();
    r.AddSeparator();
    r.AddRawLine(" " + Tr("ТАБЛИЦА") + " " + std::to_string(table) + ". " + d.get_TableName() + ". " +
                 Tr("Рядов:") + std::to_string(rows) + " " + Tr("Полей:") + std::to_string(fields));
    r.AddRawLine(" " + Tr("Ряд.Поле. Наименование:Значение"));
    r.AddSeparator();
    for (int row = 1; row <= rows; ++row) {
      for (int field = 1; field <= fields; ++field) {
        // Table, row and field are set before every read, so each call names its cell in full.
        d.put_TableNumber(table);
        d.put_RowNumber(row);
        d.put_FieldNumber(field);
        rc = d.GetFieldStruct();
        // kNoSuchTable inside a table ends the whole section, not only that table.
        if (rc == result::kNoSuchTable) return;
        StopAndCheck(rc);
        const std::string name = d.get_FieldName();
        rc = d.ReadTable();
        if (rc == result::kNoSuchTable) return;
        StopAndCheck(rc);
        // Row and field print as two digits each; for example, row 3, field 12 gives " 03.12.
        // name:value".
        r.AddRawLine(Fmt(" %.2d.%.2d. ", row, field, name, d.get_ValueOfFieldString()));
      }
      r.AddSeparator();
    }
  }
}

void TfmFullStatus::CashRegisterSection(TDriver& d) {
  Section("ДЕНЕЖНЫЕ РЕГИСТРЫ:");
  TReportBuilder& r = FOut.Report();
  r.AddRawLine(" " + std::string(54, '-'));
  // Registers 0 to 255. A failed read is turned into EReportStop carrying the code and
  // description, so Build catches it and the report ends with that line. The flag is checked
  // before this iteration's events run, so a stop clicked during register i is seen at register
  // i+1.
  for (int i = 0; i <= 255; ++i) {
    if (FStopFlag) throw EReportStop(Tr("<Прервано пользователем>"));
    d.put_RegisterNumber(i);
    if (d.GetCashReg() != 0) {
      throw EReportStop("<" + Tr("Прервано в результате ошибки:") + " " + std::to_string(d.get_ResultCode()) + " " +
                        d.get_ResultCodeDescription() + ">");
    }
    r.AddRawLine(RegisterLine(i, d.get_NameCashReg(), AmountToStr(d.get_ContentsOfCashRegister(), true)));
    ProcessEvents();
  }
}

void TfmFullStatus::OperationRegisterSection(TDriver& d) {
  Section("ОПЕРАЦИОННЫЕ РЕГИСТРЫ:");
  for (int i = 0; i <= 255; ++i) {
    d.put_RegisterNumber(i);
    // Unlike the cash registers, a failed read here goes through Check.
    StopAndCheck(d.GetOperationReg());
    FOut.Report().AddRawLine(RegisterLine(
        i, d.get_NameOperationReg(), AmountToStr(static_cast<double>(d.get_ContentsOfOperationRegister()), true)));
  }
}

}  // namespace zel::tb
