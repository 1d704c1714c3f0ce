// Settings tables and registers.

#include "common/Text.h"
#include "emulator/model/DeviceModel.h"
#include "emulator/model/DeviceResult.h"
#include "emulator/model/Registers.h"
#include "emulator/model/TableDefs.h"

namespace zel::emu {
namespace {

void FieldStructOut(const TTableField& f, TFieldValues& out) {
  out.Set("FieldName", f.name);
  out.Set("FieldType", f.text);  // 0 number, 1 text
  out.Set("FieldSize", f.size);
  out.Set("MINValueOfField", f.min);
  out.Set("MAXValueOfField", f.max);
}

// A cell a command may address; nullptr when the table, row or field is missing.
const TTableField* Addressed(const TFieldValues& in, const TTableLayout& layout, int& table, int& row, int& field) {
  table = static_cast<int>(in.Int("TableNumber", -1));
  row = static_cast<int>(in.Int("RowNumber", -1));
  field = static_cast<int>(in.Int("FieldNumber", -1));
  const TTableDef* t = FindTable(table, layout);
  if (!t || row < 1 || row > t->rows) return nullptr;
  return FindField(table, field, layout);
}

}  // namespace

std::uint8_t TDeviceModel::GetTableStruct(const TFieldValues& in, TFieldValues& out) {
  const TTableDef* t = FindTable(static_cast<int>(in.Int("TableNumber", -1)), TableLayoutOf(s_.identity));
  if (!t) return kNoSuchTable;
  out.Set("TableNumber", t->number);
  out.Set("TableName", t->name);
  out.Set("RowNumber", t->rows);
  out.Set("FieldNumber", static_cast<int>(t->fields.size()));
  return kOk;
}

std::uint8_t TDeviceModel::GetFieldStruct(const TFieldValues& in, TFieldValues& out) {
  const TTableField* f = FindField(static_cast<int>(in.Int("TableNumber", -1)),
                                   static_cast<int>(in.Int("FieldNumber", -1)), TableLayoutOf(s_.identity));
  if (!f) return kNoSuchTable;
  FieldStructOut(*f, out);
  return kOk;
}

std::uint8_t TDeviceModel::ReadTable(const TFieldValues& in, TFieldValues& out) {
  int table, row, field;
  const TTableField* f = Addressed(in, TableLayoutOf(s_.identity), table, row, field);
  if (!f) return kNoSuchTable;
  if (table == table::kExchange) RefreshExchangeTable();
  if (table == WiredTable(s_.identity.cashCore) && field == netcell::kWiredDhcpState)  // DHCP state follows the address mode
    SetCell(table, row, field, Cell(table, row, 1) == "0" ? std::to_string(DhcpStateLocked()) : "0");
  const std::string v = Cell(table, row, field);
  FieldStructOut(*f, out);
  if (f->text) {
    out.Set("ValueOfFieldString", v);
  } else {
    const std::int64_t i = ParseInt(v).value_or(0);
    out.Set("ValueOfFieldInteger", i);
    out.Set("ValueOfFieldString", std::to_string(i));
  }
  return kOk;
}

std::uint8_t TDeviceModel::WriteTable(const TFieldValues& in, TFieldValues& out) {
  int table, row, field;
  const TTableField* f = Addressed(in, TableLayoutOf(s_.identity), table, row, field);
  if (!f) return kNoSuchTable;
  const std::int64_t password = in.Int("Password", -1);
  // Service switches of table 10 take the service password 0 as well.
  if (!IsAdmin(password) && !(table == table::kService && password == 0)) return kWrongPassword;
  if (f->readOnly) return kBadParameter;
  std::string value;
  if (f->text) {
    value = in.Has("ValueOfFieldString") ? in.Str("ValueOfFieldString") : in.Str("ValueOfFieldInteger");
    if (value.size() > static_cast<std::size_t>(f->size)) return kBadParameter;
  } else {
    std::int64_t i = 0;
    if (in.Has("ValueOfFieldInteger")) {
      i = in.Int("ValueOfFieldInteger");
    } else if (const auto parsed = ParseInt(in.Str("ValueOfFieldString"))) {
      i = *parsed;
    } else {
      return kBadParameter;
    }
    if (i < f->min || i > f->max) return kBadParameter;
    value = std::to_string(i);
  }
  if (table == table::kPasswords && field == 1) {
    // Two operators with one password would make the operator ambiguous.
    for (int r = 1; r <= kOperatorCount; ++r)
      if (r != row && Cell(table, r, 1) == value) return kBadParameter;
  }
  SetCell(table, row, field, value);
  // A cash-core register takes the FFD version written to field 29 (0 for 1.0) and
  // reports it in field 4.
  if (s_.identity.cashCore && table == cell::kCashCoreFfdWrite.Table && field == cell::kCashCoreFfdWrite.Field)
    SetCell(table, row, cell::kCashCoreFfd.Field, value == "0" ? "1" : value);
  if (IsNetworkTable(table, s_.identity.cashCore)) net_.restartPending = true;
  FieldStructOut(*f, out);
  return kOk;
}

std::uint8_t TDeviceModel::InitTable(const TFieldValues& in, TFieldValues&) {
  if (!IsAdmin(in.Int("Password", -1))) return kWrongPassword;
  if (s_.fn.phase != kFnSetUp) return kNotInThisMode;  // a registered register keeps its settings
  auto cash = s_.cashRegisters;
  auto ops = s_.operationRegisters;
  FillDefaults();
  s_.cashRegisters = cash;
  s_.operationRegisters = ops;
  return kOk;
}

std::uint8_t TDeviceModel::GetCashReg(const TFieldValues& in, TFieldValues& out) {
  const std::int64_t n = in.Int("RegisterNumber", -1);
  if (n < 0 || n >= kCashRegisterCount) return kBadParameter;
  out.Set("ContentsOfCashRegister", s_.cashRegisters[static_cast<std::size_t>(n)]);
  out.Set("NameCashReg", CashRegisterName(static_cast<int>(n)));
  return kOk;
}

std::uint8_t TDeviceModel::GetCashRegEx(const TFieldValues& in, TFieldValues& out) {
  const std::int64_t n = in.Int("RegisterNumber", -1) - kCashRegisterExFirst;
  if (n < 0 || n > kCashRegisterExLast - kCashRegisterExFirst) return kBadParameter;
  // The non-resettable totals come first; the registers after them hold nothing yet.
  out.Set("ContentsOfCashRegister",
          n < kCashRegisterExCount ? s_.fn.totals[static_cast<std::size_t>(n / 16)][static_cast<std::size_t>(n % 16)]
                                   : std::int64_t{0});
  out.Set("NameCashRegEx", CashRegisterExName(static_cast<int>(n + kCashRegisterExFirst)));
  return kOk;
}

std::uint8_t TDeviceModel::GetOperationReg(const TFieldValues& in, TFieldValues& out) {
  const std::int64_t n = in.Int("RegisterNumber", -1);
  if (n < 0 || n >= opRegisterCount_) return kBadParameter;
  const std::size_t i = static_cast<std::size_t>(n);
  out.Set("ContentsOfOperationRegister", i < s_.operationRegisters.size() ? s_.operationRegisters[i] : 0);
  out.Set("NameOperationReg", OperationRegisterName(static_cast<int>(n)));
  return kOk;
}

// This file's rows of the operation table.
void TDeviceModel::AddTableOps(TOpRows& ops) {
  using M = TDeviceModel;
  ops.insert(ops.end(), {
      {"GetTableStruct", &M::GetTableStruct, false},
      {"GetFieldStruct", &M::GetFieldStruct, false},
      {"ReadTable", &M::ReadTable, false},
      {"WriteTable", &M::WriteTable, false},
      {"InitTable", &M::InitTable, false},
      {"GetCashReg", &M::GetCashReg, false},
      {"GetCashRegEx", &M::GetCashRegEx, false},
      {"GetOperationReg", &M::GetOperationReg, false},
  });
}

}  // namespace zel::emu
