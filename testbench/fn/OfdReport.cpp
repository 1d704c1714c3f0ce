/*
 * Writes the OFD page's report blocks into a TReportBuilder: the exchange status as one hex byte
 * followed by a yes/no line for each status bit, the OFD's ticket, and a code-and-text line for
 * the OFD's answer. The texts in the local tables are message ids and go through Tr where they are
 * written.
 */
#include "testbench/fn/OfdReport.h"

#include <cstdio>

#include "common/BinUtils.h"
#include "common/Hex.h"
#include "common/Translate.h"
#include "testbench/fn/DateTimeUtils.h"
#include "fiscal/FNCodeTables.h"

namespace zel {
namespace {

// Indexed by bit number 0..5 of InfoExchangeStatus; the loop in AddInfoExchangeStatus reads
// exactly six entries, so a new bit needs a new entry and a new loop bound.
constexpr const char* kExchangeBits[] = {
    "Транспортное соединение установлено", "Есть сообщение для передачи в ОФД",
    "Ожидание ответного сообщения от ОФД", "Есть команда от ОФД",
    "Изменились настройки соединения с ОФД", "Ожидание ответа на команду от ОФД",
};

// The OFD's answer codes 1..6; any other code gets the default text passed to CodeToText.
constexpr TCodeText kOfdErrors[] = {
    {1, "Неверный фискальный признак"}, {2, "Неверный формат квитанции"}, {3, "Неверный номер ФД"},
    {4, "Неверный номер ФН"},           {5, "Неверный CRC"},              {6, "Неверный ИНН ОФД"},
};

}  // namespace

void AddInfoExchangeStatus(TReportBuilder& r, const TInfoExchangeStatus& v) {
  r.AddSeparator();
  char hex[24];
  // Only the low byte is shown, in lower-case hex with at least one digit: a status of 0x109 gives
  // "9h".
  std::snprintf(hex, sizeof hex, "%.1llxh", static_cast<unsigned long long>(v.InfoExchangeStatus & 0xFF));
  r.AddLine(Tr("Статус инф. обмена"), hex);
  r.AddSeparator();
  for (int bit = 0; bit < 6; ++bit) r.AddBool(Tr(kExchangeBits[bit]), TestBit(v.InfoExchangeStatus, bit));
  r.AddSeparator();
  // Only MessageState 1 reads as yes; every other value reads as no.
  r.AddBool(Tr("Состояние чтения сообщения"), v.MessageState == 1);
  r.AddLine(Tr("Количество сообщений для ОФД"), v.MessageCount);
  r.AddLine(Tr("Номер документа для ОФД первого в очереди"), v.DocumentNumber);
  r.AddLine(Tr("Дата и время документа для ОФД первого в очереди"), DateTimeToStr(v.DateTime));
}

void AddOfdTicket(TReportBuilder& r, const TOfdTicket& t) {
  r.AddSeparator();
  r.AddMemoLine(Tr("Квитанция"));
  r.AddSeparator();
  r.AddLine(Tr("Дата и время"), DateTimeToStr(t.DateTime));
  r.AddLine(Tr("Фискальный признак ОФД"), StrToHex(t.FiscalSignOFD));
  r.AddLine(Tr("Номер ФД"), t.DocumentNumber);
}

std::string OFDErrorToStr(bool answered, std::int64_t code) {
  // Without an answer the code is ignored and 0 is shown.
  if (!answered) return CodeText(0, Tr("Нет ошибок"));
  return CodeText(code, CodeToText(kOfdErrors, code, "Неизвестный код ошибки"));
}

}  // namespace zel
