/*
 * Fills a TReportBuilder with the registration results read back on the fiscalization page and
 * turns the re-registration reason code into its text. The work-mode blocks get the full size of
 * their bit tables.
 */
#include "testbench/fn/RegistrationReport.h"

#include "common/Translate.h"
#include "fiscal/FNCodeTables.h"
#include "testbench/fn/DateTimeUtils.h"
#include "testbench/fn/FNReport.h"

namespace zel {
namespace {

// Reason codes 1..4; code 0 means no reason and is handled before the lookup.
constexpr TCodeText kReasonCodesData[] = {
    {1, "Замена ФН"},
    {2, "Замена ОФД"},
    {3, "Изменение реквизитов"},
    {4, "Изменение настроек ККТ"},
};

}  // namespace

std::string ReasonCodeToStr(std::int64_t code) {
  if (code == 0) return {};
  return CodeToText(kReasonCodesData, code, "Неизвестный код");
}

void AddRegistrationResult(TReportBuilder& r, const TFNDocumentValues& v) {
  r.AddLine(Tr("ИНН"), v.INN);
  r.AddLine(Tr("ИНН ОФД"), v.INNOFD);
  r.AddLine(Tr("Рег. номер ККТ"), v.KKTRegistrationNumber);
  AddTaxSystem(r, v.TaxType);
  // Passing the tables' own sizes makes every bit listed in kWorkModeBits and kWorkModeExBits
  // appear.
  AddWorkMode(r, v.WorkMode, kWorkModeBits.size());
  AddWorkModeEx(r, v.WorkModeEx, kWorkModeExBits.size());
  r.AddLine(Tr("Дата"), DateToStr(v.Date));
  r.AddLine(Tr("Время"), TimeToStr(v.Time));
  // CodeText keeps the number even when the text is empty, so code 0 prints "0, ".
  r.AddLine(Tr("Код причины перерегистрации"), CodeText(v.RegistrationReasonCode, ReasonCodeToStr(v.RegistrationReasonCode)));
  AddRegistrationReasonCodeEx(r, v.RegistrationReasonCodeEx);
  r.AddLine(Tr("Номер ФД"), v.DocumentNumber);
  r.AddLine(Tr("Фискальный признак"), v.FiscalSign);
}

}  // namespace zel
