/*
 * Translates logical table numbers to the numbers a register model uses, asking the register only
 * for the three mapped tables.
 */
#include "wizard/flow/core/TableMap.h"

namespace zel::wiz {

namespace {
struct TTableParam {
  int Table;
  int Param;
};
constexpr TTableParam kMappedTables[] = {{18, 72}, {19, 73}, {24, 75}};
}  // namespace

int ModelParamOfTable(int table) {
  for (const auto& m : kMappedTables)
    if (m.Table == table) return m.Param;
  return 0;
}

int MapTableNumber(int table, const std::function<int(int param)>& readModelParam) {
  const int param = ModelParamOfTable(table);
  // A parameter of 0 marks an unmapped table, so readModelParam is not called for it.
  return param ? readModelParam(param) : table;
}

}  // namespace zel::wiz
