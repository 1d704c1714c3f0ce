// Reports beyond the shift reports, the shift-closing report kept in the
// buffer, the loader version and the switches tests set on registers and the
// key update.
#include <algorithm>
#include <cstdio>
#include <map>

#include "emulator/model/DeviceClock.h"
#include "emulator/model/DeviceModel.h"
#include "emulator/model/Registers.h"

namespace zel::emu {

using namespace result;

namespace {
std::string Money(std::int64_t kopecks) {
  char b[40];
  std::snprintf(b, sizeof b, "%s%lld.%02lld", kopecks < 0 ? "-" : "",
                static_cast<long long>((kopecks < 0 ? -kopecks : kopecks) / 100),
                static_cast<long long>((kopecks < 0 ? -kopecks : kopecks) % 100));
  return b;
}

// A line of a report: the caption on the left, the value on the right.
std::string Pair(const std::string& caption, const std::string& value) { return caption + " =" + value; }
}  // namespace

void TDeviceModel::SetOperationRegisterCount(int count) {
  std::lock_guard lock(mutex_);
  opRegisterCount_ = std::clamp(count, 0, 256);
}

void TDeviceModel::SetKeyUpdate(int resultCode, int status) {
  std::lock_guard lock(mutex_);
  keyUpdateResult_ = resultCode;
  keyUpdateStatus_ = status;
}

std::uint8_t TDeviceModel::ReportAllowed(const TFieldValues& in) const {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  if (s_.receipt.open) return kReceiptIsOpen;
  return kOk;
}

void TDeviceModel::EndReport() {
  tape_.Feed(3);
  if (s_.identity.cutter) tape_.Cut();
}

std::uint8_t TDeviceModel::PrintDepartmentReport(const TFieldValues& in, TFieldValues&) {
  if (const std::uint8_t rc = ReportAllowed(in)) return rc;
  static const char* const kKinds[] = {"ПРИХОД", "РАСХОД", "ВОЗВРАТ ПРИХОДА", "ВОЗВРАТ РАСХОДА"};
  PrintDocumentHeader("ОТЧЕТ ПО ОТДЕЛАМ");
  for (int d = 0; d < 16; ++d) {
    PrintLine("ОТДЕЛ " + std::to_string(d + 1));
    for (int k = 0; k < 4; ++k)
      PrintLine(Pair(kKinds[k], Money(s_.cashRegisters[static_cast<std::size_t>(reg::kSaleBase + 16 * k + d)])));
  }
  EndReport();
  return kOk;
}

std::uint8_t TDeviceModel::PrintTaxReport(const TFieldValues& in, TFieldValues&) {
  if (const std::uint8_t rc = ReportAllowed(in)) return rc;
  PrintDocumentHeader("ОТЧЕТ ПО НАЛОГАМ");
  for (int row = 1; row <= 6; ++row) {
    const std::int64_t rate = CellInt(6, row, 1);
    PrintLine(Cell(6, row, 2) + " " + Money(rate) + "%");
  }
  EndReport();
  return kOk;
}

std::uint8_t TDeviceModel::PrintCashierReport(const TFieldValues& in, TFieldValues&) {
  if (const std::uint8_t rc = ReportAllowed(in)) return rc;
  PrintDocumentHeader("ОТЧЕТ ПО КАССИРАМ");
  PrintLine("СМЕНА " + std::to_string(s_.fn.sessionNumber));
  const int op = s_.lastOperator;
  PrintLine("КАССИР " + std::to_string(op) + " " + (op > 0 ? Cell(table::kPasswords, op, 2) : std::string()));
  PrintLine(Pair("ЧЕКОВ", std::to_string(s_.fn.receiptNumber)));
  EndReport();
  return kOk;
}

// Receipts of the open shift grouped by the hour they closed in.
std::uint8_t TDeviceModel::PrintHourlyReport(const TFieldValues& in, TFieldValues&) {
  if (const std::uint8_t rc = ReportAllowed(in)) return rc;
  std::map<std::string, std::pair<int, std::int64_t>> hours;
  for (const TFnDocument& d : s_.fn.documents)
    if (d.type == fndoc::kReceipt && d.shift == s_.fn.sessionNumber) {
      auto& h = hours[TimeText(d.time).substr(0, 2)];
      h.first++;
      h.second += d.sum;
    }
  PrintDocumentHeader("ПОЧАСОВОЙ ОТЧЕТ");
  PrintLine("СМЕНА " + std::to_string(s_.fn.sessionNumber));
  for (const auto& [hour, figures] : hours)
    PrintLine(hour + ":00 ЧЕКОВ " + std::to_string(figures.first) + " =" + Money(figures.second));
  if (hours.empty()) PrintLine("НЕТ ЧЕКОВ");
  EndReport();
  return kOk;
}

std::uint8_t TDeviceModel::PrintOperationReg(const TFieldValues& in, TFieldValues&) {
  if (const std::uint8_t rc = ReportAllowed(in)) return rc;
  PrintDocumentHeader("ОПЕРАЦИОННЫЕ РЕГИСТРЫ");
  for (int n = 0; n < opRegisterCount_; ++n) {
    const std::size_t i = static_cast<std::size_t>(n);
    PrintLine(std::to_string(n) + ". " + OperationRegisterName(n) + " =" +
              std::to_string(i < s_.operationRegisters.size() ? s_.operationRegisters[i] : 0));
  }
  EndReport();
  return kOk;
}

// The shift closes as with the shift-closing report; what it would print is
// kept until PrintZReportFromBuffer.
std::uint8_t TDeviceModel::PrintZReportInBuffer(const TFieldValues& in, TFieldValues& out) {
  if (const std::uint8_t rc = ReportAllowed(in)) return rc;
  if (!s_.fn.sessionOpen) return kShiftNotOpen;
  if (s_.fn.openDocument != 0) return kFnWrongState;
  TPaperTape paper = std::move(tape_);
  tape_ = TPaperTape();
  const std::uint8_t rc = CloseShift(out);
  const std::vector<TTapeItem> report = tape_.Items();
  tape_ = std::move(paper);
  if (rc == kOk) s_.zReportBuffer.insert(s_.zReportBuffer.end(), report.begin(), report.end());
  return rc;
}

std::uint8_t TDeviceModel::PrintZReportFromBuffer(const TFieldValues& in, TFieldValues&) {
  if (const std::uint8_t rc = ReportAllowed(in)) return rc;
  if (s_.zReportBuffer.empty()) return kFnNoData;
  for (const TTapeItem& item : s_.zReportBuffer) {
    switch (item.kind) {
      case TTapeItem::kText: tape_.Print(item.text, item.font, item.wide); break;
      case TTapeItem::kFeed: tape_.Feed(item.count); break;
      case TTapeItem::kCut: tape_.Cut(item.partial); break;
      case TTapeItem::kImage: tape_.Image(item.image); break;
    }
  }
  s_.zReportBuffer.clear();
  return kOk;
}

std::uint8_t TDeviceModel::ReadLoaderVersion(const TFieldValues& in, TFieldValues& out) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  out.Set("LoaderVersion", s_.loaderVersion);
  return kOk;
}

// This file's rows of the operation table.
void TDeviceModel::AddReportOps(TOpRows& ops) {
  using M = TDeviceModel;
  ops.insert(ops.end(), {
      {"PrintDepartmentReport", &M::PrintDepartmentReport, false},
      {"PrintTaxReport", &M::PrintTaxReport, false},
      {"PrintCashierReport", &M::PrintCashierReport, false},
      {"PrintHourlyReport", &M::PrintHourlyReport, false},
      {"PrintOperationReg", &M::PrintOperationReg, false},
      {"PrintZReportInBuffer", &M::PrintZReportInBuffer, false},
      {"PrintZReportFromBuffer", &M::PrintZReportFromBuffer, false},
      {"ReadLoaderVersion", &M::ReadLoaderVersion, false},
  });
}

}  // namespace zel::emu
