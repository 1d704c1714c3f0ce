// The tables in the state file: cell table row field value, for a cell that
// differs from its default. The identity comes first, so the model's tables
// are known when the cells are read.
#include "emulator/model/StateRecords.h"
#include "emulator/model/TableDefs.h"

namespace zel::emu {

const TStatePart& CellRecords() {
  static const TStatePart part{
      [](const TDeviceState& s, TStateWriter& w) {
        const TTableLayout layout = TableLayoutOf(s.identity);
        for (const auto& [t, rows] : s.tables)
          for (const auto& [r, fields] : rows)
            for (const auto& [f, v] : fields)
              if (v != DefaultCell(t, r, f, layout)) w.Line("cell", t, r, f, v);
      },
      nullptr,
      {{"cell",
        [](TDeviceState& s, const TStateRecord& r) {
          r.Need(4);
          const int tb = static_cast<int>(r.Num(1)), row = static_cast<int>(r.Num(2)), f = static_cast<int>(r.Num(3));
          const TTableLayout layout = TableLayoutOf(s.identity);
          const TTableDef* def = FindTable(tb, layout);
          if (!def || row < 1 || row > def->rows || !FindField(tb, f, layout))
            throw std::runtime_error("no such table cell");
          const TTableField& field = *FindField(tb, f, layout);
          std::string value = r.Text(4);
          if (field.text ? value.size() > static_cast<std::size_t>(field.size)
                         : (ScalarNumber(value) < field.min || ScalarNumber(value) > field.max))
            throw std::runtime_error("value out of the cell's limits");
          s.tables[tb][row][f] = std::move(value);
        }}},
  };
  return part;
}

}  // namespace zel::emu
