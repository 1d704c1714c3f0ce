/*
 * Writes and reads the exchange text files. Register parameters, the registration report and the
 * FN closing report go out as "label: value" lines joined with CR LF and encoded to Windows-1251.
 * A registration parameters file comes in through DecodeTextFile and TAttributes. Each Save
 * function builds its lines with the matching Lines function, encodes them with EncodeX5File and
 * hands them to WriteFileBytes. Parsing fills a copy of the record, so a failure anywhere leaves
 * the caller's record untouched.
 */
#include "wizard/flow/core/X5Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "common/Text.h"
#include "common/Translate.h"
#include "wizard/flow/core/RegChecks.h"
#include "wizard/flow/core/TextCodec.h"

namespace zel::wiz {

namespace {
const std::string kSeparator36(36, '=');
const std::string kSeparator37(37, '=');

std::string Flag(bool value) { return value ? "1" : "0"; }
// A bit of a set; a set nobody chose has no bit set.
std::string BitFlag(std::uint8_t set, int bit) { return Flag(set != kNotChosen && TestBit(set, bit)); }

// Fills the first "%s" with a and the next with b. A format with fewer markers leaves the extra
// arguments out.
std::string FormatMsg(const std::string& format, const std::string& a, const std::string& b = {}) {
  std::string s = format;
  for (const std::string* arg : {&a, &b})
    if (const std::size_t at = s.find("%s"); at != std::string::npos) s.replace(at, 2, *arg);
  return s;
}

// Replaces characters a file name cannot carry on the systems that read these files.
std::string FileNamePart(const std::string& text) {
  std::string s = Trim(text);
  for (char& c : s)
    if (static_cast<unsigned char>(c) < ' ' || std::strchr("\\/:*?\"<>|", c)) c = '_';
  return s;
}

void WriteFileBytes(const std::string& fileName, const std::string& bytes) {
  // Written beside the target and renamed over it, so a failed write never leaves half a file.
  const std::string temp = fileName + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (out) out.flush();
    if (!out) {
      // errno is saved before unlink, which may overwrite it, so the message names the write
      // error.
      const int err = errno;
      ::unlink(temp.c_str());
      throw EX5File(FormatMsg(Tr("Не удается записать файл %s: %s"), fileName, std::strerror(err)));
    }
  }
  // std::rename replaces an existing target, as POSIX rename does. If it fails, the temporary file
  // is removed and the target keeps its old content.
  if (std::rename(temp.c_str(), fileName.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    throw EX5File(FormatMsg(Tr("Не удается записать файл %s: %s"), fileName, std::strerror(err)));
  }
}

std::string ReadFileBytes(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  // Reads the whole file as raw bytes; decoding is left to the caller.
  if (!in) throw EX5File(FormatMsg(Tr("Не удается открыть файл %s: %s"), fileName, std::strerror(errno)));
  std::ostringstream data;
  data << in.rdbuf();
  return data.str();
}

// Attribute lookup over the lines of a registration parameters file.
class TAttributes {
 public:
  // Keeps each line twice, as typed and upper-cased, so lookups ignore letter case but values keep
  // it.
  explicit TAttributes(const std::vector<std::string>& lines) {
    for (const auto& l : lines) {
      FLines.push_back(Utf8ToUtf32(l, ECodecMode::Strict));
      FUpper.push_back(UpperCase(FLines.back()));
    }
  }

  std::string Text(const std::string& name) const {
    // The key includes the colon, so "ПОРТ:" matches a line "порт: 7777" but not "порт ОФД: 7777".
    // The first matching line wins, and only one space after the colon is dropped.
    const std::u32string key = UpperCase(Utf8ToUtf32(name + ":", ECodecMode::Strict));
    for (std::size_t i = 0; i < FLines.size(); ++i) {
      if (FUpper[i].compare(0, key.size(), key) != 0) continue;
      std::u32string value = FLines[i].substr(key.size());
      if (!value.empty() && value[0] == U' ') value.erase(0, 1);
      return Utf32ToUtf8(value);
    }
    throw EX5File(Tr("Не найден атрибут файла: ") + name);
  }

  int Integer(const std::string& name) const {
    const std::string value = Trim(Text(name));
    std::size_t digits = value.size();
    if (!value.empty() && (value[0] == '-' || value[0] == '+')) --digits;
    // One to nine digits after an optional sign keep std::stoi within int range: "+12" gives 12,
    // while "", "-" and "12a" throw.
    if (digits == 0 || digits > 9 || value.find_first_not_of("0123456789", value.size() - digits) != std::string::npos)
      throw EX5File(FormatMsg(Tr("Некорректное значение атрибута файла\"%s\": %s"), name, value));
    return std::stoi(value);
  }

  // Only "1" counts as true; "0" or any other text is false, and a missing attribute throws from
  // Text.
  bool Boolean(const std::string& name) const { return Trim(Text(name)) == "1"; }

 private:
  std::vector<std::u32string> FLines;
  std::vector<std::u32string> FUpper;
};

struct TBitAttr {
  const char* Name;
  int Bit;
};
// Names are matched without regard to case, so the mixed capitalisation here does not matter.
// Agent bits 4 to 6 have no attribute and stay clear.
constexpr TBitAttr kAgentAttrs[] = {
    {"Признак банковского агента", agBankAgent},
    {"Признак банковского субагента", agBankSubagent},
    {"признак платежного агента", agPayAgent},
    {"Признак платежного субагента", agPaySubagent},
};
// wmCatering and wmWholesale have no attribute, so ParseX5RegParams always leaves them clear.
constexpr TBitAttr kWorkModeAttrs[] = {
    {"автономный режим", wmAutonomous}, {"признак АС БСО", wmBSO},       {"признак шифрования", wmEncryption},
    {"автоматический режим", wmAutomatic}, {"признак услуги", wmServices}, {"признак расчетов в интернете", wmInternet},
};
}  // namespace

std::string X5FileName(int docType, const std::string& kktSerial, const std::string& factoryCode,
                       const TDateTimeRec& date) {
  char type[16];
  // At least two digits, so type 3 gives "03" and 12 gives "12", in a name like
  // date_03_code_serial.txt.
  std::snprintf(type, sizeof type, "%.2d", docType);
  return FormatDateCompact(date) + "_" + type + "_" + FileNamePart(factoryCode) + "_" + FileNamePart(kktSerial) +
         ".txt";
}

std::string X5FNModel(int versionIndex) {
  static const char* const kVersions[] = {"1", "1.05", "1.1"};
  // An index outside 0..2 falls back to the first version.
  const int i = versionIndex >= 0 && versionIndex < 3 ? versionIndex : 0;
  return std::string("ФН Шифровальное (криптографическое) средство защиты фискальных данных фискальный накопитель ФН-") +
         kVersions[i];
}

std::vector<std::string> X5KKTParamsLines(const TX5KKTParamsRec& r) {
  return {"Параметры ФР",
          kSeparator36,
          "Код завода: " + r.FactoryCode,
          "зав. номер ККТ: " + r.KKTSerial,
          "Модель ККТ: " + r.KKTModel,
          "зав. номер ФН: " + r.FNSerial,
          "Модель ФН: " + r.FNModel,
          "Версия модели: " + r.KKTModelNumber,
          "Номер автомата: " + r.AutomatNumber,
          "Производитель: Кордел"};
}

std::vector<std::string> X5RegReportLines(const TRegParams& p) {
  std::string taxSystem;
  // Only the lowest set bit of 0..5 is written, e.g. a set with bits 1 and 2 gives "1". An
  // unchosen or empty set gives an empty value.
  if (p.TaxSystem != kNotChosen)
    for (int bit = 0; bit <= 5 && taxSystem.empty(); ++bit)
      if (TestBit(p.TaxSystem, bit)) taxSystem = std::to_string(bit);

  std::vector<std::string> lines = {
      "Отчёт о регистрации",
      kSeparator36,
      "наименование пользователя: " + p.User,
      "адрес: " + p.Address,
      "ИНН пользователя: " + p.INN,
      "рег. номер ККТ: " + p.RNM,
      "зав. номер ККТ: " + p.KKTSerial,
      "системы налогообложения: " + taxSystem,
      "признак лотереи: " + Flag(p.LotterySign),
      "признак проведения игр: " + Flag(p.GameSign),
      "признак банковского агента: " + BitFlag(p.Agent, agBankAgent),
      "признак банковского субагента: " + BitFlag(p.Agent, agBankSubagent),
      "признак платежного агента: " + BitFlag(p.Agent, agPayAgent),
      "признак платежного субагента: " + BitFlag(p.Agent, agPaySubagent),
      "признак развозной торговли: " + Flag(p.DeliveryTradeSign),
      "признак платежный терминал: " + Flag(p.PayTerminalSign),
      "признак продажи подакцизных товаров: " + Flag(p.ExciseSign),
      "Тип документа: " + std::to_string(p.DocType),
      "автономный режим: " + BitFlag(p.WorkMode, wmAutonomous),
      "признак услуги: " + BitFlag(p.WorkMode, wmServices),
      "признак шифрования: " + BitFlag(p.WorkMode, wmEncryption),
      "признак расчетов в интернете: " + BitFlag(p.WorkMode, wmInternet),
      "автоматический режим: " + BitFlag(p.WorkMode, wmAutomatic),
      "номер автомата: " + p.AutomatNumber,
      "ИНН ОФД: " + p.OFDINN,
  };
  // The reason code appears when the FN is replaced or the register was registered before; a first
  // registration with the same FN leaves it out.
  if (p.NewFN || !p.FirstTime) lines.push_back("Код причины перерегистрации: " + std::to_string(p.ReasonCode));
  // The tail is appended after the optional reason-code line, so that line stays between the OFD
  // INN and the printer sign. Both FFD version lines carry the same numeric code.
  const std::vector<std::string> tail = {
      "признак установки принтера в автомате: " + Flag(p.PrinterInAutomat),
      "признак АС БСО: " + BitFlag(p.WorkMode, wmBSO),
      "место расчетов: " + p.PayPlace,
      // The values the registration wrote, not the field presets.
      "адрес сайта ФНС: " + p.TaxOfficeURL,
      "адрес электронной почты отправителя чека: " + p.SenderEmail,
      "наименование ОФД: " + p.OFDName,
      "версия ККТ: " + p.VersionKKT,
      "версия ФФД ККТ: " + std::to_string(p.FFD),
      "версия ФФД: " + std::to_string(p.FFD),
      "зав. номер ФН: " + p.FNSerial,
      "дата, время: " + FormatDateTime(p.DateTime),
      "порядковый номер ФД: " + std::to_string(p.DocNumber),
      "ФП документа: " + p.FiscalSign,
      "кассир: " + p.Cashier,
  };
  lines.insert(lines.end(), tail.begin(), tail.end());
  return lines;
}

std::vector<std::string> X5CloseReportLines(const TX5CloseFNRec& r) {
  return {"Отчёт о закрытии архива",
          kSeparator37,
          "Тип документа: 3",
          "наименование пользователя: " + r.UserName,
          "адрес: " + r.Address,
          "место расчетов: " + r.PayPlace,
          "ИНН пользователя: " + r.INN,
          "рег. номер ККТ: " + r.RNM,
          "зав. номер ККТ: " + r.KKTSerial,
          "версия ФФД: " + std::to_string(r.FFD),
          "номер смены: " + std::to_string(r.SessionNumber),
          "кассир: " + r.Cashier,
          "ИНН кассира: " + r.CashierINN,
          "зав. номер ФН: " + r.FNSerial,
          "дата, время: " + FormatDateTime(r.DateTime),
          "порядковый номер ФД: " + std::to_string(r.DocNumber),
          "ФП документа: " + r.FiscalSign};
}

std::string EncodeX5File(const std::vector<std::string>& lines) {
  std::string text;
  // Each line, the last one included, ends with CR LF before the whole text is encoded to
  // Windows-1251 in strict mode.
  for (const auto& l : lines) text += l + "\r\n";
  return Utf8ToCp1251(text, ECodecMode::Strict);
}

void SaveX5KKTParams(const TX5KKTParamsRec& rec, const std::string& fileName) {
  WriteFileBytes(fileName, EncodeX5File(X5KKTParamsLines(rec)));
}

void SaveX5RegReport(const TRegParams& params, const std::string& fileName) {
  WriteFileBytes(fileName, EncodeX5File(X5RegReportLines(params)));
}

void SaveX5CloseReport(const TX5CloseFNRec& rec, const std::string& fileName) {
  WriteFileBytes(fileName, EncodeX5File(X5CloseReportLines(rec)));
}

void ParseX5RegParams(TRegParams& params, const std::vector<std::string>& lines) {
  const TAttributes a(lines);
  // Works on a copy and assigns it only at the end, so any throw leaves params as it was. Fields
  // the file does not name keep their previous values.
  TRegParams r = params;
  r.User = a.Text("наименование пользователя");
  r.Address = a.Text("Адрес");
  r.INN = a.Text("ИНН пользователя");
  // The INN is checked trimmed but stored as read.
  if (!IsValidINN(Trim(r.INN))) throw EX5File(Tr("Введен некорректный ИНН!"));
  r.RNM = a.Text("рег. номер ККТ");
  const int tax = a.Integer("системы налогообложения");
  if (tax < 0 || tax > 5) throw EX5File(Tr("Некорректная система налогообложения: ") + std::to_string(tax));
  // The file gives one tax system as a number 0..5, stored as a single bit: 2 becomes 0b100.
  r.TaxSystem = Bit(tax);
  // Agent and WorkMode are rebuilt from the listed attributes alone, so earlier choices of
  // unlisted bits are lost.
  r.Agent = 0;
  for (const auto& b : kAgentAttrs)
    if (a.Boolean(b.Name)) r.Agent |= Bit(b.Bit);
  r.WorkMode = 0;
  for (const auto& b : kWorkModeAttrs)
    if (a.Boolean(b.Name)) r.WorkMode |= Bit(b.Bit);
  r.LotterySign = a.Boolean("признак лотереи");
  r.DeliveryTradeSign = a.Boolean("признак развозной торговли");
  r.ExciseSign = a.Boolean("признак продажи подакцизных товаров");
  r.GameSign = a.Boolean("признак проведения игр");
  r.PayTerminalSign = a.Boolean("признак платежный терминал");
  r.PrinterInAutomat = a.Boolean("признак установки принтера в автомате");
  r.PayPlace = a.Text("место расчетов");
  r.OFDName = a.Text("наименование ОФД");
  r.OFDINN = a.Text("ИНН ОФД");
  r.OFDServer = a.Text("Сервер ОФД");
  // Integer already limits the text to nine digits; this check narrows it to a port, rejecting
  // e.g. 0 or 70000.
  r.OFDPort = a.Integer("Порт");
  if (r.OFDPort < 1 || r.OFDPort > 65535)
    throw EX5File(FormatMsg(Tr("Некорректное значение атрибута файла\"%s\": %s"), "Порт", Trim(a.Text("Порт"))));
  // The extended work modes follow from the file's signs; delivery trade and payment
  // terminal have no bit there.
  r.WorkModeEx = 0;
  if (r.ExciseSign) r.WorkModeEx |= Bit(wmxExcise);
  if (r.GameSign) r.WorkModeEx |= Bit(wmxGambling);
  if (r.LotterySign) r.WorkModeEx |= Bit(wmxLottery);
  if (r.PrinterInAutomat) r.WorkModeEx |= Bit(wmxPrinterInAutomat);
  params = r;
}

void ParseX5RegParamsFile(TRegParams& params, const std::string& bytes) {
  // Decoding picks the encoding by byte-order mark, or Windows-1251 otherwise, before the text is
  // split into lines for TAttributes.
  ParseX5RegParams(params, SplitLines(DecodeTextFile(bytes)));
}

void LoadX5RegParams(TRegParams& params, const std::string& fileName) {
  ParseX5RegParamsFile(params, ReadFileBytes(fileName));
}

}  // namespace zel::wiz
