// The receipt database: every document the driver closes with success is
// written to it (number, fiscal sign, date and time, shift, sum, printed
// text); the DB… methods find, walk and print them again.
#include <cmath>
#include <sstream>

#include "catalogue/Commands.h"
#include "driver/DateTimeConv.h"
#include "driver/Zelvox.h"
#include "driver/ZelvoxInternal.h"
#include "driver/receiptdb/ReceiptDb.h"

namespace zel {

namespace {
constexpr int kShiftOpening = 5;  // our document type of the shift-opening report

// The FN's operation type (1 sale, 2 sale return, 3 purchase, 4 purchase
// return) as the database's receipt type (1 sale, 2 purchase, 3 sale return,
// 4 purchase return).
int ReceiptType(std::int64_t operationType) {
  switch (operationType) {
    case 2: return 3;
    case 3: return 2;
    default: return static_cast<int>(operationType);
  }
}

std::int64_t Int(const TFieldMap& m, const char* name) {
  const auto it = m.find(name);
  if (it == m.end()) return 0;
  if (const auto* i = std::get_if<std::int64_t>(&it->second)) return *i;
  return 0;
}

std::string Money(double value) {
  char b[40];
  std::snprintf(b, sizeof b, "%.2f", value);
  return b;
}
}  // namespace

TFieldMap TZelvox::Query(const char* method, const TFieldMap& overrides) {
  const TCommandDef* cmd = FindCommand(method);
  if (!cmd) RaiseCode(kNotSupported, method);
  TFieldMap request;
  for (const auto& f : cmd->Request) {
    const auto it = overrides.find(f.Name);
    request[f.Name] = it != overrides.end() ? it->second : RequestValue(f);
  }
  const Bytes answer = Exchange(EncodeRequest(*cmd, request));
  const int error = AnswerError(cmd->Code, answer);
  if (error != 0) RaiseCode(error < 0 ? kAnswerMismatch : error, method);
  return DecodeAnswer(*cmd, answer);
}

std::string TZelvox::ReceiptDbSerial() {
  const std::string given = FProps.GetText(TPropId::SerialNumber);
  if (!given.empty()) return given;
  const TFieldMap serial = Query("FNGetSerial", {});
  const auto it = serial.find("SerialNumber");
  return it == serial.end() ? std::string() : std::get<std::string>(it->second);
}

std::unique_ptr<TReceiptDb> TZelvox::OpenReceiptDb(const std::string& serial, bool create) {
  try {
    return std::make_unique<TReceiptDb>(FProps.GetText(TPropId::DBFilePath), serial, create);
  } catch (const EReceiptDbError& e) {
    RaiseCode(kReceiptDbError, e.what());
  }
}

// ---- writing: after each successful call of a document method

void TZelvox::NoteDocument(TMethodId id) {
  switch (id) {
    case TMethodId::FNOperation: {
      std::ostringstream line;
      line << FProps.GetText(TPropId::StringForPrinting) << "\n"
           << FProps.GetReal(TPropId::Quantity) << " X " << Money(FProps.GetReal(TPropId::Price));
      FReceiptText += line.str() + "\n";
      return;
    }
    case TMethodId::FNCloseCheckEx:
    case TMethodId::FNCloseCheckEx3:
    case TMethodId::FNCloseCheckEx4:
    case TMethodId::FNBuildCorrectionReceipt:
    case TMethodId::FNBuildCorrectionReceipt2:
    case TMethodId::FNBuildCorrectionReceipt3: RecordDocument(false); break;
    case TMethodId::OpenSession: RecordDocument(true); break;
    case TMethodId::CancelCheck:
    case TMethodId::SysAdminCancelCheck: break;
    default: return;
  }
  FReceiptText.clear();
}

// The register is asked for the document's date, shift and sum; a failure
// here leaves the closed document closed and is kept in DBLastError.
void TZelvox::RecordDocument(bool shiftOpening) {
  try {
    const std::int64_t number = FProps.GetInt(TPropId::DocumentNumber);
    const TFieldMap found = Query("FNFindDocument", {{"DocumentNumber", number}});
    TDbDocument d;
    d.Number = number;
    d.FiscalSign = std::to_string(Int(found, "FiscalSign"));
    const auto date = found.find("Date"), time = found.find("Time");
    if (date != found.end() && time != found.end())
      d.DateTime = EncodeDateTime(std::get<TDate>(date->second), std::get<TTime>(time->second));
    d.Session = Int(found, "SessionNumber");
    d.Sum = Int(found, "Summ1");
    d.Type = shiftOpening ? kShiftOpening : ReceiptType(Int(found, "OperationType"));
    d.Text = shiftOpening ? "ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ\nСМЕНА " + std::to_string(d.Session) + "\n"
                          : FReceiptText + "ИТОГ =" + Money(static_cast<double>(d.Sum) / 100.0) + "\n";
    d.Text += "ФД " + std::to_string(d.Number) + " ФП " + d.FiscalSign;
    TReceiptDb db(FProps.GetText(TPropId::DBFilePath), ReceiptDbSerial(), true);
    db.Add(d);
  } catch (const std::exception& e) {
    FLastDbError = e.what();
  }
}

// ---- reading

void TZelvox::ShowDbDocument(const TDbDocument& d) {
  FProps.SetInt(TPropId::DocumentNumber, d.Number);
  FProps.SetInt(TPropId::DBDocType, d.Type);
  FProps.SetText(TPropId::FiscalSignAsString, d.FiscalSign);
  FProps.SetInt(TPropId::FiscalSign, std::strtoll(d.FiscalSign.c_str(), nullptr, 10));
  FProps.SetReal(TPropId::Date, std::floor(d.DateTime));
  FProps.SetReal(TPropId::Time, d.DateTime - std::floor(d.DateTime));
  FProps.SetInt(TPropId::SessionNumber, d.Session);
  FProps.SetReal(TPropId::Summ1, static_cast<double>(d.Sum) / 100.0);
  FProps.SetText(TPropId::StringForPrinting, d.Text);
}

int TZelvox::PrintDbText(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line))
    if (const int error = RunWhileBusy("PrintString", {{"StringForPrinting", line}})) return error;
  return 0;
}

int TZelvox::FindDbDocument(TDbDocument& out) {
  const std::string serial = ReceiptDbSerial();
  const std::optional<TDbDocument> d =
      OpenReceiptDb(serial, false)->Find(FProps.GetInt(TPropId::DocumentNumber));
  if (!d) RaiseCode(kNotInReceiptDb, std::to_string(FProps.GetInt(TPropId::DocumentNumber)));
  out = *d;
  return 0;
}

int TZelvox::DoDBFindDocument() {
  TDbDocument d;
  FindDbDocument(d);
  ShowDbDocument(d);
  return 0;
}

int TZelvox::DoDBPrintDocument() {
  TDbDocument d;
  FindDbDocument(d);
  ShowDbDocument(d);
  return PrintDbText(d.Text);
}

int TZelvox::DoDBQueryDocumentsInSession() {
  FDbWalk.clear();
  FDbWalkAt = 0;
  FDbWalkSerial = ReceiptDbSerial();
  FDbWalkFolder = FProps.GetText(TPropId::DBFilePath);
  FDbWalk = OpenReceiptDb(FDbWalkSerial, false)->Session(FProps.GetInt(TPropId::SessionNumber));
  return 0;
}

int TZelvox::NextDbDocument(TDbDocument& out) {
  if (FDbWalkAt >= FDbWalk.size()) RaiseCode(kEndOfDocuments, "");
  std::optional<TDbDocument> d;
  try {
    d = TReceiptDb(FDbWalkFolder, FDbWalkSerial, false).Find(FDbWalk[FDbWalkAt]);
  } catch (const EReceiptDbError& e) {
    RaiseCode(kReceiptDbError, e.what());
  }
  if (!d) RaiseCode(kNotInReceiptDb, std::to_string(FDbWalk[FDbWalkAt]));
  ++FDbWalkAt;
  out = *d;
  return 0;
}

int TZelvox::DoDBGetNextDocument() {
  TDbDocument d;
  NextDbDocument(d);
  ShowDbDocument(d);
  return 0;
}

int TZelvox::DoDBPrintNextDocument() {
  TDbDocument d;
  NextDbDocument(d);
  ShowDbDocument(d);
  return PrintDbText(d.Text);
}

void TZelvox::AddReportHandlers(THandlerRows& rows) {
  rows.insert(rows.end(), {
      {TMethodId::DBFindDocument, &TZelvox::DoDBFindDocument},
      {TMethodId::DBPrintDocument, &TZelvox::DoDBPrintDocument},
      {TMethodId::DBQueryDocumentsInSession, &TZelvox::DoDBQueryDocumentsInSession},
      {TMethodId::DBGetNextDocument, &TZelvox::DoDBGetNextDocument},
      {TMethodId::DBPrintNextDocument, &TZelvox::DoDBPrintNextDocument},
  });
}

}  // namespace zel
