// Reports and registers: the cash and operation registers, the shift reports
// with and without closing (the shift-closing report also kept in the
// buffer), the reports by department, tax, cashier, hour and operation
// register, and the ware base with its report.
#include <algorithm>
#include <map>

#include "emulator/model/DeviceClock.h"
#include "emulator/model/DeviceResult.h"
#include "emulator/model/OpContext.h"
#include "emulator/model/OpTable.h"
#include "emulator/model/Registers.h"
#include "emulator/model/receipts/ReceiptClose.h"
#include "emulator/model/receipts/ReceiptText.h"
#include "emulator/model/variants/VariantModel.h"

namespace zel::emu {
namespace {

using enum EPassword;

constexpr std::int64_t kMaxWareCode = 99999999;
constexpr std::size_t kMaxWares = 10000;
constexpr std::size_t kMaxWareName = 128;

// A line of a report: the caption on the left, the value on the right.
std::string Pair(const std::string& caption, const std::string& value) { return caption + " =" + value; }

bool ValidWareCode(std::int64_t code) { return code >= 1 && code <= kMaxWareCode; }

// Any register from 0 to kCashRegisterCount - 1 can be read, in any mode, with or without an open
// receipt.
std::uint8_t GetCashReg(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  const std::int64_t n = in.Int("RegisterNumber", -1);
  if (n < 0 || n >= kCashRegisterCount) return kBadParameter;
  out.Set("ContentsOfCashRegister", c.state.cashRegisters[static_cast<std::size_t>(n)]);
  out.Set("NameCashReg", CashRegisterName(static_cast<int>(n)));
  return kOk;
}

// The number is first shifted so kCashRegisterExFirst becomes 0. Each row of fn.totals holds 16
// values, so n = 17 reads totals[1][1]. Numbers from kCashRegisterExCount up to the last answer 0.
std::uint8_t GetCashRegEx(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  const std::int64_t n = in.Int("RegisterNumber", -1) - kCashRegisterExFirst;
  if (n < 0 || n > kCashRegisterExLast - kCashRegisterExFirst) return kBadParameter;
  // The non-resettable totals come first; the registers after them hold nothing yet.
  out.Set("ContentsOfCashRegister",
          n < kCashRegisterExCount ? c.state.fn.totals[static_cast<std::size_t>(n / 16)][static_cast<std::size_t>(n % 16)]
                                   : std::int64_t{0});
  out.Set("NameCashRegEx", CashRegisterExName(static_cast<int>(n + kCashRegisterExFirst)));
  return kOk;
}

// The bound comes from the reports model's operationRegisterCount, not from the stored vector. A
// number below that bound but past the vector's end answers 0, because the vector only grows as
// far as loaded or counted registers need.
std::uint8_t GetOperationReg(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  const std::int64_t n = in.Int("RegisterNumber", -1);
  if (n < 0 || n >= c.reports.operationRegisterCount) return kBadParameter;
  const std::size_t i = static_cast<std::size_t>(n);
  const auto& registers = c.state.operationRegisters;
  out.Set("ContentsOfOperationRegister", i < registers.size() ? registers[i] : 0);
  out.Set("NameOperationReg", OperationRegisterName(static_cast<int>(n)));
  return kOk;
}

// The shift closes with its report; answers its number and the document's.
void CloseShift(TOpContext& c, TFieldValues& out) {
  // The shift ends before the report document is added, so that document is the last one in
  // fn.documents.
  auto& fn = c.state.fn;
  fn.openDocument = 0;
  fn.sessionOpen = false;
  c.state.operationRegisters[reg::kOpShiftCloses]++;
  TFnDocument& doc = c.AddDocument(fndoc::kCloseShift);
  // The report counts every unacknowledged document except itself. The post-increment tests the
  // old count, so only the first one found sets unsentSince. For documents 5 (acknowledged), 6 and
  // 7 this gives unsentCount 2 and the time of 6.
  for (const TFnDocument& d : fn.documents)  // the documents not yet sent before this report
    if (&d != &doc && !d.acknowledged && doc.unsentCount++ == 0) doc.unsentSince = d.time;
  doc.fiscalSign = FiscalSignOf(fn.serial, doc);
  c.PrintDocumentHeader("ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ");
  c.PrintLine("СМЕНА " + std::to_string(fn.sessionNumber));
  c.PrintLine("ЧЕКОВ ЗА СМЕНУ " + std::to_string(fn.receiptNumber));
  c.PrintLine("НАЛИЧНОСТЬ В КАССЕ " + Money(c.state.cashRegisters[reg::kCashInDrawer]));
  c.PrintDocumentFooter(doc);
  out.Set("SessionNumber", fn.sessionNumber);
  out.Set("DocumentNumber", static_cast<std::int64_t>(doc.number));
  out.Set("FiscalSign", static_cast<std::int64_t>(doc.fiscalSign));
}

std::uint8_t PrintReportWithCleaning(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  if (c.state.receipt.open) return kReceiptIsOpen;
  if (!c.state.fn.sessionOpen) return kShiftNotOpen;
  // Besides no open document at all, only an open document numbered 8 is let through; CloseShift
  // then clears it.
  if (c.state.fn.openDocument != 0 && c.state.fn.openDocument != 8) return kFnWrongState;
  CloseShift(c, out);
  KeepShiftTotals(c);
  return kOk;
}

// There is no shift check and no state change here: only the tape receives lines.
std::uint8_t PrintReportWithoutCleaning(TOpContext& c, const TFieldValues&, TFieldValues&) {
  if (c.state.receipt.open) return kReceiptIsOpen;
  c.PrintDocumentHeader("ОТЧЕТ БЕЗ ГАШЕНИЯ");
  c.PrintLine("СМЕНА " + std::to_string(c.state.fn.sessionNumber));
  c.PrintLine("НАЛИЧНОСТЬ В КАССЕ " + Money(c.state.cashRegisters[reg::kCashInDrawer]));
  c.EndDocument();
  return kOk;
}

std::uint8_t PrintDepartmentReport(TOpContext& c, const TFieldValues&, TFieldValues&) {
  if (c.state.receipt.open) return kReceiptIsOpen;
  static const char* const kKinds[] = {"ПРИХОД", "РАСХОД", "ВОЗВРАТ ПРИХОДА", "ВОЗВРАТ РАСХОДА"};
  c.PrintDocumentHeader("ОТЧЕТ ПО ОТДЕЛАМ");
  // The cash registers for departments are laid out as kSaleBase + 16 * kind + (department - 1).
  // For example, department 3 under the third kind reads kSaleBase + 34. UpdateWareRegisters fills
  // the same layout.
  for (int d = 0; d < 16; ++d) {
    c.PrintLine("ОТДЕЛ " + std::to_string(d + 1));
    for (int k = 0; k < 4; ++k)
      c.PrintLine(Pair(kKinds[k], Money(c.state.cashRegisters[static_cast<std::size_t>(reg::kSaleBase + 16 * k + d)])));
  }
  c.EndDocument();
  return kOk;
}

std::uint8_t PrintTaxReport(TOpContext& c, const TFieldValues&, TFieldValues&) {
  if (c.state.receipt.open) return kReceiptIsOpen;
  c.PrintDocumentHeader("ОТЧЕТ ПО НАЛОГАМ");
  // Rows 1 to 6 of table 6 give the rate in column 1 and its caption in column 2. The rate is
  // formatted with Money like a sum.
  for (int row = 1; row <= 6; ++row) {
    const std::int64_t rate = c.CellInt(6, row, 1);
    c.PrintLine(c.Cell(6, row, 2) + " " + Money(rate) + "%");
  }
  c.EndDocument();
  return kOk;
}

std::uint8_t PrintCashierReport(TOpContext& c, const TFieldValues&, TFieldValues&) {
  if (c.state.receipt.open) return kReceiptIsOpen;
  c.PrintDocumentHeader("ОТЧЕТ ПО КАССИРАМ");
  c.PrintLine("СМЕНА " + std::to_string(c.state.fn.sessionNumber));
  const int op = c.state.lastOperator;
  // Operator 0 prints no name. Any other operator's name is read from column 2 of their row in the
  // passwords table.
  c.PrintLine("КАССИР " + std::to_string(op) + " " + (op > 0 ? c.Cell(table::kPasswords, op, 2) : std::string()));
  c.PrintLine(Pair("ЧЕКОВ", std::to_string(c.state.fn.receiptNumber)));
  c.EndDocument();
  return kOk;
}

// Receipts of the open shift grouped by the hour they closed in.
std::uint8_t PrintHourlyReport(TOpContext& c, const TFieldValues&, TFieldValues&) {
  if (c.state.receipt.open) return kReceiptIsOpen;
  // The hour key is the first two characters of TimeText, and the map prints groups in that text's
  // sort order. Only kReceipt documents of the current session count, so correction receipts are
  // left out.
  std::map<std::string, std::pair<int, std::int64_t>> hours;
  for (const TFnDocument& d : c.state.fn.documents)
    if (d.type == fndoc::kReceipt && d.shift == c.state.fn.sessionNumber) {
      auto& h = hours[TimeText(d.time).substr(0, 2)];
      h.first++;
      h.second += d.sum;
    }
  c.PrintDocumentHeader("ПОЧАСОВОЙ ОТЧЕТ");
  c.PrintLine("СМЕНА " + std::to_string(c.state.fn.sessionNumber));
  for (const auto& [hour, figures] : hours)
    c.PrintLine(hour + ":00 ЧЕКОВ " + std::to_string(figures.first) + " =" + Money(figures.second));
  if (hours.empty()) c.PrintLine("НЕТ ЧЕКОВ");
  c.EndDocument();
  return kOk;
}

std::uint8_t PrintOperationReg(TOpContext& c, const TFieldValues&, TFieldValues&) {
  if (c.state.receipt.open) return kReceiptIsOpen;
  const auto& registers = c.state.operationRegisters;
  c.PrintDocumentHeader("ОПЕРАЦИОННЫЕ РЕГИСТРЫ");
  // This prints one line for each of operationRegisterCount registers, with 0 for any that are not
  // stored.
  for (int n = 0; n < c.reports.operationRegisterCount; ++n) {
    const std::size_t i = static_cast<std::size_t>(n);
    c.PrintLine(std::to_string(n) + ". " + OperationRegisterName(n) + " =" +
                std::to_string(i < registers.size() ? registers[i] : 0));
  }
  c.EndDocument();
  return kOk;
}

// The shift closes as with the shift-closing report; what it would print is
// kept until PrintZReportFromBuffer.
std::uint8_t PrintZReportInBuffer(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  if (c.state.receipt.open) return kReceiptIsOpen;
  if (!c.state.fn.sessionOpen) return kShiftNotOpen;
  if (c.state.fn.openDocument != 0) return kFnWrongState;
  // The real tape is moved aside so that CloseShift prints onto a blank one. Its items are
  // captured, then the old tape is put back, so nothing of the report reaches the paper now.
  TPaperTape paper = std::move(c.tape);
  c.tape = TPaperTape();
  CloseShift(c, out);
  const std::vector<TTapeItem> report = c.tape.Items();
  c.tape = std::move(paper);
  auto& buffer = c.reports.zReportBuffer;
  // Reports are appended, so two buffered closings both wait for the next PrintZReportFromBuffer.
  buffer.insert(buffer.end(), report.begin(), report.end());
  return kOk;
}

std::uint8_t PrintZReportFromBuffer(TOpContext& c, const TFieldValues&, TFieldValues&) {
  if (c.state.receipt.open) return kReceiptIsOpen;
  auto& buffer = c.reports.zReportBuffer;
  if (buffer.empty()) return kFnNoData;
  // The stored items replay in order through the same tape calls that made them. The buffer is
  // cleared only after all of them are printed.
  for (const TTapeItem& item : buffer) {
    switch (item.kind) {
      case TTapeItem::kText: c.tape.Print(item.text, item.font, item.wide); break;
      case TTapeItem::kFeed: c.tape.Feed(item.count); break;
      case TTapeItem::kCut: c.tape.Cut(item.partial); break;
      case TTapeItem::kImage: c.tape.Image(item.image); break;
    }
  }
  buffer.clear();
  return kOk;
}

std::uint8_t ReadWare(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  // An absent WareCode looks up code 0, which ValidWareCode never lets in, so it answers
  // kBadParameter.
  const auto it = c.state.wares.find(in.Int("WareCode", 0));
  if (it == c.state.wares.end()) return kBadParameter;
  const TWare& w = it->second;
  out.Set("Department", w.department);
  out.Set("Price", w.price);
  for (int i = 0; i < 4; ++i) out.Set("Tax" + std::to_string(i + 1), w.tax[i]);
  out.Set("StringForPrinting", w.name);
  return kOk;
}

std::uint8_t UpdateWare(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  const std::int64_t code = in.Int("WareCode", 0);
  const std::int64_t department = in.Int("Department", 0);
  const std::string name = in.Str("StringForPrinting");
  // Every field is checked before the base changes. A refused tax leaves the ware as it was.
  if (!ValidWareCode(code) || department < 1 || department > 16 || name.size() > kMaxWareName) return kBadParameter;
  TWare w;
  w.department = static_cast<int>(department);
  w.price = in.Int("Price", 0);
  for (int i = 0; i < 4; ++i) {
    const std::int64_t tax = in.Int("Tax" + std::to_string(i + 1), 0);
    if (tax < 0 || tax > 4) return kBadParameter;
    w.tax[i] = static_cast<int>(tax);
  }
  w.name = name;
  auto& wares = c.state.wares;
  auto it = wares.find(code);
  if (it == wares.end()) {
    // The limit of kMaxWares counts only against adding a new code, never against replacing an
    // existing one.
    if (wares.size() >= kMaxWares) return kBadParameter;
    wares.emplace(code, w);
  } else {
    // Replacing keeps the eight sum registers of the old entry, so an edit does not lose its
    // sales.
    for (int r = 0; r < 8; ++r) w.regs[r] = it->second.regs[r];  // its sums stay
    it->second = w;
  }
  return kOk;
}

std::uint8_t RemoveWare(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  if (c.state.receipt.open) return kReceiptIsOpen;
  // erase returns the number removed, so an unknown code answers kBadParameter.
  return c.state.wares.erase(in.Int("WareCode", 0)) ? kOk : kBadParameter;
}

std::uint8_t GetWareBaseCashRegs(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  const auto it = c.state.wares.find(in.Int("WareCode", 0));
  if (it == c.state.wares.end()) return kBadParameter;
  // The first four registers are per receipt kind for the receipt, the last four the same kinds
  // for the session.
  static const char* const kNames[8] = {"RegSaleRec",     "RegBuyRec",     "RegSaleReturnRec",     "RegBuyReturnRec",
                                        "RegSaleSession", "RegBuySession", "RegSaleReturnSession", "RegBuyReturnSession"};
  for (int r = 0; r < 8; ++r) out.Set(kNames[r], it->second.regs[r]);
  return kOk;
}

std::uint8_t PrintWareReport(TOpContext& c, const TFieldValues&, TFieldValues&) {
  if (c.state.receipt.open) return kReceiptIsOpen;
  c.PrintDocumentHeader("ОТЧЕТ ПО ТОВАРАМ");
  for (const auto& [code, w] : c.state.wares) {
    c.PrintLine(std::to_string(code) + " " + w.name);
    // regs[4] is the register answered as RegSaleSession.
    c.PrintLine("ЦЕНА =" + Money(w.price) + " ПРОДАЖИ ЗА СМЕНУ =" + Money(w.regs[4]));
  }
  if (c.state.wares.empty()) c.PrintLine("НЕТ ТОВАРОВ");
  c.EndDocument();
  return kOk;
}

}  // namespace

// The receipt's sign is mapped back to a receipt type, which selects the 16-register block.
// Department 0 counts as department 1. For example, type 1 with department 5 adds to kSaleBase +
// 16 + 4. Only non-correction receipts with sign 1 add their total to cumulative sales. The
// receipts operation register for the type rises once per receipt, whatever the number of
// positions.
void UpdateWareRegisters(TOpContext& c, const TFnDocument& doc) {
  const TReceiptContent& content = doc.receipt;
  const int type = ReceiptTypeOfSign(content.sign);
  for (const TPosition& p : content.positions) {
    const int d = p.department == 0 ? 0 : p.department - 1;
    c.state.cashRegisters[static_cast<std::size_t>(reg::kSaleBase + 16 * type + d)] += p.sum;
  }
  if (!content.correction && content.sign == 1) c.state.cashRegisters[reg::kCumulativeSales] += content.total;
  c.state.operationRegisters[static_cast<std::size_t>(reg::kOpReceiptsBase + type)]++;
}

void AddReportsOps(TOpRows& ops) {
  ops.insert(ops.end(), {
      {"GetCashReg", GetCashReg},
      {"GetCashRegEx", GetCashRegEx},
      {"GetOperationReg", GetOperationReg},
      {"PrintReportWithCleaning", PrintReportWithCleaning, Operator},
      {"PrintReportWithoutCleaning", PrintReportWithoutCleaning, Operator},
      {"PrintDepartmentReport", PrintDepartmentReport, Operator},
      {"PrintTaxReport", PrintTaxReport, Operator},
      {"PrintCashierReport", PrintCashierReport, Operator},
      {"PrintHourlyReport", PrintHourlyReport, Operator},
      {"PrintOperationReg", PrintOperationReg, Operator},
      {"PrintZReportInBuffer", PrintZReportInBuffer, Operator},
      {"PrintZReportFromBuffer", PrintZReportFromBuffer, Operator},
      {"ReadWare", ReadWare, Operator},
      {"UpdateWare", UpdateWare, Operator},
      {"RemoveWare", RemoveWare, Operator},
      {"GetWareBaseCashRegs", GetWareBaseCashRegs, Operator},
      {"PrintWareReport", PrintWareReport, Operator},
  });
}

}  // namespace zel::emu
