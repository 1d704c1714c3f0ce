#pragma once
// Structure of the register's settings tables: names, rows, fields with
// type, size and limits. Tables are numbered from 1 without gaps so that a
// walk from table 1 ends at the first missing number.
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/RegisterFacts.h"

namespace zel::emu {

struct TTableField {
  std::string name;
  bool text = false;          // false: integer of `size` bytes; true: text of at most `size` bytes
  int size = 1;
  std::int64_t min = 0, max = 255;
  std::string def;            // default value as text
  bool readOnly = false;      // kept by the register itself
};

struct TTableDef {
  int number = 0;
  std::string name;
  int rows = 1;
  std::vector<TTableField> fields;  // field N is fields[N - 1]
};

struct TIdentity;

// How a model numbers its tables. A cash-core model keeps the vending-machine
// number in table 16 field 1 and its wired network settings in table 24: the
// two tables trade places against the other models. A model whose FS table
// (model parameter 72) is not 18 has it after the last table; its table 18
// stays as an older copy that the register itself no longer reads.
struct TTableLayout {
  bool cashCore = false;
  int fsTable = table::kFiscal;  // table::kFiscal or the number after the last table
};
TTableLayout TableLayoutOf(const TIdentity& id);

// The tables of a model.
const std::vector<TTableDef>& TableDefs(const TTableLayout& layout);
// nullptr when there is no such table / field.
const TTableDef* FindTable(int number, const TTableLayout& layout);
const TTableField* FindField(int table, int field, const TTableLayout& layout);
// Default text of a cell (rows may differ, e.g. cashier names).
std::string DefaultCell(int table, int row, int field, const TTableLayout& layout);
// The table holding the wired network settings (address mode, DHCP state, ...)
// and the one holding the vending-machine number.
int WiredTable(bool cashCore);
int VendingTable(bool cashCore);

}  // namespace zel::emu
