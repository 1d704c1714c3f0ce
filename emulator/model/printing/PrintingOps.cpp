// Documents on the receipt tape (titles, cliché, trailer, attributes,
// non-fiscal documents), the print buffer, the test run and the journal.
#include <cstdio>

#include "emulator/model/DeviceModel.h"
#include "emulator/model/DeviceResult.h"

namespace zel::emu {
namespace {

// Table 4 ("Текст в чеке"): the trailer is rows 1 to 4, the cliché rows 11 to 14.
constexpr int kTextTable = 4;
constexpr int kTrailerRows[] = {1, 2, 3, 4};
constexpr int kClicheRows[] = {11, 12, 13, 14};
// Lines fed at the end of a document so that its last line passes the cutter.
constexpr int kEndFeed = 4;
constexpr std::int64_t kMaxTestMinutes = 99;

bool Allowed(int op) { return op != 0; }

// Print buffer formats: 0 as sent, 1 text only, 2 every character.
std::string BufferLine(const std::string& text, std::int64_t format) {
  if (format == 0) return text;
  std::string out;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20) out += c;
    else if (format == 2) out += "&#" + std::to_string(b) + ";";
  }
  return out;
}

}  // namespace

std::uint8_t TDeviceModel::PrintDocumentTitle(const TFieldValues& in, TFieldValues& out) {
  if (!Allowed(OperatorOf(in.Int("Password", -1)))) return kWrongPassword;
  if (TestRunningLocked()) return kNotInThisMode;
  const std::int64_t number = in.Int("DocumentNumber", 0);
  char text[64];
  std::snprintf(text, sizeof text, " N%04d", static_cast<int>(number));
  PrintOnStations(in.Str("DocumentName") + text, 1, false, 1);
  out.Set("OpenDocumentNumber", ++throughNumber_);
  return kOk;
}

std::uint8_t TDeviceModel::PrintCliche(const TFieldValues& in, TFieldValues&) {
  if (!Allowed(OperatorOf(in.Int("Password", -1)))) return kWrongPassword;
  if (TestRunningLocked()) return kNotInThisMode;
  for (int row : kClicheRows)
    if (std::string line = Cell(kTextTable, row, 1); !line.empty()) PrintOnStations(line, 1, false, 1);
  return kOk;
}

std::uint8_t TDeviceModel::PrintTrailer(const TFieldValues& in, TFieldValues&) {
  if (!Allowed(OperatorOf(in.Int("Password", -1)))) return kWrongPassword;
  if (TestRunningLocked()) return kNotInThisMode;
  for (int row : kTrailerRows)
    if (std::string line = Cell(kTextTable, row, 1); !line.empty()) PrintOnStations(line, 1, false, 1);
  return kOk;
}

std::uint8_t TDeviceModel::FinishDocument(const TFieldValues& in, TFieldValues& out) {
  if (!Allowed(OperatorOf(in.Int("Password", -1)))) return kWrongPassword;
  const std::int64_t mode = in.Int("FinishDocumentMode", 0);
  if (mode < 0 || mode > 1) return kBadParameter;
  if (TestRunningLocked()) return kNotInThisMode;
  if (mode == 1) PrintTrailer(in, out);
  FlushDelayedLocked();
  tape_.Feed(kEndFeed);
  if (s_.identity.cutter) tape_.Cut();
  return kOk;
}

std::uint8_t TDeviceModel::PrintAttribute(const TFieldValues& in, TFieldValues&) {
  if (!Allowed(OperatorOf(in.Int("Password", -1)))) return kWrongPassword;
  if (TestRunningLocked()) return kNotInThisMode;
  const std::int64_t number = in.Int("AttributeNumber", 0);
  if (number < 0 || number > 255) return kBadParameter;
  PrintOnStations(std::to_string(number) + ": " + in.Str("AttributeValue"), 1, false, 1);
  return kOk;
}

std::uint8_t TDeviceModel::OpenNonfiscalDocument(const TFieldValues& in, TFieldValues&) {
  if (!Allowed(OperatorOf(in.Int("Password", -1)))) return kWrongPassword;
  if (nonfiscalOpen_ || s_.receipt.open || TestRunningLocked()) return kNotInThisMode;
  nonfiscalOpen_ = true;
  PrintOnStations(Cell(cell::kUser), 1, false, 1);
  PrintOnStations("НЕФИСКАЛЬНЫЙ ДОКУМЕНТ", 1, true, 1);
  return kOk;
}

std::uint8_t TDeviceModel::CloseNonFiscalDocument(const TFieldValues& in, TFieldValues&) {
  if (!Allowed(OperatorOf(in.Int("Password", -1)))) return kWrongPassword;
  if (!nonfiscalOpen_) return kNotInThisMode;
  nonfiscalOpen_ = false;
  PrintOnStations("ЗН ККТ " + s_.identity.serial, 1, false, 1);
  tape_.Feed(kEndFeed);
  if (s_.identity.cutter) tape_.Cut();
  return kOk;
}

std::uint8_t TDeviceModel::ClearPrintBuffer(const TFieldValues& in, TFieldValues&) {
  if (!Allowed(OperatorOf(in.Int("Password", -1)))) return kWrongPassword;
  printBuffer_.clear();
  return kOk;
}

std::uint8_t TDeviceModel::ReadPrintBufferLineNumber(const TFieldValues& in, TFieldValues& out) {
  if (!Allowed(OperatorOf(in.Int("Password", -1)))) return kWrongPassword;
  std::int64_t printed = 0;
  for (const auto& line : printBuffer_) printed += line.printed;
  out.Set("PrintBufferLineNumber", static_cast<std::int64_t>(printBuffer_.size()));
  out.Set("LineNumber", printed);
  return kOk;
}

std::uint8_t TDeviceModel::ReadPrintBufferLine(const TFieldValues& in, TFieldValues& out) {
  if (!Allowed(OperatorOf(in.Int("Password", -1)))) return kWrongPassword;
  const std::int64_t n = in.Int("LineNumber", 0);
  const std::int64_t format = in.Int("PrintBufferFormat", 0);
  if (format < 0 || format > 2) return kBadParameter;
  if (n < 0 || n >= static_cast<std::int64_t>(printBuffer_.size())) return kFnNoData;
  out.Set("StringForPrinting", BufferLine(printBuffer_[static_cast<std::size_t>(n)].text, format));
  return kOk;
}

std::uint8_t TDeviceModel::Test(const TFieldValues& in, TFieldValues&) {
  if (!Allowed(OperatorOf(in.Int("Password", -1)))) return kWrongPassword;
  const std::int64_t minutes = in.Int("RunningPeriod", 0);
  if (minutes < 1 || minutes > kMaxTestMinutes) return kBadParameter;
  if (TestRunningLocked() || s_.receipt.open || nonfiscalOpen_) return kNotInThisMode;
  FlushDelayedLocked();
  tape_.Print("ТЕХНОЛОГИЧЕСКИЙ ПРОГОН", 1, true);
  tape_.Print(std::to_string(minutes) + " МИН");
  testEndMs_ = hostMs_() + minutes * 60 * 1000;
  return kOk;
}

std::uint8_t TDeviceModel::InterruptTest(const TFieldValues& in, TFieldValues&) {
  if (!Allowed(OperatorOf(in.Int("Password", -1)))) return kWrongPassword;
  if (!TestRunningLocked()) return kNotInThisMode;
  testEndMs_ = 0;
  tape_.Print("ПРОГОН ПРЕРВАН");
  tape_.Feed(kEndFeed);
  if (s_.identity.cutter) tape_.Cut();
  return kOk;
}

std::uint8_t TDeviceModel::JournalOperation(const TFieldValues& in, TFieldValues&) {
  if (!Allowed(OperatorOf(in.Int("Password", -1)))) return kWrongPassword;
  const std::int64_t type = in.Int("OperationType", 0);
  if (type < 0 || type > 1) return kBadParameter;
  if (TestRunningLocked()) return kNotInThisMode;
  FlushDelayedLocked();
  if (type == 0) {
    tape_.Print("КОНТРОЛЬНАЯ ЛЕНТА", 1, true);
    for (const auto& item : journal_.Items())
      if (item.kind == TTapeItem::kText) tape_.Print(item.text, item.font, item.wide);
    tape_.Feed(kEndFeed);
    if (s_.identity.cutter) tape_.Cut();
  } else {
    journal_.Clear();
  }
  return kOk;
}

}  // namespace zel::emu
