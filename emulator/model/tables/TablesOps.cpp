// Settings tables: their structure, reading and writing a cell, and the
// factory defaults.
#include "common/Text.h"
#include "emulator/model/DeviceResult.h"
#include "emulator/model/OpContext.h"
#include "emulator/model/OpTable.h"
#include "emulator/model/Registers.h"
#include "emulator/model/fndocuments/FnDocumentsModel.h"
#include "emulator/model/link/NetworkRuntime.h"

namespace zel::emu {
namespace {

// Each reply that touches a field carries its shape: GetFieldStruct, ReadTable and WriteTable all
// call this.
void FieldStructOut(const TTableField& f, TFieldValues& out) {
  out.Set("FieldName", f.name);
  out.Set("FieldType", f.text);  // 0 number, 1 text
  out.Set("FieldSize", f.size);
  out.Set("MINValueOfField", f.min);
  out.Set("MAXValueOfField", f.max);
}

// A cell a command may address; nullptr when the table, row or field is missing.
const TTableField* Addressed(const TFieldValues& in, const TTableLayout& layout, int& table, int& row, int& field) {
  // Missing numbers default to -1, which the table lookup or the row check rejects; rows run from
  // 1 to the table's row count.
  table = static_cast<int>(in.Int("TableNumber", -1));
  row = static_cast<int>(in.Int("RowNumber", -1));
  field = static_cast<int>(in.Int("FieldNumber", -1));
  const TTableDef* t = FindTable(table, layout);
  if (!t || row < 1 || row > t->rows) return nullptr;
  return FindField(table, field, layout);
}

std::uint8_t GetTableStruct(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  // The reply's RowNumber and FieldNumber carry the table's row count and field count, not an
  // address.
  const TTableDef* t = FindTable(static_cast<int>(in.Int("TableNumber", -1)), c.Layout());
  if (!t) return kNoSuchTable;
  out.Set("TableNumber", t->number);
  out.Set("TableName", t->name);
  out.Set("RowNumber", t->rows);
  out.Set("FieldNumber", static_cast<int>(t->fields.size()));
  return kOk;
}

std::uint8_t GetFieldStruct(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  // Only the table and field are checked; no row is involved.
  const TTableField* f =
      FindField(static_cast<int>(in.Int("TableNumber", -1)), static_cast<int>(in.Int("FieldNumber", -1)), c.Layout());
  if (!f) return kNoSuchTable;
  FieldStructOut(*f, out);
  return kOk;
}

std::uint8_t ReadTable(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  int table, row, field;
  const TTableField* f = Addressed(in, c.Layout(), table, row, field);
  if (!f) return kNoSuchTable;
  // Reads can change state: the exchange table is refreshed, and the DHCP cells below are written
  // back with SetCell before the value is taken.
  if (table == table::kExchange) RefreshExchangeTable(c);
  // When field 1 (the address mode) is "0", the DHCP state at the current host time is stored;
  // otherwise "0" is stored.
  if (table == WiredTable(c.state.identity.cashCore) && field == netcell::kWiredDhcpState)  // DHCP state follows the address mode
    c.SetCell(table, row, field, c.Cell(table, row, 1) == "0" ? std::to_string(c.network.DhcpState(c.HostMs())) : "0");
  // the Wi-Fi address under DHCP is the lease once DHCP has one, none before
  if (table == table::kWiFi && field == netcell::kWiFiIP && !c.network.wifiLease.empty() &&
      c.Cell(table, row, netcell::kWiFiMode) == "0")
    c.SetCell(table, row, field, c.network.DhcpState(c.HostMs()) == netcell::kDhcpObtained ? c.network.wifiLease : "");
  // Taken after the refreshes above, so it sees their values.
  const std::string v = c.Cell(table, row, field);
  FieldStructOut(*f, out);
  if (f->text) {
    out.Set("ValueOfFieldString", v);
  } else {
    // A number cell that does not parse reads as 0, and the string reply is the normalised number:
    // "007" gives 7 and "7".
    const std::int64_t i = ParseInt(v).value_or(0);
    out.Set("ValueOfFieldInteger", i);
    out.Set("ValueOfFieldString", std::to_string(i));
  }
  return kOk;
}

std::uint8_t WriteTable(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  int table, row, field;
  const TTableField* f = Addressed(in, c.Layout(), table, row, field);
  if (!f) return kNoSuchTable;
  const std::int64_t password = in.Int("Password", -1);
  // Service switches of table 10 take the service password 0 as well.
  if (!c.IsAdmin(password) && !(table == table::kService && password == 0)) return kWrongPassword;
  // Read-only is checked after the password, so a wrong password on a read-only field reports
  // kWrongPassword.
  if (f->readOnly) return kBadParameter;
  std::string value;
  if (f->text) {
    // Without ValueOfFieldString the integer field's text is used; text longer than the field's
    // size is rejected.
    value = in.Has("ValueOfFieldString") ? in.Str("ValueOfFieldString") : in.Str("ValueOfFieldInteger");
    if (value.size() > static_cast<std::size_t>(f->size)) return kBadParameter;
  } else {
    std::int64_t i = 0;
    // An integer argument takes precedence over a string, which must parse; the range check
    // includes min and max.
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
  // Compares field 1 against the other rows up to kOperatorCount; rewriting a row with its own
  // password passes.
  if (table == table::kPasswords && field == 1) {
    // Two operators with one password would make the operator ambiguous.
    for (int r = 1; r <= kOperatorCount; ++r)
      if (r != row && c.Cell(table, r, 1) == value) return kBadParameter;
  }
  // Writing "0" to the cash-core FFD field stores "0" there and "1" in kCashCoreFfd; writing "2"
  // stores "2" in both.
  c.SetCell(table, row, field, value);
  // A cash-core register takes the FFD version written to field 29 (0 for 1.0) and
  // reports it in field 4.
  if (c.state.identity.cashCore && table == cell::kCashCoreFfdWrite.Table && field == cell::kCashCoreFfdWrite.Field)
    c.SetCell(table, row, cell::kCashCoreFfd.Field, value == "0" ? "1" : value);
  // The network restart is only marked here.
  if (IsNetworkTable(table, c.state.identity.cashCore)) c.network.restartPending = true;
  FieldStructOut(*f, out);
  return kOk;
}

std::uint8_t InitTable(TOpContext& c, const TFieldValues&, TFieldValues&) {
  // FillDefaults resets the settings; the cash and operation registers are copied before it and
  // restored afterwards, so they survive.
  if (c.state.fn.phase != kFnSetUp) return kNotInThisMode;  // a registered register keeps its settings
  auto cash = c.state.cashRegisters;
  auto ops = c.state.operationRegisters;
  c.FillDefaults();
  c.state.cashRegisters = cash;
  c.state.operationRegisters = ops;
  return kOk;
}

}  // namespace

// Only InitTable has a password level in its row; WriteTable checks its own password.
void AddTablesOps(TOpRows& ops) {
  ops.insert(ops.end(), {
      {"GetTableStruct", GetTableStruct},
      {"GetFieldStruct", GetFieldStruct},
      {"ReadTable", ReadTable},
      {"WriteTable", WriteTable},
      {"InitTable", InitTable, EPassword::Admin},
  });
}

}  // namespace zel::emu
