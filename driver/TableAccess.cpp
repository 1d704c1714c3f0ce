/*
 * Reads and writes register table cells through a TZelvox: Select maps the logical table and sets
 * the table, row and field properties, then ReadTable, GetFieldStruct or WriteTable runs and the
 * value passes through the driver's field properties. Every non-zero result goes to FFail, which
 * must throw, so the code after each Check runs only on success.
 */
#include "driver/TableAccess.h"

#include "driver/Zelvox.h"

namespace zel {

void TTableAccess::Check(int resultCode) const {
  if (resultCode != 0) FFail(resultCode);
}

int TTableAccess::ReadModelParam(int number) {
  FDriver.put_ModelParamNumber(number);
  Check(FDriver.ReadModelParamValue());
  // Takes the Int member of the parameter's value.
  return static_cast<int>(FDriver.get_ModelParamValue().Int);
}

int TTableAccess::MapTable(int logical) {
  const int param = ModelParamOfTable(logical);
  // A parameter number of 0 means the table has no model parameter, so the logical number is used
  // as it is.
  return param ? ReadModelParam(param) : logical;
}

void TTableAccess::Select(int table, int row, int field) {
  FDriver.put_TableNumber(MapTable(table));
  FDriver.put_RowNumber(row);
  FDriver.put_FieldNumber(field);
}

bool TTableAccess::Read(int table, int row, int field, bool missingIsEmpty) {
  Select(table, row, field);
  const int rc = FDriver.ReadTable();
  // The missing-table code returns false before Check, so the handler never sees it in the OrZero
  // and OrEmpty reads.
  if (missingIsEmpty && rc == result::kNoSuchTable) return false;
  Check(rc);
  return true;
}

std::int64_t TTableAccess::ReadInt(int table, int row, int field) {
  Read(table, row, field, false);
  return FDriver.get_ValueOfFieldInteger();
}

std::string TTableAccess::ReadStr(int table, int row, int field) {
  Read(table, row, field, false);
  return FDriver.get_ValueOfFieldString();
}

std::int64_t TTableAccess::ReadIntOrZero(int table, int row, int field) {
  return Read(table, row, field, true) ? FDriver.get_ValueOfFieldInteger() : 0;
}

std::string TTableAccess::ReadStrOrEmpty(int table, int row, int field) {
  return Read(table, row, field, true) ? FDriver.get_ValueOfFieldString() : std::string();
}

void TTableAccess::WriteInt(int table, int row, int field, std::int64_t value) {
  Select(table, row, field);
  Check(FDriver.GetFieldStruct());
  // GetFieldStruct sets FieldType; any non-zero type gets the decimal text (1500 becomes "1500"),
  // type 0 the integer.
  if (FDriver.get_FieldType() != 0)
    FDriver.put_ValueOfFieldString(std::to_string(value));
  else
    FDriver.put_ValueOfFieldInteger(value);
  Check(FDriver.WriteTable());
}

void TTableAccess::WriteStr(int table, int row, int field, const std::string& value) {
  Select(table, row, field);
  FDriver.put_ValueOfFieldString(value);
  Check(FDriver.WriteTable());
}

}  // namespace zel
