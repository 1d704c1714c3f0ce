/*
 * Builds the command catalogue once from every area's row file and answers lookups by method name
 * or by code, returning pointers into a table that lasts for the rest of the run. It also holds
 * the fixed tables of flag bits, FE service commands and mode texts. It frames whole messages:
 * CodeBytes and ReadCode turn a code into its one or two wire bytes and back, and the Encode and
 * Decode functions wrap the field codec with the code and, for answers, the error byte.
 */
#include "catalogue/Commands.h"

#include <cstdio>
#include <utility>

#include "catalogue/commands/CommandRows.h"

namespace zel {

namespace {

// Every area's rows, in the order of catalogue/Areas.def; each row knows its area.
std::vector<TCommandDef> BuildCommands() {
  // The X-macro expands to one pair per area listed in Areas.def, pairing the area with its
  // rows::Add<id>Rows function, so an area added there must also supply that function for this to
  // compile.
  static constexpr std::pair<EArea, void (*)(rows::TRows&)> kAreaRows[] = {
#define ZEL_AREA(id, folder, summary) {EArea::id, rows::Add##id##Rows},
#include "catalogue/Areas.def"
#undef ZEL_AREA
  };
  std::vector<TCommandDef> c;
  for (const auto& [area, add] : kAreaRows) {
    // Each adder only appends, so the rows from first to the new end are exactly this area's; if
    // the first area adds three rows and the second two, rows 0..2 get the first area and rows
    // 3..4 the second.
    const std::size_t first = c.size();
    add(c);
    for (std::size_t i = first; i < c.size(); ++i) c[i].Area = area;
  }
  return c;
}

}  // namespace

const std::vector<TCommandDef>& Commands() {
  // A function-local static is built on the first call, once even under concurrent first calls,
  // and never rebuilt, so pointers returned by the Find functions stay valid.
  static const std::vector<TCommandDef> kCommands = BuildCommands();
  return kCommands;
}

const TCommandDef* FindCommand(const std::string& method) {
  for (const auto& c : Commands())
    if (method == c.Method) return &c;
  return nullptr;
}

const TCommandDef* FindCommandByCode(std::uint16_t code) {
  for (const auto& c : Commands())
    if (c.Code == code) return &c;
  return nullptr;
}

const std::vector<TBitDef>& BitFields() {
  static const std::vector<TBitDef> kBits = {
      {"ECRFlags", 0, "JournalRibbonIsPresent"},
      {"ECRFlags", 1, "ReceiptRibbonIsPresent"},
      {"ECRFlags", 2, "SlipDocumentIsPresent"},
      {"ECRFlags", 3, "SlipDocumentIsMoving"},
      {"ECRFlags", 4, "PointPosition"},
      {"ECRFlags", 5, "EKLZIsPresent"},
      {"ECRFlags", 6, "JournalRibbonOpticalSensor"},
      {"ECRFlags", 7, "ReceiptRibbonOpticalSensor"},
      {"ECRFlags", 8, "JournalRibbonLever"},
      {"ECRFlags", 9, "ReceiptRibbonLever"},
      {"ECRFlags", 10, "LidPositionSensor"},
      {"ECRFlags", 11, "IsDrawerOpen"},
      {"ECRFlags", 12, "PresenterIn"},
      {"ECRFlags", 13, "PresenterOut"},
      {"ECRFlags", 14, "IsEKLZOverflow"},
      {"ECRFlags", 15, "QuantityPointPosition"},
      {"FMFlags", 0, "FM1IsPresent"},
      {"FMFlags", 1, "FM2IsPresent"},
      {"FMFlags", 2, "FMOverflow"},
      {"FMFlags", 3, "IsBatteryLow"},
      {"FMFlags", 4, "IsLastFMRecordCorrupted"},
      {"FMFlags", 5, "IsFMSessionOpen"},
      {"FMFlags", 6, "IsFM24HoursOver"},
      {"FMFlagsEx", 0, "IsASPDMode"},
      {"FMFlagsEx", 1, "IsBlockedByWrongTaxPassword"},
      {"FMFlagsEx", 2, "IsCorruptedFMRecords"},
      {"FMFlagsEx", 3, "IsCorruptedFiscalizationInfo"},
      {"FMFlagsEx", 4, "LastFMRecordType"},
      {"PrintFlags", 0, "UseReceiptRibbon"},
      {"PrintFlags", 1, "UseJournalRibbon"},
      {"PrintFlags", 2, "UseSlipDocument"},
      {"PrintFlags", 3, "CarryStrings"},
      {"PrintFlags", 4, "DelayedPrint"},
      {"PrintFlags", 5, "UseSlipCheck"},
  };
  return kBits;
}

const std::vector<TServiceCommandDef>& ServiceCommands() {
  static const std::vector<TServiceCommandDef> kService = {
      {0x04, "Format the SD card", "0", "none"},
      {0x0E, "Ethernet 100 Mbit", "byte 0: 1 (interface), byte 1: 1 on / 0 off", "none"},
      {0x0F, "FN support of OSU", "byte 0: 2", "1 byte: 0 supported, 1 active, 255 not supported"},
      {0x1A, "Update the marking-code check keys", "4-byte service access code",
       "1 byte: 0..2 keys updated, 254 not needed or refused, 255 no link with the key server"},
      {0xE2, "Set the date of the last fiscal document", "4-byte service access code", "none"},
      {0xEB, "Board firmware version", "0", "text"},
      {0xED, "Switch to firmware-update (DFU) mode", "0", "none"},
  };
  return kService;
}

const std::vector<TModeText>& ModeTexts() {
  static const std::vector<TModeText> kModes = {
      {0, "Рабочий режим"},
      {1, "Выдача данных"},
      {2, "Смена открыта"},
      {3, "Смена открыта, 24 часа истекли"},
      {4, "Смена закрыта"},
      {5, "Блокировка по неверному паролю налогового инспектора"},
      {6, "Ожидание подтверждения даты"},
      {7, "Изменение положения десятичной точки"},
      {8, "Открыт документ"},
      {9, "Технологическое обнуление"},
      {10, "Тестовый прогон"},
      {11, "Печать фискального отчета"},
      {12, "Печать отчета"},
      {13, "Работа с подкладным документом"},
      {14, "Печать подкладного документа"},
      {15, "Подкладной документ сформирован"},
  };
  return kModes;
}

const std::vector<TModeText>& AdvancedModeTexts() {
  static const std::vector<TModeText> kModes = {
      {0, "Бумага есть"},
      {1, "Нет бумаги, пассивный режим"},
      {2, "Нет бумаги, активный режим"},
      {3, "Ожидание команды продолжения печати"},
      {4, "Печать отчета"},
      {5, "Печать"},
  };
  return kModes;
}

Bytes CodeBytes(std::uint16_t code) {
  // Codes above 0xFF are held as 0xFFnn, so only the low byte follows the 0xFF prefix: 0xFF01
  // gives {0xFF, 0x01}, and 0x11 gives {0x11}.
  if (code > 0xFF) return {0xFF, static_cast<std::uint8_t>(code & 0xFF)};
  return {static_cast<std::uint8_t>(code)};
}

// Advances pos past the code, by one byte or two, leaving it on the first byte after. An empty
// message returns -1, and so does an 0xFF prefix with nothing after it; for FF 01 at pos 0 it
// returns 0xFF01 and pos becomes 2.
int ReadCode(const Bytes& message, std::size_t& pos) {
  if (pos >= message.size()) return -1;
  const std::uint8_t first = message[pos++];
  if (first != 0xFF) return first;
  if (pos >= message.size()) return -1;
  return 0xFF00 | message[pos++];
}

std::string CodeText(std::uint16_t code) {
  // Eight bytes hold the longest text, "FF XX", with its terminator.
  char buf[8];
  if (code > 0xFF)
    std::snprintf(buf, sizeof buf, "FF %02X", code & 0xFF);
  else
    std::snprintf(buf, sizeof buf, "%02X", code);
  return buf;
}

Bytes EncodeRequest(const TCommandDef& cmd, const TFieldMap& values) {
  Bytes out = CodeBytes(cmd.Code);
  EncodeFields(cmd.Request, values, out);
  return out;
}

// ReadCode's -1 for an empty or cut message never equals a code, so such a message throws here
// too; the fields are read from just past the code.
TFieldMap DecodeRequest(const TCommandDef& cmd, const Bytes& message) {
  std::size_t pos = 0;
  if (ReadCode(message, pos) != cmd.Code) throw ECodecError("request carries another command code");
  return DecodeFields(cmd.Request, message, pos);
}

// A failed answer ends at the error byte: code 0x11 with error 55 gives {0x11, 0x37}, and values
// are ignored.
Bytes EncodeAnswer(const TCommandDef& cmd, std::uint8_t error, const TFieldMap& values) {
  Bytes out = CodeBytes(cmd.Code);
  out.push_back(error);
  if (error == 0) EncodeFields(cmd.Answer, values, out);
  return out;
}

// Lets a caller read the result without decoding fields; a message holding only the code bytes
// returns -1 because the error byte is missing.
int AnswerError(std::uint16_t code, const Bytes& answer) {
  std::size_t pos = 0;
  if (ReadCode(answer, pos) != code || pos >= answer.size()) return -1;
  return answer[pos];
}

TFieldMap DecodeAnswer(const TCommandDef& cmd, const Bytes& answer) {
  std::size_t pos = 0;
  if (ReadCode(answer, pos) != cmd.Code || pos >= answer.size()) throw ECodecError("answer carries another command code");
  // The error byte is skipped, not checked, so an answer whose error byte is nonzero has no fields
  // and runs short at its first fixed-size field, which throws.
  ++pos;  // error byte
  return DecodeFields(cmd.Answer, answer, pos);
}

}  // namespace zel
