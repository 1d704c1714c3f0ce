/*
 * Writes device status into a report builder: the long and short status reports, the device flag
 * lines, the FM flag lines and the SKNO status bits. The long report has two forms. The full form
 * leaves out the heading and the key line, prints the raw port number and shows only the FM flag
 * block before it returns early. The other form adds headings, the FM flags with their hex value,
 * and the CashCore and SKNO blocks. FM lines are left out throughout when the device reports an
 * FN.
 */
#include "testbench/fn/DeviceStatusReport.h"

#include <cstdio>

#include "common/Translate.h"
#include "testbench/fn/Amount.h"
#include "common/BinUtils.h"
#include "testbench/fn/DateTimeUtils.h"
#include "common/TextUtils.h"
#include "fiscal/FNCodeTables.h"

namespace zel {

// The status page's label gets "KKT" appended to the translated "Флаги"; other callers get the
// bare word.
std::string DeviceFlagsLabel(bool statusPage) { return Tr("Флаги") + (statusPage ? "KKT" : ""); }

void AddDeviceFlags(TReportBuilder& r, const TDeviceFlagValues& v, bool capFN, const std::string& flagsLabel) {
  struct TLine {
    const char* Label;
    bool Value;
    bool OnlyWithoutFN;
  };
  // Each entry pairs a label with its flag; OnlyWithoutFN marks the EKLZ lines, which are dropped
  // when the device has an FN.
  const TLine lines[] = {
      {"Увеличенная точность количества", v.QuantityPointPosition, false},
      {"Бумага на выходе из накопителя", v.PresenterOut, false},
      {"Бумага на входе в накопитель", v.PresenterIn, false},
      {"ЭКЛЗ почти заполнена", v.IsEKLZOverflow, true},
      {"Денежный ящик открыт", v.IsDrawerOpen, false},
      {"Крышка корпуса поднята", v.LidPositionSensor, false},
      {"Рычаг термоголовки чека опущен", v.ReceiptRibbonLever, false},
      {"Рычаг термоголовки журнала опущен", v.JournalRibbonLever, false},
      {"Оптический датчик чека", v.ReceiptRibbonOpticalSensor, false},
      {"Оптический датчик журнала", v.JournalRibbonOpticalSensor, false},
      {"ЭКЛЗ есть", v.EKLZIsPresent, true},
      {"2 знака после запятой в цене", v.PointPosition, false},
      {"Нижний датчик ПД", v.SlipDocumentIsPresent, false},
      {"Верхний датчик ПД", v.SlipDocumentIsMoving, false},
      {"Рулон чековой ленты", v.ReceiptRibbonIsPresent, false},
      {"Рулон контрольной ленты", v.JournalRibbonIsPresent, false},
  };
  r.AddSeparator();
  // The raw flags word comes first, through HexDec with 4 digits, and then one yes/no line per
  // entry in table order.
  r.AddLine(flagsLabel, HexDec(v.ECRFlags, 4));
  r.AddSeparator();
  for (const TLine& line : lines)
    if (!(capFN && line.OnlyWithoutFN)) r.AddBool(Tr(line.Label), line.Value);
}

void AddFMFlagLines(TReportBuilder& r, const TFMFlagValues& v) {
  r.AddBool(Tr("24 часа в ФП кончились"), v.IsFM24HoursOver);
  r.AddBool(Tr("Смена в ФП открыта"), v.IsFMSessionOpen);
  r.AddBool(Tr("Последняя запись в ФП повреждена"), v.IsLastFMRecordCorrupted);
  // The flag is inverted so the line reads as "charged above 80 %": IsBatteryLow true shows false.
  r.AddBool(Tr("Батарея ФП заряжена более 80 %"), !v.IsBatteryLow);
  r.AddBool(Tr("Переполнение ФП"), v.FMOverflow);
  r.AddBool(Tr("ФП2 есть"), v.FM2IsPresent);
  r.AddBool(Tr("ФП1 есть"), v.FM1IsPresent);
}

void AddFMFlags(TReportBuilder& r, const TFMFlagValues& v) {
  r.AddLine(Tr("Флаги ФП"), HexDec(v.FMFlags, 2));
  r.AddSeparator();
  AddFMFlagLines(r, v);
}

void AddSKNOStatus(TReportBuilder& r, std::int64_t status) {
  char hex[32];
  // The status is cut to 32 bits and printed as at least four upper-case hex digits followed by
  // "h", so 0x1A gives " 001Ah".
  std::snprintf(hex, sizeof hex, " %.4llXh", static_cast<unsigned long long>(static_cast<std::uint32_t>(status)));
  r.AddRawLine(Tr("Статус СКНО:") + hex);
  // Each bit listed in the SKNO table then gets its own line, labelled and rendered by GetBitStr.
  for (const TBitLabel& bit : kSKNOStatusBits) r.AddRawLine(Tr(bit.Text) + ": " + GetBitStr(status, bit.Bit));
}

void AddLongStatusReport(TReportBuilder& r, const TECRStatusValues& v, EStatusReportForm form) {
  const bool full = form == EStatusReportForm::Full;
  if (!full) {
    r.AddEmptyLine();
    r.AddSeparator();
    r.AddMemoLine(Tr("Запрос состояния:"));
    r.AddSeparator();
  }
  r.AddMemoLine(Tr("Режим:") + " ");
  // The mode code with its description, indented by two blanks in the other form and by one in the
  // full form.
  r.AddRawLine(std::string(full ? " " : "  ") + CodeText(v.ECRMode, v.ECRModeDescription));
  r.AddSeparator();

  r.AddLine(Tr("Версия ПО"), v.ECRSoftVersion);
  r.AddLine(Tr("Сборка ПО"), v.ECRBuild);
  r.AddLine(Tr("Дата ПО"), DateToStr(v.ECRSoftDate));
  if (!full) {
    r.AddSeparator();
    // Only the other form shows the key information, derived from FMSoftVersion.
    r.AddLine(Tr("Информация о ключах: "), KeyInfrastructureToStr(v.FMSoftVersion));
  }

  if (!v.CapFN) {
    r.AddSeparator();
    r.AddLine(Tr("Версия ПО ФП"), v.FMSoftVersion);
    r.AddLine(Tr("Сборка ПО ФП"), v.FMBuild);
    r.AddLine(Tr("Дата ПО ФП"), DateToStr(v.FMSoftDate));
  }

  r.AddSeparator();
  r.AddLine(Tr("Подрежим"), CodeText(v.ECRAdvancedMode, v.ECRAdvancedModeDescription));
  r.AddLine(Tr("Статус режима"), v.ECRModeStatus);
  r.AddLine(Tr("Номер ККМ в зале"), v.LogicalNumber);
  r.AddLine(Tr("Номер документа"), v.OpenDocumentNumber);
  // The full form shows the port number as it is; the other form turns it into an interface name.
  if (full)
    r.AddLine(Tr("Интерфейс подключения"), v.PortNumber);
  else
    r.AddLine(Tr("Интерфейс подключения"), ConnectionInterfaceToStr(v.PortNumber));

  if (!v.CapFN) {
    r.AddLine(Tr("Количество фискализаций"), v.RegistrationNumber);
    r.AddLine(Tr("Осталось фискализаций"), v.FreeRegistration);
  }
  r.AddLine(Tr("Последняя закрытая смена"), v.SessionNumber);
  if (!v.CapFN) r.AddLine(Tr("Свободных записей в ФП"), v.FreeRecordInFM);
  r.AddLine(Tr("Дата"), DateToStr(v.Date));
  r.AddLine(Tr("Время"), TimeToStr(v.Time));
  // The other form always shows SerialNumber. The full form shows StatusSerialNumber, and only
  // without an FN, so a full report for an FN device has no serial number line.
  if (!full)
    r.AddLine(Tr("Заводской номер"), GetSerialNumber(v.SerialNumber));
  else if (!v.CapFN)
    r.AddLine(Tr("Заводской номер"), GetSerialNumber(v.StatusSerialNumber));
  r.AddLine(Tr("ИНН"), GetINN(v.INN));

  // The full form passes false and gets the bare "Флаги" label; the other form passes true and
  // gets the "KKT" suffix.
  AddDeviceFlags(r, v.Flags, v.CapFN, DeviceFlagsLabel(!full));
  // The full form shows the FM flags as a hex line, plus the extended flags when CashCore is
  // reported, then the separate flag lines. It returns before the SKNO block.
  if (full) {
    r.AddSeparator();
    if (!v.CapFN) {
      r.AddLine(Tr("Флаги ФП"), HexDec(v.FMFlags.FMFlags, 2));
      if (v.CapCashCore) r.AddLine(Tr("Доп. Флаги ФП"), HexDec(v.FMFlagsEx, 2));
    }
    r.AddSeparator();
    if (!v.CapFN) AddFMFlagLines(r, v.FMFlags);
    if (v.CapCashCore) {
      r.AddBool(Tr("Режим АСПД"), v.IsASPDMode);
      if (!v.CapFN) {
        r.AddBool(Tr("Повреждены 3 или более записей"), v.IsCorruptedFMRecords);
        r.AddBool(Tr("Повреждена запись фискализации"), v.IsCorruptedFiscalizationInfo);
      }
    }
    r.AddSeparator();
    return;
  }
  // The other form uses AddFMFlags instead, which puts a separator between the hex line and the
  // flag lines.
  if (!v.CapFN) {
    r.AddSeparator();
    AddFMFlags(r, v.FMFlags);
  }

  if (v.CapCashCore) {
    r.AddSeparator();
    r.AddBool(Tr("Режим АСПД"), v.IsASPDMode);
    // Only this form shows the tax password block flag and, without an FN, the type of the last FM
    // record.
    r.AddBool(Tr("Блокировка ККТ по неверному паролю НИ"), v.IsBlockedByWrongTaxPassword);
    if (!v.CapFN) {
      r.AddBool(Tr("Повреждены 3 или более записей"), v.IsCorruptedFMRecords);
      r.AddBool(Tr("Повреждена запись фискализации"), v.IsCorruptedFiscalizationInfo);
      r.AddLine(Tr("Тип последней записи ФП"), LastFMRecordTypeToStr(v.LastFMRecordType));
    }
  }

  r.AddSeparator();
  // The SKNO block ends the report only when the device reports SKNO support.
  if (v.CapSKNO) AddSKNOStatus(r, v.SKNOStatus);
}

void AddShortStatusReport(TReportBuilder& r, const TShortStatusValues& v) {
  r.AddEmptyLine();
  r.AddSeparator();
  r.AddMemoLine(Tr("Краткий запрос состояния:"));
  r.AddSeparator();
  r.AddMemoLine(Tr("Режим:") + " ");
  r.AddMemoLine(CodeText(v.ECRMode, v.ECRModeDescription));
  r.AddSeparator();

  r.AddLine(Tr("Подрежим"), CodeText(v.ECRAdvancedMode, v.ECRAdvancedModeDescription));
  r.AddLine(Tr("Статус режима"), v.ECRModeStatus);
  r.AddLine(Tr("Количество операций в чеке"), v.QuantityOfOperations);
  r.AddLine(Tr("Напряжение батареи, В"), AmountToStr(v.BatteryVoltage, true));
  r.AddLine(Tr("Напряжение источника, В"), AmountToStr(v.PowerSourceVoltage, true));
  r.AddLine(Tr("Предыдущий режим ККТ"), v.PreviousECRMode);
  r.AddLine(Tr("Температура ТПГ"), v.PrinterHeadTemperature);

  // The key update lines appear only for model 254.
  if (v.ModelID == 254) {
    r.AddLine(Tr("Код ошибки при обновлении ключей"),
              CodeText(v.UpdateKeysResultCode, KeyUpdateResultToStr(v.UpdateKeysResultCode, v.UpdateKeysStatus)));
    r.AddLine(Tr("Статус обновления ключей"), CodeText(v.UpdateKeysStatus, KeyUpdateStatusToStr(v.UpdateKeysStatus)));
    r.AddLine(Tr("Кол-во обновленных ключей"), UpdatedKeyCount(v.UpdateKeysStatus));
  }
  // This line is shown only when the device reports a last print result.
  if (v.CapLastPrintResult) r.AddLine(Tr("Результат последней печати"), v.LastPrintResult);

  // The short report always uses the "KKT" flags label.
  AddDeviceFlags(r, v.Flags, v.CapFN, DeviceFlagsLabel(true));
  r.AddSeparator();
}

}  // namespace zel
