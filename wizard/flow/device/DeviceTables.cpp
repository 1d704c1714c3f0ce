/*
 * Gives the wizard's steps checked access to the register's table cells through one driver. Each
 * access puts the table, row and field on the driver, runs the driver's table call and passes its
 * code to Check, which throws on anything but 0. Table numbers first go through MapTableNumber,
 * whose callback reads model parameters on the same driver, so one cell access may cost extra
 * driver calls.
 */
#include "wizard/flow/device/DeviceTables.h"

#include "common/Translate.h"
#include "wizard/flow/core/TableMap.h"

namespace zel::wiz {
namespace {
// Result code that the OrZero and OrEmpty readers take as a missing table or field rather than a
// failure.
constexpr int kNoSuchField = 93;
}

int TDeviceTables::Table(int logical) {
  return MapTableNumber(logical, [this](int param) {
    FDriver.put_ModelParamNumber(param);
    Check(FDriver.ReadModelParamValue());
    return static_cast<int>(FDriver.get_ModelParamValue().Int);  // integer or boolean, never text
  });
}

// Returns the raw code so that each caller decides which codes count as failures.
int TDeviceTables::Read(int table, int row, int field) {
  FDriver.put_TableNumber(Table(table));
  FDriver.put_RowNumber(row);
  FDriver.put_FieldNumber(field);
  return FDriver.ReadTable();
}

std::int64_t TDeviceTables::ReadInt(int table, int row, int field) {
  Check(Read(table, row, field));
  return FDriver.get_ValueOfFieldInteger();
}

std::string TDeviceTables::ReadStr(int table, int row, int field) {
  Check(Read(table, row, field));
  return FDriver.get_ValueOfFieldString();
}

std::int64_t TDeviceTables::ReadIntOrZero(int table, int row, int field) {
  const int rc = Read(table, row, field);
  if (rc == kNoSuchField) return 0;
  Check(rc);
  return FDriver.get_ValueOfFieldInteger();
}

std::string TDeviceTables::ReadStrOrEmpty(int table, int row, int field) {
  const int rc = Read(table, row, field);
  if (rc == kNoSuchField) return {};
  Check(rc);
  return FDriver.get_ValueOfFieldString();
}

void TDeviceTables::WriteInt(int table, int row, int field, std::int64_t value) {
  FDriver.put_TableNumber(Table(table));
  FDriver.put_RowNumber(row);
  FDriver.put_FieldNumber(field);
  Check(FDriver.GetFieldStruct());
  // GetFieldStruct above fills FieldType, and a nonzero type takes the value as decimal text, so
  // 42 is written as "42".
  if (FDriver.get_FieldType() != 0)
    FDriver.put_ValueOfFieldString(std::to_string(value));
  else
    FDriver.put_ValueOfFieldInteger(value);
  Check(FDriver.WriteTable());
}

void TDeviceTables::WriteStr(int table, int row, int field, const std::string& value) {
  FDriver.put_TableNumber(Table(table));
  FDriver.put_RowNumber(row);
  FDriver.put_FieldNumber(field);
  FDriver.put_ValueOfFieldString(value);
  Check(FDriver.WriteTable());
}

// A failing metrics request throws, but a failing parameter read only yields false.
bool TDeviceTables::IsCashCore() {
  Check(FDriver.GetDeviceMetrics());
  FDriver.put_ModelParamNumber(28);
  // A register without the parameter is not cash-core.
  return FDriver.ReadModelParamValue() == 0 && FDriver.get_ModelParamValue().Int != 0;
}

int TDeviceTables::ReadFFD() {
  return static_cast<int>(IsCashCore() ? ReadInt(10, 1, 4) : ReadInt(17, 1, 17));
}

}  // namespace zel::wiz
