// The receipt database: every document the driver closes with success is
// written to it (number, fiscal sign, date and time, shift, sum, printed
// text); the DB… methods find, walk and print them again.
#include <cmath>
#include <sstream>

#include "driver/BusyRetry.h"
#include "driver/DateTimeConv.h"
#include "driver/ZelvoxInternal.h"
#include "driver/core/DriverCore.h"
#include "driver/core/Handlers.h"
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

// The lines of the receipt in preparation, and the walk through a shift's
// documents (DBQueryDocumentsInSession, DBGetNextDocument).
struct TReceiptDbState : TAreaState {
  std::string ReceiptText;
  std::vector<std::int64_t> Walk;
  std::size_t WalkAt = 0;
  std::string WalkFolder, WalkSerial;
};

// SerialNumber when set, else the storage's serial number.
std::string ReceiptDbSerial(TDriverCore& core) {
  const std::string given = core.Props().GetText(TPropId::SerialNumber);
  if (!given.empty()) return given;
  const TFieldMap serial = core.Query("FNGetSerial");
  const auto it = serial.find("SerialNumber");
  return it == serial.end() ? std::string() : std::get<std::string>(it->second);
}

std::unique_ptr<TReceiptDb> OpenReceiptDb(TDriverCore& core, const std::string& serial, bool create) {
  try {
    return std::make_unique<TReceiptDb>(core.Props().GetText(TPropId::DBFilePath), serial, create);
  } catch (const EReceiptDbError& e) {
    RaiseCode(kReceiptDbError, e.what());
  }
}

// ---- writing: after each successful call of a document method

// The register is asked for the document's date, shift and sum; a failure
// here leaves the closed document closed and out of the database.
void RecordDocument(TDriverCore& core, bool shiftOpening, const std::string& receiptText) {
  const TPropertyStore& p = core.Props();
  try {
    const std::int64_t number = p.GetInt(TPropId::DocumentNumber);
    const TFieldMap found = core.Query("FNFindDocument", {{"DocumentNumber", number}});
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
                          : receiptText + "ИТОГ =" + Money(static_cast<double>(d.Sum) / 100.0) + "\n";
    d.Text += "ФД " + std::to_string(d.Number) + " ФП " + d.FiscalSign;
    TReceiptDb db(p.GetText(TPropId::DBFilePath), ReceiptDbSerial(core), true);
    db.Add(d);
  } catch (const std::exception&) {
    // the call that closed the document has succeeded all the same
  }
}

// Notes a receipt's lines and records the documents closed.
void NoteDocument(TDriverCore& core, TMethodId id) {
  const TPropertyStore& p = core.Props();
  switch (id) {
    case TMethodId::FNOperation: {
      std::ostringstream line;
      line << p.GetText(TPropId::StringForPrinting) << "\n"
           << p.GetReal(TPropId::Quantity) << " X " << Money(p.GetReal(TPropId::Price));
      core.AreaState<TReceiptDbState>().ReceiptText += line.str() + "\n";
      return;
    }
    case TMethodId::FNCloseCheckEx:
    case TMethodId::FNCloseCheckEx3:
    case TMethodId::FNCloseCheckEx4:
    case TMethodId::FNBuildCorrectionReceipt:
    case TMethodId::FNBuildCorrectionReceipt2:
    case TMethodId::FNBuildCorrectionReceipt3:
      RecordDocument(core, false, core.AreaState<TReceiptDbState>().ReceiptText);
      break;
    case TMethodId::OpenSession: RecordDocument(core, true, {}); break;
    case TMethodId::CancelCheck:
    case TMethodId::SysAdminCancelCheck: break;
    default: return;
  }
  core.AreaState<TReceiptDbState>().ReceiptText.clear();
}

// ---- reading

void DbDocumentToProps(TPropertyStore& p, const TDbDocument& d) {
  p.SetInt(TPropId::DocumentNumber, d.Number);
  p.SetInt(TPropId::DBDocType, d.Type);
  p.SetText(TPropId::FiscalSignAsString, d.FiscalSign);
  p.SetInt(TPropId::FiscalSign, std::strtoll(d.FiscalSign.c_str(), nullptr, 10));
  p.SetReal(TPropId::Date, std::floor(d.DateTime));
  p.SetReal(TPropId::Time, d.DateTime - std::floor(d.DateTime));
  p.SetInt(TPropId::SessionNumber, d.Session);
  p.SetReal(TPropId::Summ1, static_cast<double>(d.Sum) / 100.0);
  p.SetText(TPropId::StringForPrinting, d.Text);
}

// The text line by line; a busy printer is waited for so that no line is lost.
int PrintDbText(TDriverCore& core, const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line))
    if (const int error = CallWhileBusy([&] { return core.Run("PrintString", {{"StringForPrinting", line}}); }))
      return error;
  return 0;
}

TDbDocument FindDbDocument(TDriverCore& core) {
  const std::int64_t number = core.Props().GetInt(TPropId::DocumentNumber);
  const std::optional<TDbDocument> d = OpenReceiptDb(core, ReceiptDbSerial(core), false)->Find(number);
  if (!d) RaiseCode(kNotInReceiptDb, std::to_string(number));
  return *d;
}

// The document in the properties; the print methods print its text too.
int ShowDbDocument(TDriverCore& core, const TDbDocument& d, bool print) {
  DbDocumentToProps(core.Props(), d);
  return print ? PrintDbText(core, d.Text) : 0;
}

int DoDBFindDocument(TDriverCore& core) { return ShowDbDocument(core, FindDbDocument(core), false); }
int DoDBPrintDocument(TDriverCore& core) { return ShowDbDocument(core, FindDbDocument(core), true); }

int DoDBQueryDocumentsInSession(TDriverCore& core) {
  TReceiptDbState& s = core.AreaState<TReceiptDbState>();
  s.Walk.clear();
  s.WalkAt = 0;
  s.WalkSerial = ReceiptDbSerial(core);
  s.WalkFolder = core.Props().GetText(TPropId::DBFilePath);
  s.Walk = OpenReceiptDb(core, s.WalkSerial, false)->Session(core.Props().GetInt(TPropId::SessionNumber));
  return 0;
}

TDbDocument NextDbDocument(TDriverCore& core) {
  TReceiptDbState& s = core.AreaState<TReceiptDbState>();
  if (s.WalkAt >= s.Walk.size()) RaiseCode(kEndOfDocuments, "");
  std::optional<TDbDocument> d;
  try {
    d = TReceiptDb(s.WalkFolder, s.WalkSerial, false).Find(s.Walk[s.WalkAt]);
  } catch (const EReceiptDbError& e) {
    RaiseCode(kReceiptDbError, e.what());
  }
  if (!d) RaiseCode(kNotInReceiptDb, std::to_string(s.Walk[s.WalkAt]));
  ++s.WalkAt;
  return *d;
}

int DoDBGetNextDocument(TDriverCore& core) { return ShowDbDocument(core, NextDbDocument(core), false); }
int DoDBPrintNextDocument(TDriverCore& core) { return ShowDbDocument(core, NextDbDocument(core), true); }

}  // namespace

void AddFnDocumentsReceiptDbHandlers(THandlerList& list) {
  list.Add({
      {TMethodId::DBFindDocument, DoDBFindDocument},
      {TMethodId::DBPrintDocument, DoDBPrintDocument},
      {TMethodId::DBQueryDocumentsInSession, DoDBQueryDocumentsInSession},
      {TMethodId::DBGetNextDocument, DoDBGetNextDocument},
      {TMethodId::DBPrintNextDocument, DoDBPrintNextDocument},
  });
  list.AddAfterCall(NoteDocument);
}

}  // namespace zel
