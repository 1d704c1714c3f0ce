/*
 * Writes the fiscalization results into a TReportBuilder. Each work-mode value appears as its
 * number followed by one yes/no line per labelled bit, and the registration reason appears as a
 * code with its words. AddRegistrationResult fixes the order of all the lines.
 */
#include "fiscal/RegistrationReport.h"

#include "common/BinUtils.h"
#include "common/Translate.h"
#include "fiscal/DateTimeUtils.h"
#include "fiscal/FNReport.h"

namespace zel {
namespace {

// Bit numbers index the work-mode value, with bit 0 the lowest.
constexpr TBitLabel kRegWorkModeBitsData[] = {
    {0, "Шифрование"},
    {1, "Автономный режим"},
    {2, "Автоматический режим"},
    {3, "Применение в сфере услуг"},
    {4, "Режим БСО"},
    {5, "Применение в Интернет"},
    {6, "ККТ в общественном питании"},
    {7, "Оптовая торговля с организациями и ИП"},
};

constexpr TBitLabel kRegWorkModeExBitsData[] = {
    {0, "Продажа подакцизного товара"},
    {1, "Признак проведения азартных игр"},
    {2, "Признак проведения лотереи"},
    {3, "Признак установки принтера в автомате"},
    {4, "Признак торговли маркиров. товарами (1.2)"},
    {5, "Признак ломбардной деятельности (1.2)"},
    {6, "Признак страховой деятельности (1.2)"},
    {7, "ККТ с торговым автоматом (1.2)"},
};

constexpr TCodeText kReasonCodesData[] = {
    {1, "Замена ФН"},
    {2, "Замена ОФД"},
    {3, "Изменение реквизитов"},
    {4, "Изменение настроек ККТ"},
};

// Each label becomes an indented yes/no line from TestBit, in table order; bits with no label are
// not shown.
void AddBits(TReportBuilder& r, std::span<const TBitLabel> labels, std::int64_t value) {
  for (const TBitLabel& bit : labels) r.AddBool("  " + Tr(bit.Text), TestBit(value, bit.Bit));
}

}  // namespace

const std::span<const TBitLabel> kRegWorkModeBits{kRegWorkModeBitsData};
const std::span<const TBitLabel> kRegWorkModeExBits{kRegWorkModeExBitsData};

std::string ReasonCodeToStr(std::int64_t code) {
  // Zero gives empty text, kept apart from codes outside the table, which get "Неизвестный код".
  if (code == 0) return {};
  return CodeToText(kReasonCodesData, code, "Неизвестный код");
}

void AddRegWorkMode(TReportBuilder& r, std::int64_t workMode) {
  r.AddLine(Tr("Режим работы"), workMode);
  AddBits(r, kRegWorkModeBits, workMode);
}

void AddRegWorkModeEx(TReportBuilder& r, std::int64_t workModeEx) {
  r.AddLine(Tr("Расширенные признаки работы ККТ"), workModeEx);
  AddBits(r, kRegWorkModeExBits, workModeEx);
}

// Date and time are formatted separately because the structure holds them as separate parts.
void AddRegistrationResult(TReportBuilder& r, const TRegistrationResult& v) {
  r.AddLine(Tr("ИНН"), v.INN);
  r.AddLine(Tr("ИНН ОФД"), v.INNOFD);
  r.AddLine(Tr("Рег. номер ККТ"), v.KKTRegistrationNumber);
  AddTaxSystem(r, v.TaxType);
  AddRegWorkMode(r, v.WorkMode);
  AddRegWorkModeEx(r, v.WorkModeEx);
  r.AddLine(Tr("Дата"), DateToStr(v.Date));
  r.AddLine(Tr("Время"), TimeToStr(v.Time));
  r.AddLine(Tr("Код причины перерегистрации"), CodeText(v.RegistrationReasonCode, ReasonCodeToStr(v.RegistrationReasonCode)));
  AddRegistrationReasonCodeEx(r, v.RegistrationReasonCodeEx);
  r.AddLine(Tr("Номер ФД"), v.DocumentNumber);
  r.AddLine(Tr("Фискальный признак"), v.FiscalSign);
}

}  // namespace zel
