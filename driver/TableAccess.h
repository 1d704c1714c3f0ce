#pragma once
// Access to the register's settings tables by logical table number: tables
// 18, 19 and 24 are found through their model parameters, any other number is
// used as it is. Failures go to the caller's own handler, which throws.
#include <cstdint>
#include <functional>
#include <string>

#include "catalogue/RegisterFacts.h"

namespace zel {

class TZelvox;

class TTableAccess {
 public:
  // Gets every non-zero result code; must throw (the program's failure style).
  using TFail = std::function<void(int resultCode)>;

  TTableAccess(TZelvox& driver, TFail fail) : FDriver(driver), FFail(std::move(fail)) {}

  TZelvox& Driver() const { return FDriver; }
  // Nothing for 0; else the handler.
  void Check(int resultCode) const;

  // A model parameter's value (integer or boolean, never text).
  int ReadModelParam(int number);
  // The real number of a logical table.
  int MapTable(int logical);
  // Sets table (mapped), row and field for the next table command.
  void Select(int table, int row, int field);

  // Number fields come back whole: a 4-byte field above 2^31 stays positive.
  std::int64_t ReadInt(int table, int row, int field);
  std::string ReadStr(int table, int row, int field);
  // A missing table or field (93) gives 0 / the empty text.
  std::int64_t ReadIntOrZero(int table, int row, int field);
  std::string ReadStrOrEmpty(int table, int row, int field);
  // Writes the decimal text when the register declares the field as text.
  void WriteInt(int table, int row, int field, std::int64_t value);
  void WriteStr(int table, int row, int field, const std::string& value);

  std::int64_t ReadInt(TTableCell c) { return ReadInt(c.Table, c.Row, c.Field); }
  std::string ReadStr(TTableCell c) { return ReadStr(c.Table, c.Row, c.Field); }
  std::int64_t ReadIntOrZero(TTableCell c) { return ReadIntOrZero(c.Table, c.Row, c.Field); }
  std::string ReadStrOrEmpty(TTableCell c) { return ReadStrOrEmpty(c.Table, c.Row, c.Field); }
  void WriteInt(TTableCell c, std::int64_t value) { WriteInt(c.Table, c.Row, c.Field, value); }
  void WriteStr(TTableCell c, const std::string& value) { WriteStr(c.Table, c.Row, c.Field, value); }

 private:
  // ReadTable's result; 93 passes when missingIsEmpty.
  bool Read(int table, int row, int field, bool missingIsEmpty);

  TZelvox& FDriver;
  TFail FFail;
};

}  // namespace zel
